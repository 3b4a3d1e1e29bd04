#pragma once

#include "document/formats/FormatDescription.h"
#include "document/formats/lvgl/LvglImageFormat.h"

class GlyphFileWriter;

// A picture's LVGL image as the file LVGL 9's image decoder loads from a
// file system (a .bin path): lv_image_header_t, then the data.
class LvglImageBin : public LvglImageFormat {
public:
    LvglImageBin(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer);

private:
    void Write(const LvglImage& image) override;
    std::size_t IndexBytes() const override { return kLvglImageHeaderBytes; }
    std::string FormRefusal(LvglColourFormat cf) const override;

    GlyphFileWriter& m_writer;
};

extern const FormatDescription kLvglImageBinFormat;
