/*
 * Takes settings to a font that can be drawn with. Bounded returns a copy cut to the limits,
 * LogicalFontOf turns settings into the description a font is made from without clamping anything
 * itself, and MakeFont replaces what a font object holds with one built from that description. The
 * result may still be unfit to draw with, which IsUsable tells.
 */
#include "document/FontOfSettings.h"

#include "engine/GlyphRenderer.h"
#include "platform/Cp936.h"

#include <algorithm>

static_assert(kMaxFallbacks <= kMaxFallbackFaces, "a drawing reports each fallback face in a bit");

namespace {

// A font's face name holds at most 31 bytes (32 with the terminating zero),
// cut before a double-byte character that would not fit whole.
std::string FaceNameOfFont(const std::string& strName)
{
    constexpr std::size_t kMaxFaceName = 31;
    std::size_t n = 0;
    while (n < strName.size()) {
        const bool bLead = IsLeadByte(static_cast<unsigned char>(strName[n])) && n + 1 < strName.size();
        const std::size_t nChar = bLead ? 2 : 1;
        // With 30 single bytes kept, a double-byte character would reach 32 and is left out whole;
        // the name ends at 30.
        if (n + nChar > kMaxFaceName)
            break;
        n += nChar;
    }
    return strName.substr(0, n);
}

}  // namespace

GlyphSettings Bounded(const GlyphSettings& settings)
{
    GlyphSettings bounded = settings;
    bounded.strFaceName = FaceNameOfFont(settings.strFaceName);
    bounded.nSize = std::clamp(settings.nSize, 1, kMaxCellSide);
    bounded.cell.nWidth = std::clamp(settings.cell.nWidth, 1, kMaxCellSide);
    bounded.cell.nHeight = std::clamp(settings.cell.nHeight, 1, kMaxCellSide);
    if (bounded.fallbacks.size() > kMaxFallbacks)
        bounded.fallbacks.resize(kMaxFallbacks);
    // Fallbacks and range faces share one limit, fallbacks first; those were cut above, so the
    // subtraction cannot go below zero.
    if (bounded.rangeFaces.size() > kMaxFallbacks - bounded.fallbacks.size())
        bounded.rangeFaces.resize(kMaxFallbacks - bounded.fallbacks.size());
    return bounded;
}

LogicalFont LogicalFontOf(const GlyphSettings& settings, bool bWhole)
{
    return LogicalFont{settings.strFaceName,    settings.nSize,       settings.nWeightIndex * 100, settings.bUnderline,
                       settings.bStrikeOut,     settings.strFontFile, settings.nFaceIndex,         settings.fallbacks,
                       settings.bFit || bWhole, settings.rangeFaces};
}

void MakeFont(CFont& font, const LogicalFont& logFont, const FaceSource& faces)
{
    font.DeleteObject();
    if (faces)
        font.Attach(faces(logFont), logFont);
    else
        font.CreateFont(logFont);
}

bool IsUsable(const CFont& font)
{
    // The null test comes first, so a null font is not asked for its face.
    return !font.IsNull() && font.GetFace()->MeasureText(kReferenceChar).cy > 0;
}
