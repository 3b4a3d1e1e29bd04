#pragma once

#include "document/formats/FormatDescription.h"
#include "document/formats/lvgl/LvglGlyphFormat.h"

class GlyphFileWriter;

// The binary LVGL font lv_binfont_create loads: little-endian head, cmap,
// loca and glyf tables with the same glyphs and maps as the C source.
class LvglBinFormat : public LvglGlyphFormat {
public:
    LvglBinFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    std::string Finish() override;

private:
    GlyphFileWriter& m_writer;
};

extern const FormatDescription kLvglBinFormat;
