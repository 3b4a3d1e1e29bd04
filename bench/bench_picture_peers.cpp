// zell-cli beside two other picture converters on the same photo-like
// PNG (PhotoPng.h, 1920 x 1080): to a Floyd-Steinberg one-bit C array and
// to RGB565. Each run is a child process; the tools take turns run after
// run, and the medians are printed with their ratios to zell-cli. Then the
// peak memory of a one-bit C array from 1920 x 1080 and 4096 x 4096, beside
// the RGBA size of the picture. Run by hand: see bench/README.md.

#include "ChildRun.h"
#include "PhotoPng.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kZell = ZELL_BINARY_DIR "/zell-cli";
const std::string kConvert = "/usr/bin/convert";  // the Debian package's, not a wrapper on PATH
const fs::path kNpmDir = ZELL_BINARY_DIR "/bench/lv_img_conv";
const fs::path kImgConv = kNpmDir / "node_modules/.bin/lv_img_conv";

struct Tool {
    std::string label;
    std::vector<std::string> argv;  // empty when skipped
    std::string skipped;            // why it is not run
    fs::path output;
    fs::path cwd;  // where it runs, when not here
};

struct Row {
    std::string title;
    std::vector<Tool> tools;  // zell-cli first
};

// In the child: the tool with its standard output and error into the log.
int Exec(const Tool& tool, const fs::path& log)
{
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || (!tool.cwd.empty() && chdir(tool.cwd.c_str()) != 0))
        return 127;
    std::vector<const char*> argv;
    for (const std::string& arg : tool.argv)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    return 127;
}

std::string FirstLine(const fs::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// Runs the tool once; false with the reason in tool.skipped when it fails.
bool Works(Tool& tool, const fs::path& log)
{
    fs::remove(tool.output);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(Exec(tool, log));
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(tool.output))
        return true;
    tool.skipped = "failed: " + FirstLine(log);
    tool.argv.clear();
    return false;
}

// LVGL's converter from npm, in a folder of the build tree. It runs its
// TypeScript through `npx ts-node`, which finds ts-node from the folder it
// runs in and needs typescript 5 and a transpiler beside it; its canvas
// module builds against Cairo (libcairo2-dev and the other -dev packages
// of scripts/install-deps).
std::string ImgConvMissing()
{
    if (!fs::exists(kImgConv)) {
        fs::create_directories(kNpmDir);
        const std::string command = "npm install --prefix '" + kNpmDir.string() +
                                    "' --no-audit --no-fund lv_img_conv typescript@5 @swc/core >'" +
                                    (kNpmDir / "npm.log").string() + "' 2>&1";
        if (std::system(command.c_str()) != 0)
            return "npm cannot install lv_img_conv (see " + (kNpmDir / "npm.log").string() + ")";
    }
    const std::string probe = "cd '" + kNpmDir.string() + "' && '" + kImgConv.string() + "' --help >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0 ? "" : "lv_img_conv does not run here";
}

Tool MakeTool(const std::string& label, const std::string& missing, std::vector<std::string> argv, fs::path output,
              fs::path cwd = {})
{
    if (!missing.empty())
        return {label, {}, "skipped: " + missing, output, cwd};
    return {label, std::move(argv), "", output, cwd};
}

std::string Joined(const std::vector<std::string>& argv)
{
    std::string out;
    for (const std::string& arg : argv)
        out += (out.empty() ? "" : " ") + arg;
    return out;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Medians {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

Medians MedianOf(const std::vector<Measured>& runs)
{
    std::vector<double> wall, cpu, peak;
    for (const Measured& m : runs) {
        wall.push_back(m.seconds);
        cpu.push_back(m.cpuSeconds);
        peak.push_back(static_cast<double>(m.peakKiB) / 1024);
    }
    return {Median(wall), Median(cpu), Median(peak)};
}

// Every tool of the row nRuns times, taking turns.
std::vector<Medians> Measure(const Row& row, int nRuns, const fs::path& work)
{
    std::vector<std::vector<Measured>> runs(row.tools.size());
    for (int r = 0; r < nRuns; ++r)
        for (std::size_t i = 0; i < row.tools.size(); ++i) {
            const Tool& tool = row.tools[i];
            if (tool.argv.empty())
                continue;
            fs::remove(tool.output);
            runs[i].push_back(InChild([&] { return Exec(tool, work / "run.log"); }));
        }
    std::vector<Medians> out;
    for (const auto& toolRuns : runs)
        out.push_back(toolRuns.empty() ? Medians{} : MedianOf(toolRuns));
    return out;
}

void PrintRow(const Row& row, int nRuns, const fs::path& work)
{
    const std::vector<Medians> medians = Measure(row, nRuns, work);
    std::printf("\n%s (medians of %d)\n", row.title.c_str(), nRuns);
    std::printf("  %-12s %8s %8s %9s %10s %9s %10s\n", "tool", "wall s", "CPU s", "peak MiB", "wall/zell", "CPU/zell",
                "peak/zell");
    const Medians& zell = medians[0];
    const bool bZell = !row.tools[0].argv.empty();
    for (std::size_t i = 0; i < row.tools.size(); ++i) {
        const Tool& tool = row.tools[i];
        if (tool.argv.empty()) {
            std::printf("  %-12s %s\n", tool.label.c_str(), tool.skipped.c_str());
            continue;
        }
        const Medians& m = medians[i];
        std::printf("  %-12s %8.3f %8.3f %9.1f", tool.label.c_str(), m.seconds, m.cpuSeconds, m.peakMiB);
        if (bZell)
            std::printf(" %10.2f %9.2f %10.2f", m.seconds / zell.seconds, m.cpuSeconds / zell.cpuSeconds,
                        m.peakMiB / zell.peakMiB);
        std::printf("\n");
    }
    for (const Tool& tool : row.tools)
        if (!tool.argv.empty())
            std::printf("  %s: %s (%ju bytes)\n", tool.label.c_str(), Joined(tool.argv).c_str(),
                        static_cast<std::uintmax_t>(fs::file_size(tool.output)));
    std::fflush(stdout);
}

fs::path WritePhoto(const fs::path& work, int nWidth, int nHeight)
{
    const std::vector<std::uint8_t> png = PhotoPng(nWidth, nHeight);
    const fs::path path = work / ("photo-" + std::to_string(nWidth) + "x" + std::to_string(nHeight) + ".png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
}

std::vector<Row> PeerRows(const fs::path& work, const fs::path& photo)
{
    const std::string convertMissing = fs::exists(kConvert) ? "" : "no " + kConvert + " (Debian package imagemagick)";
    const std::string imgConvMissing = ImgConvMissing();
    const std::string in = photo.string();
    const auto out = [&](const char* name) { return work / name; };
    Row dither{
        "a Floyd-Steinberg one-bit C array",
        {MakeTool("zell-cli", "", {kZell, in, "--dither", "floyd-steinberg", "--format", "c", "-o", out("zell-1bit.c")},
                  out("zell-1bit.c")),
         MakeTool("imagemagick", convertMissing,
                  {kConvert, in, "-dither", "FloydSteinberg", "-monochrome", out("im-1bit.xbm")}, out("im-1bit.xbm")),
         MakeTool("lv_img_conv", imgConvMissing,
                  {kImgConv, in, "-c", "CF_INDEXED_1_BIT", "-d", "-t", "c", "-f", "-o", out("lv-1bit.c")},
                  out("lv-1bit.c"), kNpmDir)}};
    Row rgb565{
        "RGB565",
        {MakeTool("zell-cli", "", {kZell, in, "--color", "rgb565", "--format", "c", "-o", out("zell-565.c")},
                  out("zell-565.c")),
         // The raw pixels, as ImageMagick's bitmap holds them: the same work without the C text.
         MakeTool("zell-cli bin", "", {kZell, in, "--color", "rgb565", "--format", "bin", "-o", out("zell-565.bin")},
                  out("zell-565.bin")),
         MakeTool("imagemagick", convertMissing,
                  {kConvert, in, "-alpha", "off", "-define", "bmp:subtype=RGB565", out("im-565.bmp")},
                  out("im-565.bmp")),
         MakeTool("lv_img_conv", imgConvMissing,
                  {kImgConv, in, "-c", "CF_TRUE_COLOR", "-t", "c", "-f", "-o", out("lv-565.c")}, out("lv-565.c"),
                  kNpmDir)}};
    std::vector<Row> rows = {dither, rgb565};
    for (Row& row : rows)
        for (Tool& tool : row.tools)
            if (!tool.argv.empty())
                Works(tool, work / "probe.log");
    return rows;
}

// zell-cli's peak memory against the size of the decoded picture, four
// bytes a pixel, for the dots and for each kind of array it writes.
void PrintMemory(const fs::path& work, int nRuns)
{
    const std::vector<std::vector<std::string>> kOutputs = {{"--format", "c"},
                                                            {"--format", "c", "--dither", "floyd-steinberg"},
                                                            {"--format", "c", "--color", "rgb565"},
                                                            {"--format", "bin", "--bpp", "4"},
                                                            {"--format", "lvgl-image", "--color", "argb8888"}};
    std::printf("\nzell-cli PICTURE OPTIONS -o FILE: peak memory (median of %d)\n", nRuns);
    std::printf("  %-10s %-38s %8s %9s %9s %10s\n", "picture", "options", "wall s", "peak MiB", "RGBA MiB",
                "peak/RGBA");
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{4096, 4096}}) {
        const fs::path photo = WritePhoto(work, w, h);
        const fs::path output = work / "memory.out";
        const double dRgbaMiB = 4.0 * w * h / (1024 * 1024);
        for (const std::vector<std::string>& options : kOutputs) {
            std::vector<std::string> argv = {kZell, photo.string(), "-o", output.string()};
            argv.insert(argv.end(), options.begin(), options.end());
            const Tool tool{"zell-cli", argv, "", output, {}};
            const Medians m = Measure(Row{"", {tool}}, nRuns, work)[0];
            std::printf("  %4dx%-5d %-38s %8.3f %9.1f %9.1f %10.2f\n", w, h, Joined(options).c_str(), m.seconds,
                        m.peakMiB, dRgbaMiB, m.peakMiB / dRgbaMiB);
        }
        fs::remove(photo);
    }
}

}  // namespace

// Arguments: --runs N (5 by default); --memory: zell-cli's peak memory
// only, no other tool run.
int main(int argc, char** argv)
{
    int nRuns = 5;
    bool bMemoryOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            nRuns = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--memory") == 0)
            bMemoryOnly = true;
    }
    char szWork[] = "/tmp/zell-bench-picture-XXXXXX";
    if (!mkdtemp(szWork)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = szWork;
    if (!bMemoryOnly) {
        const fs::path photo = WritePhoto(work, 1920, 1080);
        std::printf("input: 1920x1080 RGBA PNG, %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(photo)));
        for (const Row& row : PeerRows(work, photo))
            PrintRow(row, nRuns, work);
    }
    PrintMemory(work, nRuns);
    fs::remove_all(work);
    return 0;
}
