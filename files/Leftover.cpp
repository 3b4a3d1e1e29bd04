#include "files/Leftover.h"

#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file younger than this may be one whose maker has not locked it yet.
constexpr time_t kLeftoverSeconds = 10;

}  // namespace

int OpenLeftover(int dirFd, const char* pszName)
{
    const int fd = openat(dirFd, pszName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        st.st_mtime + kLeftoverSeconds < time(nullptr) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    close(fd);
    return -1;
}
