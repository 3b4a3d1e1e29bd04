#include "document/FileOps.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <stdlib.h>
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

// The copy goes to a new file of a unique name, so no file of the user's
// next to the target is overwritten.
bool CopyThenRename(const fs::path& from, const fs::path& to, std::error_code& ec)
{
    std::string tmp = to.string() + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        ec.assign(errno, std::generic_category());
        return false;
    }
    close(fd);
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(tmp, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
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
