#include "files/WorkingFolder.h"

#include "files/Leftover.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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

const char kLockName[] = "lock";

// A name mkdtemp gives: six letters or digits.
bool IsFolderName(std::string_view name)
{
    auto isAlnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return name.size() == 6 && std::all_of(name.begin(), name.end(), isAlnum);
}

// Removes each folder of zell/ whose lock file is left over. zell/ is
// opened without following a link and only when it is the user's alone,
// and so is each folder in it: a link planted as zell/ leads nowhere.
void SweepFolder(const std::string& strOwn)
{
    const int ownFd = OpenOwnFolder(AT_FDCWD, strOwn.c_str());
    DIR* pDir = FolderStream(ownFd);
    if (!pDir)
        return;
    while (const dirent* pEntry = readdir(pDir)) {
        if (!IsFolderName(pEntry->d_name))
            continue;
        const int folderFd = OpenOwnFolder(ownFd, pEntry->d_name);
        if (folderFd < 0)
            continue;
        const int lockFd = OpenLeftover(folderFd, kLockName);
        close(folderFd);
        if (lockFd >= 0) {
            RemoveFolderAt(ownFd, pEntry->d_name);
            close(lockFd);
        }
    }
    closedir(pDir);
}

}  // namespace

void WorkingFolder::SweepLeftovers()
{
    for (const std::string& strBase : {AbsoluteEnv("XDG_RUNTIME_DIR"), CacheFolder()}) {
        if (!strBase.empty())
            SweepFolder(strBase + "/zell");
    }
}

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
    SweepFolder(strOwn);
    std::string strPattern = strOwn + "/XXXXXX";
    if (!mkdtemp(strPattern.data()))
        return {Outcome::Unwritable, strOwn, std::strerror(errno)};
    // Held while this process lives; a sweep takes the folder once it is not.
    m_nLockFd = open((strPattern + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_nLockFd >= 0)
        flock(m_nLockFd, LOCK_EX | LOCK_NB);
    m_strPath = strPattern;
    strFolder = m_strPath;
    return Outcome::Success(m_strPath);
}

void WorkingFolder::Remove()
{
    if (m_nLockFd >= 0)
        close(m_nLockFd);
    m_nLockFd = -1;
    if (m_strPath.empty())
        return;
    RemoveFolderAt(AT_FDCWD, m_strPath.c_str());
    m_strPath.clear();
}
