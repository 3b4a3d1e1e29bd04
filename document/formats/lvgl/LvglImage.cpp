/*
 * Turns a converted picture into the colour format, data bytes and header of an LVGL 9 image, and
 * turns such an image back into dots or grey levels. ChooseLvglColourFormat settles the format
 * first; LvglImageOfDots then builds I1 and LvglImageOfPixels the others. LvglImageRefusal has to
 * pass before LvglImageHeader, which narrows the numbers to 16 bits. The builders and the decoder
 * take their layout from the same two functions, LvglImageStride and LvglImageDataSize, so a
 * change there moves both sides together. Nothing here keeps state between calls.
 */
#include "document/formats/lvgl/LvglImage.h"

#include "document/GreyPlane.h"
#include "document/PixelColour.h"
#include "document/formats/FormatReading.h"

#include <algorithm>
#include <limits>

namespace {

// One format under its two spellings: name is the ending of the LV_COLOR_FORMAT_ macro, option the
// value --lv-cf takes.
struct NamedFormat {
    LvglColourFormat cf;
    std::string_view name;
    std::string_view option;
};

// This table also decides what counts as a known format: one left out gets an empty name, so the
// binary reader rejects its header and no option value selects it.
constexpr NamedFormat kNames[] = {
    {LvglColourFormat::I1, "I1", "i1"},
    {LvglColourFormat::L8, "L8", "l8"},
    {LvglColourFormat::A8, "A8", "a8"},
    {LvglColourFormat::Rgb565, "RGB565", "rgb565"},
    {LvglColourFormat::Rgb565A8, "RGB565A8", "rgb565a8"},
    {LvglColourFormat::Rgb888, "RGB888", "rgb888"},
    {LvglColourFormat::Argb8888, "ARGB8888", "argb8888"},
};

// Two palette entries of four bytes each, ahead of the rows of an I1 image.
constexpr std::size_t kPaletteBytes = 8;
// The largest width, height or stride a 16-bit header field can state.
constexpr unsigned kMaxField = std::numeric_limits<std::uint16_t>::max();

// Walks the alpha bytes, each fourth one from index 3, and stops at the first that is not 255.
// Without pixels the answer is false, so a check made before decoding sees the picture as opaque.
bool AnyTranslucent(const PicturePixels* pPixels)
{
    if (!pPixels)
        return false;
    for (std::size_t i = 3; i < pPixels->rgba.size(); i += 4) {
        if (pPixels->rgba[i] != 255)
            return true;
    }
    return false;
}

// The forms of the conversion, its own first; the conversion's name.
struct Forms {
    // The front one is the default when no format is asked; empty when LVGL has no form for the
    // conversion.
    std::vector<LvglColourFormat> cfs;
    std::string what;
};

// The order within each list matters, as the front entry becomes the default. The text in what is
// filled in even when the list is empty, because the refusal quotes it.
Forms FormsOf(const PictureConversion* pConversion, const PicturePixels* pPixels)
{
    using enum LvglColourFormat;
    if (!pConversion || (pConversion->colour == PixelColour::None && pConversion->nBpp == 1))
        return {{I1}, "the picture's dots"};
    switch (pConversion->colour) {
    case PixelColour::None:
        // A depth such as 2 or 4 gets an empty list and is refused by the caller.
        return {pConversion->nBpp == 8 ? std::vector{L8, A8} : std::vector<LvglColourFormat>{},
                "--bpp " + std::to_string(pConversion->nBpp)};
    case PixelColour::Rgb565:
        // Translucency only swaps the order: both forms can still be asked for by name, but the
        // default keeps the alpha plane when some pixel needs it.
        return {AnyTranslucent(pPixels) ? std::vector{Rgb565A8, Rgb565} : std::vector{Rgb565, Rgb565A8},
                "--color rgb565"};
    case PixelColour::Rgb888:
        return {{Rgb888}, "--color rgb888"};
    case PixelColour::Argb8888:
        return {{Argb8888, A8}, "--color argb8888"};
    // Leaves the switch for the empty list below, so these colours are refused under their own
    // option name.
    case PixelColour::Bgr565:
    case PixelColour::Rgb332:
        break;
    }
    return {{}, "--color " + std::string(PixelColourName(pConversion->colour))};
}

// Joins the names for a message: L8 and A8 become "L8 or A8".
std::string FormList(const std::vector<LvglColourFormat>& cfs)
{
    std::string list;
    for (const LvglColourFormat cf : cfs)
        list += (list.empty() ? "" : " or ") + std::string(LvglColourFormatName(cf));
    return list;
}

// Appends the low nBytes bytes of v, lowest first: 0x1234 in two bytes is 34 12. Higher bits are
// dropped, so the caller must know that v fits.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t v, int nBytes)
{
    for (int k = 0; k < nBytes; ++k)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// The pixels' colours, each packed as colour holds it, little-endian.
void AppendColours(std::vector<std::uint8_t>& out, const PicturePixels& pixels, PixelColour colour,
                   std::uint32_t nUnder, bool bOver)
{
    // The background is 0xRRGGBB, so 0x102030 splits into 16, 32, 48, in the same order as the
    // pixel's channels.
    const unsigned bg[] = {nUnder >> 16 & 0xFF, nUnder >> 8 & 0xFF, nUnder & 0xFF};
    const int nBytes = PixelBits(colour) / 8;
    // The i + 3 bound leaves out an incomplete pixel at the end of the buffer.
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        const std::uint8_t* p = pixels.rgba.data() + i;
        unsigned c[3] = {p[0], p[1], p[2]};
        // Formats without alpha blend onto the background here. Those that store alpha skip it,
        // otherwise the background would be mixed in once here and again when the image is drawn.
        if (bOver) {
            for (int k = 0; k < 3; ++k)
                c[k] = ChannelOver(c[k], p[3], bg[k]);
        }
        PutLittle(out, PackedPixel(colour, c[0], c[1], c[2], p[3]), nBytes);
    }
}

void AppendAlpha(std::vector<std::uint8_t>& out, const PicturePixels& pixels)
{
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        out.push_back(pixels.rgba[i]);
}

// The luma of a palette entry's B, G, R bytes.
std::uint8_t EntryLuma(std::span<const std::uint8_t> entry)
{
    // Puts B, G, R back into 0xRRGGBB order for LumaOf; the entry's alpha plays no part.
    return LumaOf(std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0]);
}

}  // namespace

std::string_view LvglColourFormatName(LvglColourFormat cf)
{
    for (const NamedFormat& n : kNames) {
        if (n.cf == cf)
            return n.name;
    }
    return {};
}

bool LvglColourFormatNamed(std::string_view name, LvglColourFormat& cf)
{
    for (const NamedFormat& n : kNames) {
        if (n.option == name) {
            cf = n.cf;
            return true;
        }
    }
    return false;
}

// Returns an empty string on success, and only then writes cf; after a refusal the caller's cf is
// as it was. Swapped bytes are turned down before anything else, whatever format is asked.
std::string ChooseLvglColourFormat(const PictureConversion* pConversion, const PicturePixels* pPixels,
                                   std::string_view asked, LvglColourFormat& cf)
{
    if (pConversion && pConversion->bSwapBytes)
        return "an LVGL image holds RGB565 low byte first, as LVGL draws it: leave out --swap-bytes (LVGL swaps the "
               "bytes for an SPI display as it flushes, lv_draw_sw_rgb565_swap)";
    const Forms forms = FormsOf(pConversion, pPixels);
    if (forms.cfs.empty())
        return forms.what + " has no LVGL image format: LVGL takes the dots (I1), --bpp 8 (L8, A8), " +
               "--color rgb565 (RGB565, RGB565A8), rgb888 (RGB888) or argb8888 (ARGB8888, A8)";
    if (asked.empty()) {
        cf = forms.cfs.front();
        return {};
    }
    // An unknown name and a known format that this conversion cannot yield get the same message,
    // which lists the forms that would do.
    LvglColourFormat named{};
    if (LvglColourFormatNamed(asked, named) && std::ranges::find(forms.cfs, named) != forms.cfs.end()) {
        cf = named;
        return {};
    }
    return "--lv-cf " + std::string(asked) + " is not a form of " + forms.what + ", which LVGL holds as " +
           FormList(forms.cfs);
}

std::string LvglImageConversionRefusal(const PictureConversion& conversion)
{
    // Tested without pixels and without an asked format, so the answer rests on the conversion
    // alone; the chosen cf is dropped.
    LvglColourFormat cf{};
    return ChooseLvglColourFormat(&conversion, nullptr, "", cf);
}

LvglImage LvglImageOfDots(const Coverage& dots, bool bInvert)
{
    LvglImage image{
        LvglColourFormat::I1, dots.width, dots.height, LvglImageStride(LvglColourFormat::I1, dots.width), {}};
    // Both entries end in FF, opaque. Inversion flips the bits of the rows and leaves the palette
    // alone.
    image.data = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF};
    image.data.reserve(kPaletteBytes + image.nStride * static_cast<std::size_t>(dots.height));
    // The bits past the width stay 0, inverted or not.
    const int nTail = dots.width % 8;
    // Keeps the used high bits of a row's last byte. Width 10 has a tail of 2: 0xFF << 6 is
    // 0x3FC0, cut to 0xC0. Width 16 has no tail and keeps all eight bits.
    const auto lastMask = static_cast<std::uint8_t>(nTail ? 0xFF << (8 - nTail) : 0xFF);
    for (int y = 0; y < dots.height; ++y) {
        // Source rows are dots.pitch bytes apart while only nStride bytes of each are copied, so
        // the pitch must be at least the stride.
        const std::uint8_t* row = dots.bits.data() + static_cast<std::size_t>(y) * dots.pitch;
        for (std::size_t k = 0; k < image.nStride; ++k) {
            const std::uint8_t mask = k + 1 == image.nStride ? lastMask : 0xFF;
            // ~ works on an int and sets the high bits as well; the mask and the cast bring the
            // result back to one byte.
            image.data.push_back(static_cast<std::uint8_t>((bInvert ? ~row[k] : row[k]) & mask));
        }
    }
    return image;
}

// Expects cf to be one that ChooseLvglColourFormat accepted for this conversion. bInvert reaches
// only the two grey forms; colours and a copied alpha ignore it.
LvglImage LvglImageOfPixels(LvglColourFormat cf, const PicturePixels& pixels, const PictureConversion& conversion,
                            bool bInvert)
{
    LvglImage image{cf, pixels.nWidth, pixels.nHeight, LvglImageStride(cf, pixels.nWidth), {}};
    image.data.reserve(LvglImageDataSize(cf, image.nWidth, image.nHeight, image.nStride));
    switch (cf) {
    case LvglColourFormat::L8:
    case LvglColourFormat::A8:
        // A8 has two sources: the picture's own alpha when the conversion has a colour, and the
        // darkness of its grey when it has none.
        if (cf == LvglColourFormat::A8 && conversion.colour != PixelColour::None) {
            AppendAlpha(image.data, pixels);
            break;
        }
        // Luma for L8; darkness, the ink's opacity, for A8.
        image.data = LumaOver(pixels.nWidth, pixels.nHeight, pixels.rgba, conversion.nBackground).values;
        // Flips for an inverted L8 or a plain A8. A luma of 200 stays 200 in L8 and becomes 55 in
        // A8; with bInvert the two results change places.
        if (bInvert != (cf == LvglColourFormat::A8)) {
            for (std::uint8_t& v : image.data)
                v = static_cast<std::uint8_t>(255 - v);
        }
        break;
    case LvglColourFormat::Rgb565:
        AppendColours(image.data, pixels, PixelColour::Rgb565, conversion.nBackground, true);
        break;
    case LvglColourFormat::Rgb565A8:
        // The whole colour plane goes before the alpha plane, as LvglImageDataSize counts them: 2
        // bytes a pixel, then 1.
        AppendColours(image.data, pixels, PixelColour::Rgb565, conversion.nBackground, false);
        AppendAlpha(image.data, pixels);
        break;
    case LvglColourFormat::Rgb888:
        AppendColours(image.data, pixels, PixelColour::Rgb888, conversion.nBackground, true);
        break;
    case LvglColourFormat::Argb8888:
        AppendColours(image.data, pixels, PixelColour::Argb8888, conversion.nBackground, false);
        break;
    // Nothing is built from pixels here, so data stays empty; I1 comes from LvglImageOfDots.
    case LvglColourFormat::I1:
        break;
    }
    return image;
}

std::string LvglImageRefusal(const LvglImage& image)
{
    const std::string size = std::to_string(image.nWidth) + "x" + std::to_string(image.nHeight);
    if (image.nWidth <= 0 || image.nHeight <= 0)
        return "an LVGL image needs a picture of at least one pixel; this one is " + size;
    // The sides are known to be positive by now, so the cast to unsigned cannot turn a negative
    // one into a huge number.
    if (static_cast<unsigned>(std::max(image.nWidth, image.nHeight)) > kMaxField)
        return "an LVGL 9 image is at most 65535 pixels a side; this picture is " + size + ": give --resize";
    // A side within its limit can still make too long a row: RGB888 fits at 21845 pixels (65535
    // bytes) and is refused at 21846 (65538).
    if (image.nStride > kMaxField)
        return "an LVGL 9 image's rows hold at most 65535 bytes; " + std::string(LvglColourFormatName(image.cf)) +
               " rows of " + std::to_string(image.nWidth) + " pixels take " + std::to_string(image.nStride) +
               ": give --resize or a smaller colour format";
    return {};
}

// Four single bytes and four 16-bit fields make up kLvglImageHeaderBytes. PutLittle keeps only the
// low 16 bits, so the image must have passed LvglImageRefusal first.
std::string LvglImageHeader(const LvglImage& image)
{
    std::vector<std::uint8_t> h = {kLvglImageMagic, static_cast<std::uint8_t>(image.cf), 0, 0};
    PutLittle(h, static_cast<std::uint32_t>(image.nWidth), 2);
    PutLittle(h, static_cast<std::uint32_t>(image.nHeight), 2);
    PutLittle(h, static_cast<std::uint32_t>(image.nStride), 2);
    PutLittle(h, 0, 2);
    return {h.begin(), h.end()};
}

std::size_t LvglImageStride(LvglColourFormat cf, int nWidth)
{
    // A negative width counts as 0, as a direct cast would make it enormous.
    const auto w = static_cast<std::size_t>(std::max(nWidth, 0));
    switch (cf) {
    case LvglColourFormat::I1:
        // Rounds up to whole bytes: 10 pixels take 2.
        return (w + 7) / 8;
    case LvglColourFormat::Rgb565:
    case LvglColourFormat::Rgb565A8:
        return 2 * w;
    case LvglColourFormat::Rgb888:
        return 3 * w;
    case LvglColourFormat::Argb8888:
        return 4 * w;
    case LvglColourFormat::L8:
    case LvglColourFormat::A8:
        break;
    }
    return w;
}

std::size_t LvglImageDataSize(LvglColourFormat cf, int nWidth, int nHeight, std::size_t nStride)
{
    const auto h = static_cast<std::size_t>(std::max(nHeight, 0));
    // 0 stands for numbers that contradict each other, and callers treat it as a refusal. A longer
    // stride is accepted as row padding.
    if (nStride < LvglImageStride(cf, nWidth))
        return 0;
    switch (cf) {
    case LvglColourFormat::I1:
        return kPaletteBytes + nStride * h;
    case LvglColourFormat::Rgb565A8:
        // The alpha rows are half the colour stride. For 10x4 with a stride of 20, that is 80
        // bytes of colour and 40 of alpha.
        return nStride * h + nStride / 2 * h;
    default:
        return nStride * h;
    }
}

// Checks format, cell limits and data size in that order, returning at the first failure with no
// glyph added. Success yields a single glyph of the picture's size.
DecodedFile DecodedLvglImage(const LvglImage& image)
{
    DecodedFile file;
    const std::size_t nSize = LvglImageDataSize(image.cf, image.nWidth, image.nHeight, image.nStride);
    const LvglColourFormat cf = image.cf;
    if (cf != LvglColourFormat::I1 && cf != LvglColourFormat::L8 && cf != LvglColourFormat::A8) {
        file.strError = "an LVGL image of " +
                        (LvglColourFormatName(cf).empty() ? "colour format " + std::to_string(static_cast<unsigned>(cf))
                                                          : std::string(LvglColourFormatName(cf))) +
                        ": --decode shows the dots and grey levels of I1, L8 and A8 images";
        return file;
    }
    file.cell = {image.nWidth, image.nHeight};
    if (!CellInLimits(file.cell, file))
        return file;
    // The loops below index data without checks of their own, so the size must match exactly here.
    if (nSize == 0 || image.data.size() != nSize) {
        file.strError = "an LVGL image whose data holds " + std::to_string(image.data.size()) + " bytes, not the " +
                        std::to_string(nSize) + " its header states";
        return file;
    }
    DecodedGlyph glyph;
    glyph.cell = file.cell;
    glyph.bpp = cf == LvglColourFormat::I1 ? 1 : 8;
    const std::span<const std::uint8_t> data = image.data;
    const bool bI1 = cf == LvglColourFormat::I1;
    // Each palette entry is ink when its luma is below 128, so an image with the two colours
    // exchanged still decodes properly. The bI1 test comes first because grey data has no palette
    // and may be shorter than 8 bytes.
    const bool bInk[] = {bI1 && EntryLuma(data.subspan(0, 4)) < 128, bI1 && EntryLuma(data.subspan(4, 4)) < 128};
    for (int y = 0; y < image.nHeight; ++y) {
        for (int x = 0; x < image.nWidth; ++x) {
            // Rows are stepped by the stride rather than the width, which skips any padding.
            const std::size_t row = static_cast<std::size_t>(y) * image.nStride;
            if (bI1) {
                const std::uint8_t byte = data[kPaletteBytes + row + static_cast<std::size_t>(x) / 8];
                // The first dot is the high bit: x = 10 reads byte 1 of the row, shifted right by
                // 5.
                glyph.dots.push_back(bInk[byte >> (7 - x % 8) & 1] ? 1 : 0);
            } else {
                const std::uint8_t v = data[row + static_cast<std::size_t>(x)];
                // Glyph levels grow with ink while L8 grows with light, so L8 is turned round and
                // A8 is taken as it is.
                glyph.dots.push_back(cf == LvglColourFormat::L8 ? static_cast<std::uint8_t>(255 - v) : v);
            }
        }
    }
    file.glyphs.push_back(std::move(glyph));
    return file;
}
