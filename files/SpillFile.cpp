/*
 * Gathers bytes in memory and spills them to a nameless temporary file, made at the first
 * write-out, once they would reach 1 MiB. CopyTo or MoveTo later hands everything over in the
 * order it was written, and on success leaves the object empty for reuse. Fail records a reason in
 * m_strError, after which Write, CopyTo and MoveTo refuse to go on.
 */
#include "files/SpillFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Bytes gathered before each write to the file, and read back at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// Where the file may go, in order: beside the path, then $TMPDIR and /tmp.
std::vector<std::string> FoldersFor(const std::string& strBeside)
{
    std::vector<std::string> folders;
    if (!strBeside.empty()) {
        const std::size_t nSlash = strBeside.rfind('/');
        folders.push_back(nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strBeside.substr(0, nSlash));
    }
    if (const char* pTmp = std::getenv("TMPDIR"); pTmp && *pTmp)
        folders.emplace_back(pTmp);
    folders.emplace_back("/tmp");
    return folders;
}

// A file open for reading and writing that no name reaches; -1 on failure.
int OpenNameless(const std::string& strFolder)
{
    const int fd = open(strFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // A named file is tried only after the errors that mean O_TMPFILE is not supported here. After
    // another error the caller moves on to the next folder.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string strName = strFolder + "/.zell-spill-XXXXXX";
    const int named = mkostemp(strName.data(), O_CLOEXEC);
    // The open descriptor keeps the file alive without its name, and closing it frees the space.
    if (named >= 0)
        unlink(strName.c_str());
    return named;
}

}  // namespace

SpillFile::SpillFile(std::string strBeside) : m_strBeside(std::move(strBeside)) {}

SpillFile::~SpillFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool SpillFile::Write(std::string_view bytes)
{
    if (!m_strError.empty())
        return false;
    m_nSize += bytes.size();
    // With 700 KiB gathered, 200 KiB more stay in memory; 400 KiB more send the 700 to the file
    // and become the new buffer; 2 MiB more send the 700 and then follow them straight to the
    // file.
    if (m_buffer.size() + bytes.size() < kPieceBytes) {
        m_buffer += bytes;
        return true;
    }
    // A large piece goes to the file as it is, after what was gathered.
    if (!WriteOut(m_buffer))
        return false;
    m_buffer.clear();
    if (bytes.size() >= kPieceBytes)
        return WriteOut(bytes);
    m_buffer = bytes;
    return true;
}

bool SpillFile::WriteOut(std::string_view bytes)
{
    if (bytes.empty())
        return true;
    if (m_fd < 0) {
        for (const std::string& strFolder : FoldersFor(m_strBeside)) {
            if ((m_fd = OpenNameless(strFolder)) >= 0)
                break;
        }
        if (m_fd < 0)
            return Fail("making");
    }
    for (std::size_t nDone = 0; nDone < bytes.size();) {
        const ssize_t n = pwrite(m_fd, bytes.data() + nDone, bytes.size() - nDone,
                                 static_cast<off_t>(m_nOnDisk + nDone));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail("writing");
        nDone += static_cast<std::size_t>(n);
    }
    // Moved on only when the whole piece is down, so m_nOnDisk counts complete pieces and is the
    // offset where the next one starts.
    m_nOnDisk += bytes.size();
    return true;
}

bool SpillFile::CopyTo(const std::function<bool(std::string_view)>& sink)
{
    if (!m_strError.empty())
        return false;
    std::string piece;
    for (std::size_t nAt = 0; nAt < m_nOnDisk;) {
        piece.resize(std::min(kPieceBytes, m_nOnDisk - nAt));
        const ssize_t n = pread(m_fd, piece.data(), piece.size(), static_cast<off_t>(nAt));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail("reading");
        piece.resize(static_cast<std::size_t>(n));
        // A refusal by the sink here is not recorded in m_strError and nothing has been emptied
        // yet, so a later call starts again from the first byte.
        if (!sink(piece))
            return false;
        nAt += piece.size();
    }
    const bool bCopied = m_buffer.empty() || sink(m_buffer);
    m_buffer.clear();
    m_nSize = m_nOnDisk = 0;
    if (m_fd >= 0 && ftruncate(m_fd, 0) != 0 && bCopied)
        return Fail("emptying");
    return bCopied;
}

SpillFile::Moved SpillFile::MoveTo(int fd)
{
    if (!m_strError.empty() || !WriteOut(m_buffer))
        return Moved::Failed;
    m_buffer.clear();
    loff_t nAt = 0;
    while (static_cast<std::size_t>(nAt) < m_nOnDisk) {
        // The call advances nAt itself; the null offset makes it write at fd's own position and
        // move that on.
        const ssize_t n = copy_file_range(m_fd, &nAt, fd, nullptr, m_nOnDisk - static_cast<std::size_t>(nAt), 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Refused is returned only while nothing has been copied. The bytes are all in the file by
        // then and no error is recorded, so CopyTo can still deliver them. An I/O error, a full
        // disk or a size limit is a failure from the start.
        if (n < 0 && nAt == 0 && errno != EIO && errno != ENOSPC && errno != EFBIG)
            return Moved::Refused;
        if (n <= 0) {
            Fail("copying");
            return Moved::Failed;
        }
    }
    m_nSize = m_nOnDisk = 0;
    if (m_fd >= 0 && ftruncate(m_fd, 0) != 0) {
        Fail("emptying");
        return Moved::Failed;
    }
    return Moved::All;
}

bool SpillFile::Fail(const std::string& strWhat)
{
    // Fail("writing") on a full disk gives "writing the temporary file: " and the system's text
    // for ENOSPC.
    m_strError = strWhat + " the temporary file: " + std::strerror(errno ? errno : EIO);
    return false;
}
