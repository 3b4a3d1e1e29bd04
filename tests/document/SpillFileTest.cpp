// Bytes set aside on disk: the temporary file itself and the glyph data
// file writer's deferred and held output built on it.
#include "files/SpillFile.h"
#include "document/GlyphFileWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Bytes that show where a piece was cut or doubled.
std::string Pattern(std::size_t n, char first)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(first + i % 61 + i / 4093);
    return bytes;
}

}  // namespace

// Small writes, writes that cross the piece size and one larger than it
// come back whole and in order, and leave no name in the folder.
TEST(SpillFile, GivesBackEveryByteInOrderAndLeavesNothing)
{
    TestDir dir("zell-spill");
    std::string expected;
    {
        SpillFile spill((dir / "out.c").string());
        for (const std::size_t n :
             {std::size_t{1}, std::size_t{700000}, std::size_t{700000}, std::size_t{3} << 20, std::size_t{5}}) {
            const std::string piece = Pattern(n, static_cast<char>('A' + expected.size() % 7));
            ASSERT_TRUE(spill.Write(piece)) << spill.Error();
            expected += piece;
        }
        EXPECT_EQ(spill.Size(), expected.size());
        EXPECT_TRUE(fs::is_empty(dir.Path()));
        std::string copied;
        ASSERT_TRUE(spill.CopyTo([&](std::string_view piece) {
            copied += piece;
            return true;
        }));
        EXPECT_TRUE(copied == expected) << copied.size() << " of " << expected.size() << " bytes";
        EXPECT_EQ(spill.Size(), 0u);
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Into a file the bytes move at its offset; a pipe refuses, and then every
// byte is still there to copy.
TEST(SpillFile, MovesIntoAFileAndLeavesAPipeToCopying)
{
    TestDir dir("zell-spill");
    const std::string bytes = Pattern(std::size_t{3} << 20, 'k');
    {
        SpillFile spill((dir / "out.c").string());
        ASSERT_TRUE(spill.Write(bytes));
        const int fd = ::open((dir / "out.c").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "head", 4), 4);
        EXPECT_EQ(spill.MoveTo(fd), SpillFile::Moved::All) << spill.Error();
        ASSERT_EQ(::write(fd, "tail", 4), 4);
        ::close(fd);
        EXPECT_TRUE(Slurp(dir / "out.c") == "head" + bytes + "tail");
    }
    SpillFile spill((dir / "out.c").string());
    ASSERT_TRUE(spill.Write(bytes));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    EXPECT_EQ(spill.MoveTo(pipeFds[1]), SpillFile::Moved::Refused);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::string copied;
    EXPECT_TRUE(spill.CopyTo([&](std::string_view piece) {
        copied += piece;
        return true;
    }));
    EXPECT_TRUE(copied == bytes);
}

// A folder that takes no file (here: none) leaves the bytes to $TMPDIR.
TEST(SpillFile, AFolderThatTakesNoFileLeavesTheBytesToTheTemporaryFolder)
{
    TestDir dir("zell-spill");
    TestDir tmp("zell-spill-tmp");
    const char* pOld = std::getenv("TMPDIR");
    const std::string strOld = pOld ? pOld : "";
    ::setenv("TMPDIR", tmp.Path().c_str(), 1);
    const std::string bytes = Pattern(std::size_t{2} << 20, 'q');
    SpillFile spill((dir / "gone" / "out.c").string());
    EXPECT_TRUE(spill.Write(bytes)) << spill.Error();
    std::string copied;
    EXPECT_TRUE(spill.CopyTo([&](std::string_view piece) {
        copied += piece;
        return true;
    }));
    EXPECT_TRUE(copied == bytes);
    EXPECT_TRUE(fs::is_empty(tmp.Path()));
    if (pOld)
        ::setenv("TMPDIR", strOld.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// Deferred bytes land where PlaceDeferred is called; held bytes reach the
// output only on Release, and with a Close before it not at all.
TEST(GlyphFileWriter, DeferredAndHeldBytesLandInTheirPlace)
{
    const std::string big = Pattern(std::size_t{3} << 20, 'a');
    for (const bool bRelease : {true, false}) {
        std::string out;
        GlyphFileWriter writer;
        writer.OpenMemory(out, "memory");
        EXPECT_TRUE(writer.Write("head "));
        EXPECT_TRUE(writer.Defer(big));
        EXPECT_TRUE(writer.Defer(" tail-of-deferred"));
        writer.Hold();
        EXPECT_TRUE(writer.Write("[front]"));
        EXPECT_TRUE(writer.PlaceDeferred());
        EXPECT_TRUE(writer.Write(" end"));
        const std::string whole = "head [front]" + big + " tail-of-deferred end";
        EXPECT_EQ(writer.BytesWritten(), whole.size());
        EXPECT_EQ(out, "head ");
        if (bRelease) {
            EXPECT_TRUE(writer.Release());
        }
        EXPECT_TRUE(writer.Close().Ok());
        EXPECT_TRUE(out == (bRelease ? whole : "head ")) << out.size() << " bytes";
    }
}
