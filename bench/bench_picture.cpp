// Times a 1920 x 1080 PNG (a colour gradient with noise, made here) through
// the picture source: decoding alone, and decoding with the conversion to
// dots by threshold, by Floyd-Steinberg and resized to 128 x 64.
#include "document/PictureSource.h"
#include "platform/Picture.h"

#include "PhotoPng.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRepeats = 5;

// Best of kRepeats runs, in milliseconds.
double BestMs(const std::function<void()>& run)
{
    double dBest = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        dBest = std::min(dBest, elapsed.count());
    }
    return dBest;
}

}  // namespace

int main()
{
    const std::vector<std::uint8_t> png = PhotoPng(kWidth, kHeight);
    std::printf("input: %dx%d PNG, %zu bytes\n", kWidth, kHeight, png.size());
    std::printf("%-42s %8.1f ms\n", "decode", BestMs([&] { DecodePicture(png); }));
    struct Case {
        const char* pszName;
        PictureConversion conversion;
    };
    PictureConversion dithered;
    dithered.dither = Dither::FloydSteinberg;
    PictureConversion small = dithered;
    small.nResizeWidth = 128;
    small.nResizeHeight = 64;
    const Case cases[] = {{"decode + threshold", {}},
                          {"decode + floyd-steinberg", dithered},
                          {"decode + resize 128x64 + floyd-steinberg", small}};
    for (const Case& c : cases) {
        std::size_t nInk = 0;
        const double ms = BestMs([&] {
            CPictureSource source;
            source.Load(png);
            source.Convert(c.conversion);
            nInk = static_cast<std::size_t>(std::count(source.GetDots().begin(), source.GetDots().end(), 1));
        });
        std::printf("%-42s %8.1f ms  (%zu ink dots)\n", c.pszName, ms, nInk);
    }
    return 0;
}
