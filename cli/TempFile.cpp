#include "cli/TempFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TempFile::~TempFile()
{
    if (!m_strPath.empty())
        std::remove(m_strPath.c_str());
}

bool TempFile::Create(const std::string& strTarget, std::string& strError)
{
    std::string strPattern;
    if (strTarget.empty()) {
        // Without a usable TMPDIR the name would be relative, in the
        // current directory.
        std::error_code ec;
        fs::path dir = fs::temp_directory_path(ec);
        if (ec)
            dir = "/tmp";
        strPattern = (dir / "zell-XXXXXX").string();
    } else {
        strPattern = strTarget + ".XXXXXX";
    }
    std::vector<char> name(strPattern.begin(), strPattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        strError = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the mode a plain new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    m_strPath = name.data();
    return true;
}

bool TempFile::CommitTo(const std::string& strTarget, std::string& strError)
{
    std::error_code ec;
    fs::rename(m_strPath, strTarget, ec);
    if (ec) {
        strError = ec.message();
        return false;
    }
    m_strPath.clear();
    return true;
}
