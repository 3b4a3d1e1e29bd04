#include "document/GlyphFileWriter.h"

#include <cerrno>
#include <cstring>

GlyphFileWriter::~GlyphFileWriter()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

bool GlyphFileWriter::Open(const std::string& strPath)
{
    m_strError.clear();
    m_pFile = std::fopen(strPath.c_str(), "wb");
    return m_pFile ? true : Fail();
}

bool GlyphFileWriter::Write(const std::string& strText)
{
    if (!m_pFile || !m_strError.empty())
        return false;
    if (std::fwrite(strText.data(), 1, strText.size(), m_pFile) != strText.size())
        return Fail();
    return true;
}

bool GlyphFileWriter::Close()
{
    if (!m_pFile)
        return false;
    const bool bFlushed = std::fflush(m_pFile) == 0 || Fail();
    const bool bClosed = std::fclose(m_pFile) == 0 || Fail();
    m_pFile = nullptr;
    return bFlushed && bClosed && m_strError.empty();
}

bool GlyphFileWriter::Fail()
{
    if (m_strError.empty())
        m_strError = std::strerror(errno ? errno : EIO);
    return false;
}
