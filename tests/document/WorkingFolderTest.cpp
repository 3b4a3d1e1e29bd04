#include "files/WorkingFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The runtime and cache folders of a test, set for the process while it
// lives.
class XdgFolders {
public:
    explicit XdgFolders(const TestDir& dir) : runtime(dir / "runtime"), cache(dir / "cache")
    {
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        fs::create_directory(cache);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }
    ~XdgFolders()
    {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_CACHE_HOME");
    }
    XdgFolders(const XdgFolders&) = delete;
    XdgFolders& operator=(const XdgFolders&) = delete;

    fs::path runtime;
    fs::path cache;
};

unsigned ModeOf(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// zell/ under the runtime folder is made 0700 and used; one that another
// could have put there (a link, a folder others may enter, a file) is
// refused for the cache folder's, and what it leads to is left alone.
TEST(WorkingFolder, TakesOnlyAFolderOfTheUsersAlone)
{
    const struct {
        const char* pszCase;
        void (*prepare)(const fs::path& runtime, const fs::path& elsewhere);
        bool bRuntime;
    } kCases[] = {
        {"missing", [](const fs::path&, const fs::path&) {}, true},
        {"own private folder",
         [](const fs::path& r, const fs::path&) {
             fs::create_directory(r / "zell");
             fs::permissions(r / "zell", fs::perms::owner_all);
         },
         true},
        {"link to a private folder",
         [](const fs::path& r, const fs::path& e) { fs::create_directory_symlink(e, r / "zell"); }, false},
        {"folder others may write",
         [](const fs::path& r, const fs::path&) {
             fs::create_directory(r / "zell");
             fs::permissions(r / "zell", fs::perms::all);
         },
         false},
        {"file", [](const fs::path& r, const fs::path&) { WriteFile(r / "zell", "x"); }, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        const TestDir dir("zell-workingfolder");
        const XdgFolders xdg(dir);
        const fs::path elsewhere = dir / "elsewhere";
        fs::create_directory(elsewhere);
        fs::permissions(elsewhere, fs::perms::owner_all);
        c.prepare(xdg.runtime, elsewhere);

        WorkingFolder folder;
        std::string path;
        ASSERT_TRUE(folder.Path(path).Ok());
        const fs::path own = (c.bRuntime ? xdg.runtime : xdg.cache) / "zell";
        EXPECT_EQ(fs::path(path).parent_path(), own);
        EXPECT_EQ(ModeOf(own), 0700u);
        EXPECT_TRUE(fs::is_empty(elsewhere));
        folder.Remove();
        EXPECT_FALSE(fs::exists(path));
    }
}

// With no safe place at all, the folder is refused, never made in a link.
TEST(WorkingFolder, RefusedWhenNoPlaceIsTheUsersAlone)
{
    const TestDir dir("zell-workingfolder");
    const XdgFolders xdg(dir);
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);
    fs::create_directory_symlink(elsewhere, xdg.runtime / "zell");
    fs::create_directory_symlink(elsewhere, xdg.cache / "zell");
    WorkingFolder folder;
    std::string path;
    EXPECT_EQ(folder.Path(path).kind, Outcome::Unwritable);
    EXPECT_TRUE(fs::is_empty(elsewhere));
}
