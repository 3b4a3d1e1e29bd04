// Peak memory of zell-cli writing many glyphs at growing sizes, in each
// format: the whole GBK character set in the glyph data file, the C source
// and the font library, the 6,763 GB2312 hanzi in the library fonts (u8g2,
// GFX, LVGL's C source and binary font, a run whose output --budget holds
// back, and the flash image). The target is under 64 MiB whatever the
// size. Run by hand: see bench/README.md.

#include "ChildRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr long kTargetKiB = 64 * 1024;

struct Row {
    const char* label;
    const char* charset;
    std::vector<const char*> args;  // the format and its options
};

const Row kRows[] = {
    {"zell", "gbk", {"--format", "zell"}},
    {"c", "gbk", {"--format", "c"}},
    {"library", "gbk", {"--format", "library", "--layout", "gbk"}},
    {"u8g2", "gb2312-hanzi", {"--format", "u8g2"}},
    {"gfx", "gb2312-hanzi", {"--format", "gfx"}},
    {"lvgl", "gb2312-hanzi", {"--format", "lvgl"}},
    {"lvgl-4", "gb2312-hanzi", {"--format", "lvgl", "--bpp", "4"}},
    {"lvgl-4z", "gb2312-hanzi", {"--format", "lvgl", "--bpp", "4", "--compress"}},
    {"lvgl-bin-4", "gb2312-hanzi", {"--format", "lvgl-bin", "--bpp", "4"}},
    {"lvgl-held", "gb2312-hanzi", {"--format", "lvgl", "--budget", "64M"}},
    {"flash", "gb2312-hanzi", {"--format", "flash"}},
    {"flash-4z", "gb2312-hanzi", {"--format", "flash", "--bpp", "4", "--compress"}},
};

int RunFormat(const Row& row, int nSize, const std::string& output)
{
    const std::string cli = ZELL_BINARY_DIR "/zell-cli";
    const std::string size = std::to_string(nSize);
    std::vector<const char*> argv = {cli.c_str(), "--charset", row.charset, "--size", size.c_str()};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    argv.insert(argv.end(), {"-o", output.c_str(), nullptr});
    // The notes of characters without glyphs are no part of the table.
    if (!std::freopen("/dev/null", "w", stderr))
        return 127;
    execv(cli.c_str(), const_cast<char* const*>(argv.data()));
    return 127;
}

}  // namespace

// Arguments: the sizes to run, 16 64 200 400 when none are given. u8g2,
// GFX and the binary LVGL font refuse the large sizes once every glyph is
// drawn, as do runs past the budget: their children report a failure, and
// their peak counts all the same.
int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {16, 64, 200, 400};
    const std::string output = "/tmp/zell-bench-stream-" + std::to_string(getpid());
    bool bAllUnder = true;
    std::printf("%-10s %6s %10s %12s %s\n", "format", "size", "seconds", "peak KiB", "under 64 MiB");
    for (const Row& row : kRows) {
        for (const int nSize : sizes) {
            const Measured m = InChild([&] { return RunFormat(row, nSize, output); });
            const bool bUnder = m.peakKiB < kTargetKiB;
            bAllUnder = bAllUnder && bUnder;
            std::printf("%-10s %6d %10.2f %12ld %s\n", row.label, nSize, m.seconds, m.peakKiB, bUnder ? "yes" : "NO");
            std::fflush(stdout);
            std::remove(output.c_str());
        }
    }
    return bAllUnder ? 0 : 1;
}
