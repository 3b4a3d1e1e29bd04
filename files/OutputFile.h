#pragma once

#include "files/AtomicFile.h"
#include "files/Outcome.h"

#include <string>
#include <string_view>
#include <vector>

// The one way a file Zell writes reaches its name. Symlinks are followed
// to the file at their end (a dangling one names the file to create),
// except a link of another user's in a shared sticky folder such as /tmp,
// which is refused as the kernel refuses to follow it. A regular file is
// replaced only once complete (see AtomicFile). A folder, socket or block
// device is refused, and so is a FIFO or character device unless the
// writer streams into them (zell-cli, where standard output is also
// streamed to). A name for any file the run reads is refused, however it is
// reached (compared by device and inode): the input stays as it was.
class OutputFile {
public:
    enum Special { kRefuseSpecial, kStreamSpecial };

    OutputFile(Special special, std::vector<std::string> inputs);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens strName (empty: standard output, when streaming) for writing.
    // IsAnInput, NotAFile or Unwritable with the reason when refused.
    Outcome Open(const std::string& strName);
    int Fd() const { return m_fd; }
    bool IsStandardOutput() const { return m_fd == 1 && !m_bOwnFd && !m_bAtomic; }
    // Makes what was written the file's: a replaced file takes its name,
    // flushed to disk first; a stream has nothing more to do.
    Outcome Commit();
    // "the descriptor is closed" when standard output was found closed at
    // start (a folder opened for reading holds its place); empty otherwise.
    static std::string StandardOutputClosed();
    // Open, all of bytes, Commit.
    Outcome Write(const std::string& strName, std::string_view bytes);

private:
    Outcome Refused(Outcome::Kind kind, const std::string& strReason) const;
    bool IsAnInput(const struct stat& st) const;
    Outcome OpenReplacing(const std::string& strPath);
    Outcome OpenStream(const std::string& strPath);

    Special m_special;
    std::vector<std::string> m_inputs;
    std::string m_strName;
    std::string m_strPath;  // the regular file replaced, at the end of any links
    AtomicFile m_file;
    int m_fd = -1;
    bool m_bOwnFd = false;
    bool m_bAtomic = false;
};
