#pragma once

#include "document/formats/FormatDescription.h"
#include "document/formats/lvgl/LvglGlyphFormat.h"

#include <cstdint>
#include <vector>

class GlyphFileWriter;

// A font image for a display's SPI flash, read in place glyph by glyph by
// the C reader firmware/zell_font.c: the glyphs of an LVGL font (the same
// boxes, offsets and advances) behind a table sorted by code point, their
// bitmaps plain or, with --compress, run-length coded where that is shorter.
class FlashFormat : public LvglGlyphFormat {
public:
    FlashFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;

protected:
    // The image's table comes before its bitmaps: each bitmap, coded as it
    // is stored, is set aside on disk as it comes, and only where it ends
    // and how it is coded stay for the table.
    bool TakeBitmap(LvglPrepared& prepared) override;

private:
    GlyphFileWriter& m_writer;
    bool m_bCompress;
    std::string m_strBitmapRefusal;
    std::vector<std::uint64_t> m_ends;  // where each glyph's stored bitmap ends among the bitmaps
    std::vector<bool> m_rle;            // whether it is run-length coded
};

extern const FormatDescription kFlashFormat;
