/*
 * Draws a phrase into a dot picture the size of a display and writes such a picture as a PNG. Both
 * ways of drawing go through the output encoding and back, so the picture shows what a reader of
 * the data would see. The export options choose the way: fixed cells are packed and unpacked in
 * memory one by one, while proportional glyphs are read back together and set on baselines. Either
 * way the boxes are clipped to the picture as they are placed.
 */
#include "document/PhrasePreview.h"

#include "document/DisplayTarget.h"
#include "document/ReadBackGlyphs.h"
#include "document/ZellDoc.h"
#include "engine/PackGlyph.h"
#include "engine/UnpackGlyph.h"
#include "files/OutputFile.h"
#include "platform/Cp936.h"
#include "platform/PngWriter.h"

#include <algorithm>

namespace {

// The characters of the text, one or two bytes each.
std::vector<std::string> SplitChars(const std::string& strText)
{
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < strText.size();) {
        // A lead byte at the very end has no partner and counts as a character of its own, so the
        // split never reads past the text.
        const bool bDouble = IsLeadByte(static_cast<unsigned char>(strText[i])) && i + 1 < strText.size();
        const std::size_t n = bDouble ? 2 : 1;
        chars.push_back(strText.substr(i, n));
        i += n;
    }
    return chars;
}

DisplayPicture BlankPicture(Cell display)
{
    DisplayPicture picture;
    // The clamp keeps at least one dot and bounds the memory a large display size can ask for, at
    // 4096 x 4096 bytes.
    picture.size = {std::clamp(display.nWidth, 1, 4096), std::clamp(display.nHeight, 1, 4096)};
    picture.dots.assign(static_cast<std::size_t>(picture.size.nWidth) * picture.size.nHeight, 0);
    return picture;
}

// Copies a W x H box of dots with its top-left at (x, y), clipped to the
// picture.
void PlaceBox(DisplayPicture& picture, const std::vector<std::uint8_t>& dots, Cell box, int x, int y)
{
    for (int r = 0; r < box.nHeight; ++r) {
        if (y + r < 0 || y + r >= picture.size.nHeight)
            continue;
        for (int c = 0; c < box.nWidth; ++c) {
            const std::size_t from = static_cast<std::size_t>(r) * box.nWidth + c;
            // Clipping is done per dot, so a box may start left of or above the picture; a dot
            // array shorter than the box leaves the remaining dots as they were.
            if (x + c >= 0 && x + c < picture.size.nWidth && from < dots.size())
                picture.dots[static_cast<std::size_t>(y + r) * picture.size.nWidth + x + c] = dots[from];
        }
    }
}

void PlaceCells(DisplayPicture& picture, const CZellDoc& doc, const std::string& strText, const PhraseLook& look)
{
    const GlyphSettings& settings = look.settings;
    const ScanOrder readOrder = look.target ? look.target->scanOrder : settings.scanOrder;
    const bool bReadInverted = look.target ? look.target->bInvert : settings.bInvert;
    int x = 0;
    int y = 0;
    for (const std::string& ch : SplitChars(strText)) {
        const RenderedGlyph glyph = doc.RenderGlyph(ch, settings);
        const Cell cell = glyph.cell;
        // On a display 128 wide, eight 16-dot cells fill a line exactly and the ninth wraps. A
        // cell wider than the display is not wrapped at x = 0, since that would only add an empty
        // line; it is clipped instead.
        if (x > 0 && x + cell.nWidth > picture.size.nWidth) {
            x = 0;
            y += cell.nHeight;
        }
        if (y + cell.nHeight > picture.size.nHeight)
            break;
        const std::vector<std::uint8_t> bytes = PackGlyph(glyph.dots, cell, settings.scanOrder, settings.bInvert);
        // Packed in the settings' order but read in the controller's, so a mismatch between the
        // two shows up as the garbled or inverted picture the display would give.
        std::vector<std::uint8_t> dots = UnpackGlyph(bytes, cell, readOrder, bReadInverted);
        for (std::uint8_t& dot : dots)
            dot = dot ? 1 : 0;
        PlaceBox(picture, dots, cell, x, y);
        x += cell.nWidth;
    }
}

// The read-back glyph of each character of the text, in the text's order;
// characters the file lacks are left out.
std::vector<const DecodedGlyph*> GlyphsInOrder(const std::vector<DecodedGlyph>& glyphs, const std::string& strText)
{
    std::vector<const DecodedGlyph*> line;
    for (const char32_t c : Cp936ToCodePoints(strText)) {
        const auto it = std::find_if(glyphs.begin(), glyphs.end(),
                                     [c](const DecodedGlyph& glyph) { return glyph.codePoint == c; });
        if (it != glyphs.end())
            line.push_back(&*it);
    }
    return line;
}

void PlaceLine(DisplayPicture& picture, const std::string& strText, const PhraseLook& look)
{
    // The line below holds pointers into this vector, so it must stay alive and unchanged until
    // the last box is placed.
    const std::vector<DecodedGlyph> glyphs = ReadBackGlyphs(strText, look.settings, look.options);
    const std::vector<const DecodedGlyph*> line = GlyphsInOrder(glyphs, strText);
    // Every line as high as the highest box top over the lowest box bottom.
    int ascent = 0;
    int descent = 0;
    for (const DecodedGlyph* pGlyph : line) {
        ascent = std::max(ascent, pGlyph->inkTop);
        // A box 16 high whose top is 12 above the baseline needs 12 above and 4 below. Both maxima
        // start at 0, so the baseline itself is inside the line.
        descent = std::max(descent, pGlyph->cell.nHeight - pGlyph->inkTop);
        picture.bpp = std::max(picture.bpp, pGlyph->bpp);
    }
    const int nLineHeight = std::max(ascent + descent, 1);
    int pen = 0;
    int y = 0;
    for (const DecodedGlyph* pGlyph : line) {
        // The ink can reach past the advance: with advance 8, left offset 2 and box width 8, the
        // glyph needs 10 dots. The pen still moves on by 8.
        const int right = std::max(pGlyph->advance, pGlyph->inkLeft + pGlyph->cell.nWidth);
        if (pen > 0 && pen + right > picture.size.nWidth) {
            pen = 0;
            y += nLineHeight;
        }
        if (y + nLineHeight > picture.size.nHeight)
            break;
        PlaceBox(picture, pGlyph->dots, pGlyph->cell, pen + pGlyph->inkLeft, y + ascent - pGlyph->inkTop);
        pen += pGlyph->advance;
    }
}

}  // namespace

DisplayPicture PreviewPhrase(const CZellDoc& doc, const std::string& strText, const PhraseLook& look, Cell display)
{
    DisplayPicture picture = BlankPicture(display);
    if (WritesProportional(look.options))
        PlaceLine(picture, strText, look);
    else
        PlaceCells(picture, doc, strText, look);
    return picture;
}

Outcome WritePhrasePicture(OutputFile& file, const std::string& strPath, const DisplayPicture& picture, int nScale)
{
    PngGrid grid;
    grid.nGlyphWidth = picture.size.nWidth;
    grid.nGlyphHeight = picture.size.nHeight;
    grid.nColumns = 1;
    grid.nScale = nScale;
    grid.nGap = 0;
    grid.nBpp = picture.bpp;
    std::vector<std::uint8_t> png;
    std::string strError;
    // Encoding comes first, so when it fails the output file is not written to.
    if (!EncodePngGrid({picture.dots}, grid, png, strError))
        return {Outcome::Unwritable, strPath, strError};
    return file.Write(strPath, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}
