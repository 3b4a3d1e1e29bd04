#pragma once

#include "files/Outcome.h"

#include <string>

// A folder of the program's own for one window's working file:
// zell/XXXXXX under $XDG_RUNTIME_DIR, else under $XDG_CACHE_HOME or
// ~/.cache. zell/ is made 0700 and taken only when it is a folder (never a
// link) of the user's with that mode; else the next place is tried. It is
// made when first asked for and removed with what it holds when the object
// goes.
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

private:
    std::string m_strPath;
};
