#include "platform/FontMapper.h"

#include "platform/Cp936.h"
#include "platform/FaceFile.h"
#include "platform/FontCatalog.h"
#include "platform/FreeTypeFace.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

// Weight 0 stands for no preference and counts as 400, so both values share one entry in the match
// cache.
int EffectiveWeight(int nWeight)
{
    return nWeight == 0 ? 400 : nWeight;
}

// A face lists as GB2312 when its OS/2 code pages say so; bitmap faces,
// which have no OS/2 table, when fontconfig finds zh-cn covered.
bool IsGb2312Face(const CatalogFace& face, const FaceFile& file)
{
    return file.ClaimsGb2312().value_or(face.bCoversZhCn);
}

// Bold is asked for above 550, and drawn by emboldening a face that is not.
bool Emboldens(const LogicalFont& logFont, const FaceFile& file)
{
    return EffectiveWeight(logFont.nWeight) > 550 && !file.IsBold();
}

// Names of different length are unequal, as both ends are passed. The lambda takes unsigned char
// because std::tolower is undefined for negative values, which UTF-8 bytes can be as plain char.
bool SameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

struct FontMapper::Impl {
    // Set up on first use: a run that only opens font files never reads
    // fontconfig's configuration or cache.
    std::optional<FontCatalog> catalog;
    // Keyed by the code page 936 name as the caller gave it and the effective weight. Map entries
    // stay put when others are added, so the reference Lookup returns stays valid.
    std::map<std::pair<std::string, int>, CatalogMatch> matches;
    // Keyed by path and face index. A file that failed to open stays here as null and is not tried
    // again.
    std::map<std::pair<std::string, int>, std::shared_ptr<FaceFile>> files;
    // Unset until the first listing, which tells "not collected yet" from "collected and empty".
    std::optional<std::vector<std::string>> gb2312Faces;

    FontCatalog& Catalog()
    {
        if (!catalog)
            catalog.emplace();
        return *catalog;
    }

    const CatalogMatch& Lookup(const std::string& strFaceName, int nWeight)
    {
        const auto key = std::make_pair(strFaceName, EffectiveWeight(nWeight));
        auto it = matches.find(key);
        if (it == matches.end())
            it = matches.emplace(key, Resolve(Cp936ToUtf8(strFaceName), key.second)).first;
        return it->second;
    }

    // A face the list admits is drawn by its own name; other names go to
    // fontconfig's choice.
    CatalogMatch Resolve(const std::string& strName, int nWeight)
    {
        for (const CatalogFace& face : Catalog().FacesNamed(strName, nWeight)) {
            const std::shared_ptr<FaceFile> file = OpenFile({face.strFamily, face.strFile, face.nIndex});
            if (file && IsGb2312Face(face, *file))
                return {{face.strFamily, face.strFile, face.nIndex}, true, true};
        }
        CatalogMatch match = Catalog().Match(strName, nWeight);
        if (IsMappedAlias(strName, match.face))
            match.bNameExists = match.bFaceNamed = true;
        return match;
    }

    // Whether the name is one of the program's aliases and the face one it
    // prefers for it.
    bool IsMappedAlias(const std::string& strName, const MatchedFace& face)
    {
        for (const FontAlias& alias : Catalog().Aliases())
            if (alias.strName == strName)
                return std::any_of(alias.preferred.begin(), alias.preferred.end(),
                                   [&](const std::string& strFamily) { return SameName(strFamily, face.strFamily); });
        return false;
    }

    std::shared_ptr<FaceFile> OpenFile(const MatchedFace& face)
    {
        const auto key = std::make_pair(face.strFile, face.nIndex);
        auto it = files.find(key);
        if (it == files.end())
            it = files.emplace(key, FaceFile::Open(face.strFile, face.nIndex)).first;
        return it->second;
    }

    // A fallback draws the characters the main face lacks, so a face of that
    // name draws whether or not it covers GB2312 (a Latin or symbol face);
    // another name goes to the main face's matching.
    MatchedFace FallbackFace(const std::string& strFaceName, int nWeight)
    {
        for (const CatalogFace& face : Catalog().FacesNamed(Cp936ToUtf8(strFaceName), EffectiveWeight(nWeight)))
            if (OpenFile({face.strFamily, face.strFile, face.nIndex}))
                return {face.strFamily, face.strFile, face.nIndex};
        return Lookup(strFaceName, nWeight).face;
    }

    // A font file's face, named by its family; nothing when it does not open.
    MatchedFace FileFace(const std::string& strFile, int nIndex)
    {
        // The family is left empty because the cache key uses only the path and index.
        const std::shared_ptr<FaceFile> file = OpenFile({{}, strFile, nIndex});
        if (!file)
            return {};
        return {file->FamilyName(), strFile, nIndex};
    }

    std::vector<std::string> CollectGb2312Faces();
};

// One name per family, taken from its most regular face, and the aliases
// that draw with a face they prefer; faces are opened only for the check and
// closed again, so the list holds no files open.
std::vector<std::string> FontMapper::Impl::CollectGb2312Faces()
{
    std::set<std::string> families;
    std::vector<std::string> names;
    auto add = [&names](const std::string& strUtf8) {
        const std::string strCp936 = Utf8ToCp936(strUtf8);
        if (std::find(names.begin(), names.end(), strCp936) == names.end())
            names.push_back(strCp936);
    };
    for (const CatalogFace& face : Catalog().ListFaces()) {
        if (families.count(face.strFamily))
            continue;
        const std::shared_ptr<FaceFile> file = FaceFile::Inspect(face.strFile, face.nIndex);
        if (!file || !IsGb2312Face(face, *file))
            continue;
        families.insert(face.strFamily);
        const std::string strName = file->FullName();
        add(strName.empty() ? face.strFamily : strName);
    }
    for (const FontAlias& alias : Catalog().Aliases())
        if (IsMappedAlias(alias.strName, Catalog().Match(alias.strName, 400).face))
            add(alias.strName);
    std::sort(names.begin(), names.end());
    return names;
}

FontMapper& FontMapper::Instance()
{
    static FontMapper s_mapper;
    return s_mapper;
}

FontMapper::FontMapper() : m_pImpl(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is complete, as unique_ptr needs the full type to delete it.
FontMapper::~FontMapper() = default;

std::shared_ptr<FontFace> FontMapper::CreateFace(const LogicalFont& logFont)
{
    if (logFont.nHeight <= 0 || logFont.nHeight > kMaxEmPixels)
        return nullptr;
    const MatchedFace face = logFont.strFontFile.empty() ? m_pImpl->Lookup(logFont.strFaceName, logFont.nWeight).face
                                                         : m_pImpl->FileFace(logFont.strFontFile, logFont.nFaceIndex);
    if (face.strFile.empty())
        return nullptr;
    std::shared_ptr<FaceFile> file = m_pImpl->OpenFile(face);
    if (!file)
        return nullptr;
    FaceStyle style;
    style.nPixels = logFont.nHeight;
    style.bEmbolden = Emboldens(logFont, *file);
    style.bUnderline = logFont.bUnderline;
    style.bStrikeOut = logFont.bStrikeOut;
    style.bUnclipped = logFont.bUnclipped;
    std::vector<FallbackFace> fallbacks;
    const auto add = [&](const std::string& strFallback, const std::u32string& preferred) {
        const bool bPath = strFallback.find('/') != std::string::npos;
        const MatchedFace matched = bPath ? m_pImpl->FileFace(strFallback, 0)
                                          : m_pImpl->FallbackFace(strFallback, logFont.nWeight);
        std::shared_ptr<FaceFile> fallbackFile = matched.strFile.empty() ? nullptr : m_pImpl->OpenFile(matched);
        if (fallbackFile && fallbacks.size() < kMaxFallbackFaces)
            fallbacks.push_back({fallbackFile, matched, Emboldens(logFont, *fallbackFile), preferred});
    };
    for (const std::string& strFallback : logFont.fallbacks)
        add(strFallback, {});
    for (const auto& [codePoints, strFace] : logFont.rangeFaces)
        add(strFace, codePoints);
    return std::make_shared<FreeTypeFace>(std::move(file), face, style, std::move(fallbacks));
}

MatchedFace FontMapper::Match(const LogicalFont& logFont)
{
    return m_pImpl->Lookup(logFont.strFaceName, logFont.nWeight).face;
}

MatchedFace FontMapper::MatchFile(const std::string& strFile, int nIndex)
{
    return m_pImpl->FileFace(strFile, nIndex);
}

bool FontMapper::FaceExists(const std::string& strFaceName)
{
    return m_pImpl->Lookup(strFaceName, 400).bNameExists;
}

bool FontMapper::DrawsNamedFace(const std::string& strFaceName)
{
    return m_pImpl->Lookup(strFaceName, 400).bFaceNamed;
}

std::vector<std::string> FontMapper::ListGb2312Faces(bool bIncludeVertical)
{
    // Collected once for the process, vertical names included, and filtered per call, so both
    // settings of bIncludeVertical share one scan.
    if (!m_pImpl->gb2312Faces)
        m_pImpl->gb2312Faces = m_pImpl->CollectGb2312Faces();
    std::vector<std::string> names;
    for (const std::string& strName : *m_pImpl->gb2312Faces)
        if (bIncludeVertical || strName.empty() || strName[0] != '@')
            names.push_back(strName);
    return names;
}
