/*
 * Writes a picture's LVGL image as a binary file, a 12-byte header followed by the data, and reads
 * such files back. LvglImageFormat chooses and builds the image and calls Write only once nothing
 * refuses it. On the way in, ReadHeader fills in the numbers and DecodedLvglImage checks them
 * against the bytes that follow. L8 is turned down in two places: for the conversion's own format
 * before writing, and for the format finally chosen through FormRefusal.
 */
#include "document/formats/lvgl/LvglImageBin.h"

#include "document/GlyphFileWriter.h"

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<LvglImageBin>(options, settings, writer);
}

// Reads a little-endian 16-bit number; bytes at and at + 1 must exist. The casts to unsigned char
// stop a byte over 0x7F from extending its sign: 80 01 reads as 0x0180, 384.
unsigned Field(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1]))
                                                       << 8;
}

// The header's numbers, and whether it is one this format writes: the
// magic, a colour format of its own, no flags and the reserved field 0.
bool ReadHeader(std::string_view bytes, LvglImage& image)
{
    // The length test comes first, as the reads below rely on all 12 bytes being there.
    if (bytes.size() < kLvglImageHeaderBytes || static_cast<unsigned char>(bytes[0]) != kLvglImageMagic)
        return false;
    // Any byte value is taken into the enum here; the name lookup in the return rejects those not
    // in the table. The image is therefore partly filled even when the result is false.
    image.cf = static_cast<LvglColourFormat>(bytes[1]);
    image.nWidth = static_cast<int>(Field(bytes, 4));
    image.nHeight = static_cast<int>(Field(bytes, 6));
    image.nStride = Field(bytes, 8);
    return !LvglColourFormatName(image.cf).empty() && Field(bytes, 2) == 0 && Field(bytes, 10) == 0;
}

DecodedFile ReadLvglImageBin(const std::string& bytes, const DecodeHints&)
{
    LvglImage image;
    if (!ReadHeader(bytes, image)) {
        DecodedFile file;
        file.strError = "not an LVGL image: no lv_image_header_t of a colour format Zell writes";
        return file;
    }
    // Takes everything after the header, so missing or surplus bytes show up as a size mismatch in
    // DecodedLvglImage.
    image.data.assign(bytes.begin() + kLvglImageHeaderBytes, bytes.end());
    return DecodedLvglImage(image);
}

// The header, and data of just the size it states: the bytes of another
// binary format hardly ever pass both.
bool Recognises(std::string_view bytes)
{
    LvglImage image;
    if (!ReadHeader(bytes, image))
        return false;
    const std::size_t nSize = LvglImageDataSize(image.cf, image.nWidth, image.nHeight, image.nStride);
    // A size of 0 means a stride too short for the width, or no rows, and is never recognised.
    return nSize != 0 && bytes.size() == kLvglImageHeaderBytes + nSize;
}

const FormatOwnOption kOwnOptions[] = {kLvglColourFormatOption};

// Shared by the check of a conversion and that of the chosen format, so both give the same advice.
std::string L8Refusal(LvglColourFormat cf)
{
    if (cf != LvglColourFormat::L8)
        return {};
    return "LVGL's file system image decoder reads no L8 image: write it with --format lvgl-image, or take another "
           "form (--lv-cf a8, --color rgb565)";
}

// Judges the format the conversion takes by default, since no --lv-cf value reaches this function.
std::string ConversionRefusal(const PictureConversion& conversion)
{
    LvglColourFormat cf{};
    std::string strRefusal = ChooseLvglColourFormat(&conversion, nullptr, "", cf);
    return strRefusal.empty() ? L8Refusal(cf) : strRefusal;
}

}  // namespace

const FormatDescription kLvglImageBinFormat = {
    .name = "lvgl-image-bin",
    .label = "LVGL 二进制图像",
    .summary = "a picture's LVGL 9 image as a .bin file the\nfile system image decoder loads",
    .fileFilter = "LVGL 图像 (*.bin)",
    .ownOptions = kOwnOptions,
    .makeWriter = MakeWriter,
    .read = ReadLvglImageBin,
    .recognises = Recognises,
    .bPictureColours = true,
    .bPictureOnly = true,
    .pictureRefusal = ConversionRefusal,
};

LvglImageBin::LvglImageBin(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : LvglImageFormat(kLvglImageBinFormat.name, options, settings), m_writer(writer)
{
}

// The header must go out before the data, as the reader finds the data by its fixed offset. Its
// fields fit because Finish has already run LvglImageRefusal.
void LvglImageBin::Write(const LvglImage& image)
{
    m_sizes = {true, 1, image.data.size(), IndexBytes(), 0};
    m_writer.Write(LvglImageHeader(image));
    m_writer.Write(AsText(image.data));
}

// LVGL 9's file decoder reads indexed, alpha and RGB images, but no L8.
std::string LvglImageBin::FormRefusal(LvglColourFormat cf) const
{
    return L8Refusal(cf);
}
