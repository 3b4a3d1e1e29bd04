#include "files/WorkingFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <chrono>
#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A sweep removes the folder of a process that was killed, and keeps the
// ones whose process lives or that have no lock to tell.
TEST(WorkingFolderTest, SweepRemovesOnlyTheFoldersOfProcessesGone)
{
    const TestDir dir("zell-working-sweep");
    const XdgFolders xdg(dir);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        auto* pFolder = new WorkingFolder;  // never destroyed: the process is killed
        std::string strPath;
        pFolder->Path(strPath);
        strPath += '\n';
        (void)!::write(pipeFds[1], strPath.data(), strPath.size());
        ::kill(::getpid(), SIGKILL);
    }
    ::close(pipeFds[1]);
    char buffer[4096] = {};
    const ssize_t nRead = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(nRead, 1);
    const fs::path killed = std::string(buffer, static_cast<std::size_t>(nRead - 1));
    ASSERT_TRUE(fs::exists(killed / "lock"));

    WorkingFolder live;
    std::string strLive;
    ASSERT_TRUE(live.Path(strLive).Ok());
    const fs::path unlocked = xdg.runtime / "zell" / "nolock";
    fs::create_directory(unlocked);
    // Old enough that a lock would have been taken by now.
    const auto past = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    fs::last_write_time(killed / "lock", past);
    fs::last_write_time(fs::path(strLive) / "lock", past);

    WorkingFolder::SweepLeftovers();
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(strLive));
    EXPECT_TRUE(fs::exists(unlocked));
}

// A sweep removes only folders it made: never through a link planted as
// zell/ or inside it, never a folder of a name it does not give or one
// that others may write, and never what a link inside a folder leads to.
TEST(WorkingFolderTest, SweepTouchesOnlyItsOwnFolders)
{
    const auto past = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    // A folder that looks like one left by a killed window.
    const auto leftover = [&](const fs::path& folder) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        WriteFile(folder / "lock", "");
        ::chmod((folder / "lock").c_str(), 0600);
        fs::last_write_time(folder / "lock", past);
    };
    const struct {
        const char* pszCase;
        void (*plant)(const fs::path& own, const fs::path& victim);
    } kCases[] = {
        {"zell/ a link to the victim's folder",
         [](const fs::path& own, const fs::path& victim) { fs::create_directory_symlink(victim, own); }},
        {"a link inside zell/",
         [](const fs::path& own, const fs::path& victim) {
             fs::create_directory(own);
             fs::permissions(own, fs::perms::owner_all);
             fs::create_directory_symlink(victim / "abc123", own / "abc123");
         }},
        {"a link inside a left-over folder",
         [](const fs::path& own, const fs::path& victim) {
             fs::create_directories(own / "abc123");
             fs::permissions(own, fs::perms::owner_all);
             fs::permissions(own / "abc123", fs::perms::owner_all);
             WriteFile(own / "abc123" / "lock", "");
             ::chmod((own / "abc123" / "lock").c_str(), 0600);
             fs::last_write_time(own / "abc123" / "lock", fs::file_time_type::clock::now() - std::chrono::minutes(1));
             fs::create_directory_symlink(victim, own / "abc123" / "project");
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        const TestDir dir("zell-working-sweep");
        const XdgFolders xdg(dir);
        const fs::path victim = dir / "victim";
        leftover(victim / "abc123");
        WriteFile(victim / "abc123" / "notes.txt", "the victim's");
        leftover(victim / "project");
        c.plant(xdg.runtime / "zell", victim);
        WorkingFolder::SweepLeftovers();
        EXPECT_EQ(Slurp(victim / "abc123" / "notes.txt"), "the victim's");
        EXPECT_TRUE(fs::exists(victim / "project" / "lock"));
    }

    // In zell/ itself: a name mkdtemp does not give, a folder others may
    // write, and one the sweep takes.
    const TestDir dir("zell-working-sweep");
    const XdgFolders xdg(dir);
    const fs::path own = xdg.runtime / "zell";
    leftover(own / "project");
    leftover(own / "shared");
    fs::permissions(own / "shared", fs::perms::all);
    leftover(own / "Abc123");
    fs::permissions(own, fs::perms::owner_all);
    WorkingFolder::SweepLeftovers();
    EXPECT_TRUE(fs::exists(own / "project" / "lock"));
    EXPECT_TRUE(fs::exists(own / "shared" / "lock"));
    EXPECT_FALSE(fs::exists(own / "Abc123"));
}
