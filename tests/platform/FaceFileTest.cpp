// Opening a font file: the bytes are read once and shared by the faces
// opened again for other threads, so the file on disk can change under a
// run without harm, and unreadable files are refused with their reason.
#include "platform/FaceFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kFonts = std::string(ZELL_FIXTURES) + "/fonts/";

// 永 at 16 px as one-bit rows, with its place and advance.
std::vector<int> Drawn(FaceFile& face)
{
    const GlyphImage image = face.Render(U'永', 16, false, {0, 16, -4, 16});
    std::vector<int> out{image.nLeft, image.nTop, image.nWidth, image.nRows, image.nAdvance};
    for (int i = 0; image.pBits && i < image.nRows * image.nPitch; ++i)
        out.push_back(image.pBits[i]);
    return out;
}

}  // namespace

// The face, and a face opened again from it, draw from the bytes read at
// the start: the file cut to nothing (which ended a mapped face with
// SIGBUS) or rewritten changes no dot.
TEST(FaceFileTest, FileChangedAfterOpeningChangesNothing)
{
    const TestDir dir("face-file");
    const fs::path copy = dir / "outline.ttf";
    fs::copy_file(kFonts + "zelltest-outline.ttf", copy);
    const std::shared_ptr<FaceFile> original = FaceFile::Open(kFonts + "zelltest-outline.ttf", 0);
    const std::shared_ptr<FaceFile> face = FaceFile::Open(copy.string(), 0);
    ASSERT_TRUE(original && face);
    const std::vector<int> expected = Drawn(*original);
    ASSERT_GT(expected.size(), 5u);

    ASSERT_EQ(::truncate(copy.c_str(), 0), 0);
    EXPECT_EQ(Drawn(*face), expected);
    const std::shared_ptr<FaceFile> again = face->Reopen();
    ASSERT_TRUE(again);
    EXPECT_EQ(Drawn(*again), expected);

    WriteFile(copy, std::string(4096, 'x'));
    EXPECT_EQ(Drawn(*face), expected);
    EXPECT_EQ(FaceFile::Open(copy.string(), 0), nullptr);
}

// A file checked and then opened draws the bytes the check read; a file
// opened after that is read again, so a rewrite in place to the same size
// is seen.
TEST(FaceFileTest, FileCheckedThenOpenedIsReadOnceAndAfreshLater)
{
    const TestDir dir("face-file-again");
    const fs::path copy = dir / "outline.ttf";
    fs::copy_file(kFonts + "zelltest-outline.ttf", copy);
    const std::shared_ptr<FaceFile> first = FaceFile::Open(copy.string(), 0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(FaceFile::Problem(copy.string(), 0).empty());
    const std::vector<int> expected = Drawn(*first);
    const std::shared_ptr<FaceFile> second = FaceFile::Open(copy.string(), 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(Drawn(*second), expected);

    WriteFile(copy, std::string(static_cast<std::size_t>(fs::file_size(copy)), 'x'));
    EXPECT_EQ(FaceFile::Open(copy.string(), 0), nullptr);
    EXPECT_FALSE(FaceFile::Problem(copy.string(), 0).empty());
}

// FreeType copies a whole bitmap font into each face it opens: such a face
// is not opened again (its run draws on one thread); outline faces are. A
// face only inspected is never opened again.
TEST(FaceFileTest, OnlyScalableFacesAreOpenedAgain)
{
    const struct {
        const char* pszFile;
        bool bReopens;
    } kCases[] = {
        {"zelltest.bdf", false},
        {"zelltest-sfnt.otb", false},
        {"zelltest-outline.ttf", true},
    };
    for (const auto& c : kCases) {
        const std::shared_ptr<FaceFile> face = FaceFile::Open(kFonts + c.pszFile, 0);
        ASSERT_TRUE(face) << c.pszFile;
        EXPECT_EQ(face->Reopen() != nullptr, c.bReopens) << c.pszFile;
        // A face inspected reads the same names from the file as it goes.
        const std::shared_ptr<FaceFile> inspected = FaceFile::Inspect(kFonts + c.pszFile, 0);
        ASSERT_TRUE(inspected) << c.pszFile;
        EXPECT_EQ(inspected->FamilyName(), face->FamilyName()) << c.pszFile;
        EXPECT_EQ(inspected->HasGlyph(U'永'), face->HasGlyph(U'永')) << c.pszFile;
        EXPECT_EQ(inspected->Reopen(), nullptr) << c.pszFile;
    }
}

// Each unusable file is named with what is wrong with it; a FIFO is refused
// at once, not waited on for a writer.
TEST(FaceFileTest, UnusableFilesSayWhy)
{
    const TestDir dir("face-file");
    ASSERT_EQ(::mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);
    fs::create_symlink("loop2.ttf", dir / "loop1.ttf");
    fs::create_symlink("loop1.ttf", dir / "loop2.ttf");
    WriteFile(dir / "empty.ttf", "");
    WriteFile(dir / "text.ttf", "not a font\n");
    const struct {
        std::string file;
        std::string reason;
    } kCases[] = {
        {(dir / "pipe.ttf").string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.String(), "not a regular file"},
        {(dir / "missing.ttf").string(), "no such file"},
        {(dir / "text.ttf/x.ttf").string(), "no such file"},
        {(dir / "loop1.ttf").string(), "a loop of symbolic links"},
        {(dir / "empty.ttf").string(), "not a font file"},
        {(dir / "text.ttf").string(), "not a font file"},
        {kFonts + "zelltest.bdf", ""},
    };
    for (const auto& c : kCases) {
        const std::string why = FaceFile::Problem(c.file, 0);
        EXPECT_TRUE(c.reason.empty() ? why.empty() : why.find(c.reason) != std::string::npos) << c.file << ": " << why;
        EXPECT_EQ(FaceFile::Open(c.file, 0) != nullptr, c.reason.empty()) << c.file;
        EXPECT_EQ(FaceFile::Inspect(c.file, 0) != nullptr, c.reason.empty()) << c.file;
    }
}

// A grey glyph asked for again comes from the last image: its dots are
// those of a fresh face, also when one-bit drawing and another grey glyph
// came between.
TEST(FaceFileTest, GreyImageAskedForAgainIsTheGlyphDrawnAfresh)
{
    const auto grey = [](FaceFile& face, char32_t c) {
        const GlyphImage image = face.RenderGrey(c, 24, false);
        std::vector<int> out{image.nLeft, image.nTop, image.nWidth, image.nRows, image.nAdvance};
        for (int r = 0; image.pBits && r < image.nRows; ++r)
            for (int x = 0; x < image.nWidth; ++x)
                out.push_back(image.pBits[r * image.nPitch + x]);
        return out;
    };
    const std::string file = kFonts + "zelltest-outline.ttf";
    const std::shared_ptr<FaceFile> fresh = FaceFile::Open(file, 0);
    const std::shared_ptr<FaceFile> face = FaceFile::Open(file, 0);
    ASSERT_TRUE(fresh && face);
    const std::vector<int> yong = grey(*fresh, U'永');
    const std::vector<int> a = grey(*FaceFile::Open(file, 0), U'A');
    ASSERT_GT(yong.size(), 5u);
    EXPECT_EQ(grey(*face, U'永'), yong);
    Drawn(*face);
    EXPECT_EQ(grey(*face, U'永'), yong);
    EXPECT_EQ(grey(*face, U'A'), a);
    EXPECT_EQ(grey(*face, U'永'), yong);
    EXPECT_NE(face->RenderGrey(U'永', 24, false, false).nRows, 0);
    EXPECT_EQ(grey(*face, U'永'), yong);
}
