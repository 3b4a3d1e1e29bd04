/*
 * Resizes 8-bit planes in two passes of one-dimensional resampling, across and then down, and lays
 * the result centred on a filled target. ResizePlane picks the scale for the mode, Scale runs the
 * passes through Resample, and ResizePixels sends each RGBA channel through ResizePlane as a plane
 * of its own. Values stay doubles between the passes and are rounded once at the end.
 */
#include "document/PictureResize.h"

#include <algorithm>
#include <cmath>

namespace {

// Resamples n values (at stride nStep) into m.
void Resample(const double* pSrc, std::size_t nStep, int n, double* pDst, std::size_t nDstStep, int m)
{
    // Source pixels to one target pixel; above 1 the axis shrinks. m must not be 0.
    const double scale = static_cast<double>(n) / m;
    for (int i = 0; i < m; ++i) {
        double v = 0;
        if (m < n) {
            const double lo = i * scale;
            const double hi = (i + 1) * scale;
            // Each source pixel weighs as much as the span lo to hi covers of it. From 3 to 2
            // values the scale is 1.5, so the first result is (p0 + 0.5 * p1) / 1.5. The test j <
            // n keeps the read inside should hi round to just above n.
            for (int j = static_cast<int>(lo); j < n && j < hi; ++j)
                v += pSrc[j * nStep] * (std::min<double>(hi, j + 1) - std::max<double>(lo, j));
            v /= scale;
        } else {
            // Pixel centres lie at half steps, hence the two 0.5s. From 2 to 4 values the
            // positions are -0.25, 0.25, 0.75 and 1.25; the clamp holds the outer two at 0 and 1,
            // repeating the edge pixels. With m equal to n the position is i itself and the value
            // passes unchanged.
            const double pos = std::clamp((i + 0.5) * scale - 0.5, 0.0, n - 1.0);
            const int j = static_cast<int>(pos);
            const double f = pos - j;
            // At the last source pixel j + 1 would be past the end; the min keeps the read inside,
            // and f is 0 there.
            v = pSrc[j * nStep] * (1 - f) + pSrc[std::min(j + 1, n - 1) * nStep] * f;
        }
        pDst[i * nDstStep] = v;
    }
}

GreyPlane Scale(const GreyPlane& plane, int w, int h)
{
    // Row by row, so a large source costs one row of doubles, not a copy.
    const std::size_t nW = static_cast<std::size_t>(plane.nWidth);
    std::vector<double> row(nW);
    // The new width by the old height: the down pass needs every source row already scaled across.
    std::vector<double> across(static_cast<std::size_t>(w) * plane.nHeight);
    for (int y = 0; y < plane.nHeight; ++y) {
        const auto first = plane.values.begin() + static_cast<std::ptrdiff_t>(y * nW);
        std::copy(first, first + static_cast<std::ptrdiff_t>(nW), row.begin());
        Resample(row.data(), 1, plane.nWidth, across.data() + static_cast<std::size_t>(y) * w, 1, w);
    }
    std::vector<double> down(static_cast<std::size_t>(w) * h);
    // Column x starts at offset x and steps by w, the row length of both buffers.
    for (int x = 0; x < w; ++x)
        Resample(across.data() + x, static_cast<std::size_t>(w), plane.nHeight, down.data() + x,
                 static_cast<std::size_t>(w), h);
    GreyPlane scaled{w, h, std::vector<std::uint8_t>(down.size())};
    for (std::size_t i = 0; i < down.size(); ++i)
        scaled.values[i] = static_cast<std::uint8_t>(std::clamp(std::floor(down[i] + 0.5), 0.0, 255.0));
    return scaled;
}

// A side never falls to 0, which Resample would divide by: 1000 x 1 fitted into 100 x 100 has a
// height of 0.1 and still gets one row.
int Rounded(double v)
{
    return std::max(1, static_cast<int>(std::lround(v)));
}

}  // namespace

GreyPlane ResizePlane(const GreyPlane& plane, int nWidth, int nHeight, ResizeMode mode, std::uint8_t nFill)
{
    if (mode == ResizeMode::Stretch)
        return Scale(plane, nWidth, nHeight);
    // The plane's sides divide here, so neither may be 0.
    const double sx = static_cast<double>(nWidth) / plane.nWidth;
    const double sy = static_cast<double>(nHeight) / plane.nHeight;
    // For 200 x 100 into 100 x 100 the ratios are 0.5 and 1. Fit takes 0.5, giving 100 x 50 with
    // dy 25; fill takes 1, giving 200 x 100 with dx -50, so 50 columns are cut at each side.
    const double s = mode == ResizeMode::Fit ? std::min(sx, sy) : std::max(sx, sy);
    const GreyPlane scaled = Scale(plane, Rounded(plane.nWidth * s), Rounded(plane.nHeight * s));
    // Fit: the scaled plane inside the target (offsets >= 0); fill: the
    // target inside the scaled plane (offsets <= 0).
    const int dx = (nWidth - scaled.nWidth) / 2;
    const int dy = (nHeight - scaled.nHeight) / 2;
    GreyPlane out{nWidth, nHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(nWidth) * nHeight, nFill)};
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const int sxp = x - dx;
            const int syp = y - dy;
            // Only fit's margins fail this test and keep nFill.
            if (sxp >= 0 && sxp < scaled.nWidth && syp >= 0 && syp < scaled.nHeight)
                out.values[static_cast<std::size_t>(y) * nWidth + x] = scaled.At(sxp, syp);
        }
    return out;
}

PicturePixels ResizePixels(const PicturePixels& pixels, int nWidth, int nHeight, ResizeMode mode,
                           std::uint32_t nBackground)
{
    const std::size_t nFrom = static_cast<std::size_t>(pixels.nWidth) * pixels.nHeight;
    PicturePixels out{nWidth, nHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(nWidth) * nHeight * 4)};
    for (int c = 0; c < 4; ++c) {
        // ResizePlane knows single planes only, so the interleaved channel is copied out and its
        // result woven back in below.
        GreyPlane channel{pixels.nWidth, pixels.nHeight, std::vector<std::uint8_t>(nFrom)};
        for (std::size_t i = 0; i < nFrom; ++i)
            channel.values[i] = pixels.rgba[4 * i + c];
        // The shift runs 16, 8, 0 for red, green and blue: 0x102030 fills with 0x10, 0x20 and
        // 0x30. Alpha has no byte there and takes 0, chosen before the shift could turn negative.
        const std::uint8_t nFill = c == 3 ? 0 : static_cast<std::uint8_t>(nBackground >> (16 - 8 * c) & 0xFF);
        const GreyPlane scaled = ResizePlane(channel, nWidth, nHeight, mode, nFill);
        for (std::size_t i = 0; i < scaled.values.size(); ++i)
            out.rgba[4 * i + c] = scaled.values[i];
    }
    return out;
}
