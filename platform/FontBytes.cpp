/*
 * Reads a font file into an anonymous memory mapping and hands it out as shared const bytes. Read
 * first checks the open descriptor (regular file, size limit), then tries the single kept slot,
 * and only then maps memory and fills it. Each failure leaves a reason in strWhy and returns null.
 * The slot is shared by all threads under s_keptMutex, which is not held while the file is being
 * read.
 */
#include "platform/FontBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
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
    // A read may return less than asked, so the loop goes on from nDone. Bytes added to the file
    // after fstat are not read, and a size of 0 succeeds at once.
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

// The bytes kept for the next read, and what identifies their file as it
// was then.
struct KeptRead {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    std::shared_ptr<const FontBytes> pBytes;

    bool Same(const struct stat& st) const
    {
        // An empty slot never matches, whatever its zero fields hold.
        return pBytes && st.st_dev == dev && st.st_ino == ino && st.st_size == size &&
               st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec &&
               st.st_ctim.tv_sec == ctime.tv_sec && st.st_ctim.tv_nsec == ctime.tv_nsec;
    }
};

std::mutex s_keptMutex;
KeptRead s_kept;

}  // namespace

std::shared_ptr<const FontBytes> FontBytes::Read(const std::string& strFile, std::string& strWhy, bool bKeep)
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
    {
        const std::lock_guard lock(s_keptMutex);
        // Every read that gets here empties the slot, match or not, so kept bytes serve one
        // further read unless that one also passes bKeep.
        KeptRead kept = std::exchange(s_kept, {});
        if (kept.Same(st)) {
            if (bKeep)
                s_kept = kept;
            return kept.pBytes;
        }
    }
    std::shared_ptr<FontBytes> pBytes;
    try {
        pBytes = std::make_shared<FontBytes>();
    } catch (const std::bad_alloc&) {
    }
    if (!pBytes || !pBytes->Map(static_cast<std::size_t>(st.st_size))) {
        strWhy = "out of memory reading it";
        return nullptr;
    }
    strWhy = ReadAll(file.fd, pBytes->m_pBytes, pBytes->m_nSize);
    if (!strWhy.empty())
        return nullptr;
    if (bKeep) {
        const std::lock_guard lock(s_keptMutex);
        // The stamps come from the fstat before the read, so a file whose times moved on meanwhile
        // will not match them next time.
        s_kept = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, pBytes};
    }
    return pBytes;
}

FontBytes::~FontBytes()
{
    if (m_pBytes)
        ::munmap(m_pBytes, m_nMapped);
}

bool FontBytes::Map(std::size_t nSize)
{
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    // Rounds up to whole 2 MiB units, at least one: 5 MiB maps 6 MiB, and an empty file 2 MiB,
    // since mmap refuses a length of 0. The destructor needs this rounded length for munmap.
    const std::size_t nMapped = std::max<std::size_t>((nSize + kLargePage - 1) / kLargePage * kLargePage, kLargePage);
    void* p = ::mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
#ifdef MADV_HUGEPAGE
    ::madvise(p, nMapped, MADV_HUGEPAGE);
#endif
    m_pBytes = static_cast<std::uint8_t*>(p);
    m_nSize = nSize;
    m_nMapped = nMapped;
    return true;
}
