// End-to-end glyph data files through zell-cli -o, next to a bare loop that
// renders the same characters with FreeType and appends the same hex text
// to one buffer written once. Prints wall time, characters per second and
// peak memory of each. Run by hand: see bench/README.md.

#include "BareFreeType.h"
#include "ChildRun.h"

#include "document/CharList.h"
#include "document/FileOps.h"
#include "platform/Cp936.h"
#include "platform/FontMapper.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kSongTi[] = "\xCB\xCE\xCC\xE5";  // 宋体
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

int BareLoop(const std::string& input, int nSize, const std::string& output)
{
    int nCount = 0;
    std::string bytes;
    ReadWholeFile(input, bytes);
    const auto list = ExtractCharList(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nCount);
    const MatchedFace face = FontMapper::Instance().Match(LogicalFont{kSongTi, nSize, 400, false, false});
    BareFreeType bare(face.strFile, face.nIndex, nSize);
    std::string text;
    for (int c = 0; c < nCount; ++c) {
        const char pair[3] = {static_cast<char>(list[2 * c]), static_cast<char>(list[2 * c + 1]), 0};
        const std::u32string cp = Cp936ToCodePoints(pair);
        text += "hz" + std::to_string(c) + "[]=\t\t\t\t//" + pair + "\r\n\r\n{\r\n";
        AppendHex(text, bare.Render(bare.GlyphIndex(cp.empty() ? U'?' : cp[0])));
    }
    std::ofstream(output, std::ios::binary) << text;
    return 0;
}

// Best time and largest peak of kRuns runs, each in a child.
template <typename Fn>
Measured Best(Fn fn)
{
    return BestOf(kRuns, [&] { return InChild(fn); });
}

long CountChars(const std::string& input)
{
    int nCount = 0;
    std::string bytes;
    ReadWholeFile(input, bytes);
    ExtractCharList(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nCount);
    return nCount;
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_generate INPUT.txt... (see bench/make-inputs.py)\n");
        return 2;
    }
    const std::string zellOut = "/tmp/zell-bench-zell.h", bareOut = "/tmp/zell-bench-bare.h";
    std::printf("%-12s %4s %7s | %9s %9s %9s | %9s %9s %9s | %5s\n", "input", "px", "chars", "zell s", "chars/s",
                "peak KiB", "bare s", "chars/s", "peak KiB", "ratio");
    for (int i = 1; i < argc; ++i) {
        const std::string input = argv[i];
        const long n = CountChars(input);
        for (int nSize : {16, 32}) {
            const Measured zell = Best([&] { return RunCli(input, nSize, zellOut); });
            const Measured bare = Best([&] { return BareLoop(input, nSize, bareOut); });
            const std::string name = input.substr(input.find_last_of('/') + 1);
            std::printf("%-12s %4d %7ld | %9.3f %9.0f %9ld | %9.3f %9.0f %9ld | %5.2f\n", name.c_str(), nSize, n,
                        zell.seconds, n / zell.seconds, zell.peakKiB, bare.seconds, n / bare.seconds, bare.peakKiB,
                        zell.seconds / bare.seconds);
            WarnUnlessSameVolume(zellOut, bareOut);
        }
    }
    std::remove(zellOut.c_str());
    std::remove(bareOut.c_str());
    return 0;
}
