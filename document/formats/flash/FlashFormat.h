#pragma once

#include "document/formats/FormatDescription.h"
#include "document/formats/lvgl/LvglGlyphFormat.h"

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
    // The image's table comes before its bitmaps, so the bitmaps stay with
    // their glyphs until Finish writes them.
    bool TakeBitmap(LvglPrepared&) override { return true; }

private:
    GlyphFileWriter& m_writer;
    bool m_bCompress;
    std::string m_strBitmapRefusal;
};

extern const FormatDescription kFlashFormat;
