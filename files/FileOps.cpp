#include "files/FileOps.h"

#include "files/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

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
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return {Outcome::NotAFile, strPath, "not a regular file"};
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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

Outcome WriteAllTo(int fd, std::string_view bytes, const std::string& strPath)
{
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        return {Outcome::Unwritable, strPath, std::strerror(errno ? errno : EIO)};
    return Outcome::Success(strPath);
}

Outcome ReplaceFile(const std::string& strPath, std::string_view bytes)
{
    AtomicFile file;
    Outcome outcome = file.Create(strPath);
    if (outcome.Ok())
        outcome = WriteAllTo(file.Fd(), bytes, strPath);
    if (outcome.Ok() && fsync(file.Fd()) != 0)
        outcome = {Outcome::Unwritable, strPath, std::strerror(errno)};
    if (outcome.Ok())
        outcome = file.Commit();
    return outcome;
}
