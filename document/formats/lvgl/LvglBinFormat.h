#pragma once

#include "document/formats/FormatDescription.h"
#include "document/formats/lvgl/LvglGlyphFormat.h"

class GlyphFileWriter;

// The binary LVGL font lv_binfont_create loads: little-endian head, cmap,
// loca and glyf tables with the same glyphs and maps as the C source. The
// loader indexes bitmaps of at most a mebibyte, so the bitmaps are held
// until the tables are known only while they can still be written.
class LvglBinFormat : public LvglGlyphFormat {
public:
    LvglBinFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    std::string Finish() override;

private:
    bool TakeBitmap(LvglPrepared& prepared) override;

    GlyphFileWriter& m_writer;
    // The least the bitmaps so far take in the loader's index: once past
    // what it indexes, another glyph with ink is refused.
    std::uint64_t m_nLeastIndex = 0;
    bool m_bRefused = false;  // certain to be refused: no bitmap is kept
};

extern const FormatDescription kLvglBinFormat;
