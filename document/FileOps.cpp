#include "document/FileOps.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <stdlib.h>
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
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        if (n > nMaxBytes - content.size()) {
            if (pError)
                *pError = std::strerror(EFBIG);
            return std::nullopt;
        }
        content.append(buf, n);
    }
    if (in.bad()) {
        if (pError)
            *pError = std::strerror(EIO);
        return std::nullopt;
    }
    return content;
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

bool MoveReplacing(const std::string& strFrom, const std::string& strTo, std::string* pError)
{
    std::error_code ec;
    if (fs::is_directory(strTo, ec)) {
        if (pError)
            *pError = std::strerror(EISDIR);
        return false;
    }
    fs::rename(strFrom, strTo, ec);
    if (ec == std::errc::cross_device_link && CopyThenRename(strFrom, strTo, ec))
        return true;
    if (ec) {
        if (pError)
            *pError = ec.message();
        return false;
    }
    return true;
}
