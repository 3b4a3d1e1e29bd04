#pragma once

#include "platform/FontAliases.h"
#include "platform/FontFace.h"

#include <string>
#include <vector>

// What fontconfig sorted first for a family name.
struct CatalogMatch {
    MatchedFace face;          // strFile empty when no font is installed at all
    bool bNameExists = false;  // some candidate has the name as family or full name
    bool bFaceNamed = false;   // the face itself has the name
};

// One installed face as fontconfig lists it.
struct CatalogFace {
    std::string strFile;
    int nIndex = 0;
    std::string strFamily;  // UTF-8, the first family name
    bool bCoversZhCn = false;
    int nStyleRank = 0;          // 0 for the upright face of the weight asked for, larger further from it
    bool bFullNameOnly = false;  // found by a full name, not a family name
};

// The installed fonts as fontconfig sees them, with the program's own
// aliases (res/fonts/zell-fonts.conf) loaded onto the current configuration.
class FontCatalog {
public:
    FontCatalog();

    // The first face for the family (then monospace), Simplified Chinese and
    // the weight (1-1000 like OS/2) that has U+6C38 and covers zh-cn; the
    // best candidate of all when none does.
    CatalogMatch Match(const std::string& strFamily, int nWeight) const;

    // Every face, the upright regular ones first.
    std::vector<CatalogFace> ListFaces() const;

    // The faces that have the name (UTF-8) as a family or full name, ignoring
    // case: those of that family first, then nearest the weight and upright
    // before slanted.
    std::vector<CatalogFace> FacesNamed(const std::string& strName, int nWeight) const;

    // The aliases of the program's own configuration.
    const std::vector<FontAlias>& Aliases() const { return m_aliases; }

private:
    std::vector<CatalogFace> Faces(const std::string& strName, double dWeight) const;

    std::vector<FontAlias> m_aliases;
};
