#pragma once

#include "platform/FontFace.h"
#include "platform/LogicalFont.h"

#include <memory>
#include <string>
#include <vector>

// Matches logical fonts to faces through fontconfig and opens them with
// FreeType. One process-wide instance; faces and sizes are opened once and
// shared, so rebuilding a font with known settings is cheap.
class FontMapper {
public:
    static FontMapper& Instance();

    // The face that realises the logical font; null when none opens or the
    // height is not 1 to 65535, the largest em FreeType sets.
    std::shared_ptr<FontFace> CreateFace(const LogicalFont& logFont);

    // The face the logical font would match, without opening it.
    MatchedFace Match(const LogicalFont& logFont);

    // Face nIndex of a font file, named by its family; empty when it does
    // not open.
    MatchedFace MatchFile(const std::string& strFile, int nIndex);

    // True when the face name (code page 936) names an installed face, or is
    // one of the program's aliases drawn with a face it prefers.
    bool FaceExists(const std::string& strFaceName);

    // True when the face the name draws with has that name, or is a face the
    // program's alias of that name prefers. False for an unknown name, and
    // for one whose faces are not GB2312 faces: another face draws then.
    bool DrawsNamedFace(const std::string& strFaceName);

    // GB2312 faces, one name (code page 936) per family, and the program's
    // aliases that map to one of them, sorted; names beginning with '@' only
    // when bIncludeVertical is set. Each name draws with the face it names.
    std::vector<std::string> ListGb2312Faces(bool bIncludeVertical);

    FontMapper(const FontMapper&) = delete;
    FontMapper& operator=(const FontMapper&) = delete;

private:
    FontMapper();
    ~FontMapper();
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
