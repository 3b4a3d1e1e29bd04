/*
 * Descriptor-level reading and writing that reports through Outcome. ReadWholeFile opens and vets
 * a path, hands the descriptor to ReadAll and then puts the path into the result, since ReadAll
 * knows only the descriptor. Reads and writes both loop, because one call may transfer less than
 * asked or be cut short by a signal (EINTR).
 */
#include "files/FileOps.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string FolderOf(const std::string& strPath)
{
    const std::size_t n = strPath.find_last_of('/');
    if (n == std::string::npos)
        return ".";
    return n == 0 ? "/" : strPath.substr(0, n);
}

Outcome ReadWholeFile(const std::string& strPath, std::string& strContent, std::size_t nMaxBytes)
{
    strContent.clear();
    // Opened without waiting, so that a FIFO without a writer is refused
    // instead of hanging the read.
    const int fd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {Outcome::Unreadable, strPath, std::strerror(errno)};
    struct stat st {};
    // Judged on the open descriptor rather than the path, so the file checked is the file read
    // even if the name passes to another one meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return {Outcome::NotAFile, strPath, "not a regular file"};
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Room for the size the file states, so a large file is read without
    // the string doubling past it; a file that grows meanwhile still reads.
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) <= nMaxBytes)
        strContent.reserve(static_cast<std::size_t>(st.st_size));
    const Outcome read = ReadAll(fd, strContent, nMaxBytes);
    close(fd);
    return {read.kind, strPath, read.strReason};
}

Outcome ReadAll(int fd, std::string& strContent, std::size_t nMaxBytes)
{
    strContent.clear();
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // The content never grows past nMaxBytes, so the subtraction cannot wrap. With a limit of
        // 10 and 8 bytes held, a read of 2 is taken and a read of 3 ends in EFBIG.
        if (n < 0 || static_cast<std::size_t>(n) > nMaxBytes - strContent.size()) {
            const int nError = n < 0 ? errno : EFBIG;
            strContent.clear();
            return {Outcome::Unreadable, {}, std::strerror(nError)};
        }
        if (n == 0)
            return Outcome::Success({});
        strContent.append(buf, static_cast<std::size_t>(n));
    }
}

namespace {

bool WriteAll(int fd, const char* pBytes, std::size_t nBytes)
{
    while (nBytes > 0) {
        const ssize_t n = write(fd, pBytes, nBytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        pBytes += n;
        nBytes -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Outcome WriteAllTo(int fd, std::string_view bytes, const std::string& strPath)
{
    // A write that returns 0 sets no errno, so EIO stands in when errno is 0 and the reason does
    // not read as success.
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        return {Outcome::Unwritable, strPath, std::strerror(errno ? errno : EIO)};
    return Outcome::Success(strPath);
}
