#include "platform/FontMapper.h"

#include "platform/Cp936.h"
#include "platform/FaceFile.h"
#include "platform/FontCatalog.h"
#include "platform/FreeTypeFace.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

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

}  // namespace

struct FontMapper::Impl {
    FontCatalog catalog;
    std::map<std::pair<std::string, int>, CatalogMatch> matches;
    std::map<std::pair<std::string, int>, std::shared_ptr<FaceFile>> files;
    std::optional<std::vector<std::string>> gb2312Faces;

    const CatalogMatch& Lookup(const std::string& strFaceName, int nWeight)
    {
        const auto key = std::make_pair(strFaceName, EffectiveWeight(nWeight));
        auto it = matches.find(key);
        if (it == matches.end())
            it = matches.emplace(key, catalog.Match(Cp936ToUtf8(strFaceName), key.second)).first;
        return it->second;
    }

    std::shared_ptr<FaceFile> OpenFile(const MatchedFace& face)
    {
        const auto key = std::make_pair(face.strFile, face.nIndex);
        auto it = files.find(key);
        if (it == files.end())
            it = files.emplace(key, FaceFile::Open(face.strFile, face.nIndex)).first;
        return it->second;
    }

    std::vector<std::string> CollectGb2312Faces() const;
};

// One name per family, taken from its most regular face; faces are opened
// only for the check and closed again, so the list holds no files open.
std::vector<std::string> FontMapper::Impl::CollectGb2312Faces() const
{
    std::vector<CatalogFace> faces = catalog.ListFaces();
    std::stable_sort(faces.begin(), faces.end(),
                     [](const CatalogFace& a, const CatalogFace& b) { return a.nStyleRank < b.nStyleRank; });
    std::set<std::string> families;
    std::vector<std::string> names;
    for (const CatalogFace& face : faces) {
        if (families.count(face.strFamily))
            continue;
        const std::shared_ptr<FaceFile> file = FaceFile::Open(face.strFile, face.nIndex);
        if (!file || !IsGb2312Face(face, *file))
            continue;
        families.insert(face.strFamily);
        std::string strName = file->FullName();
        const std::string strCp936 = Utf8ToCp936(strName.empty() ? face.strFamily : strName);
        if (std::find(names.begin(), names.end(), strCp936) == names.end())
            names.push_back(strCp936);
    }
    std::sort(names.begin(), names.end());
    return names;
}

FontMapper& FontMapper::Instance()
{
    static FontMapper s_mapper;
    return s_mapper;
}

FontMapper::FontMapper() : m_pImpl(std::make_unique<Impl>()) {}

FontMapper::~FontMapper() = default;

std::shared_ptr<FontFace> FontMapper::CreateFace(const LogicalFont& logFont)
{
    if (logFont.nHeight <= 0 || logFont.nHeight > kMaxEmPixels)
        return nullptr;
    const CatalogMatch& match = m_pImpl->Lookup(logFont.strFaceName, logFont.nWeight);
    if (match.face.strFile.empty())
        return nullptr;
    std::shared_ptr<FaceFile> file = m_pImpl->OpenFile(match.face);
    if (!file)
        return nullptr;
    FaceStyle style;
    style.nPixels = logFont.nHeight;
    style.bEmbolden = EffectiveWeight(logFont.nWeight) > 550 && !file->IsBold();
    style.bUnderline = logFont.bUnderline;
    style.bStrikeOut = logFont.bStrikeOut;
    return std::make_shared<FreeTypeFace>(std::move(file), match.face, style);
}

MatchedFace FontMapper::Match(const LogicalFont& logFont)
{
    return m_pImpl->Lookup(logFont.strFaceName, logFont.nWeight).face;
}

bool FontMapper::FaceExists(const std::string& strFaceName)
{
    return m_pImpl->Lookup(strFaceName, 400).bNameExists;
}

std::vector<std::string> FontMapper::ListGb2312Faces(bool bIncludeVertical)
{
    if (!m_pImpl->gb2312Faces)
        m_pImpl->gb2312Faces = m_pImpl->CollectGb2312Faces();
    std::vector<std::string> names;
    for (const std::string& strName : *m_pImpl->gb2312Faces)
        if (bIncludeVertical || strName.empty() || strName[0] != '@')
            names.push_back(strName);
    return names;
}
