#include "files/OutputFile.h"

#include "files/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kForeignLink[] = "a link of another user's in a shared folder is not followed";
const char kIsAnInput[] = "is a file the run reads";
const char kNotRegular[] = "not a regular file (a device, FIFO or socket is never replaced)";

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A link another user may have planted for us: it lies in a sticky folder
// anyone may write to (/tmp) and belongs neither to us nor to the folder's
// owner. The kernel does not follow such a link; neither does the output.
bool IsForeignStickyLink(const std::string& strLink, const struct stat& link)
{
    struct stat folder {};
    if (stat(FolderOf(strLink).c_str(), &folder) != 0)
        return true;
    const bool bShared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return bShared && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

// The name at the end of the symlinks from strPath into strPath; the last
// link of a dangling chain gives the name of the file to create. The
// reason when a link may not be followed.
std::string FollowLinks(std::string& strPath)
{
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat st {};
        if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {};
        if (IsForeignStickyLink(strPath, st))
            return kForeignLink;
        // A link of /proc states no true size.
        std::string strLink(static_cast<std::size_t>(std::max<off_t>(st.st_size, 4096)) + 1, '\0');
        const ssize_t n = readlink(strPath.c_str(), strLink.data(), strLink.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= strLink.size())
            return std::strerror(n < 0 ? errno : ENAMETOOLONG);
        strLink.resize(static_cast<std::size_t>(n));
        const std::size_t nSlash = strPath.find_last_of('/');
        if (strLink.front() != '/' && nSlash != std::string::npos)
            strLink = strPath.substr(0, nSlash + 1) + strLink;
        strPath = strLink;
    }
    return std::strerror(ELOOP);
}

const char kClosed[] = "the descriptor is closed";

// Standard output as a stream, or the reason it is none: a descriptor the
// program found closed holds a folder opened for reading in its place. st
// is filled whenever the descriptor is open.
std::string StandardOutputProblem(struct stat& st)
{
    const int nFlags = fcntl(STDOUT_FILENO, F_GETFL);
    if (nFlags < 0 || fstat(STDOUT_FILENO, &st) != 0 || S_ISDIR(st.st_mode) || (nFlags & O_ACCMODE) == O_RDONLY)
        return kClosed;
    return {};
}

}  // namespace

OutputFile::OutputFile(Special special, std::vector<std::string> inputs)
    : m_special(special), m_inputs(std::move(inputs))
{
}

OutputFile::~OutputFile()
{
    if (m_bOwnFd)
        close(m_fd);
}

Outcome OutputFile::Refused(Outcome::Kind kind, const std::string& strReason) const
{
    return {kind, m_strName.empty() ? std::string("standard output") : m_strName, strReason};
}

bool OutputFile::IsAnInput(const struct stat& st) const
{
    for (const std::string& strInput : m_inputs) {
        struct stat in {};
        if (!strInput.empty() && stat(strInput.c_str(), &in) == 0 && SameFile(st, in))
            return true;
    }
    return false;
}

std::string OutputFile::StandardOutputClosed()
{
    struct stat st {};
    return StandardOutputProblem(st);
}

Outcome OutputFile::Open(const std::string& strName)
{
    m_strName = strName;
    struct stat out {};
    if (strName.empty()) {
        const std::string strProblem = StandardOutputProblem(out);
        if (m_special != kStreamSpecial || !strProblem.empty())
            return Refused(Outcome::Unwritable, strProblem.empty() ? std::strerror(ENOENT) : strProblem);
        if (IsAnInput(out))
            return Refused(Outcome::IsAnInput, kIsAnInput);
        m_fd = STDOUT_FILENO;
        return Outcome::Success("standard output");
    }
    // What the name reaches as the kernel follows it: an input, however
    // named, or standard output itself (/dev/stdout).
    if (stat(strName.c_str(), &out) == 0) {
        if (IsAnInput(out))
            return Refused(Outcome::IsAnInput, kIsAnInput);
        struct stat own {};
        const std::string strProblem = StandardOutputProblem(own);
        if (SameFile(out, own)) {
            if (!strProblem.empty())
                return Refused(Outcome::Unwritable, strProblem);
            if (m_special == kStreamSpecial) {
                m_fd = STDOUT_FILENO;
                return Outcome::Success(strName);
            }
        }
    }
    std::string strPath = strName;
    const std::string strLinkProblem = FollowLinks(strPath);
    if (strLinkProblem == kForeignLink)
        return Refused(Outcome::ForeignLink, strLinkProblem);
    if (!strLinkProblem.empty())
        return Refused(Outcome::Unwritable, strLinkProblem);
    if (lstat(strPath.c_str(), &out) != 0)
        return strName.back() == '/' ? Refused(Outcome::NotAFile, "names a folder") : OpenReplacing(strPath);
    if (IsAnInput(out))
        return Refused(Outcome::IsAnInput, kIsAnInput);
    if (S_ISDIR(out.st_mode))
        return Refused(Outcome::NotAFile, "is a folder");
    if (S_ISREG(out.st_mode))
        return OpenReplacing(strPath);
    if (m_special == kStreamSpecial && (S_ISFIFO(out.st_mode) || S_ISCHR(out.st_mode)))
        return OpenStream(strPath);
    return Refused(Outcome::NotAFile, kNotRegular);
}

Outcome OutputFile::OpenReplacing(const std::string& strPath)
{
    m_strPath = strPath;
    const Outcome created = m_file.Create(strPath);
    if (!created.Ok())
        return Refused(created.kind, created.strReason);
    m_fd = m_file.Fd();
    m_bAtomic = true;
    return Outcome::Success(m_strName);
}

Outcome OutputFile::OpenStream(const std::string& strPath)
{
    m_fd = open(strPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return Refused(Outcome::Unwritable, std::strerror(errno));
    m_bOwnFd = true;
    return Outcome::Success(m_strName);
}

Outcome OutputFile::Commit()
{
    if (!m_bAtomic)
        return m_fd >= 0 ? Outcome::Success(m_strName) : Refused(Outcome::Unwritable, std::strerror(EBADF));
    if (fsync(m_fd) != 0)
        return Refused(Outcome::Unwritable, std::strerror(errno));
    // What took the name meanwhile is not replaced unless a regular file.
    struct stat now {};
    if (lstat(m_strPath.c_str(), &now) == 0 && !S_ISREG(now.st_mode))
        return Refused(Outcome::NotAFile, kNotRegular);
    const Outcome committed = m_file.Commit();
    m_fd = -1;
    m_bAtomic = false;
    return committed.Ok() ? Outcome::Success(m_strName) : Refused(committed.kind, committed.strReason);
}

Outcome OutputFile::Write(const std::string& strName, std::string_view bytes)
{
    Outcome outcome = Open(strName);
    if (outcome.Ok())
        outcome = WriteAllTo(m_fd, bytes, outcome.strPath);
    if (outcome.Ok())
        outcome = Commit();
    return outcome;
}
