/*
 * Loads a fontconfig configuration and answers questions about the installed fonts from it. The
 * constructor makes the configuration current; Match and Faces then pass null for it, which means
 * whatever is current at the time of the call. Match lets fontconfig rank the candidates for a
 * family, while ListFaces and FacesNamed go through Faces, which orders them by its own rank.
 * Names and paths are copied into strings, so no result refers to fontconfig's memory.
 */
#include "platform/FontCatalog.h"

#include "platform/ResPath.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace {

constexpr char32_t kReferenceCodePoint = 0x6C38;  // 永

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* p) const { FcFontSetDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* p) const { FcObjectSetDestroy(p); }
};

const FcChar8* Fc(const char* p)
{
    return reinterpret_cast<const FcChar8*>(p);
}

std::string StringOf(FcPattern* pFont, const char* pObject, int n = 0)
{
    FcChar8* p = nullptr;
    if (FcPatternGetString(pFont, pObject, n, &p) != FcResultMatch || !p)
        return {};
    return reinterpret_cast<const char*>(p);
}

bool CoversZhCn(FcPattern* pFont)
{
    FcLangSet* pLangs = nullptr;
    // Only an exact zh-cn counts; a font listing just zh-tw gives a different result and is turned
    // down.
    return FcPatternGetLangSet(pFont, FC_LANG, 0, &pLangs) == FcResultMatch &&
           FcLangSetHasLang(pLangs, Fc("zh-cn")) == FcLangEqual;
}

bool HasReferenceChar(FcPattern* pFont)
{
    FcCharSet* pChars = nullptr;
    return FcPatternGetCharSet(pFont, FC_CHARSET, 0, &pChars) == FcResultMatch &&
           FcCharSetHasChar(pChars, kReferenceCodePoint);
}

bool HasNameAs(FcPattern* pFont, const char* pObject, const std::string& strName)
{
    FcChar8* p = nullptr;
    // A pattern can hold several names, for instance one per language, so each is tried until the
    // index runs past the last.
    for (int i = 0; FcPatternGetString(pFont, pObject, i, &p) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(p, Fc(strName.c_str())) == 0)
            return true;
    return false;
}

bool HasName(FcPattern* pFont, const std::string& strName)
{
    return HasNameAs(pFont, FC_FAMILY, strName) || HasNameAs(pFont, FC_FULLNAME, strName);
}

MatchedFace FaceOf(FcPattern* pFont)
{
    int nIndex = 0;
    FcPatternGetInteger(pFont, FC_INDEX, 0, &nIndex);
    return {StringOf(pFont, FC_FAMILY), StringOf(pFont, FC_FILE), nIndex};
}

int StyleRank(FcPattern* pFont, double dTargetWeight)
{
    double dWeight = FC_WEIGHT_REGULAR;
    int nSlant = FC_SLANT_ROMAN;
    FcPatternGetDouble(pFont, FC_WEIGHT, 0, &dWeight);
    FcPatternGetInteger(pFont, FC_SLANT, 0, &nSlant);
    // Fontconfig weights run up to 215, so the 1000 for a slant outweighs any weight difference.
    // With regular (80) as target, an upright bold face (200) ranks 120 and a regular italic 1000.
    // A weight or slant that cannot be read counts as regular or roman.
    return static_cast<int>(std::abs(dWeight - dTargetWeight)) + (nSlant != FC_SLANT_ROMAN ? 1000 : 0);
}

// The system's configuration (or FONTCONFIG_FILE's) and the program's own,
// made the current one; fontconfig's own start-up would also parse every
// file of its conf.avail folder. False when they cannot be loaded.
bool LoadOwnAndSystemConfig(const std::string& strAliases)
{
    FcConfig* pConfig = FcConfigCreate();
    if (!pConfig)
        return false;
    // The aliases are parsed after the system's files, and the font list is built once both are
    // in; the first failure skips the remaining steps.
    const bool bLoaded = FcConfigParseAndLoad(pConfig, nullptr, FcTrue) &&
                         (strAliases.empty() || FcConfigParseAndLoad(pConfig, Fc(strAliases.c_str()), FcFalse)) &&
                         FcConfigBuildFonts(pConfig) && FcConfigSetCurrent(pConfig);
    FcConfigDestroy(pConfig);  // the current configuration holds its own reference
    return bLoaded;
}

}  // namespace

FontCatalog::FontCatalog()
{
    const std::string strAliases = FindResFile("fonts/zell-fonts.conf");
    // If that fails, the aliases are added to fontconfig's current configuration, which it sets up
    // by its own defaults if there is none yet.
    if (!LoadOwnAndSystemConfig(strAliases) && !strAliases.empty())
        FcConfigParseAndLoad(FcConfigGetCurrent(), Fc(strAliases.c_str()), FcFalse);
    if (!strAliases.empty())
        m_aliases = ReadFontAliases(strAliases);
}

CatalogMatch FontCatalog::Match(const std::string& strFamily, int nWeight) const
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!strFamily.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, Fc(strFamily.c_str()));
    FcPatternAddString(pattern.get(), FC_FAMILY, Fc("monospace"));
    FcPatternAddString(pattern.get(), FC_LANG, Fc("zh-cn"));
    FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(nWeight));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Without trimming (the FcFalse) the list keeps fonts that add no new characters, so the
    // search for the name below sees them too.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));

    CatalogMatch match;
    if (!fonts || fonts->nfont == 0)
        return match;
    FcPattern* pChosen = nullptr;
    // The loop runs on after a face is chosen, because the named font may come later. An installed
    // Latin-only family thus gives bNameExists true but bFaceNamed false when another face is
    // chosen.
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* pFont = fonts->fonts[i];
        if (!pChosen && HasReferenceChar(pFont) && CoversZhCn(pFont))
            pChosen = pFont;
        if (!strFamily.empty() && HasName(pFont, strFamily))
            match.bNameExists = true;
    }
    if (!pChosen)
        pChosen = fonts->fonts[0];
    match.face = FaceOf(pChosen);
    match.bFaceNamed = !strFamily.empty() && HasName(pChosen, strFamily);
    return match;
}

std::vector<CatalogFace> FontCatalog::ListFaces() const
{
    return Faces({}, FC_WEIGHT_REGULAR);
}

std::vector<CatalogFace> FontCatalog::FacesNamed(const std::string& strName, int nWeight) const
{
    // Faces takes an empty name as no filter and would return everything.
    if (strName.empty())
        return {};
    return Faces(strName, FcWeightFromOpenTypeDouble(nWeight));
}

// All faces, or those with the name when one is given, nearest the weight
// first. A collection's sibling may carry another face's family as one of
// its full names; a face of that family comes before it.
std::vector<CatalogFace> FontCatalog::Faces(const std::string& strName, double dWeight) const
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    // The listed patterns carry only these properties, so whatever the helpers used below read
    // must be named here.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_FILE, FC_INDEX, FC_LANG, FC_WEIGHT, FC_SLANT, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<CatalogFace> faces;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* pFont = fonts->fonts[i];
        const MatchedFace face = FaceOf(pFont);
        if (face.strFile.empty() || (!strName.empty() && !HasName(pFont, strName)))
            continue;
        const bool bFullNameOnly = !strName.empty() && !HasNameAs(pFont, FC_FAMILY, strName);
        faces.push_back(
            {face.strFile, face.nIndex, face.strFamily, CoversZhCn(pFont), StyleRank(pFont, dWeight), bFullNameOnly});
    }
    // A face of the family with rank 1000 still precedes a full-name match with rank 0; ties stay
    // in fontconfig's order.
    std::stable_sort(faces.begin(), faces.end(), [](const CatalogFace& a, const CatalogFace& b) {
        return std::tie(a.bFullNameOnly, a.nStyleRank) < std::tie(b.bFullNameOnly, b.nStyleRank);
    });
    return faces;
}
