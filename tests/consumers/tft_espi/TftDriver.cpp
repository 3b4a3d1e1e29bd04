// Draws with TFT_eSPI's smooth-font code into memory. "driver FOLDER NAME"
// loads FOLDER/NAME.vlw as from SPIFFS; "driver" alone loads the array the
// header ZELL_VLW_ARRAY_HEADER defines as ZELL_VLW_ARRAY. It prints the
// loaded font's maxAscent and yAdvance, then for each line "W H X Y CP..."
// on stdin sets the cursor to (X, Y) on a W x H canvas, draws the code
// points with drawGlyph and prints the canvas, a row a line, each dot as
// two hex digits.
#include <TFT_eSPI.h>

#include ZELL_VLW_ARRAY_HEADER

#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    TFT_eSPI tft;
    if (argc == 3) {
        SPIFFS.root = argv[1];
        tft.loadFont(String(argv[2]));
    } else {
        tft.loadFont(ZELL_VLW_ARRAY);
    }
    if (!tft.fontLoaded)
        return 1;
    std::cout << tft.gFont.maxAscent << ' ' << tft.gFont.yAdvance << '\n';
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        int w = 0, h = 0, x = 0, y = 0;
        in >> w >> h >> x >> y;
        tft.Clear(w, h);
        tft.setCursor(static_cast<int16_t>(x), static_cast<int16_t>(y));
        for (unsigned cp = 0; in >> cp;)
            tft.drawGlyph(static_cast<uint16_t>(cp));
        static const char kHex[] = "0123456789abcdef";
        for (int r = 0; r < h; ++r) {
            std::string row;
            for (int c = 0; c < w; ++c) {
                const uint8_t v = tft.canvas[static_cast<std::size_t>(r) * w + c];
                row += kHex[v >> 4];
                row += kHex[v & 15];
            }
            std::cout << row << '\n';
        }
    }
    tft.unloadFont();
    return 0;
}
