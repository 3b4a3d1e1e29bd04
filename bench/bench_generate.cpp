// End-to-end glyph data files through zell-cli -o, at --jobs 1 and at its
// default (one thread per online core), next to a bare loop that renders
// the same characters with FreeType and appends the same hex text to one
// buffer written once, on one thread and on as many threads as zell-cli's
// default. Prints wall time, characters per second and peak memory of each
// and the ratios. Run by hand: see bench/README.md.

#include "BareFreeType.h"
#include "ChildRun.h"

#include "document/CharList.h"
#include "document/GlyphRun.h"
#include "files/FileOps.h"
#include "platform/Cp936.h"
#include "platform/FontMapper.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kSongTi[] = "\xCB\xCE\xCC\xE5";  // 宋体
constexpr char kZenHei[] = "WenQuanYi Zen Hei";
constexpr int kRuns = 3;

// The byte list as PackGlyph writes it, so both sides write the same text.
void AppendHex(std::string& out, const std::vector<std::uint8_t>& bits)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const char token[6] = {'0', 'x', kHex[bits[i] >> 4], kHex[bits[i] & 15], ',', ' '};
        if (i + 1 < bits.size())
            out.append(token, 6);
        else
            out.append(token, 4) += ' ';
        if ((i + 1) % 16 == 0)
            out += "\r\n";
    }
    out += "\r\n};\r\n";
}

struct CharList {
    std::unique_ptr<unsigned char[]> pList;
    int nCount = 0;
};

CharList ReadCharList(const std::string& input)
{
    CharList list;
    std::string bytes;
    ReadWholeFile(input, bytes);
    list.pList = ExtractCharList(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), list.nCount);
    return list;
}

// Renders entries [nFirst, nEnd) with a face of its own and appends their
// blocks to text.
void BareRange(const CharList& list, const MatchedFace& face, int nSize, int nFirst, int nEnd, std::string& text)
{
    BareFreeType bare(face.strFile, face.nIndex, nSize);
    for (int c = nFirst; c < nEnd; ++c) {
        const char pair[3] = {static_cast<char>(list.pList[2 * c]), static_cast<char>(list.pList[2 * c + 1]), 0};
        const std::u32string cp = Cp936ToCodePoints(pair);
        text += "hz" + std::to_string(c) + "[]=\t\t\t\t//" + pair + "\r\n\r\n{\r\n";
        AppendHex(text, bare.Render(bare.GlyphIndex(cp.empty() ? U'?' : cp[0])));
    }
}

// The list split into nThreads runs, one thread each, written at the end.
int BareLoop(const std::string& input, const std::string& strFace, int nSize, int nThreads, const std::string& output)
{
    const CharList list = ReadCharList(input);
    const MatchedFace face = FontMapper::Instance().Match(LogicalFont{strFace, nSize, 400, false, false});
    std::vector<std::string> parts(static_cast<std::size_t>(nThreads));
    std::vector<std::thread> threads;
    for (int t = 0; t < nThreads; ++t) {
        const int nFirst = static_cast<int>(static_cast<long long>(list.nCount) * t / nThreads);
        const int nEnd = static_cast<int>(static_cast<long long>(list.nCount) * (t + 1) / nThreads);
        threads.emplace_back([&, t, nFirst, nEnd] { BareRange(list, face, nSize, nFirst, nEnd, parts[t]); });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::ofstream out(output, std::ios::binary);
    for (const std::string& part : parts)
        out << part;
    return 0;
}

// Best time and largest peak of kRuns runs, each in a child writing a new
// file: ext4 writes out at once a file renamed over an existing one, which
// would charge zell-cli's atomic replacement with the disk's time.
template <typename Fn>
Measured Best(const std::string& output, Fn fn)
{
    return BestOf(kRuns, [&] {
        std::remove(output.c_str());
        return InChild(fn);
    });
}

// The bare file lacks only the header; anything more means the two sides
// did not write the same text and the comparison is off.
void WarnUnlessSameVolume(const std::string& zellOut, const std::string& bareOut)
{
    std::error_code ec1, ec2;
    const auto nZell = std::filesystem::file_size(zellOut, ec1), nBare = std::filesystem::file_size(bareOut, ec2);
    if (ec1 || ec2 || nZell < nBare || nZell - nBare > 1024)
        std::fprintf(stderr, "warning: zell wrote %ju bytes, the bare loop %ju\n", static_cast<std::uintmax_t>(nZell),
                     static_cast<std::uintmax_t>(nBare));
}

void PrintCell(const Measured& m, long nChars)
{
    std::printf(" %7.3f %8.0f %7ld |", m.seconds, nChars / m.seconds, m.peakKiB);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_generate INPUT.txt... (see bench/make-inputs.py)\n");
        return 2;
    }
    const int nCores = OnlineCores();
    const std::string zellOut = "/tmp/zell-bench-zell.h", bareOut = "/tmp/zell-bench-bare.h";
    std::printf("%d online cores; each cell: wall s, chars/s, peak KiB\n", nCores);
    std::printf("%-10s %-6s %3s %6s | %-25s| %-25s| %-25s| %-25s| %6s %6s\n", "input", "face", "px", "chars",
                "zell --jobs 1", "zell default", "bare 1 thread", "bare threads", "def/bN", "j1/b1");
    const struct {
        const char* pszName;
        const char* pszFace;
    } faces[] = {{"songti", kSongTi}, {"zenhei", kZenHei}};
    for (int i = 1; i < argc; ++i) {
        const std::string input = argv[i];
        const long n = ReadCharList(input).nCount;
        const std::string name = input.substr(input.find_last_of('/') + 1);
        for (const auto& face : faces) {
            const std::vector<std::string> fontArgs = {"--font", Cp936ToUtf8(face.pszFace)};
            for (int nSize : {16, 32, 64}) {
                std::vector<std::string> oneJob = fontArgs;
                oneJob.insert(oneJob.end(), {"--jobs", "1"});
                const Measured zell1 = Best(zellOut, [&] { return RunCli(input, nSize, zellOut, oneJob); });
                const Measured zellN = Best(zellOut, [&] { return RunCli(input, nSize, zellOut, fontArgs); });
                const Measured bare1 = Best(bareOut, [&] { return BareLoop(input, face.pszFace, nSize, 1, bareOut); });
                const Measured bareN = Best(bareOut,
                                            [&] { return BareLoop(input, face.pszFace, nSize, nCores, bareOut); });
                std::printf("%-10s %-6s %3d %6ld |", name.c_str(), face.pszName, nSize, n);
                for (const Measured* m : {&zell1, &zellN, &bare1, &bareN})
                    PrintCell(*m, n);
                std::printf(" %6.2f %6.2f\n", zellN.seconds / bareN.seconds, zell1.seconds / bare1.seconds);
                std::fflush(stdout);
                WarnUnlessSameVolume(zellOut, bareOut);
            }
        }
    }
    std::remove(zellOut.c_str());
    std::remove(bareOut.c_str());
    return 0;
}
