#include "tests/support/ShellRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A firmware project built with Ninja through zell_add_fonts, found in
// the build tree (its LVGL font compiled with LVGL's headers when the
// consumer sources are there): the fonts are written once, a build with no change runs
// nothing, and a new character in a string writes again exactly the font
// that reads the strings, with the new glyph in it.
TEST(CMakeModuleTest, ABuildWritesAFontAgainOnlyWhenItsStringsChange)
{
    TestDir dir("zell-cmake");
    fs::copy(std::string(ZELL_FIXTURES) + "/cmake-fonts", dir / "src", fs::copy_options::recursive);
    int nStatus = 0;
    std::string cmake = "cmake -S src -B build -G Ninja -DZell_DIR='" ZELL_BINARY_DIR "'";
#ifdef ZELL_LVGL_DIR
    cmake += " '-DLVGL_INCLUDE_DIRS=" ZELL_LVGL_DIR ";" ZELL_LVGL_CONF "'";
#endif
    const std::string configured = RunIn(dir, cmake, nStatus);
    ASSERT_EQ(nStatus, 0) << configured;
    const std::string first = RunIn(dir, "ninja -C build -v", nStatus);
    ASSERT_EQ(nStatus, 0) << first;
    EXPECT_NE(first.find("--name ui_font"), std::string::npos) << first;
    EXPECT_NE(first.find("--name title_font"), std::string::npos) << first;
#ifdef ZELL_LVGL_DIR
    EXPECT_NE(first.find("generated/ui_font.c.o"), std::string::npos) << first;
#endif

    const std::string again = RunIn(dir, "ninja -C build -d explain", nStatus);
    ASSERT_EQ(nStatus, 0);
    EXPECT_NE(again.find("ninja: no work to do."), std::string::npos) << again;
    EXPECT_EQ(again.find("explain"), std::string::npos) << again;

    std::ofstream(dir / "src/src/strings.c", std::ios::app) << "const char *const quit = \"退出\";\n";
    const std::string rebuilt = RunIn(dir, "ninja -C build -v", nStatus);
    ASSERT_EQ(nStatus, 0) << rebuilt;
    EXPECT_NE(rebuilt.find("--name ui_font"), std::string::npos) << rebuilt;
    EXPECT_EQ(rebuilt.find("--name title_font"), std::string::npos) << rebuilt;
    const std::string decoded = RunIn(dir, "'" ZELL_BINARY_DIR "/zell-cli' --decode src/generated/ui_font.c", nStatus);
    ASSERT_EQ(nStatus, 0) << decoded;
    EXPECT_NE(decoded.find("\n退 U+9000: box"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("亮 U+4EAE: box"), std::string::npos) << decoded;
}

}  // namespace
