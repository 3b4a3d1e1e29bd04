#include "document/FileOps.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const std::string& strPath, std::string* pError)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in) {
        if (pError)
            *pError = std::strerror(errno ? errno : ENOENT);
        return std::nullopt;
    }
    std::string content;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        content.append(buf, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        if (pError)
            *pError = std::strerror(EIO);
        return std::nullopt;
    }
    return content;
}

namespace {

bool CopyThenRename(const fs::path& from, const fs::path& to, std::error_code& ec)
{
    fs::path tmp = to;
    tmp += ".zell-tmp";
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
