#include "platform/ResPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kAliases[] = "fonts/zell-fonts.conf";

TEST(ResPath, EnvironmentDirectoryComesFirst)
{
    const fs::path dir = fs::temp_directory_path() / ("zell-res-" + std::to_string(::getpid()));
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / kAliases) << "<fontconfig/>\n";
    ::setenv("ZELL_RES_DIR", dir.c_str(), 1);
    const std::string strFound = FindResFile(kAliases);
    ::unsetenv("ZELL_RES_DIR");
    fs::remove_all(dir);
    EXPECT_EQ(strFound, (dir / kAliases).string());
}

TEST(ResPath, FallsBackToTheSourceTreeThenReportsNothing)
{
    ::setenv("ZELL_RES_DIR", "/nonexistent-zell-res", 1);
    EXPECT_EQ(fs::path(FindResFile(kAliases)), fs::path(ZELL_SOURCE_DIR) / "res" / kAliases);
    EXPECT_EQ(FindResFile("fonts/no-such-file.conf"), "");
    ::unsetenv("ZELL_RES_DIR");
}

}  // namespace
