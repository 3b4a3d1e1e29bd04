#include "files/FileOps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FileOps, ReadWholeFileStopsAtItsLimit)
{
    const fs::path path = fs::temp_directory_path() / ("zell-fileops-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary) << std::string(70000, 'x');  // more than one read buffer

    std::string content;
    EXPECT_TRUE(ReadWholeFile(path.string(), content, 70000).Ok());
    EXPECT_EQ(content, std::string(70000, 'x'));
    const Outcome tooLong = ReadWholeFile(path.string(), content, 69999);
    EXPECT_EQ(tooLong.kind, Outcome::Unreadable);
    EXPECT_EQ(tooLong.strPath, path.string());
    EXPECT_FALSE(tooLong.strReason.empty());
    EXPECT_TRUE(content.empty()) << "nothing of a refused file is kept";
    fs::remove(path);
}

// A device or FIFO never ends or may never start: each is refused unread,
// and a FIFO without a writer does not hang the read.
TEST(FileOps, ReadWholeFileRefusesWhatIsNotARegularFile)
{
    const fs::path fifo = fs::temp_directory_path() / ("zell-fileops-" + std::to_string(::getpid()) + ".fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo.string(), fs::temp_directory_path().string()}) {
        std::string content = "old";
        EXPECT_EQ(ReadWholeFile(path, content).kind, Outcome::NotAFile) << path;
        EXPECT_TRUE(content.empty());
    }
    fs::remove(fifo);
}
