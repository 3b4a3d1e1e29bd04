#pragma once

#include "files/Outcome.h"

#include <string>

// A folder of the program's own for one window's working file:
// zell/XXXXXX under $XDG_RUNTIME_DIR, else under $XDG_CACHE_HOME or
// ~/.cache. zell/ is made 0700 and taken only when it is a folder (never a
// link) of the user's with that mode; else the next place is tried. It is
// made when first asked for and removed with what it holds when the object
// goes. A lock file inside is held while the process lives, so the folders
// of processes that were killed are told apart and removed: by
// SweepLeftovers, and whenever a folder is made. Removal goes by
// descriptor and follows no link; it takes only folders of the names
// mkdtemp gives, of the user's alone, in a zell/ of the user's alone.
class WorkingFolder {
public:
    WorkingFolder() = default;
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // The folder, made on the first call, into strFolder; Unwritable, with
    // the reason, when it cannot be made.
    Outcome Path(std::string& strFolder);
    void Remove();
    // Removes the folders under zell/ (in the runtime and the cache folder)
    // whose lock no process holds.
    static void SweepLeftovers();

private:
    std::string m_strPath;
    int m_nLockFd = -1;
};
