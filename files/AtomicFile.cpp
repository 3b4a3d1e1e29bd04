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
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(std::string& strError)
{
    strError = std::strerror(errno);
    return false;
}

constexpr std::string_view kTemporaryPrefix = ".zell-part-";
constexpr std::size_t kRandomDigits = 16;

// A name for a temporary file: the prefix and random hexadecimal digits,
// a pattern no one picks for a file of their own.
std::string TemporaryName()
{
    unsigned char random[kRandomDigits / 2] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto nSeed = static_cast<unsigned long>(getpid()) ^ static_cast<unsigned long>(time(nullptr));
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] ^= static_cast<unsigned char>((nSeed >> (i % 4 * 8)) + i * 37);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string strName(kTemporaryPrefix);
    for (const unsigned char byte : random) {
        strName += kHex[byte >> 4];
        strName += kHex[byte & 15];
    }
    return strName;
}

bool IsTemporaryName(std::string_view name)
{
    if (!name.starts_with(kTemporaryPrefix) || name.size() != kTemporaryPrefix.size() + kRandomDigits)
        return false;
    name.remove_prefix(kTemporaryPrefix.size());
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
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
    DIR* pDir = FolderStream(open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
    m_fd = open(strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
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

template <class Make>
bool AtomicFile::ClaimTemporaryName(const std::string& strFolder, Make make)
{
    for (int nTry = 0; nTry < 100; ++nTry) {
        const std::string strName = strFolder + "/" + TemporaryName();
        m_nCleanupSlot = SignalCleanup::Hold(strName);
        m_strName = strName;
        if (make(strName))
            return true;
        const int nError = errno;
        ForgetName();
        if (nError != EEXIST) {
            errno = nError;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

bool AtomicFile::CreateNamed(const std::string& strFolder, std::string& strError)
{
    const bool bMade = ClaimTemporaryName(strFolder, [this](const std::string& strName) {
        // Private until Commit, so a sweep takes only a file no one else
        // could have written.
        m_fd = open(strName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return m_fd >= 0;
    });
    if (!bMade)
        return Fail(strError);
    // Held while the process lives: a later run removes the file only
    // once the lock is gone with its process.
    flock(m_fd, LOCK_EX | LOCK_NB);
    return true;
}

void AtomicFile::TakeModeOfTarget()
{
    // A plain new file's mode, unless there is a file to take it from; it
    // is given at Commit.
    const mode_t mask = umask(0);
    umask(mask);
    m_nMode = 0666 & ~mask;
    struct stat st {};
    if (lstat(m_strTarget.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    m_nMode = st.st_mode & 07777;
    if (fchown(m_fd, st.st_uid, st.st_gid) != 0)
        fchown(m_fd, static_cast<uid_t>(-1), st.st_gid);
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
    if (!ClaimTemporaryName(strFolder, [this](const std::string& strName) { return LinkTo(strName); }))
        return Fail(strError);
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
    // After any change of owner, which clears set-user-ID and set-group-ID.
    fchmod(m_fd, m_nMode);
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
