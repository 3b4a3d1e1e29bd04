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

// The user's cache folder, made if missing; empty when there is no home.
std::string CacheFolder()
{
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

// base/zell, made 0700 if missing; false when what is there is not a
// folder (a link is not followed) of the user's that only the user may
// enter, since anyone else able to write there could redirect the file.
bool OwnFolder(const std::string& strBase, std::string& strOwn, std::string& strError)
{
    strOwn = strBase + "/zell";
    if (mkdir(strOwn.c_str(), 0700) == 0) {
        chmod(strOwn.c_str(), 0700);  // whatever the umask took away
    } else if (errno != EEXIST) {
        strError = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (lstat(strOwn.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 07777) != 0700) {
        strError = "not a folder of the user's alone";
        return false;
    }
    return true;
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
    // The user's runtime folder, else the cache folder.
    const std::string strRuntime = AbsoluteEnv("XDG_RUNTIME_DIR");
    std::string strOwn;
    std::string strError;
    if (!IsWritableFolder(strRuntime) || !OwnFolder(strRuntime, strOwn, strError)) {
        const std::string strCache = CacheFolder();
        if (strCache.empty())
            return {Outcome::Unwritable, "zell", std::strerror(ENOENT)};
        if (!OwnFolder(strCache, strOwn, strError))
            return {Outcome::Unwritable, strOwn, strError};
    }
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
