#include "files/FileOps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    // A device without an end is given up at the limit instead of filling memory.
    EXPECT_EQ(ReadWholeFile("/dev/zero", content, 1 << 20).kind, Outcome::Unreadable);
    fs::remove(path);
}
