// Peak memory of zell-cli writing the whole GBK character set in each
// streaming format (the glyph data file, the C source, the font library)
// at growing sizes: the target is under 64 MiB whatever the size. Run by
// hand: see bench/README.md.

#include "ChildRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr long kTargetKiB = 64 * 1024;

int RunFormat(const std::string& format, int nSize, const std::string& output)
{
    const std::string cli = ZELL_BINARY_DIR "/zell-cli";
    const std::string size = std::to_string(nSize);
    std::vector<const char*> argv = {cli.c_str(),    "--charset", "gbk", "--size", size.c_str(),  "--format",
                                     format.c_str(), "--layout",  "gbk", "-o",     output.c_str()};
    if (format == "zell" || format == "c")
        argv.erase(argv.begin() + 7, argv.begin() + 9);  // only the library takes a layout
    argv.push_back(nullptr);
    // The notes of characters without glyphs are no part of the table.
    if (!std::freopen("/dev/null", "w", stderr))
        return 127;
    execv(cli.c_str(), const_cast<char* const*>(argv.data()));
    return 127;
}

}  // namespace

// Arguments: the sizes to run, 16 64 200 400 when none are given.
int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {16, 64, 200, 400};
    const std::string output = "/tmp/zell-bench-stream-" + std::to_string(getpid());
    bool bAllUnder = true;
    std::printf("%-8s %6s %10s %12s %s\n", "format", "size", "seconds", "peak KiB", "under 64 MiB");
    for (const char* format : {"zell", "c", "library"}) {
        for (const int nSize : sizes) {
            const Measured m = InChild([&] { return RunFormat(format, nSize, output); });
            const bool bUnder = m.peakKiB < kTargetKiB;
            bAllUnder = bAllUnder && bUnder;
            std::printf("%-8s %6d %10.2f %12ld %s\n", format, nSize, m.seconds, m.peakKiB, bUnder ? "yes" : "NO");
            std::remove(output.c_str());
        }
    }
    return bAllUnder ? 0 : 1;
}
