#include "tests/TestFiles.h"
#include "BmpFile.h"
#include "document/GlyphSettingsView.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Records each update it receives.
struct RecordingView : IDocView {
    RecordingView(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnUpdate(IDocView*) override { m_log.push_back(m_name); }
    std::vector<std::string>& m_log;
    std::string m_name;
};

struct RecordingProgress : IGenerationProgress {
    void Begin(const std::string& text, int nMax) override { log.push_back("begin " + text + " " + std::to_string(nMax)); }
    void SetText(const std::string& text) override { log.push_back(text); }
    void StepIt() override { ++nSteps; }
    void End() override { log.push_back("end"); }
    std::vector<std::string> log;
    int nSteps = 0;
};

void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// While it lives, files of this process cannot grow past nBytes: a write
// beyond fails with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t nBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = nBytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_pOldHandler);
    }

private:
    rlimit m_old{};
    void (*m_pOldHandler)(int) = nullptr;
};

class ZellDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.m_strWorkingFile = (dir / "temp.txt").string();
        doc.m_font.CreateFont(LogicalFont{Utf8ToCp936("宋体"), 16});
        doc.AddView(&view);
    }

    std::string Text(const std::string& name, const std::string& utf8)
    {
        const fs::path p = dir / name;
        WriteFile(p, Utf8ToCp936(utf8));
        return p.string();
    }
    std::string SampleBitmap() const { return std::string(ZELL_SOURCE_DIR) + "/examples/sample.bmp"; }

    TestDir dir{"zell-doc"};
    CZellDoc doc;
    std::vector<std::string> log;
    RecordingView view{log, "view"};
};

}  // namespace

TEST_F(ZellDocTest, StartsWithReferenceCharacterAndNoSource)
{
    EXPECT_EQ(doc.m_strCurChar, Utf8ToCp936("永"));
    EXPECT_EQ(doc.m_nSourceKind, 0);
    EXPECT_EQ(doc.m_nCharCount, 0);
    EXPECT_FALSE(doc.m_bGeneratePending);
    EXPECT_TRUE(doc.m_strOutput.empty());
}

TEST_F(ZellDocTest, OpenIgnoresNamesThatAreNeitherTxtNorBmp)
{
    for (const char* name : {"a.BMP", "a.Txt", "a.c", "a.h", "txt", "a.bmp.gz"}) {
        const std::string path = Text(name, "你好");
        const Outcome outcome = doc.OnFileOpen(path);
        EXPECT_EQ(outcome.kind, Outcome::NothingDone) << name;
    }
    EXPECT_EQ(doc.m_nSourceKind, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(ZellDocTest, OpenTextBuildsTheListAndUpdatesViews)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你A好\r\n你啊")).Ok());
    EXPECT_EQ(doc.m_nSourceKind, 2);
    ASSERT_EQ(doc.m_nCharCount, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc.m_pCharList.get()), 8),
              Utf8ToCp936("啊好你") + std::string(2, '\0'));
    EXPECT_EQ(log, std::vector<std::string>{"view"});
}

TEST_F(ZellDocTest, TextThatCannotBeOpenedBeepsAndStillSelectsText)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    ASSERT_TRUE(doc.OnFileOpen(SampleBitmap()).Ok());
    ASSERT_EQ(doc.m_nSourceKind, 1);
    log.clear();

    const Outcome outcome = doc.OnFileOpen((dir / "missing.txt").string());
    EXPECT_EQ(outcome.kind, Outcome::Beep);
    EXPECT_EQ(doc.m_nSourceKind, 2);
    EXPECT_EQ(doc.m_nCharCount, 2) << "the list held before stays";
    EXPECT_TRUE(log.empty()) << "views are not updated";
}

TEST_F(ZellDocTest, RefusedBitmapKeepsTheHeldPicture)
{
    ASSERT_TRUE(doc.OnFileOpen(SampleBitmap()).Ok());
    const int w = doc.m_bmpImage.GetWidth();
    const int h = doc.m_bmpImage.GetHeight();
    const std::vector<std::uint8_t> matrix(doc.m_bmpImage.m_pMatrix.get(), doc.m_bmpImage.m_pMatrix.get() + w * h);
    log.clear();

    const fs::path bad = dir / "bad.bmp";
    WriteFile(bad, "bm" + std::string(60, '\0'));
    EXPECT_EQ(doc.OnFileOpen(bad.string()).kind, Outcome::Refused);
    EXPECT_EQ(doc.m_nSourceKind, 1);
    EXPECT_EQ(doc.m_bmpImage.GetWidth(), w);
    EXPECT_EQ(std::vector<std::uint8_t>(doc.m_bmpImage.m_pMatrix.get(), doc.m_bmpImage.m_pMatrix.get() + w * h),
              matrix);
    EXPECT_TRUE(log.empty());
}

TEST_F(ZellDocTest, UpdatesVisitViewsInAttachOrderSkippingTheSender)
{
    RecordingView tree(log, "tree");
    RecordingView form(log, "form");
    doc.AddView(&tree);
    doc.AddView(&form);
    doc.UpdateAllViews(nullptr);
    doc.UpdateAllViews(&tree);
    EXPECT_EQ(log, (std::vector<std::string>{"view", "tree", "form", "view", "form"}));
}

TEST_F(ZellDocTest, OutputRunsExactlyOneGenerationThroughTheSettingsView)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "啊好你")).Ok());
    GlyphSettingsView settings(doc, GlyphSettings{});
    doc.AddView(&settings);
    RecordingProgress progress;
    doc.SetProgress(&progress);
    log.clear();

    doc.OnGlyphOutput();

    EXPECT_EQ(settings.RunCount(), 1);
    EXPECT_TRUE(settings.LastRun().Ok());
    EXPECT_FALSE(doc.m_bGeneratePending);
    // The run's own update nests inside the Output command's update.
    EXPECT_EQ(log, (std::vector<std::string>{"view", "view"}));
    EXPECT_EQ(progress.log, (std::vector<std::string>{"begin Progress 3", "完成0% ", "完成33% ", "完成66% ", "end"}));
    EXPECT_EQ(progress.nSteps, 3);
    EXPECT_FALSE(doc.m_strOutput.empty());
    EXPECT_EQ(doc.m_strOutput, Slurp(doc.m_strWorkingFile));
}

TEST_F(ZellDocTest, NothingToEncodeGivesAnEmptyFile)
{
    WriteFile(doc.m_strWorkingFile, "left from before");
    EXPECT_TRUE(doc.GenerateGlyphFile().Ok());
    EXPECT_EQ(Slurp(doc.m_strWorkingFile), "");

    // A 24-bit picture is taken as a source but not encoded.
    BmpFile deep;
    deep.nBitCount = 24;
    deep.nOffBits = 54;
    deep.palette.clear();
    deep.bits.assign(64, 0);
    ASSERT_TRUE(doc.OnFileOpen(WriteBmp(deep, "deep")).Ok());
    EXPECT_TRUE(doc.GenerateGlyphFile().Ok());
    EXPECT_EQ(Slurp(doc.m_strWorkingFile), "");
    EXPECT_TRUE(doc.m_strOutput.empty());
}

TEST_F(ZellDocTest, UnwritableWorkingFileIsReported)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    doc.m_strWorkingFile = (dir / "no-such-dir" / "temp.txt").string();
    const Outcome outcome = doc.GenerateGlyphFile();
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_FALSE(outcome.strReason.empty());
    EXPECT_TRUE(doc.m_strOutput.empty());
}

TEST_F(ZellDocTest, WorkingFileCutOffByAFailedWriteIsReportedAndNotSaved)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    Outcome outcome;
    {
        const FileSizeLimit limit(100);  // less than the header alone
        outcome = doc.GenerateGlyphFile();
    }
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_FALSE(outcome.strReason.empty());
    EXPECT_TRUE(doc.m_strOutput.empty());
    EXPECT_FALSE(fs::exists(doc.m_strWorkingFile)) << "no cut-off file is left to save";
    EXPECT_EQ(doc.OnFileSaveAs((dir / "out.h").string()).kind, Outcome::Failed);
    EXPECT_FALSE(fs::exists(dir / "out.h"));
}

// A face that opened but measures no height, as a broken font file may.
struct FlatFace : FontFace {
    TextExtent MeasureText(std::string_view) override { return {8, 0}; }
    void DrawText(std::string_view, int, int, const GlyphCell&) override {}
    MatchedFace Matched() const override { return {}; }
};

TEST_F(ZellDocTest, TextWithoutAUsableFontFailsNamingTheFaceAndKeepsTheLastOutput)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    ASSERT_TRUE(doc.GenerateGlyphFile().Ok());
    const std::string bytes = Slurp(doc.m_strWorkingFile);
    ASSERT_EQ(doc.m_strOutput, bytes);
    const LogicalFont font{Utf8ToCp936("宋体"), 16};
    const std::function<void()> breakFont[] = {
        [&] { doc.m_font.DeleteObject(); },
        [&] { doc.m_font.Attach(std::make_shared<FlatFace>(), font); },
    };
    for (const auto& breakIt : breakFont) {
        breakIt();
        log.clear();
        const Outcome outcome = doc.GenerateGlyphFile();
        EXPECT_EQ(outcome.kind, Outcome::Failed);
        EXPECT_NE(outcome.strReason.find("宋体"), std::string::npos) << outcome.strReason;
        EXPECT_EQ(Slurp(doc.m_strWorkingFile), bytes);
        EXPECT_EQ(doc.m_strOutput, bytes);
        EXPECT_TRUE(log.empty()) << "nothing changed for the views";
    }
}

TEST_F(ZellDocTest, FaceNameIsCutToWhatAFontHolds)
{
    const std::string song = Utf8ToCp936("宋");
    const struct {
        std::string strGiven;
        std::string strKept;
    } cases[] = {
        {Utf8ToCp936("宋体"), Utf8ToCp936("宋体")},
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(40, 'a'), std::string(31, 'a')},
        {std::string(30, 'a') + song, std::string(30, 'a')},  // no half character
        {std::string(29, 'a') + song + "b", std::string(29, 'a') + song},
    };
    for (const auto& c : cases) {
        GlyphSettings settings;
        settings.strFaceName = c.strGiven;
        doc.ApplyGlyphSettings(settings);
        EXPECT_EQ(doc.m_font.GetLogFont().strFaceName, c.strKept) << c.strGiven;
    }
}

TEST_F(ZellDocTest, SaveAsMovesTheWorkingFileAndReplacesATarget)
{
    const std::string target = (dir / "out.h").string();
    EXPECT_EQ(doc.OnFileSaveAs(target).kind, Outcome::Failed) << "nothing generated yet";
    EXPECT_FALSE(fs::exists(target));

    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    doc.m_font.CreateFont(LogicalFont{Utf8ToCp936("宋体"), 16, 400, false, false});
    ASSERT_TRUE(doc.GenerateGlyphFile().Ok());
    const std::string bytes = Slurp(doc.m_strWorkingFile);
    WriteFile(target, "an older file the user chose to replace");

    EXPECT_TRUE(doc.OnFileSaveAs(target).Ok());
    EXPECT_EQ(Slurp(target), bytes);
    EXPECT_FALSE(fs::exists(doc.m_strWorkingFile));
    EXPECT_EQ(doc.m_strOutput, bytes) << "the output view keeps its text";

    EXPECT_EQ(doc.OnFileSaveAs((dir / "again.h").string()).kind, Outcome::Failed);
    EXPECT_EQ(Slurp(target), bytes);
}

TEST_F(ZellDocTest, SaveAsAcrossFileSystemsReplacesTheTargetAndNothingBeside)
{
    const fs::path other = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (::stat(dir.Path().c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev ||
        ::access(other.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at " << other;
    const fs::path work = other / ("zell-doc-" + std::to_string(::getpid()) + "-temp.txt");
    doc.m_strWorkingFile = work.string();
    WriteFile(work, "glyphs");
    const fs::path target = dir / "out.h";
    WriteFile(target, "older");
    for (const char* suffix : {".zell-tmp", ".tmp", "~"})
        WriteFile(target.string() + suffix, "the user's");

    EXPECT_TRUE(doc.OnFileSaveAs(target.string()).Ok());
    EXPECT_EQ(Slurp(target), "glyphs");
    EXPECT_FALSE(fs::exists(work));
    for (const char* suffix : {".zell-tmp", ".tmp", "~"})
        EXPECT_EQ(Slurp(target.string() + suffix), "the user's") << suffix;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
    fs::remove(work);
}

TEST_F(ZellDocTest, SaveAsIntoAMissingFolderKeepsTheWorkingFile)
{
    WriteFile(doc.m_strWorkingFile, "glyphs");
    const Outcome outcome = doc.OnFileSaveAs((dir / "missing" / "out.h").string());
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_FALSE(outcome.strReason.empty());
    EXPECT_EQ(Slurp(doc.m_strWorkingFile), "glyphs");
}

TEST_F(ZellDocTest, FailedRunKeepsTheLastCompleteFileAndSaveAsSavesIt)
{
    ASSERT_TRUE(doc.OnFileOpen(Text("a.txt", "你好")).Ok());
    ASSERT_TRUE(doc.GenerateGlyphFile().Ok());
    const std::string first = Slurp(doc.m_strWorkingFile);
    ASSERT_FALSE(first.empty());

    ASSERT_TRUE(doc.OnFileOpen(Text("b.txt", "永和九年岁在癸丑")).Ok());
    Outcome outcome;
    {
        const FileSizeLimit limit(first.size() + 1);
        outcome = doc.GenerateGlyphFile();
    }
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_NE(outcome.strReason.find("上一次输出的字模数据仍然保留"), std::string::npos) << outcome.strReason;
    EXPECT_EQ(doc.m_strOutput, first);
    EXPECT_EQ(Slurp(doc.m_strWorkingFile), first);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "nothing left beside";

    const fs::path saved = dir / "saved.h";
    EXPECT_TRUE(doc.OnFileSaveAs(saved.string()).Ok());
    EXPECT_EQ(Slurp(saved), first);
}

TEST_F(ZellDocTest, FifoOrFolderSourceIsRefusedUnopened)
{
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.txt");
    for (const char* pszName : {"pipe.txt", "pipe.bmp", "folder.txt"}) {
        const std::string path = (dir / pszName).string();
        const Outcome outcome = doc.OnFileOpen(path);
        EXPECT_EQ(outcome.kind, Outcome::NotAFile) << pszName;
        EXPECT_EQ(outcome.strPath, path);
        EXPECT_FALSE(outcome.strReason.empty());
        EXPECT_EQ(doc.m_nSourceKind, CZellDoc::kSourceNone) << pszName;
    }
}

// The window's document: no working file named by the caller.
TEST(ZellDocWorkingFolderTest, OutputLeavesTheCurrentDirectoryAloneAndGoesWithTheDocument)
{
    TestDir dir("zell-doc-folder");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    WriteFile(dir / "temp.txt", "the user's own");
    WriteFile(dir / "a.txt", Utf8ToCp936("你好"));
    const struct {
        const char* pszRuntime;  // null: unset
        const char* pszCache;
        const char* pszFolder;   // where the working folders go
    } cases[] = {
        {"run", "cache", "run/zell"},
        {nullptr, "cache", "cache/zell"},
        {"no-such-folder", "cache", "cache/zell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFolder);
        fs::create_directories(dir / "run");
        if (c.pszRuntime)
            ::setenv("XDG_RUNTIME_DIR", (dir / c.pszRuntime).c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("XDG_CACHE_HOME", (dir / c.pszCache).c_str(), 1);
        std::string working;
        {
            CZellDoc doc;
            doc.ApplyGlyphSettings(GlyphSettings{});
            ASSERT_TRUE(doc.OnFileOpen("a.txt").Ok());
            ASSERT_TRUE(doc.GenerateGlyphFile().Ok());
            working = doc.m_strWorkingFile;
            EXPECT_EQ(fs::path(working).parent_path().parent_path(), dir / c.pszFolder);
            EXPECT_EQ(Slurp(working), doc.m_strOutput);
            EXPECT_FALSE(doc.m_strOutput.empty());
            EXPECT_TRUE(doc.OnFileSaveAs((dir / "saved.h").string()).Ok());
            EXPECT_EQ(Slurp(dir / "saved.h"), doc.m_strOutput);
            ASSERT_TRUE(doc.GenerateGlyphFile().Ok());
        }
        EXPECT_FALSE(fs::exists(fs::path(working).parent_path())) << "the folder goes with the document";
        EXPECT_EQ(Slurp(dir / "temp.txt"), "the user's own");
    }
    fs::current_path(old);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_CACHE_HOME");
}
