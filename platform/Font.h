#pragma once

#include "platform/FontFace.h"
#include "platform/LogicalFont.h"

#include <memory>

// A font object whose realised face can be replaced while the object stays
// the same, so a renderer may keep a pointer to it across rebuilds.
class CFont {
public:
    // Matches the logical font and holds the face it realises; false when
    // no face at all could be opened (the object then holds no font).
    bool CreateFont(const LogicalFont& logFont);

    // Holds a face made elsewhere (tests hand in fake faces).
    void Attach(std::shared_ptr<FontFace> pFace, const LogicalFont& logFont);

    void DeleteObject();

    bool IsNull() const { return !m_pFace; }
    FontFace* GetFace() const { return m_pFace.get(); }
    const LogicalFont& GetLogFont() const { return m_logFont; }

private:
    std::shared_ptr<FontFace> m_pFace;
    LogicalFont m_logFont;
};
