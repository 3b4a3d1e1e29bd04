#pragma once

// A file a process holds locked (flock) while it lives marks what that
// process made: once the process is gone, so is the lock.

// Opens pszName in the folder dirFd when it is a regular file of the
// user's, older than a few seconds (its maker may not have locked it yet)
// and locked by no one; returns the descriptor, now holding the lock, or
// -1. The caller closes it.
int OpenLeftover(int dirFd, const char* pszName);
