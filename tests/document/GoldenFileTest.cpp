// The whole road of a text source through the document: open a GBK text,
// generate with the settings, then compare the working file with a golden
// file whose dots were worked out by hand from the fixture BDF font.
#include "tests/support/GoldenFile.h"
#include "document/ZellDoc.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    doc.SetWorkingFile((dir / "temp.txt").string());

    // The fixture font at its 6 px strike (reference extent 6 x 6), placed
    // bottom-right in a larger 9 x 10 cell, packed column-wise in two bands.
    GlyphSettings settings;
    settings.strFaceName = "Zell Test";
    settings.nSize = 6;
    settings.cell = {9, 10};
    settings.align = Align::BottomRight;
    settings.scanOrder = ScanOrder::ColumnsHighTop;

    // 口A一 CR LF 永 space 永 LF 12口一 CR LF: three distinct characters.
    ASSERT_TRUE(doc.OnFileOpen(Golden("zelltest_source.txt").string()).Ok());
    const Outcome outcome = doc.Generate(settings);

    EXPECT_TRUE(outcome.Ok()) << outcome.strReason;
    const std::string golden = ReadGolden("zelltest_9x10_align3_order2.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Slurp(doc.GetWorkingFile()), golden);
    EXPECT_EQ(doc.GetOutput(), golden);
}

}  // namespace
