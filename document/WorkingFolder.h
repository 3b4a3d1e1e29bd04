#pragma once

#include <string>

// A folder of the program's own for one window's working file:
// zell/XXXXXX under $XDG_RUNTIME_DIR, else under $XDG_CACHE_HOME or
// ~/.cache. It is made when first asked for and removed with what it holds
// when the object goes.
class WorkingFolder {
public:
    WorkingFolder() = default;
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // The folder, made on the first call; empty, with the reason in
    // strError, when it cannot be made.
    std::string Path(std::string& strError);
    void Remove();

private:
    std::string m_strPath;
};
