#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Bytes kept on disk rather than in memory until they are copied out: a
// file without a name (unlinked at once where the file system cannot make
// one unnamed), made on the first write in the folder of a given path, or
// where that takes none (or no path is given) in $TMPDIR, else /tmp; gone
// with the object.
class SpillFile {
public:
    explicit SpillFile(std::string strBeside);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // False once a write failed; Error() says why.
    bool Write(std::string_view bytes);
    std::size_t Size() const { return m_nSize; }
    // Hands every byte written, in order and in pieces, to sink, then
    // empties the file; false when reading failed or sink returned false.
    bool CopyTo(const std::function<bool(std::string_view)>& sink);
    // Moves every byte written to descriptor fd, at its offset, within the
    // kernel, then empties the file. Refused, with nothing moved, where the
    // file systems or the descriptor do not allow it: CopyTo then.
    enum class Moved { All, Refused, Failed };
    Moved MoveTo(int fd);
    const std::string& Error() const { return m_strError; }

private:
    bool WriteOut(std::string_view bytes);
    bool Fail(const std::string& strWhat);

    std::string m_strBeside;
    int m_fd = -1;
    std::string m_buffer;
    std::size_t m_nSize = 0;
    std::size_t m_nOnDisk = 0;
    std::string m_strError;
};
