#pragma once

#include "platform/FontFace.h"

#include <string>
#include <vector>

// What fontconfig sorted first for a family name.
struct CatalogMatch {
    MatchedFace face;         // strFile empty when no font is installed at all
    bool bNameExists = false; // some candidate has the name as family or full name
};

// One installed face as fontconfig lists it.
struct CatalogFace {
    std::string strFile;
    int nIndex = 0;
    std::string strFamily;    // UTF-8, the first family name
    bool bCoversZhCn = false;
    int nStyleRank = 0;       // 0 for the upright regular face, larger further from it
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

    std::vector<CatalogFace> ListFaces() const;
};
