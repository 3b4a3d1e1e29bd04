// Draws the arrays Zell wrote for one picture with Adafruit GFX and prints
// each canvas, a row a line: drawBitmap of the one-bit C source's glyph
// into a GFXcanvas1 at (1, 1), drawXBitmap of the X bitmap there too
// (0 and 1), and drawRGBBitmap of the RGB565 source into a GFXcanvas16
// (each pixel in hex). The sources are mono.h, xbm.h and colour.h.
#include <Adafruit_GFX.h>

#include <cstdio>

#include "colour.h"
#include "mono.h"
#include "xbm.h"

namespace {

void PrintCanvas(const GFXcanvas1& canvas)
{
    for (int16_t y = 0; y < canvas.height(); ++y) {
        for (int16_t x = 0; x < canvas.width(); ++x)
            std::putchar(canvas.getPixel(x, y) ? '1' : '0');
        std::putchar('\n');
    }
}

}  // namespace

int main()
{
    GFXcanvas1 mono(MONO_WIDTH + 2, MONO_HEIGHT + 2);
    mono.drawBitmap(1, 1, mono_glyphs[0], MONO_WIDTH, MONO_HEIGHT, 1);
    PrintCanvas(mono);
    GFXcanvas1 xbm(MONO_WIDTH + 2, MONO_HEIGHT + 2);
    xbm.drawXBitmap(1, 1, logo_bits, logo_width, logo_height, 1);
    PrintCanvas(xbm);
    GFXcanvas16 colour(COLOUR_WIDTH, COLOUR_HEIGHT);
    colour.drawRGBBitmap(0, 0, colour_pixels, COLOUR_WIDTH, COLOUR_HEIGHT);
    for (int16_t y = 0; y < COLOUR_HEIGHT; ++y) {
        for (int16_t x = 0; x < COLOUR_WIDTH; ++x)
            std::printf("%s%04x", x ? " " : "", colour.getPixel(x, y));
        std::putchar('\n');
    }
    return 0;
}
