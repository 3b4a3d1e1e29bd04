#include "files/WorkingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AbsoluteEnv(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue && pszValue[0] == '/' ? pszValue : "";
}

bool IsWritableFolder(const std::string& strPath)
{
    struct stat st {};
    return !strPath.empty() && stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(strPath.c_str(), W_OK | X_OK) == 0;
}

// The user's runtime folder, else the cache folder (made if missing).
std::string BaseFolder()
{
    const std::string strRuntime = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (IsWritableFolder(strRuntime))
        return strRuntime;
    std::string strCache = AbsoluteEnv("XDG_CACHE_HOME");
    if (strCache.empty()) {
        std::string strHome = AbsoluteEnv("HOME");
        if (strHome.empty()) {
            const passwd* pUser = getpwuid(getuid());
            strHome = pUser && pUser->pw_dir ? pUser->pw_dir : "";
        }
        if (strHome.empty())
            return "";
        strCache = strHome + "/.cache";
    }
    std::error_code ec;
    std::filesystem::create_directories(strCache, ec);
    return strCache;
}

}  // namespace

WorkingFolder::~WorkingFolder()
{
    Remove();
}

Outcome WorkingFolder::Path(std::string& strFolder)
{
    strFolder = m_strPath;
    if (!m_strPath.empty())
        return Outcome::Success(m_strPath);
    const std::string strBase = BaseFolder();
    if (strBase.empty())
        return {Outcome::Unwritable, "zell", std::strerror(ENOENT)};
    const std::string strOwn = strBase + "/zell";
    if (mkdir(strOwn.c_str(), 0700) != 0 && errno != EEXIST)
        return {Outcome::Unwritable, strOwn, std::strerror(errno)};
    std::string strPattern = strOwn + "/XXXXXX";
    if (!mkdtemp(strPattern.data()))
        return {Outcome::Unwritable, strOwn, std::strerror(errno)};
    m_strPath = strPattern;
    strFolder = m_strPath;
    return Outcome::Success(m_strPath);
}

void WorkingFolder::Remove()
{
    if (m_strPath.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_strPath, ec);
    m_strPath.clear();
}
