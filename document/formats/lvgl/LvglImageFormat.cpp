/*
 * Carries one picture through the steps that the LVGL image writers share. Begin picks the colour
 * format and builds any image made of pixels; an I1 image waits for PrepareGlyph and AddGlyph to
 * supply its dots. Finish makes the last checks and hands the image to the derived class's Write.
 * The first refusal stays in m_strRefusal, which blocks the later steps and is what Finish
 * returns.
 */
#include "document/formats/lvgl/LvglImageFormat.h"

namespace {

bool IsLvglColourFormat(std::string_view value)
{
    LvglColourFormat cf{};
    return value == "auto" || LvglColourFormatNamed(value, cf);
}

}  // namespace

const FormatOwnOption kLvglColourFormatOption = {
    .name = "lv-cf",
    .valueName = "CF",
    .help = "the LVGL colour format of a picture (default auto: I1 of\n"
            "its dots, L8 of --bpp 8, RGB565 or RGB565A8 of --color\n"
            "rgb565 as its alpha needs, RGB888, ARGB8888); a8 takes the\n"
            "alpha of --color argb8888 or the darkness of --bpp 8",
    .accepted = "auto|i1|l8|a8|rgb565|rgb565a8|rgb888|argb8888",
    .defaultValue = "auto",
    .valid = IsLvglColourFormat,
};

// m_name is only a view, so the name passed in must outlive the object.
LvglImageFormat::LvglImageFormat(std::string_view name, const ExportOptions& options, const GlyphSettings& settings)
    : m_name(name), m_strAsked(OwnValue(options, kLvglColourFormatOption)), m_bInvert(settings.bInvert)
{
    // ChooseLvglColourFormat knows no "auto"; an empty string is its sign for the conversion's own
    // format.
    if (m_strAsked == "auto")
        m_strAsked.clear();
}

// Returns false only for text. A refused colour format still returns true, and its reason comes
// out of Finish.
bool LvglImageFormat::Begin(const GlyphFileSource& source)
{
    if (!source.bBitmap) {
        m_strRefusal = std::string(m_name) + " takes a picture; for text use lvgl";
        return false;
    }
    m_strRefusal = ChooseLvglColourFormat(source.pConversion, source.pPixels, m_strAsked, m_image.cf);
    if (m_strRefusal.empty())
        m_strRefusal = FormRefusal(m_image.cf);
    m_image.nWidth = source.bitmap.nWidth;
    m_image.nHeight = source.bitmap.nHeight;
    // A format other than I1 implies a conversion, since without one the choice is I1; the source
    // must then bring its pixels too.
    if (m_strRefusal.empty() && m_image.cf != LvglColourFormat::I1)
        m_image = LvglImageOfPixels(m_image.cf, *source.pPixels, *source.pConversion, m_bInvert);
    return true;
}

// Reads m_image.cf, which Begin has settled, and writes only to prepared.
void LvglImageFormat::PrepareGlyph(int, const Glyph& glyph, LvglImage& prepared) const
{
    // Only an image of the dots reads them.
    prepared = m_image.cf == LvglColourFormat::I1 ? LvglImageOfDots(glyph.dots, m_bInvert) : LvglImage{};
}

bool LvglImageFormat::AddGlyph(const Glyph&, LvglImage& prepared)
{
    // Replaces the whole image, numbers included. For the other formats the one Begin built from
    // pixels must stay.
    if (m_image.cf == LvglColourFormat::I1)
        m_image = std::move(prepared);
    return true;
}

// Chooses the format afresh rather than reading m_image, so it needs no Begin before it. The size
// is computed from the numbers alone, without building the image; a text or a refused conversion
// gives empty sizes.
DataSizes LvglImageFormat::Plan(const GlyphFileSource& source) const
{
    LvglColourFormat cf{};
    if (!source.bBitmap || !ChooseLvglColourFormat(source.pConversion, source.pPixels, m_strAsked, cf).empty())
        return {};
    const Cell size = source.bitmap;
    return {true, 1, LvglImageDataSize(cf, size.nWidth, size.nHeight, LvglImageStride(cf, size.nWidth)), IndexBytes(),
            0};
}

std::string LvglImageFormat::Finish()
{
    // An earlier refusal takes precedence, as the image may not have been built then.
    if (m_strRefusal.empty())
        m_strRefusal = LvglImageRefusal(m_image);
    if (m_strRefusal.empty())
        Write(m_image);
    return m_strRefusal;
}
