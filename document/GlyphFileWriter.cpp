/*
 * Sends output text either to a stdio stream over a duplicated descriptor or to the end of a
 * caller's string. Open or OpenMemory picks the target, and until one has, Write and Defer return
 * false. Held and deferred text waits in separate spill files, which Release and PlaceDeferred
 * feed back into the output. The first error stays in m_strError, blocks later writes and becomes
 * the result of Close.
 */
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
    // Closing the stream later closes just this duplicate, so the caller's nFd stays open.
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
    if (m_bHolding) {
        // In memory mode m_strPath is only a display name, so the spill file gets no path to take
        // a folder from.
        if (!m_pHeld)
            m_pHeld = std::make_unique<SpillFile>(m_pMemory ? std::string() : m_strPath);
        if (!m_pHeld->Write(text))
            return Fail(m_pHeld->Error());
        m_nWritten += text.size();
        return true;
    }
    return WriteOut(text);
}

bool GlyphFileWriter::WriteOut(std::string_view text)
{
    if (m_pMemory) {
        *m_pMemory += text;
    } else if (std::fwrite(text.data(), 1, text.size(), m_pFile) != text.size()) {
        return Fail();
    }
    m_nWritten += text.size();
    return true;
}

bool GlyphFileWriter::Defer(std::string_view text)
{
    if ((!m_pFile && !m_pMemory) || !m_strError.empty())
        return false;
    if (!m_pDeferred)
        m_pDeferred = std::make_unique<SpillFile>(m_pMemory ? std::string() : m_strPath);
    return m_pDeferred->Write(text) || Fail(m_pDeferred->Error());
}

bool GlyphFileWriter::PlaceDeferred()
{
    if (!m_pDeferred)
        return m_strError.empty();
    const std::unique_ptr<SpillFile> pDeferred = std::move(m_pDeferred);
    // Into a file the kernel moves the bytes itself.
    if (m_pFile && !m_bHolding && m_strError.empty()) {
        const std::size_t nBytes = pDeferred->Size();
        // Bytes still in the stdio buffer must reach the descriptor first, or the moved ones would
        // land ahead of them.
        if (std::fflush(m_pFile) != 0)
            return Fail();
        const SpillFile::Moved moved = pDeferred->MoveTo(fileno(m_pFile));
        if (moved == SpillFile::Moved::All)
            m_nWritten += nBytes;
        // Refused alone falls through to copying; any other incomplete move ends in an error.
        if (moved != SpillFile::Moved::Refused)
            return moved == SpillFile::Moved::All || Fail(pDeferred->Error());
    }
    // Going through Write puts the text in the held file while holding. A failed Write has already
    // set m_strError; otherwise the spill file's own error is recorded.
    return pDeferred->CopyTo([this](std::string_view piece) { return Write(piece); }) ||
           (m_strError.empty() && Fail(pDeferred->Error()));
}

bool GlyphFileWriter::Release()
{
    m_bHolding = false;
    if (!m_pHeld)
        return m_strError.empty();
    const std::unique_ptr<SpillFile> pHeld = std::move(m_pHeld);
    // WriteOut counts these bytes again: with 100 written and 40 held, 140 drops to 100 and climbs
    // back to 140.
    m_nWritten -= pHeld->Size();
    return pHeld->CopyTo([this](std::string_view piece) { return WriteOut(piece); }) ||
           (m_strError.empty() && Fail(pHeld->Error()));
}

Outcome GlyphFileWriter::Close()
{
    if (m_pFile) {
        if (std::fflush(m_pFile) != 0)
            Fail();
        if (std::fclose(m_pFile) != 0)
            Fail();
        // fclose ends the stream even when it fails, so the destructor must not see the pointer
        // again.
        m_pFile = nullptr;
    }
    m_pMemory = nullptr;
    m_pHeld.reset();
    m_pDeferred.reset();
    if (!m_strError.empty())
        return {Outcome::Unwritable, m_strPath, m_strError};
    return Outcome::Success(m_strPath);
}

bool GlyphFileWriter::Fail()
{
    // EIO stands in for a zero errno.
    return Fail(std::strerror(errno ? errno : EIO));
}

bool GlyphFileWriter::Fail(const std::string& strError)
{
    if (m_strError.empty())
        m_strError = strError;
    return false;
}
