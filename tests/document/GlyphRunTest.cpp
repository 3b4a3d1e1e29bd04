// Text sources drawn on several threads: the same bytes as on one, the
// progress in list order on the calling thread, and a failure part-way
// stopping every worker and reported once.
#include "document/DrawingOutOfMemory.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "platform/FontFace.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Hanzi.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Draws a pattern of the character's bytes, so that every entry packs
// differently; counts its draws over all its clones and throws on one
// character.
struct PatternFace : FontFace {
    // The counter comes from outside, so the fixture can read it after the faces are gone.
    PatternFace(std::shared_ptr<std::atomic<int>> pDrawCount, std::string strFailingText)
        : pDraws(std::move(pDrawCount)), strFailOn(std::move(strFailingText))
    {
    }
    // The extent is the same for any text, so layout never depends on an installed font.
    TextExtent MeasureText(std::string_view) override { return {8, 8}; }
    DrawReport DrawText(std::string_view text, int, int, const GlyphCell& cell) override
    {
        // Counted before either throw, so a failing draw is included; atomic because clones may
        // draw on several threads at once.
        ++*pDraws;
        // Tested before the plain failure, which would otherwise be thrown for the same character.
        if (text == strFailOn && bOutOfMemory)
            throw std::bad_alloc();
        if (text == strFailOn)
            throw std::runtime_error("broken outline");
        const std::size_t nDots = static_cast<std::size_t>(cell.nWidth) * static_cast<std::size_t>(cell.nHeight);
        // Each byte inks dots from its own value on, at a step of 3 to 7. 0xB0 is 176 and 176 % 5
        // is 1, so it inks dots 176, 180, 184 and so on up to the cell's end. Reading the bytes as
        // unsigned keeps the start from being negative.
        for (unsigned char b : text)
            for (std::size_t i = b; i < nDots; i += 3 + b % 5)
                cell.pDots[i] = 1;
        return {};
    }
    MatchedFace Matched() const override { return {"Pattern", "pattern.ttf", 0}; }
    // The copy shares the counter through its pointer and takes over the failing character and the
    // kind of failure, so clones behave alike.
    std::shared_ptr<FontFace> Clone() const override { return std::make_shared<PatternFace>(*this); }

    std::shared_ptr<std::atomic<int>> pDraws;
    // In code page 936, as the text passed to DrawText; an empty string matches no character.
    std::string strFailOn;
    bool bOutOfMemory = false;
};

// Records what a run reports. It takes its own thread as the expected one when it is made, so it
// must be made on the thread that calls Generate.
struct RecordingProgress : IGenerationProgress {
    void Begin(const std::string&, int nBarMax) override { nMax = nBarMax; }
    void SetText(const std::string& text) override
    {
        texts.push_back(text);
        // Once false it stays false, so a single call from another thread is enough to fail the
        // test.
        bOnCaller &= std::this_thread::get_id() == caller;
    }
    void StepIt() override
    {
        ++nSteps;
        bOnCaller &= std::this_thread::get_id() == caller;
    }
    void End() override { ++nEnds; }

    std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> texts;
    int nMax = 0;
    int nSteps = 0;
    int nEnds = 0;
    bool bOnCaller = true;
};

struct CountingView : IDocView {
    void OnUpdate(IDocView*) override { ++nUpdates; }
    int nUpdates = 0;
};

// One job is the plain run, two the smallest number that shares work, and eight adds more
// contention.
constexpr int kJobs[] = {1, 2, 8};

class GlyphRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetWorkingFile((dir / "temp.txt").string());
        doc.AddView(&view);
    }

    std::string OpenText(const std::string& cp936)
    {
        const std::string path = (dir / "a.txt").string();
        WriteFile(path, cp936);
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(doc.OnFileOpen(path).Ok());
        return path;
    }

    // Draws with PatternFace, failing on strFailOn.
    void UsePatternFace(const std::string& strFailOn = {})
    {
        // The lambda runs later, during Generate, so it holds its own copy of the failing
        // character. All faces it makes add to the same count.
        doc.SetFaceSource([this, strFailOn](const LogicalFont&) -> std::shared_ptr<FontFace> {
            return std::make_shared<PatternFace>(pDraws, strFailOn);
        });
    }

    // Runs once with the given number of jobs and returns the bytes of the working file, which the
    // next run replaces.
    std::string GenerateWith(int nJobs, const GlyphSettings& settings)
    {
        doc.SetJobs(nJobs);
        const Outcome outcome = doc.Generate(settings);
        EXPECT_TRUE(outcome.Ok()) << outcome.strReason;
        return Slurp(doc.GetWorkingFile());
    }

    // Declared before the document, so the folder outlives it when the members are destroyed.
    TestDir dir{"zell-run"};
    CZellDoc doc;
    CountingView view;
    std::shared_ptr<std::atomic<int>> pDraws = std::make_shared<std::atomic<int>>(0);
};

TEST_F(GlyphRunTest, AnyNumberOfJobsWritesTheSameBytesInEveryScanOrder)
{
    // Repeated characters, and 丂丄丅, which the default face lacks; more
    // entries than the window of two jobs holds.
    OpenText(Hanzi(300) + Utf8ToCp936("丂丄丅啊啊阿") + Hanzi(20));
    const struct {
        ScanOrder order;
        Cell cell;
        Align align;
        bool bInvert;
    } cases[] = {
        {ScanOrder::RowsHighLeft, {16, 16}, Align::TopLeft, false},
        {ScanOrder::RowsHighRight, {12, 20}, Align::BottomRight, true},
        {ScanOrder::ColumnsHighTop, {9, 7}, Align::TopRight, false},  // narrower and shorter than the ink
        {ScanOrder::ColumnsHighBottom, {17, 25}, Align::BottomLeft, true},
        {ScanOrder::WholeColumnsHighBottom, {20, 9}, Align::BottomRight, false},
        {ScanOrder::WholeColumnsHighTop, {5, 30}, Align::TopLeft, true},
    };
    for (const auto& c : cases) {
        GlyphSettings settings;
        settings.scanOrder = c.order;
        settings.cell = c.cell;
        settings.align = c.align;
        settings.bInvert = c.bInvert;
        // The run on one job is the reference for the others.
        const std::string single = GenerateWith(1, settings);
        // 300 hanzi and the three missing characters make 303 entries. The repeated ones add none,
        // so the last index is 302.
        EXPECT_NE(single.find(Utf8ToCp936("//字符数303 ")), std::string::npos);
        EXPECT_NE(single.find("hz302[]="), std::string::npos);
        // What the face could not draw comes back with each entry, in list order.
        const GlyphGaps gaps = doc.GetLastReport().gaps;
        // Each missing character is named once and in text order, though several threads find
        // them.
        const std::vector<std::string> missing = {"丂", "丄", "丅"};
        EXPECT_EQ(gaps.vecNoGlyph, missing);
        for (int nJobs : {2, 8}) {
            EXPECT_EQ(GenerateWith(nJobs, settings), single) << "order " << ToInt(c.order) << ", " << nJobs << " jobs";
            EXPECT_EQ(doc.GetLastReport().gaps.vecNoGlyph, gaps.vecNoGlyph) << nJobs << " jobs";
            EXPECT_EQ(doc.GetLastReport().gaps.vecInkCut, gaps.vecInkCut) << nJobs << " jobs";
        }
        // 303 entries less the three without a glyph leave 300 that can overhang.
        if (c.cell == Cell{9, 7}) {
            EXPECT_EQ(gaps.vecInkCut.size(), 300u) << "every drawn character overhangs a 9 x 7 cell";
        }
    }
}

TEST_F(GlyphRunTest, ABitmapSourceIsTheSameForAnyNumberOfJobs)
{
    ASSERT_TRUE(doc.OnFileOpen(std::string(ZELL_SOURCE_DIR) + "/examples/sample.bmp").Ok());
    GlyphSettings settings;
    settings.scanOrder = ScanOrder::ColumnsHighBottom;
    const std::string single = GenerateWith(1, settings);
    // Shows that the file holds glyph bytes, so the comparison below is not between files without
    // any.
    EXPECT_NE(single.find("0x"), std::string::npos);
    for (int nJobs : {2, 8})
        EXPECT_EQ(GenerateWith(nJobs, settings), single) << nJobs << " jobs";
}

TEST_F(GlyphRunTest, ProgressCountsEveryEntryInListOrderOnTheCallingThread)
{
    constexpr int kCount = 700;
    OpenText(Hanzi(kCount));
    UsePatternFace();
    std::vector<std::string> expected;
    // The figure is the share done before the entry, rounded down: entry 7 of 700 shows 1% and the
    // last, 699, shows 99%.
    for (int i = 0; i < kCount; ++i)
        expected.push_back("完成" + std::to_string(i * 100 / kCount) + "% ");
    for (int nJobs : kJobs) {
        // Each round gets a new recorder, so counts from one number of jobs do not run into the
        // next.
        RecordingProgress progress;
        doc.SetProgress(&progress);
        GenerateWith(nJobs, GlyphSettings{});
        EXPECT_EQ(progress.texts, expected) << nJobs << " jobs";
        EXPECT_EQ(progress.nSteps, kCount) << "the bar reaches its end";
        EXPECT_EQ(progress.nMax, kCount);
        EXPECT_EQ(progress.nEnds, 1);
        EXPECT_TRUE(progress.bOnCaller) << nJobs << " jobs";
    }
}

TEST_F(GlyphRunTest, ACharacterThatFailsToDrawStopsEveryWorkerAndIsReportedOnce)
{
    constexpr int kCount = 2000;
    OpenText(Hanzi(kCount));
    UsePatternFace();
    // Leaves a complete working file to compare with after each failed run.
    ASSERT_TRUE(doc.Generate(GlyphSettings{}).Ok());
    const std::string complete = Slurp(doc.GetWorkingFile());
    // Each character is two bytes, so this is entry 600, counted from zero.
    const std::string failing = Hanzi(kCount).substr(2 * 600, 2);
    UsePatternFace(failing);
    for (int nJobs : kJobs) {
        RecordingProgress progress;
        doc.SetProgress(&progress);
        doc.SetJobs(nJobs);
        *pDraws = 0;
        view.nUpdates = 0;

        const Outcome outcome = doc.Generate(GlyphSettings{});

        EXPECT_EQ(outcome.kind, Outcome::Unwritable) << nJobs << " jobs";
        const std::string strChar = Cp936ToUtf8(failing);
        // The reason quotes the character in UTF-8, though the failing text is in code page 936.
        EXPECT_NE(outcome.strReason.find("“" + strChar + "”"), std::string::npos) << outcome.strReason;
        EXPECT_NE(outcome.strReason.find("broken outline"), std::string::npos) << outcome.strReason;
        // Workers may run ahead of entry 600, so the exact number of draws is not fixed, but it
        // must stay below the full 2000.
        EXPECT_LT(*pDraws, kCount) << nJobs << " jobs: the workers stopped";
        // Only entries 0 to 599 come before the failing one, so at most 600 steps are reported.
        EXPECT_LT(progress.nSteps, 600 + 1);
        EXPECT_EQ(progress.nEnds, 1);
        // The view is told once even when the run fails.
        EXPECT_EQ(view.nUpdates, 1);
        EXPECT_EQ(Slurp(doc.GetWorkingFile()), complete) << "the last complete file stays";
    }
}

TEST_F(GlyphRunTest, AnOutputThatBecomesUnwritableStopsEveryWorker)
{
    // 2000 glyphs of 64 x 64 dots: about 6 MiB of text, more than the
    // writer buffers, so the writes fail while the run goes on.
    constexpr int kCount = 2000;
    OpenText(Hanzi(kCount));
    UsePatternFace();
    GlyphSettings settings;
    settings.cell = {64, 64};
    for (int nJobs : kJobs) {
        doc.SetJobs(nJobs);
        *pDraws = 0;
        Outcome outcome;
        {
            // 3 << 19 is 1.5 MiB, about a quarter of the text, so the limit is reached well before
            // the last glyph. The block ends the limit's life before the results are checked.
            const FileSizeLimit limit(std::size_t{3} << 19);
            outcome = doc.Generate(settings);
        }
        EXPECT_EQ(outcome.kind, Outcome::Unwritable) << nJobs << " jobs";
        EXPECT_FALSE(outcome.strReason.empty());
        EXPECT_LT(*pDraws, kCount) << nJobs << " jobs: the workers stopped";
    }
}

// Memory running out while a character is drawn names that character, on
// any thread.
TEST_F(GlyphRunTest, MemoryRunningOutNamesTheCharacterBeingDrawn)
{
    constexpr int kCount = 200;
    OpenText(Hanzi(kCount));
    const std::string failing = Hanzi(kCount).substr(2 * 60, 2);
    // Like UsePatternFace, but the face fails with bad_alloc; the flag is set before the face is
    // handed over so that its clones carry it too.
    doc.SetFaceSource([this, failing](const LogicalFont&) -> std::shared_ptr<FontFace> {
        auto pFace = std::make_shared<PatternFace>(pDraws, failing);
        pFace->bOutOfMemory = true;
        return pFace;
    });
    for (int nJobs : kJobs) {
        doc.SetJobs(nJobs);
        try {
            // Lack of memory leaves Generate as an exception on the calling thread, even when a
            // worker met it, whereas a broken outline comes back as an Outcome.
            doc.Generate(GlyphSettings{});
            ADD_FAILURE() << nJobs << " jobs: no exception";
        } catch (const DrawingOutOfMemory& e) {
            EXPECT_EQ(e.Char(), Cp936ToUtf8(failing)) << nJobs << " jobs";
        }
    }
}

}  // namespace
