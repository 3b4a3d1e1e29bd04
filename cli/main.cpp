#include "cli/CliOptions.h"
#include "cli/CliRunner.h"

#include <cerrno>
#include <iostream>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A closed standard descriptor gets a folder opened for reading in its
// place: writes to it fail, as they would have, and no file the run opens
// takes its number and receives what was meant for standard output.
void OccupyClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int nHeld = open("/", O_RDONLY | O_DIRECTORY);
        if (nHeld >= 0 && nHeld != fd) {
            dup2(nHeld, fd);
            close(nHeld);
        }
    }
}

int RunCli(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    CliOptions options;
    std::string strError;
    if (!ParseCliOptions(args, options, strError)) {
        std::cerr << "zell-cli: " << strError << '\n';
        return 2;
    }
    std::ios::sync_with_stdio(false);
    return CliRunner(std::cin, std::cout, std::cerr).Run(options);
}

}  // namespace

int main(int argc, char** argv)
{
    OccupyClosedStandardDescriptors();
    try {
        return RunCli(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "zell-cli: out of memory while reading the options" << std::endl;
        return 1;
    }
}
