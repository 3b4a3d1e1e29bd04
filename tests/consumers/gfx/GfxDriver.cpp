// Draws with Adafruit GFX into a 1-bit canvas and prints the canvas, one
// row of 0 and 1 a line. The fonts come from fonts.inc, which the test
// writes: kFonts[] of {font, NAME_code, NAME_print, NAME_width}. Commands
// on stdin, TEXT being UTF-8 to the end of the line:
//   code FONT CP                       the code NAME_code gives
//   width FONT TEXT                    what NAME_width gives
//   char FONT CP W H X Y               drawChar of CP's code at (X, Y)
//   line FONT W H X Y CP...            setCursor(X, Y), write() each code
//   print FONT W H X Y TEXT            setCursor(X, Y), NAME_print: the
//                                      characters drawn, then the canvas
//   plain FONT W H X Y TEXT            setCursor(X, Y), GFX's own print
#include <Adafruit_GFX.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

struct Font {
    const GFXfont* font;
    uint8_t (*code)(uint32_t);
    size_t (*print)(Adafruit_GFX&, const char*);
    int (*width)(const char*);
};

#include "fonts.inc"

namespace {

void PrintCanvas(const GFXcanvas1& canvas, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += canvas.getPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) ? '1' : '0';
        std::cout << row << '\n';
    }
}

}  // namespace

int main()
{
    std::string text;
    while (std::getline(std::cin, text)) {
        std::istringstream in(text);
        std::string command;
        unsigned index = 0;
        in >> command >> index;
        const Font& f = kFonts[index];
        int w = 0, h = 0, x = 0, y = 0;
        uint32_t cp = 0;
        if (command == "code") {
            in >> cp;
            std::cout << static_cast<unsigned>(f.code(cp)) << '\n';
            continue;
        }
        std::string utf8;
        if (command == "width") {
            std::getline(in >> std::ws, utf8);
            std::cout << f.width(utf8.c_str()) << '\n';
            continue;
        }
        if (command == "char")
            in >> cp;
        in >> w >> h >> x >> y;
        GFXcanvas1 canvas(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        canvas.setFont(f.font);
        if (command == "char") {
            canvas.drawChar(static_cast<int16_t>(x), static_cast<int16_t>(y), f.code(cp), 1, 0, 1);
        } else {
            canvas.setTextWrap(false);
            canvas.setCursor(static_cast<int16_t>(x), static_cast<int16_t>(y));
            if (command == "line") {
                while (in >> cp)
                    canvas.write(f.code(cp));
            } else {
                std::getline(in >> std::ws, utf8);
                if (command == "print")
                    std::cout << f.print(canvas, utf8.c_str()) << '\n';
                else
                    canvas.print(utf8.c_str());
            }
        }
        PrintCanvas(canvas, w, h);
    }
    return 0;
}
