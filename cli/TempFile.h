#pragma once

#include <string>

// A new file next to a target path, removed again unless it is renamed
// onto the target, so a failed run leaves no partial output.
class TempFile {
public:
    TempFile() = default;
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates the file in the folder of strTarget (or the system's temporary
    // folder when strTarget is empty).
    bool Create(const std::string& strTarget, std::string& strError);
    // Renames the file onto strTarget.
    bool CommitTo(const std::string& strTarget, std::string& strError);

    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};
