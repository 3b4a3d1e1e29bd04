/*
 * Runs AtomicFile against real temporary folders and judges it by what is left on disk: the
 * target's text, mode and owner, and the number of names in the folder. The order under test is
 * Create with the target's path, write through Fd(), then Commit, with the old target readable
 * until that last step. Children made by fork stand for runs that a signal ends, since the parent
 * can look at the folder after they are gone.
 */
#include "files/AtomicFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Counts names directly in the folder, dot files included, so a named temporary file shows up as
// one entry more than the target.
std::size_t Entries(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A short write counts as failure, just like an error return of -1.
bool WriteText(const AtomicFile& file, const std::string& text)
{
    return ::write(file.Fd(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

TEST(AtomicFile, ReplacesOnlyOnCommitAndKeepsTheMode)
{
    for (const AtomicFile::Naming naming : {AtomicFile::kUnnamedWherePossible, AtomicFile::kNamed}) {
        SCOPED_TRACE(naming);
        TestDir dir("zell-atomic");
        const fs::path target = dir / "out.h";
        std::ofstream(target) << "old";
        ::chmod(target.c_str(), 0640);
        // Only root may give a file away; the replacement then keeps the owner.
        const bool bGivenAway = ::geteuid() == 0 && ::chown(target.c_str(), 65534, 65534) == 0;
        {
            // The inner scope destroys this object without a Commit before the target and the
            // folder are checked.
            AtomicFile dropped(naming);
            const Outcome created = dropped.Create(target.string());
            ASSERT_TRUE(created.Ok()) << created.strReason;
            // For kUnnamedWherePossible this holds only where the test folder's file system can
            // make unnamed files.
            EXPECT_EQ(dropped.IsUnnamed(), naming == AtomicFile::kUnnamedWherePossible);
            ASSERT_TRUE(WriteText(dropped, "never committed"));
        }
        EXPECT_EQ(Slurp(target), "old");
        EXPECT_EQ(Entries(dir), 1u) << "an uncommitted file goes with the object";

        AtomicFile file(naming);
        const Outcome created = file.Create(target.string());
        ASSERT_TRUE(created.Ok()) << created.strReason;
        ASSERT_TRUE(WriteText(file, "new"));
        EXPECT_EQ(Slurp(target), "old");
        const Outcome committed = file.Commit();
        ASSERT_TRUE(committed.Ok()) << committed.strReason;
        EXPECT_EQ(committed.strPath, target.string());
        EXPECT_EQ(Slurp(target), "new");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask drops the file type bits from st_mode and keeps the permission bits, so a
        // regular file of mode 0640 compares equal.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (bGivenAway) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
        EXPECT_EQ(Entries(dir), 1u);

        // A name of its own, with no target before it.
        const std::string longName = (dir / std::string(255, 'n')).string();
        // 255 bytes is the usual Linux limit for one name, so a temporary name made by lengthening
        // the target's would fail here.
        AtomicFile fresh(naming);
        ASSERT_TRUE(fresh.Create(longName).Ok() && WriteText(fresh, "x") && fresh.Commit().Ok());
        EXPECT_EQ(Slurp(longName), "x");
    }
}

TEST(AtomicFile, NamedFileIsRemovedWhenAFatalSignalEndsTheProcess)
{
    TestDir dir("zell-atomic");
    const fs::path target = dir / "out.h";
    for (const int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(nSignal));
        std::ofstream(target) << "old";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            AtomicFile file(AtomicFile::kNamed);
            // Two entries are the target and the temporary file, so the signal is raised only once
            // there is something to remove. Otherwise the child leaves with _exit(3), which the
            // parent sees as an exit without a signal and reports.
            if (file.Create(target.string()).Ok() && WriteText(file, "half") && Entries(dir) == 2)
                ::raise(nSignal);
            ::_exit(3);
        }
        int nRaw = 0;
        ASSERT_EQ(::waitpid(pid, &nRaw, 0), pid);
        // A handler that cleaned up and then called exit would fail here: the process must still
        // die of the same signal.
        EXPECT_TRUE(WIFSIGNALED(nRaw) && WTERMSIG(nRaw) == nSignal) << "the signal keeps its course: " << nRaw;
        EXPECT_EQ(Slurp(target), "old");
        EXPECT_EQ(Entries(dir), 1u);
    }
}

// A file left by a run that SIGKILL ended is removed by the next file made
// in that folder, once its lock went with its process; a living run's
// file, one too young to be locked yet, a link and other names stay.
TEST(AtomicFile, NextFileRemovesTheLeftoversOfKilledRuns)
{
    TestDir dir("zell-atomic");
    const fs::path target = dir / "out.h";
    const auto aged = [](const fs::path& path) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    };
    // The child sends one byte after Create succeeds, so the parent's read returns with the file
    // in place; pause then keeps the child, and its hold on the file, alive.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        AtomicFile file(AtomicFile::kNamed);
        if (file.Create(target.string()).Ok() && ::write(ready[1], "r", 1) == 1)
            ::pause();
        ::_exit(3);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // The target does not exist yet and nothing else has been planted, so the single entry found
    // is the child's file.
    fs::path living;
    for (const auto& entry : fs::directory_iterator(dir))
        living = entry.path();
    // With its time set five minutes back, youth no longer protects this file, only its living
    // process.
    aged(living);
    // The user's own names, even of the old temporary patterns; a file of
    // the pattern too young or one others may write.
    const std::string young = ".zell-part-00112233445566ff";
    const std::string shared = ".zell-part-00112233445566ee";
    const std::vector<std::string> kept = {".zell-notes",
                                           ".zell-backup",
                                           ".zell-config",
                                           ".zell-notes1",
                                           ".zell-12-34",
                                           "zell-abcdef",
                                           ".zell-part-0011223344556677x",
                                           young,
                                           shared};
    for (const std::string& name : kept) {
        WriteFile(dir / name, "mine");
        ::chmod((dir / name).c_str(), name == shared ? 0666 : 0600);
        // Each near miss differs in one respect: the young file has the private mode but a fresh
        // time, the shared one is old but has mode 0666.
        if (name != young)
            aged(dir / name);
    }
    const std::string left = ".zell-part-0123456789abcdef";
    WriteFile(dir / left, "left");
    ::chmod((dir / left).c_str(), 0600);
    aged(dir / left);
    // The link's name fits the pattern, so being a link is what must spare it.
    fs::create_symlink(dir / ".zell-notes", dir / ".zell-part-fedcba9876543210");

    auto makeOne = [&] {
        AtomicFile file(AtomicFile::kNamed);
        ASSERT_TRUE(file.Create(target.string()).Ok() && WriteText(file, "new") && file.Commit().Ok());
    };
    makeOne();
    EXPECT_TRUE(fs::exists(living)) << "its run still lives";
    EXPECT_FALSE(fs::exists(dir / left));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // SIGKILL cannot be caught, so the child removes nothing itself, and waitpid ensures it is
    // gone before this second pass looks at its file.
    makeOne();
    EXPECT_FALSE(fs::exists(living)) << "its run was killed";
    for (const std::string& name : kept)
        EXPECT_EQ(Slurp(dir / name), "mine") << name;
    EXPECT_TRUE(fs::is_symlink(dir / ".zell-part-fedcba9876543210"));
    EXPECT_EQ(Slurp(target), "new");
}
