// The library formats (u8g2, gfx, lvgl, lvgl-bin; one bit and four bits a
// dot) for a character set (the 6,763 GB2312 hanzi unless --charset names
// another), each next to a bare FreeType loop that renders the same glyphs
// into cells of the same depth, and next to LVGL's own converter when
// lv_font_conv is on PATH; then a one-character run against a bare
// one-glyph FreeType program. Prints the ratios. Run by hand: see
// bench/README.md.

#include "BareLoop.h"
#include "ChildRun.h"

#include "document/GlyphRun.h"
#include "platform/CharSets.h"
#include "platform/Cp936.h"
#include "platform/FontMapper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>

namespace {

constexpr char kSongTi[] = "\xCB\xCE\xCC\xE5";  // 宋体
// Every run writes into a folder of the bench's own: the output path lists
// its folder for leftovers of killed runs (some 0.3 us an entry), so a
// crowded /tmp would be timed along with zell-cli.
std::string s_strFolder;
std::string s_strOut;
std::string s_strCodePoints;

bool MakeFolder()
{
    char szFolder[] = "/tmp/zell-bench-formats-XXXXXX";
    if (!mkdtemp(szFolder))
        return false;
    s_strFolder = szFolder;
    s_strOut = s_strFolder + "/out";
    s_strCodePoints = s_strFolder + "/codepoints";
    return true;
}

void RemoveFolder()
{
    std::remove(s_strOut.c_str());
    std::remove(s_strCodePoints.c_str());
    std::remove(s_strFolder.c_str());
}

// What every row draws: zell-cli takes the set by name, the bare loop and
// LVGL's converter by its code points.
struct Workload {
    std::string strCharSet;
    std::u32string cps;
    MatchedFace face;
};

// In the child: runs the program with its standard output and its notes on
// stderr thrown away.
int Exec(const std::vector<std::string>& args)
{
    const int nNull = open("/dev/null", O_WRONLY);
    if (nNull < 0 || dup2(nNull, 1) < 0 || dup2(nNull, 2) < 0)
        return 126;
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    return 127;
}

// Best of nRuns in children, each writing a new file; failed is set when a
// run exits non-zero (lvgl-bin refuses bitmaps past its loader's 1 MiB).
Measured Best(int nRuns, const std::vector<std::string>& args, bool& bFailed)
{
    return BestOf(nRuns, [&] {
        std::remove(s_strOut.c_str());
        const pid_t pid = fork();
        if (pid == 0)
            _exit(Exec(args));
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        bFailed = bFailed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        return Measured{wall.count(), CpuSeconds(usage), usage.ru_maxrss};
    });
}

struct FormatRow {
    const char* pszLabel;
    std::vector<std::string> args;
    bool bGrey;
    std::size_t nChars = 0;  // the first so many characters by code point; 0 for all
    int nLoaderBpp = 0;      // an LVGL binary font at this depth: as many characters as its loader holds
};

// GFX codes are 8-bit: beside ASCII's own, 158 are free for the set.
constexpr std::size_t kGfxHanzi = 158;

const FormatRow kRows[] = {
    {"u8g2", {"--format", "u8g2"}, false},
    {"gfx", {"--format", "gfx"}, false, kGfxHanzi},
    {"lvgl", {"--format", "lvgl"}, false},
    {"lvgl --bpp 4", {"--format", "lvgl", "--bpp", "4"}, true},
    {"lvgl-bin", {"--format", "lvgl-bin"}, false, 0, 1},
    {"lvgl-bin --bpp 4", {"--format", "lvgl-bin", "--bpp", "4"}, true, 0, 4},
    {"lvgl-bin --bpp 4 --compress", {"--format", "lvgl-bin", "--bpp", "4", "--compress"}, true, 0, 4},
};

// LVGL's binary loader indexes 1 MiB of bitmaps, so a large set at a large
// size is refused. Such a row takes the first characters whose whole cells
// fit, whatever their ink; all of them when the set fits.
std::size_t LoaderShare(std::size_t nAll, int nSize, int nBpp)
{
    constexpr std::size_t kLoaderBytes = std::size_t{1} << 20;
    const std::size_t nCell =
        (static_cast<std::size_t>(nSize) * static_cast<std::size_t>(nSize) * static_cast<std::size_t>(nBpp) + 7) / 8;
    return std::min(nAll, kLoaderBytes / nCell);
}

// How many characters a row draws.
std::size_t RowChars(const FormatRow& row, std::size_t nAll, int nSize)
{
    if (row.nLoaderBpp)
        return LoaderShare(nAll, nSize, row.nLoaderBpp);
    return row.nChars ? std::min(row.nChars, nAll) : nAll;
}

std::string Utf8(const std::u32string& cps)
{
    std::string text;
    for (char32_t c : cps)
        text += CodePointToUtf8(c);
    return text;
}

// zell-cli over the whole set, or over the characters of subset when given.
std::vector<std::string> ZellArgs(const Workload& work, int nSize, const std::vector<std::string>& extra,
                                  const std::u32string& subset = {})
{
    std::vector<std::string> args = {ZELL_BINARY_DIR "/zell-cli", "--font-file", work.face.strFile, "--size",
                                     std::to_string(nSize),       "-o",          s_strOut};
    if (subset.empty())
        args.insert(args.end(), {"--charset", work.strCharSet});
    else
        args.insert(args.end(), {"--text", Utf8(subset)});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The bare loop on one thread and on many: forked from here (no program
// start-up to pay) and as a program of its own, bench_bare_glyph --loop,
// which starts as zell-cli does.
struct BareTimes {
    Measured one;
    Measured threads;
    Measured programOne;
    Measured programThreads;
};

BareTimes MeasureBare(const MatchedFace& face, const std::u32string& cps, int nSize, bool bGrey, int nRuns,
                      int nThreads)
{
    auto run = [&](int n) {
        return BestOf(nRuns, [&] {
            return InChild([&] { return BareLoop(face.strFile, face.nIndex, cps, nSize, bGrey, n, s_strOut) ? 0 : 1; });
        });
    };
    {
        std::ofstream list(s_strCodePoints);
        for (const char32_t c : cps)
            list << static_cast<unsigned long>(c) << '\n';
    }
    bool bFailed = false;
    auto program = [&](int n) {
        return Best(nRuns,
                    {ZELL_BINARY_DIR "/bench/bench_bare_glyph", "--loop", face.strFile, std::to_string(nSize),
                     bGrey ? "1" : "0", std::to_string(n), s_strCodePoints, s_strOut},
                    bFailed);
    };
    BareTimes times{run(1), run(nThreads), program(1), program(nThreads)};
    if (bFailed)
        std::fprintf(stderr, "bench_bare_glyph --loop failed\n");
    std::remove(s_strCodePoints.c_str());
    return times;
}

void FormatTable(const Workload& work, int nSize, int nRuns, int nThreads)
{
    const MatchedFace& face = work.face;
    const std::u32string& cps = work.cps;
    const BareTimes bare[2] = {MeasureBare(face, cps, nSize, false, nRuns, nThreads),
                               MeasureBare(face, cps, nSize, true, nRuns, nThreads)};
    std::printf("%3d px bare loop: mono %.3f s CPU, %.3f s wall on %d threads; grey %.3f s CPU, %.3f s wall; "
                "as a program: mono %.3f s, %.3f s; grey %.3f s, %.3f s\n",
                nSize, bare[0].one.cpuSeconds, bare[0].threads.seconds, nThreads, bare[1].one.cpuSeconds,
                bare[1].threads.seconds, bare[0].programOne.cpuSeconds, bare[0].programThreads.seconds,
                bare[1].programOne.cpuSeconds, bare[1].programThreads.seconds);
    for (const FormatRow& row : kRows) {
        const std::size_t nChars = RowChars(row, cps.size(), nSize);
        std::u32string subset;
        if (nChars < cps.size()) {
            subset = cps;
            std::sort(subset.begin(), subset.end());
            subset.resize(nChars);
        }
        const BareTimes rowBare = subset.empty() ? bare[row.bGrey]
                                                 : MeasureBare(face, subset, nSize, row.bGrey, nRuns, nThreads);
        const std::string label = subset.empty()
                                      ? std::string(row.pszLabel)
                                      : std::string(row.pszLabel) + " (first " + std::to_string(nChars) + ")";
        bool bFailed = false;
        std::vector<std::string> oneJob = row.args;
        oneJob.insert(oneJob.end(), {"--jobs", "1"});
        const Measured one = Best(nRuns, ZellArgs(work, nSize, oneJob, subset), bFailed);
        std::vector<std::string> jobs = row.args;
        jobs.insert(jobs.end(), {"--jobs", std::to_string(nThreads)});
        const Measured all = Best(nRuns, ZellArgs(work, nSize, jobs, subset), bFailed);
        const Measured& bare1 = rowBare.one;
        const Measured& bareN = rowBare.threads;
        std::printf("%3d px %-40s %8.3f %6.2f %6.2f | %8.3f %6.2f %6.2f | %7.1f%s\n", nSize, label.c_str(),
                    one.cpuSeconds, one.cpuSeconds / bare1.cpuSeconds, one.cpuSeconds / rowBare.programOne.cpuSeconds,
                    all.seconds, all.seconds / bareN.seconds, all.seconds / rowBare.programThreads.seconds,
                    static_cast<double>(all.peakKiB) / 1024, bFailed ? "  refused (no file)" : "");
        std::fflush(stdout);
    }
}

// The threads of the many-thread columns unless --threads names others.
constexpr int kDefaultThreads = 8;

// LVGL's converter takes minutes a run past this size.
constexpr int kPeerMaxSize = 64;

// LVGL's converter, once a row (it is slow), against the same run of Zell.
void PeerRows(const Workload& work, int nSize, int nRuns)
{
    const std::string symbols = Utf8(work.cps);
    const struct {
        const char* pszLabel;
        std::vector<std::string> zell;
        std::vector<std::string> peer;
    } peers[] = {
        {"lvgl --bpp 4 --compress", {"--format", "lvgl", "--bpp", "4", "--compress"}, {"--format", "lvgl"}},
        {"lvgl-bin --bpp 4 --compress", {"--format", "lvgl-bin", "--bpp", "4", "--compress"}, {"--format", "bin"}},
    };
    for (const auto& peer : peers) {
        bool bFailed = false;
        const Measured zell = Best(nRuns, ZellArgs(work, nSize, peer.zell), bFailed);
        std::vector<std::string> args = {"lv_font_conv", "--font", work.face.strFile, "--size", std::to_string(nSize),
                                         "--bpp",        "4",      "--symbols",       symbols,  "-o",
                                         s_strOut};
        args.insert(args.end(), peer.peer.begin(), peer.peer.end());
        const Measured conv = Best(1, args, bFailed);
        std::printf("%3d px %-28s zell %8.3f s, lv_font_conv %8.3f s wall: %.3f%s\n", nSize, peer.pszLabel,
                    zell.seconds, conv.seconds, zell.seconds / conv.seconds, bFailed ? "  (a run failed)" : "");
        std::fflush(stdout);
    }
}

// The bare one-glyph program's work: open the face, render the character
// into a 16 x 16 cell, write it.
int BareGlyph(const MatchedFace& face)
{
    BareFreeType bare(face.strFile, face.nIndex, 16);
    const std::vector<std::uint8_t>& cell = bare.Render(bare.GlyphIndex(U'\u6C38'));
    std::FILE* pFile = std::fopen(s_strOut.c_str(), "wb");
    return pFile && std::fwrite(cell.data(), 1, cell.size(), pFile) == cell.size() && std::fclose(pFile) == 0 ? 0 : 1;
}

// A one-character run, to a file (through the atomic replacement, synced)
// and to standard output, against the same glyph drawn by FreeType alone:
// as a program of its own (bench_bare_glyph, which starts as zell-cli
// does) and forked from here (no program start-up to pay). The four take
// turns, run after run; the best of each counts.
void StartRows(const MatchedFace& face)
{
    constexpr int kStartRuns = 30;
    bool bFailed = false;
    const std::vector<std::string> zell = {ZELL_BINARY_DIR "/zell-cli", "--text", "\xE6\xB0\xB8", "--font-file",
                                           face.strFile};
    std::vector<std::string> toFile = zell;
    toFile.insert(toFile.end(), {"-o", s_strOut});
    const std::vector<std::string> program = {ZELL_BINARY_DIR "/bench/bench_bare_glyph", face.strFile, "27704",
                                              s_strOut};
    Measured file, out, bare, forked;
    for (int i = 0; i < kStartRuns; ++i) {
        const Measured runs[4] = {Best(1, toFile, bFailed), Best(1, zell, bFailed), Best(1, program, bFailed),
                                  InChild([&] { return BareGlyph(face); })};
        Measured* bests[4] = {&file, &out, &bare, &forked};
        for (int n = 0; n < 4; ++n)
            if (i == 0 || runs[n].seconds < bests[n]->seconds)
                *bests[n] = runs[n];
    }
    std::printf("one character, --font-file: bare program %.2f ms, forked %.2f ms; zell -o %.2f ms (/prog %.2f, "
                "/fork %.2f), to stdout %.2f ms (/prog %.2f, /fork %.2f)%s\n",
                bare.seconds * 1e3, forked.seconds * 1e3, file.seconds * 1e3, file.seconds / bare.seconds,
                file.seconds / forked.seconds, out.seconds * 1e3, out.seconds / bare.seconds,
                out.seconds / forked.seconds, bFailed ? "  (a run failed)" : "");
    std::fflush(stdout);
}

bool OnPath(const char* pszProgram)
{
    return std::system((std::string("command -v ") + pszProgram + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int nRuns = 3;
    int nThreads = 0;  // zell-cli's --jobs and the bare loop's threads: 8, or the online cores when fewer
    Workload work{"gb2312-hanzi", {}, {}};
    std::vector<int> sizes;
    bool bStartOnly = false;  // the one-character rows alone
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            nRuns = std::atoi(argv[++i]);
        else if (arg == "--charset" && i + 1 < argc)
            work.strCharSet = argv[++i];
        else if (arg == "--start")
            bStartOnly = true;
        else if (arg == "--threads" && i + 1 < argc)
            nThreads = std::atoi(argv[++i]);
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    CharSet set{};
    if (nRuns < 1 || nThreads < 0 || !CharSetFromName(work.strCharSet, set) ||
        std::any_of(sizes.begin(), sizes.end(), [](int n) { return n < 1 || n > 400; })) {
        std::fprintf(stderr,
                     "usage: bench_formats [--start] [--runs N] [--threads N] [--charset %s] [SIZE (1-400)...]\n",
                     CharSetNames().c_str());
        return 2;
    }
    if (sizes.empty())
        sizes = {16, 64, 128};
    work.cps = Cp936ToCodePoints(CharSetText(set));
    work.face = FontMapper::Instance().Match(LogicalFont{kSongTi, 16, 400});
    const MatchedFace& face = work.face;
    const int nCores = OnlineCores();
    if (!nThreads)
        nThreads = std::min(kDefaultThreads, nCores);
    std::printf("%s: %zu characters, %s (%s), best of %d runs, %d online cores\n", work.strCharSet.c_str(),
                work.cps.size(), face.strFamily.c_str(), face.strFile.c_str(), nRuns, nCores);
    if (!MakeFolder()) {
        std::perror("bench_formats: a folder in /tmp");
        return 1;
    }
    StartRows(face);
    if (bStartOnly) {
        RemoveFolder();
        return 0;
    }
    std::printf("%-47s %8s %6s %6s | %8s %6s %6s | %7s\n", "", "j1 CPU s", "/bare1", "/prog1",
                ("j" + std::to_string(nThreads) + " wall").c_str(), "/bareN", "/progN", "MiB");
    const bool bConv = OnPath("lv_font_conv");
    for (int nSize : sizes) {
        FormatTable(work, nSize, nRuns, nThreads);
        if (bConv && nSize <= kPeerMaxSize)
            PeerRows(work, nSize, nRuns);
    }
    if (!bConv)
        std::printf("lv_font_conv not on PATH: no LVGL converter rows\n");
    else
        std::printf("lv_font_conv rows up to %d px only\n", kPeerMaxSize);
    std::printf("otf2bdf + bdfconv (u8g2) and fontconvert (gfx): not packaged here, no rows\n");
    RemoveFolder();
    return 0;
}
