#include "files/FileOps.h"

#include "files/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

Outcome ReadWholeFile(const std::string& strPath, std::string& strContent, std::size_t nMaxBytes)
{
    auto unreadable = [&strPath](int nError) { return Outcome{Outcome::Unreadable, strPath, std::strerror(nError)}; };
    strContent.clear();
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return unreadable(errno ? errno : ENOENT);
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        if (n > nMaxBytes - strContent.size()) {
            strContent.clear();
            return unreadable(EFBIG);
        }
        strContent.append(buf, n);
    }
    if (in.bad()) {
        strContent.clear();
        return unreadable(EIO);
    }
    return Outcome::Success(strPath);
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

bool CopyInto(const fs::path& from, int fdTo)
{
    const int fdFrom = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fdFrom < 0)
        return false;
    char buf[1 << 16];
    ssize_t n = 0;
    while ((n = read(fdFrom, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0 && !WriteAll(fdTo, buf, static_cast<std::size_t>(n)))
            break;
    }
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
    if (!file.Create(to.string()).Ok() || !CopyInto(from, file.Fd()) || !file.Commit().Ok()) {
        ec.assign(errno ? errno : EIO, std::generic_category());
        return false;
    }
    fs::remove(from, ec);
    ec.clear();
    return true;
}

}  // namespace

Outcome MoveReplacing(const std::string& strFrom, const std::string& strTo)
{
    std::error_code ec;
    if (fs::is_directory(strTo, ec))
        return {Outcome::Unwritable, strTo, std::strerror(EISDIR)};
    fs::rename(strFrom, strTo, ec);
    if (ec == std::errc::cross_device_link && CopyThenRename(strFrom, strTo, ec))
        return Outcome::Success(strTo);
    if (ec)
        return {Outcome::Unwritable, strTo, ec.message()};
    return Outcome::Success(strTo);
}
