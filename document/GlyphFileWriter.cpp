#include "document/GlyphFileWriter.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Glyph blocks are small; the file gets them a mebibyte at a time.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

}  // namespace

GlyphFileWriter::~GlyphFileWriter()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

bool GlyphFileWriter::Open(int nFd, const std::string& strPath)
{
    m_strPath = strPath;
    m_strError.clear();
    const int nCopy = nFd >= 0 ? dup(nFd) : -1;
    if (nCopy < 0)
        return Fail();
    m_pFile = fdopen(nCopy, "wb");
    if (m_pFile) {
        // glibc ignores the size unless it is given the buffer itself; left
        // unset, so a short run touches only the pages it writes.
        m_pBuffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
        std::setvbuf(m_pFile, m_pBuffer.get(), _IOFBF, kBufferBytes);
        return true;
    }
    close(nCopy);
    return Fail();
}

void GlyphFileWriter::OpenMemory(std::string& bytes, const std::string& strName)
{
    m_strPath = strName;
    m_strError.clear();
    m_pMemory = &bytes;
}

bool GlyphFileWriter::Write(std::string_view text)
{
    if ((!m_pFile && !m_pMemory) || !m_strError.empty())
        return false;
    if (m_bHolding || m_pMemory) {
        (m_bHolding ? m_strHeld : *m_pMemory) += text;
        m_nWritten += text.size();
        return true;
    }
    if (std::fwrite(text.data(), 1, text.size(), m_pFile) != text.size())
        return Fail();
    m_nWritten += text.size();
    return true;
}

bool GlyphFileWriter::Release()
{
    m_bHolding = false;
    const std::string held = std::move(m_strHeld);
    m_strHeld.clear();
    m_nWritten -= held.size();
    return Write(held);
}

Outcome GlyphFileWriter::Close()
{
    if (m_pFile) {
        if (std::fflush(m_pFile) != 0)
            Fail();
        if (std::fclose(m_pFile) != 0)
            Fail();
        m_pFile = nullptr;
    }
    m_pMemory = nullptr;
    if (!m_strError.empty())
        return {Outcome::Unwritable, m_strPath, m_strError};
    return Outcome::Success(m_strPath);
}

bool GlyphFileWriter::Fail()
{
    if (m_strError.empty())
        m_strError = std::strerror(errno ? errno : EIO);
    return false;
}
