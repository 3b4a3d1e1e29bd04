#pragma once

#include "document/formats/FormatDescription.h"
#include "document/formats/lvgl/LvglImageFormat.h"

class GlyphFileWriter;

// A C source defining a picture's LVGL image: its bytes, and the
// lv_image_dsc_t NAME of LVGL 9 or, in the forms LVGL 8 draws the same
// bytes in, its lv_img_dsc_t, chosen by LVGL_VERSION_MAJOR.
class LvglImageSource : public LvglImageFormat {
public:
    LvglImageSource(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;

private:
    void Write(const LvglImage& image) override;
    std::size_t IndexBytes() const override { return kLvglImageDscBytes; }

    GlyphFileWriter& m_writer;
    std::string m_strName;
    std::string m_strInclude;
};

extern const FormatDescription kLvglImageFormat;
