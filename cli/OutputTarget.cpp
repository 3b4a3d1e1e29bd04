/*
 * Decides where output goes: standard output, a FIFO or device opened here, or a path left for the
 * caller to replace. Open tests the cases in a fixed order and the first match returns. In the
 * path case the descriptor stays -1 and nothing is created.
 */
#include "cli/OutputTarget.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name at the end of the symlinks from strPath; the last link of a
// dangling chain gives the name of the file to create.
std::string FollowLinks(std::string strPath)
{
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat st {};
        if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return strPath;
        // One byte more than the reported length, so a result that fills the buffer counts as
        // possibly cut; a reported size of 0 gets 4096.
        std::string strLink(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(strPath.c_str(), strLink.data(), strLink.size());
        if (n < 0 || static_cast<std::size_t>(n) >= strLink.size())
            return strPath;
        strLink.resize(static_cast<std::size_t>(n));
        const std::size_t nSlash = strPath.find_last_of('/');
        // A relative link counts from its own folder: a/b pointing to c gives a/c.
        if (strLink.front() != '/' && nSlash != std::string::npos)
            strLink = strPath.substr(0, nSlash + 1) + strLink;
        strPath = strLink;
    }
    return strPath;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

OutputTarget::~OutputTarget()
{
    // Standard output is borrowed and stays open.
    if (m_bOwnFd)
        close(m_fd);
}

OutputTarget::Result OutputTarget::Open(const std::string& strName, const std::string& strInput, std::string& strError)
{
    struct stat out {};
    struct stat own {};
    const bool bExists = !strName.empty() && stat(strName.c_str(), &out) == 0;
    // stat follows links, so a name that leads to the file standard output is redirected to also
    // matches.
    if (strName.empty() || (bExists && fstat(STDOUT_FILENO, &own) == 0 && SameFile(out, own))) {
        m_fd = STDOUT_FILENO;
        return kReady;
    }
    struct stat in {};
    if (bExists && stat(strInput.c_str(), &in) == 0 && SameFile(out, in))
        return kIsTheInput;
    if (bExists && S_ISDIR(out.st_mode)) {
        strError = std::strerror(EISDIR);
        return kCannotWrite;
    }
    if (bExists && !S_ISREG(out.st_mode)) {
        // Opening a FIFO waits here until it has a reader.
        m_fd = open(strName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0) {
            strError = std::strerror(errno);
            return kCannotWrite;
        }
        m_bOwnFd = true;
        return kReady;
    }
    m_strPath = FollowLinks(strName);
    return kReady;
}
