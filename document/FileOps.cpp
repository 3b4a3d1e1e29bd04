/*
 * Reads files whole under a size cap and moves files, also between file systems. A move tries a
 * plain rename first and falls back to copying through an AtomicFile only when the two paths lie
 * on different devices. The helpers report failure through errno, which is turned into an error
 * code before the caller sees it.
 */
#include "document/FileOps.h"

#include "document/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const std::string& strPath, std::string* pError, std::size_t nMaxBytes)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in) {
        if (pError)
            *pError = std::strerror(errno ? errno : ENOENT);
        return std::nullopt;
    }
    std::string content;
    char buf[1 << 16];
    // The last block is usually short: read then fails although gcount is above 0. A file of 70000
    // bytes comes as 65536 and 4464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        // content never grows past nMaxBytes, so the subtraction cannot wrap, while adding n to
        // the size could overflow at the default limit.
        if (n > nMaxBytes - content.size()) {
            if (pError)
                *pError = std::strerror(EFBIG);
            return std::nullopt;
        }
        content.append(buf, n);
    }
    // End of file and a read error both end the loop; only bad() tells them apart.
    if (in.bad()) {
        if (pError)
            *pError = std::strerror(EIO);
        return std::nullopt;
    }
    return content;
}

namespace {

bool WriteAll(int fd, const char* pBytes, std::size_t nBytes)
{
    while (nBytes > 0) {
        const ssize_t n = write(fd, pBytes, nBytes);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, or the loop might never end.
        if (n <= 0)
            return false;
        pBytes += n;
        nBytes -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CopyInto(const fs::path& from, int fdTo)
{
    const int fdFrom = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fdFrom < 0)
        return false;
    char buf[1 << 16];
    ssize_t n = 0;
    // A failed write breaks out with n still above 0, so n is 0 only when the source was read to
    // its end.
    while ((n = read(fdFrom, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0 && !WriteAll(fdTo, buf, static_cast<std::size_t>(n)))
            break;
    }
    // close may change errno, and CopyThenRename still has to report the copy's error.
    const int nError = errno;
    close(fdFrom);
    errno = nError;
    return n == 0;
}

// The copy replaces the target only when complete, and no file of the
// user's next to the target is overwritten.
bool CopyThenRename(const fs::path& from, const fs::path& to, std::error_code& ec)
{
    AtomicFile file;
    std::string strError;
    // The steps stop at the first failure, so Commit is reached only with a complete copy.
    if (!file.Create(to.string(), strError) || !CopyInto(from, file.Fd()) || !file.Commit(strError)) {
        ec.assign(errno ? errno : EIO, std::generic_category());
        return false;
    }
    // The target is complete by now, so a source that cannot be removed does not turn the move
    // into a failure.
    fs::remove(from, ec);
    ec.clear();
    return true;
}

}  // namespace

bool MoveReplacing(const std::string& strFrom, const std::string& strTo, std::string* pError)
{
    std::error_code ec;
    if (fs::is_directory(strTo, ec)) {
        if (pError)
            *pError = std::strerror(EISDIR);
        return false;
    }
    fs::rename(strFrom, strTo, ec);
    // When the copy fails, ec holds its error instead of the rename's, and the test below reports
    // it.
    if (ec == std::errc::cross_device_link && CopyThenRename(strFrom, strTo, ec))
        return true;
    if (ec) {
        if (pError)
            *pError = ec.message();
        return false;
    }
    return true;
}
