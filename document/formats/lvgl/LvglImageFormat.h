#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphFormat.h"
#include "document/formats/lvgl/LvglImage.h"

#include <string>

// What the LVGL image formats share: a picture's image in the LVGL colour
// format its conversion (and --lv-cf) chooses, made of its pixels when
// Begin gives them, of its dots when they come. A text source is refused.
class LvglImageFormat : public GlyphFormatOf<LvglImage> {
public:
    // name: the format's, as a refusal of text names it.
    LvglImageFormat(std::string_view name, const ExportOptions& options, const GlyphSettings& settings);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;
    DataSizes Plan(const GlyphFileSource& source) const override;
    DataSizes Built() const override { return m_sizes; }

protected:
    // Writes the image, whose numbers LVGL 9 holds, and sets m_sizes.
    virtual void Write(const LvglImage& image) = 0;
    // Why the format's reader takes no image of cf; empty when it does.
    virtual std::string FormRefusal(LvglColourFormat) const { return {}; }
    // The bytes beside the data: the descriptor or the header.
    virtual std::size_t IndexBytes() const = 0;

    DataSizes m_sizes;

private:
    void PrepareGlyph(int nIndex, const Glyph& glyph, LvglImage& prepared) const override;
    bool AddGlyph(const Glyph& glyph, LvglImage& prepared) override;

    std::string_view m_name;
    std::string m_strAsked;  // --lv-cf, empty for the conversion's own
    bool m_bInvert = false;
    std::string m_strRefusal;
    LvglImage m_image;
};

// The --lv-cf option both formats declare.
extern const FormatOwnOption kLvglColourFormatOption;
