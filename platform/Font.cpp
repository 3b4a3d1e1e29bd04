/*
 * Stores a realised face beside its logical font; a failed match drops the former face, and
 * deletion keeps the logical font.
 */
#include "platform/Font.h"

#include "platform/FontMapper.h"

bool CFont::CreateFont(const LogicalFont& logFont)
{
    m_pFace = FontMapper::Instance().CreateFace(logFont);
    m_logFont = logFont;
    return m_pFace != nullptr;
}

void CFont::Attach(std::shared_ptr<FontFace> pFace, const LogicalFont& logFont)
{
    m_pFace = std::move(pFace);
    m_logFont = logFont;
}

void CFont::DeleteObject()
{
    m_pFace.reset();
}
