/*
 * Writes a picture's LVGL image as C source that builds with LVGL 9 or 8, and reads its own output
 * back. Write puts out the byte array first, then a descriptor for each major version between
 * preprocessor branches, with #error lines where LVGL 8 cannot draw the image. Reading searches
 * the text for the marks Descriptors and Write leave, so the wording of the two sides has to
 * change together. The parsed numbers and bytes go to DecodedLvglImage, which does the real
 * checking.
 */
#include "document/formats/lvgl/LvglImageSource.h"

#include "document/GlyphFileWriter.h"
#include "document/formats/CText.h"
#include "document/formats/FormatReading.h"
#include "document/formats/lvgl/LvglFormat.h"
#include "version/ZellVersion.h"

#include <algorithm>
#include <charconv>

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<LvglImageSource>(options, settings, writer);
}

// LVGL 8's lv_img_cf_t of the same bytes, and the settings of lv_conf.h
// it draws them with; no name when LVGL 8 has no such format.
struct Lvgl8Form {
    // Null when LVGL 8 has no such format; why then gives the reason.
    const char* cf;
    // Null when no setting matters.
    const char* needs;  // a preprocessor condition that stops the build
    const char* why;
};

Lvgl8Form Lvgl8FormOf(LvglColourFormat cf)
{
    switch (cf) {
    case LvglColourFormat::I1:
        return {"LV_IMG_CF_INDEXED_1BIT", nullptr, nullptr};
    case LvglColourFormat::A8:
        return {"LV_IMG_CF_ALPHA_8BIT", nullptr, nullptr};
    case LvglColourFormat::Rgb565:
        // The condition describes the wrong settings, as it goes straight into an #if around an
        // #error.
        return {"LV_IMG_CF_TRUE_COLOR", "LV_COLOR_DEPTH != 16 || LV_COLOR_16_SWAP",
                "LVGL 8 draws it with LV_COLOR_DEPTH 16 and LV_COLOR_16_SWAP 0"};
    case LvglColourFormat::Argb8888:
        return {"LV_IMG_CF_TRUE_COLOR_ALPHA", "LV_COLOR_DEPTH != 32", "LVGL 8 draws it with LV_COLOR_DEPTH 32"};
    // Takes L8, RGB888 and RGB565A8, among others.
    default:
        return {nullptr, nullptr, "LVGL 8 has no image format of these bytes"};
    }
}

// LVGL 8's header holds 11-bit sides.
constexpr int kLvgl8MaxSide = 2047;

// Makes a whole preprocessor line with its newline, so callers can join it to the text directly.
std::string Error(const std::string& strName, const LvglImage& image, const std::string& why)
{
    return "#error \"" + strName + " is an LV_COLOR_FORMAT_" + std::string(LvglColourFormatName(image.cf)) +
           " image: " + why + "\"\n";
}

// Builds an #if chain: the LVGL 9 descriptor, then LVGL 8's descriptor or its #error, then an
// #error for any other version. Both descriptors bear the same name n, and only one of them is
// ever compiled.
std::string Descriptors(const std::string& n, const LvglImage& image)
{
    const std::string w = std::to_string(image.nWidth), h = std::to_string(image.nHeight);
    // Shared by both descriptors. sizeof needs the complete array, so the _map definition has to
    // come earlier in the same file.
    const std::string tail = "    .data_size = sizeof(" + n + "_map),\n    .data = " + n + "_map,\n};\n";
    std::string out = "#if LVGL_VERSION_MAJOR >= 9\nconst lv_image_dsc_t " + n +
                      " = {\n    .header = {\n        .magic = LV_IMAGE_HEADER_MAGIC,\n        .cf = LV_COLOR_FORMAT_" +
                      std::string(LvglColourFormatName(image.cf)) + ",\n        .flags = 0,\n        .w = " + w +
                      ",\n        .h = " + h + ",\n        .stride = " + std::to_string(image.nStride) + ",\n    },\n" +
                      tail + "#elif LVGL_VERSION_MAJOR == 8\n";
    const std::string neither = "#else\n#error \"" + n + " needs LVGL 8 or 9\"\n#endif\n";
    const Lvgl8Form v8 = Lvgl8FormOf(image.cf);
    // With no LVGL 8 form that branch is just the #error, and the source still builds with LVGL 9.
    if (!v8.cf)
        return out + Error(n, image, v8.why) + neither;
    if (v8.needs)
        out += "#if " + std::string(v8.needs) + "\n" + Error(n, image, v8.why) + "#endif\n";
    // A side of 2048 stops only an LVGL 8 build; the check sits inside its branch.
    if (std::max(image.nWidth, image.nHeight) > kLvgl8MaxSide)
        out += Error(n, image, "LVGL 8 holds images of at most 2047 pixels a side");
    return out + "const lv_img_dsc_t " + n + " = {\n    .header = {.cf = " + v8.cf +
           ", .always_zero = 0, .reserved = 0, .w = " + w + ", .h = " + h + "},\n" + tail + neither;
}

// The text is written a piece at a time: a large picture's is never held whole.
void WriteBytes(GlyphFileWriter& writer, std::span<const std::uint8_t> bytes)
{
    // A piece is 16 * 4096 = 65536 bytes. Being a multiple of the row length, it ends at a row's
    // end, so the cuts do not show in the text.
    constexpr std::size_t kPerRow = 16, kRowsAPiece = 4096;
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += kPerRow * kRowsAPiece) {
        text.clear();
        AppendHexRows(text, bytes.subspan(at, std::min(bytes.size() - at, kPerRow * kRowsAPiece)), {2, HexCase::Lower},
                      kPerRow);
        // Gives up at the first failed write instead of formatting the rest.
        if (!writer.Write(text))
            return;
    }
}

// The number after "name = " in the text, or -1.
long long FieldAfter(std::string_view text, std::string_view name)
{
    // The first match counts, so the caller passes text that starts at the descriptor it wants.
    const std::size_t at = text.find(name);
    long long v = -1;
    if (at != std::string_view::npos)
        std::from_chars(text.data() + at + name.size(), text.data() + text.size(), v);
    return v;
}

DecodedFile ReadLvglImageSource(const std::string& source, const DecodeHints&)
{
    const std::size_t open = source.find("_map[] = {");
    // A search from npos finds nothing, so a missing start also leaves the end at npos, and the
    // test below catches both. The same holds for v9 and cfAt.
    const std::size_t close = source.find("};", open);
    const std::size_t v9 = source.find("const lv_image_dsc_t ");
    const std::size_t cfAt = source.find(".cf = LV_COLOR_FORMAT_", v9);
    if (open == std::string::npos || close == std::string::npos || v9 == std::string::npos ||
        cfAt == std::string::npos) {
        DecodedFile file;
        file.strError = "no image data and lv_image_dsc_t in this LVGL image";
        return file;
    }
    // The text is cut at the LVGL 9 descriptor, which stands before LVGL 8's, so its .w and .h are
    // met first.
    const std::string_view dsc = std::string_view(source).substr(v9);
    // 22 is the length of ".cf = LV_COLOR_FORMAT_"; the name runs from there to the comma.
    const std::string_view cfName = dsc.substr(cfAt - v9 + 22, dsc.find(',', cfAt - v9) - (cfAt - v9 + 22));
    LvglImage image;
    // The option spellings are lower case, so RGB565A8 is looked up as rgb565a8.
    std::string lower(cfName);
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!LvglColourFormatNamed(lower, image.cf)) {
        DecodedFile file;
        file.strError = "an LVGL image of colour format LV_COLOR_FORMAT_" + std::string(cfName);
        return file;
    }
    const long long w = FieldAfter(dsc, ".w = "), h = FieldAfter(dsc, ".h = "), stride = FieldAfter(dsc, ".stride = ");
    // Clamped before the cast, so a huge number cannot wrap into a plausible one. A missing stride
    // becomes 0, too short for a row of one pixel or more, and the decoder refuses it.
    image.nWidth = static_cast<int>(std::clamp(w, -1LL, 65535LL));
    image.nHeight = static_cast<int>(std::clamp(h, -1LL, 65535LL));
    image.nStride = static_cast<std::size_t>(std::clamp(stride, 0LL, 65535LL));
    // 10 is the length of "_map[] = {", so only the text between the braces is parsed for bytes.
    AppendHexBytes(std::string_view(source).substr(open + 10, close - open - 10), image.data);
    return DecodedLvglImage(image);
}

// Both marks are required: the type alone could stand in C code that declares an image in some
// other way.
bool Recognises(std::string_view bytes)
{
    return bytes.find("const lv_image_dsc_t ") != std::string_view::npos &&
           bytes.find(".magic = LV_IMAGE_HEADER_MAGIC") != std::string_view::npos;
}

const FormatOwnOption kOwnOptions[] = {kLvglIncludeOption, kLvglColourFormatOption};

}  // namespace

const FormatDescription kLvglImageFormat = {
    .name = "lvgl-image",
    .label = "LVGL 图像 C 源文件",
    .summary = "a C source defining a picture's LVGL image\nlv_image_dsc_t NAME (lv_img_dsc_t in LVGL 8)",
    .fileFilter = "C 源文件 (*.c)",
    .options = OptionBits({FormatOption::Name}),
    .ownOptions = kOwnOptions,
    .makeWriter = MakeWriter,
    .read = ReadLvglImageSource,
    .recognises = Recognises,
    .bPictureColours = true,
    .bPictureOnly = true,
    .pictureRefusal = LvglImageConversionRefusal,
};

// m_strName may still be empty here, because the default name depends on the picture, which only
// Begin receives.
LvglImageSource::LvglImageSource(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : LvglImageFormat(kLvglImageFormat.name, options, settings),
      m_writer(writer),
      m_strName(options.strName),
      m_strInclude(OwnValue(options, kLvglIncludeOption))
{
}

// Settles the array and descriptor name before Write needs it; a name given in the options is
// kept.
bool LvglImageSource::Begin(const GlyphFileSource& source)
{
    if (m_strName.empty())
        m_strName = DefaultCName(source.bitmap);
    return LvglImageFormat::Begin(source);
}

void LvglImageSource::Write(const LvglImage& image)
{
    const std::string& n = m_strName;
    // Counts the image's data and descriptor as they will be in the program, not the length of the
    // C text.
    m_sizes = {true, 1, image.data.size(), IndexBytes(), 0};
    // A line comment first: a C source of glyphs starts with a block comment.
    m_writer.Write("// " + std::to_string(image.nWidth) + "x" + std::to_string(image.nHeight) + " LV_COLOR_FORMAT_" +
                   std::string(LvglColourFormatName(image.cf)) +
                   " image made by zell-cli " ZELL_VERSION "\n\n#include \"" + m_strInclude +
                   "\"\n\n#ifndef LV_ATTRIBUTE_MEM_ALIGN\n#define LV_ATTRIBUTE_MEM_ALIGN\n#endif\n"
                   "#ifndef LV_ATTRIBUTE_LARGE_CONST\n#define LV_ATTRIBUTE_LARGE_CONST\n#endif\n\n"
                   "static const LV_ATTRIBUTE_MEM_ALIGN LV_ATTRIBUTE_LARGE_CONST uint8_t " +
                   n + "_map[] = {\n");
    // The array goes out between its opening line and the closing brace, ahead of the descriptors
    // that refer to it.
    WriteBytes(m_writer, image.data);
    m_writer.Write("};\n\n" + Descriptors(n, image));
}
