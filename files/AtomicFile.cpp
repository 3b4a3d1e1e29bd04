#include "files/AtomicFile.h"

#include "files/FileOps.h"
#include "files/Leftover.h"
#include "files/SignalCleanup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(std::string& strError)
{
    strError = std::strerror(errno);
    return false;
}

// ".zell-" and six letters or digits (mkstemp), or ".zell-PID-N" (a name
// beside the target).
bool IsTemporaryName(std::string_view name)
{
    if (!name.starts_with(".zell-"))
        return false;
    name.remove_prefix(6);
    auto isAlnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.size() == 6 && std::all_of(name.begin(), name.end(), isAlnum))
        return true;
    const std::size_t dash = name.find('-');
    return dash != std::string_view::npos && dash > 0 && dash + 1 < name.size() &&
           std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash), isDigit) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1, name.end(), isDigit);
}

// Removes the temporary file name in folder dirFd when it is the user's,
// old enough and not locked: the run that made it holds a lock on it while
// it lives, so an unlocked one was left by a run that was killed.
void RemoveIfLeftOver(int dirFd, const char* pszName)
{
    const int fd = OpenLeftover(dirFd, pszName);
    if (fd < 0)
        return;
    struct stat st {};
    struct stat now {};
    if (fstat(fd, &st) == 0 && fstatat(dirFd, pszName, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino)
        unlinkat(dirFd, pszName, 0);
    close(fd);
}

void SweepLeftovers(const std::string& strFolder)
{
    DIR* pDir = opendir(strFolder.c_str());
    if (!pDir)
        return;
    while (const dirent* pEntry = readdir(pDir)) {
        if (IsTemporaryName(pEntry->d_name))
            RemoveIfLeftOver(dirfd(pDir), pEntry->d_name);
    }
    closedir(pDir);
}

}  // namespace

AtomicFile::~AtomicFile()
{
    Discard();
}

Outcome AtomicFile::Create(const std::string& strTarget)
{
    std::string strError;
    if (!CreateFile(strTarget, strError))
        return {Outcome::Unwritable, strTarget, strError};
    return Outcome::Success(strTarget);
}

Outcome AtomicFile::Commit()
{
    std::string strError;
    if (!CommitFile(strError))
        return {Outcome::Unwritable, m_strTarget, strError};
    return Outcome::Success(m_strTarget);
}

bool AtomicFile::CreateFile(const std::string& strTarget, std::string& strError)
{
    Discard();
    strError.clear();
    m_strTarget = strTarget;
    const std::string strFolder = FolderOf(strTarget);
    SweepLeftovers(strFolder);
    if (m_naming == kUnnamedWherePossible && CreateUnnamed(strFolder, strError))
        return true;
    if (!strError.empty() || !CreateNamed(strFolder, strError))
        return false;
    TakeModeOfTarget();
    return true;
}

bool AtomicFile::CreateUnnamed(const std::string& strFolder, std::string& strError)
{
    m_fd = open(strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        // Refused by the file system: a named file takes its place.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            Fail(strError);
        return false;
    }
    m_bUnnamed = true;
    // A name given to it beside the target is locked with it.
    flock(m_fd, LOCK_EX | LOCK_NB);
    TakeModeOfTarget();
    return true;
}

bool AtomicFile::CreateNamed(const std::string& strFolder, std::string& strError)
{
    // A short name, so that any target name the folder takes works.
    std::string strPattern = strFolder + "/.zell-XXXXXX";
    m_fd = mkstemp(strPattern.data());
    if (m_fd < 0)
        return Fail(strError);
    m_strName = strPattern;
    m_nCleanupSlot = SignalCleanup::Hold(m_strName);
    // Held while the process lives: a later run removes the file only
    // once the lock is gone with its process.
    flock(m_fd, LOCK_EX | LOCK_NB);
    // mkstemp makes the file private; give it the mode a plain new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(m_fd, 0666 & ~mask);
    return true;
}

void AtomicFile::TakeModeOfTarget()
{
    struct stat st {};
    if (lstat(m_strTarget.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    fchmod(m_fd, st.st_mode & 07777);
    if (fchown(m_fd, st.st_uid, st.st_gid) != 0 && fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) != 0)
        return;
    // A change of owner clears set-user-ID and set-group-ID bits.
    fchmod(m_fd, st.st_mode & 07777);
}

bool AtomicFile::LinkTo(const std::string& strPath) const
{
    const std::string strSelf = "/proc/self/fd/" + std::to_string(m_fd);
    if (linkat(AT_FDCWD, strSelf.c_str(), AT_FDCWD, strPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno == ENOENT && linkat(m_fd, "", AT_FDCWD, strPath.c_str(), AT_EMPTY_PATH) == 0;
}

bool AtomicFile::LinkBesideAndRename(const std::string& strFolder, std::string& strError)
{
    for (int nTry = 0; nTry < 100; ++nTry) {
        const std::string strName = strFolder + "/.zell-" + std::to_string(getpid()) + "-" + std::to_string(nTry);
        m_nCleanupSlot = SignalCleanup::Hold(strName);
        m_strName = strName;
        if (LinkTo(strName))
            break;
        const int nError = errno;
        ForgetName();
        if (nError != EEXIST) {
            errno = nError;
            return Fail(strError);
        }
    }
    if (m_strName.empty()) {
        errno = EEXIST;
        return Fail(strError);
    }
    if (rename(m_strName.c_str(), m_strTarget.c_str()) != 0) {
        const int nError = errno;
        unlink(m_strName.c_str());
        ForgetName();
        errno = nError;
        return Fail(strError);
    }
    ForgetName();
    return true;
}

bool AtomicFile::CommitFile(std::string& strError)
{
    if (m_fd < 0) {
        errno = EBADF;
        return Fail(strError);
    }
    bool bDone = false;
    if (!m_bUnnamed) {
        bDone = rename(m_strName.c_str(), m_strTarget.c_str()) == 0 || Fail(strError);
        if (bDone)
            ForgetName();
    } else if (LinkTo(m_strTarget)) {
        bDone = true;  // there was no target: the file is named at once
    } else if (errno == EEXIST) {
        bDone = LinkBesideAndRename(FolderOf(m_strTarget), strError);
    } else {
        Fail(strError);
    }
    if (bDone) {
        close(m_fd);
        m_fd = -1;
    }
    return bDone;
}

void AtomicFile::ForgetName()
{
    SignalCleanup::Release(m_nCleanupSlot);
    m_nCleanupSlot = -1;
    m_strName.clear();
}

void AtomicFile::Discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_strName.empty())
        unlink(m_strName.c_str());
    ForgetName();
    m_bUnnamed = false;
}
