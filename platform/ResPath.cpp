/*
 * Finds a resource by probing directories in a fixed order and returning the first path that is a
 * regular file, so an environment directory that lacks the file still falls through to those
 * beside the executable.
 */
#include "platform/ResPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> ResDirCandidates()
{
    std::vector<fs::path> dirs;
    if (const char* pEnv = std::getenv("ZELL_RES_DIR"); pEnv && *pEnv)
        dirs.emplace_back(pEnv);
    std::error_code ec;
    // Starting from the running binary keeps the search independent of the working directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        dirs.push_back(exe.parent_path() / "res");
        dirs.push_back(exe.parent_path() / ".." / "share" / "zell" / "res");
    }
    return dirs;
}

}  // namespace

std::string FindResFile(std::string_view strRelative)
{
    for (const fs::path& dir : ResDirCandidates()) {
        std::error_code ec;
        const fs::path file = dir / strRelative;
        if (fs::is_regular_file(file, ec))
            return file.string();
    }
    return {};
}
