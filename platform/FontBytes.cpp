#include "platform/FontBytes.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpenProblem(int nError)
{
    switch (nError) {
    case ENOENT:
    case ENOTDIR:
        return "no such file";
    case EACCES:
    case EPERM:
        return "cannot be read (permission denied)";
    case ELOOP:
        return "cannot be read (a loop of symbolic links)";
    default:
        return std::string("cannot be read (") + std::strerror(nError) + ")";
    }
}

// Reads nSize bytes into pOut; the reason when fewer could be read.
std::string ReadAll(int fd, std::uint8_t* pOut, std::size_t nSize)
{
    std::size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t n = ::read(fd, pOut + nDone, nSize - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::string("cannot be read (") + std::strerror(errno) + ")";
        if (n == 0)
            return "became shorter while it was read";
        nDone += static_cast<std::size_t>(n);
    }
    return {};
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

std::shared_ptr<const FontBytes> FontBytes::Read(const std::string& strFile, std::string& strWhy)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer.
    const FileDescriptor file{::open(strFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        strWhy = OpenProblem(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        strWhy = OpenProblem(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        strWhy = "not a regular file";
        return nullptr;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxBytes) {
        strWhy = "larger than 1 GiB, more than any font";
        return nullptr;
    }
    auto pBytes = std::make_shared<FontBytes>();
    try {
        pBytes->m_bytes.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        strWhy = "out of memory reading it";
        return nullptr;
    }
    strWhy = ReadAll(file.fd, pBytes->m_bytes.data(), pBytes->m_bytes.size());
    if (!strWhy.empty())
        return nullptr;
    return pBytes;
}
