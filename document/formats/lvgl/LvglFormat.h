#pragma once

#include "document/formats/FormatDescription.h"
#include "document/formats/lvgl/LvglGlyphFormat.h"

class GlyphFileWriter;

// A C source defining an LVGL font, lv_font_t NAME, for LVGL 9 and 8: the
// glyph bitmaps, their descriptions, the character maps and the line. The
// bitmap array is set aside as the glyphs come, to follow the head.
class LvglFormat : public LvglGlyphFormat {
public:
    LvglFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    std::string Finish() override;

private:
    void PrepareText(LvglGlyph& glyph, std::string& text) const override;
    bool TakeBitmap(LvglPrepared& prepared) override;

    GlyphFileWriter& m_writer;
    std::string m_strName;
    std::string m_strInclude;
    std::string m_strFallback;
};

extern const FormatDescription kLvglFormat;
// --lv-include, the header the LVGL C sources include.
extern const FormatOwnOption kLvglIncludeOption;
