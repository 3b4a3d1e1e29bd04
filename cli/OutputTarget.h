#pragma once

#include <string>

// Where zell-cli's -o name sends the glyph data: standard output when no
// name is given or the name is standard output itself; a FIFO or device,
// written as the run goes; else the regular file at the end of any
// symlinks, which the document replaces atomically.
class OutputTarget {
public:
    OutputTarget() = default;
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    enum Result { kReady, kCannotWrite, kIsTheInput };
    Result Open(const std::string& strName, const std::string& strInput, std::string& strError);

    // A descriptor to stream to, or -1 when the file at Path() is replaced.
    int StreamFd() const { return m_fd; }
    const std::string& Path() const { return m_strPath; }

private:
    int m_fd = -1;
    bool m_bOwnFd = false;
    std::string m_strPath;
};
