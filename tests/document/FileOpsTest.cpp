#include "document/FileOps.h"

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

    EXPECT_EQ(ReadWholeFile(path.string(), nullptr, 70000), std::string(70000, 'x'));
    std::string strError;
    EXPECT_EQ(ReadWholeFile(path.string(), &strError, 69999), std::nullopt);
    EXPECT_FALSE(strError.empty());
    // A device without an end is given up at the limit instead of filling memory.
    EXPECT_EQ(ReadWholeFile("/dev/zero", nullptr, 1 << 20), std::nullopt);
    fs::remove(path);
}
