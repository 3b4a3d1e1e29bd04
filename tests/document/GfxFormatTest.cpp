// The GFX format through the document: what GFX cannot hold is refused
// with why and what fits, and no file is written.
#include "document/ZellDoc.h"
#include "document/formats/FormatTable.h"
#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The first count hanzi of GB2312, in code page 936.
std::string Hanzi(int nCount)
{
    std::string text;
    // GB2312 has 94 characters to a row: the first byte picks the row and the second the place in
    // it. For i = 100 this gives 0xB1 0xA7, the seventh character of the second row.
    for (int i = 0; i < nCount; ++i)
        text += {static_cast<char>(0xB0 + i / 94), static_cast<char>(0xA1 + i % 94)};
    return text;
}

struct Refusal {
    const char* name;
    std::string text;  // code page 936
    int size;          // in a square cell as large
    const char* says;
};

// Each case exceeds a limit of GFX with a text and settings that open without trouble, so the
// refusal comes from the export.
class GfxRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(GfxRefusals, NameWhatFitsAndWriteNothing)
{
    const Refusal& c = GetParam();
    TestDir dir{"zell-gfx-refusal"};
    WriteFile(dir / "src.txt", c.text);
    CZellDoc doc;
    ASSERT_TRUE(doc.OnFileOpen((dir / "src.txt").string()).Ok());
    GlyphSettings settings;
    settings.strFaceName = "WenQuanYi Zen Hei";
    settings.nSize = c.size;
    settings.cell = {c.size, c.size};
    ExportOptions options;
    options.format = FindFormat("gfx");
    const std::string path = (dir / "font.h").string();
    // The limits are met only here, after the file has opened; the outcome carries the writer's
    // reason back to the caller.
    const Outcome outcome = doc.Export(settings, options, path);
    EXPECT_EQ(outcome.kind, Outcome::Unwritable);
    EXPECT_NE(outcome.strReason.find(c.says), std::string::npos) << outcome.strReason;
    // The path must stay absent, not merely empty.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// 300 hanzi exceed the codes while their bitmaps are small. 150 are within the 158 codes, but at
// up to 72 x 72 / 8 = 648 bytes each they pass 65,535. A single one at 300 exceeds only the line
// height.
INSTANTIATE_TEST_SUITE_P(Gfx, GfxRefusals,
                         testing::Values(Refusal{"Codes", Hanzi(300), 12, "hold 158 of them"},
                                         Refusal{"BitmapBytes", Hanzi(150), 72, "16-bit offsets"},
                                         Refusal{"LineHeight", Hanzi(1), 300, "yAdvance"}),
                         [](const testing::TestParamInfo<Refusal>& param) { return param.param.name; });

// A bitmap source has no characters to give codes to, so the reason must name the bitmap.
TEST(GfxFormat, RefusesABitmap)
{
    TestDir dir{"zell-gfx-bitmap"};
    CZellDoc doc;
    ASSERT_TRUE(doc.OnFileOpen(ZELL_SOURCE_DIR "/examples/sample.bmp").Ok());
    ExportOptions options;
    options.format = FindFormat("gfx");
    const std::string path = (dir / "font.h").string();
    const Outcome outcome = doc.Export(GlyphSettings{}, options, path);
    EXPECT_NE(outcome.strReason.find("bitmap"), std::string::npos) << outcome.strReason;
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
