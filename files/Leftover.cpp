/*
 * Opens and deletes what ended runs left behind, working relative to folder descriptors instead of
 * full paths. A leftover file or folder is opened without following a link, and its owner and mode
 * are then checked on that same descriptor. Removing a folder repeats this check at each level it
 * descends.
 */
#include "files/Leftover.h"

#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file younger than this may be one whose maker has not locked it yet.
constexpr time_t kLeftoverSeconds = 10;
// Deeper than any folder of ours.
constexpr int kMaxDepth = 8;

// Others may read but not write: mode 0644 passes, 0664 does not.
bool IsOwnAndPrivate(const struct stat& st)
{
    return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void RemoveFolderAt(int dirFd, const char* pszName, int nDepth)
{
    const int folderFd = OpenOwnFolder(dirFd, pszName);
    DIR* pDir = FolderStream(folderFd);
    if (!pDir)
        return;
    while (const dirent* pEntry = readdir(pDir)) {
        if (std::strcmp(pEntry->d_name, ".") == 0 || std::strcmp(pEntry->d_name, "..") == 0)
            continue;
        struct stat st {};
        if (fstatat(folderFd, pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode))
            unlinkat(folderFd, pEntry->d_name, 0);
        else if (nDepth < kMaxDepth)
            RemoveFolderAt(folderFd, pEntry->d_name, nDepth + 1);
    }
    closedir(pDir);
    // Works only on an empty folder, so whatever was skipped above, such as a subfolder nested
    // past kMaxDepth, keeps this folder and its parents in place.
    unlinkat(dirFd, pszName, AT_REMOVEDIR);
}

}  // namespace

int OpenLeftover(int dirFd, const char* pszName)
{
    const int fd = openat(dirFd, pszName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The lock is tried last, so a file that fails an earlier test is not locked even briefly.
    // LOCK_NB makes a file still held by its maker fail here instead of blocking the caller.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && IsOwnAndPrivate(st) &&
        st.st_mtime + kLeftoverSeconds < time(nullptr) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    close(fd);
    return -1;
}

int OpenOwnFolder(int dirFd, const char* pszName)
{
    const int fd = openat(dirFd, pszName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) == 0 && IsOwnAndPrivate(st))
        return fd;
    close(fd);
    return -1;
}

DIR* FolderStream(int dirFd)
{
    DIR* pDir = dirFd < 0 ? nullptr : fdopendir(dirFd);
    if (!pDir && dirFd >= 0)
        close(dirFd);
    return pDir;
}

void RemoveFolderAt(int dirFd, const char* pszName)
{
    RemoveFolderAt(dirFd, pszName, 0);
}
