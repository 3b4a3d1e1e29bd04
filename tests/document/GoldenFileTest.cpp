// The whole road of a text source, driven as the window drives it: open a
// GBK text, let the settings view apply its choices and run the requested
// generation, then compare the working file with a golden file whose dots
// were worked out by hand from the fixture BDF font.
#include "tests/TestFiles.h"
#include "document/GlyphSettingsView.h"
#include "document/ZellDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path Golden(const char* name)
{
    return fs::path(ZELL_FIXTURES) / "golden" / name;
}

TEST(GoldenFile, TextSourceThroughTheDocumentMatchesGolden)
{
    const TestDir dir("zell-golden");
    CZellDoc doc;
    doc.m_strWorkingFile = (dir / "temp.txt").string();

    // The fixture font at its 6 px strike (reference extent 6 x 6), placed
    // bottom-right in a larger 9 x 10 cell, packed column-wise in two bands.
    GlyphSettings settings;
    settings.strFaceName = "Zell Test";
    settings.nSize = 6;
    settings.nCellWidth = 9;
    settings.nCellHeight = 10;
    settings.nAlign = 3;
    settings.nScanOrder = 2;
    GlyphSettingsView view(doc, settings);
    doc.AddView(&view);

    // 口A一 CR LF 永 space 永 LF 12口一 CR LF: three distinct characters.
    ASSERT_TRUE(doc.OnFileOpen(Golden("zelltest_source.txt").string()).Ok());
    doc.OnGlyphOutput();

    EXPECT_EQ(view.RunCount(), 1);
    EXPECT_TRUE(view.LastRun().Ok()) << view.LastRun().strReason;
    const std::string golden = Slurp(Golden("zelltest_9x10_align3_order2.txt"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Slurp(doc.m_strWorkingFile), golden);
    EXPECT_EQ(doc.m_strOutput, golden);
}

}  // namespace
