#pragma once

#include <dirent.h>

// A file a process holds locked (flock) while it lives marks what that
// process made: once the process is gone, so is the lock.

// Opens pszName in the folder dirFd when it is a regular file (never a
// link) of the user's that no one else may write, older than a few seconds
// (its maker may not have locked it yet) and locked by no one; returns the
// descriptor, now holding the lock, or -1. The caller closes it.
int OpenLeftover(int dirFd, const char* pszName);

// Opens the folder pszName in dirFd when it is a folder (never a link) of
// the user's that no one else may write; the descriptor, or -1.
int OpenOwnFolder(int dirFd, const char* pszName);

// A stream over the folder descriptor dirFd, which closedir then closes;
// nullptr, dirFd closed, when dirFd is -1 or no stream can be made.
DIR* FolderStream(int dirFd);

// Removes the folder pszName in dirFd with what it holds, by descriptor
// and without following a link; a link inside is removed, not what it
// leads to. A folder that is not the user's own (see OpenOwnFolder) is
// left.
void RemoveFolderAt(int dirFd, const char* pszName);
