#include "document/PhrasePreview.h"

#include "document/ZellDoc.h"
#include "engine/PackGlyph.h"
#include "engine/UnpackGlyph.h"
#include "files/FileOps.h"
#include "platform/Cp936.h"
#include "platform/PngWriter.h"

#include <algorithm>

namespace {

// The characters of the text, one or two bytes each.
std::vector<std::string> SplitChars(const std::string& strText)
{
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < strText.size();) {
        const bool bDouble = IsLeadByte(static_cast<unsigned char>(strText[i])) && i + 1 < strText.size();
        const std::size_t n = bDouble ? 2 : 1;
        chars.push_back(strText.substr(i, n));
        i += n;
    }
    return chars;
}

}  // namespace

DisplayPicture PreviewPhrase(const CZellDoc& doc, const std::string& strText, const GlyphSettings& settings,
                             Cell display)
{
    DisplayPicture picture;
    picture.size = {std::clamp(display.nWidth, 1, 4096), std::clamp(display.nHeight, 1, 4096)};
    picture.dots.assign(static_cast<std::size_t>(picture.size.nWidth) * picture.size.nHeight, 0);
    int x = 0;
    int y = 0;
    for (const std::string& ch : SplitChars(strText)) {
        const RenderedGlyph glyph = doc.RenderGlyph(ch, settings);
        const Cell cell = glyph.cell;
        if (x > 0 && x + cell.nWidth > picture.size.nWidth) {
            x = 0;
            y += cell.nHeight;
        }
        if (y + cell.nHeight > picture.size.nHeight)
            break;
        const std::vector<std::uint8_t> bytes = PackGlyph(glyph.dots, cell, settings.scanOrder, settings.bInvert);
        const std::vector<std::uint8_t> dots = UnpackGlyph(bytes, cell, settings.scanOrder, settings.bInvert);
        for (int r = 0; r < cell.nHeight; ++r) {
            for (int c = 0; c < cell.nWidth && x + c < picture.size.nWidth; ++c) {
                picture.dots[static_cast<std::size_t>(y + r) * picture.size.nWidth + x + c] =
                    dots[static_cast<std::size_t>(r) * cell.nWidth + c] ? 1 : 0;
            }
        }
        x += cell.nWidth;
    }
    return picture;
}

bool WritePhrasePicture(const std::string& strPath, const DisplayPicture& picture, int nScale, std::string& strError)
{
    PngGrid grid;
    grid.nGlyphWidth = picture.size.nWidth;
    grid.nGlyphHeight = picture.size.nHeight;
    grid.nColumns = 1;
    grid.nScale = nScale;
    grid.nGap = 0;
    std::vector<std::uint8_t> png;
    if (!EncodePngGrid({picture.dots}, grid, png, strError))
        return false;
    // Replaced whole, so a failed write leaves the old picture as it was.
    const Outcome written = ReplaceFile(strPath,
                                        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    if (!written.Ok())
        strError = written.strReason;
    return written.Ok();
}
