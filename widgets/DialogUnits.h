#pragma once

#include <QRect>

// Dialog templates are laid out in dialog units: a quarter of the template
// font's average character width across, an eighth of its height down.
struct DialogFont {
    int nBaseX;
    int nBaseY;
};

// "宋体" 9 pt at 96 DPI: 1 unit is 1.5 pixels each way.
inline constexpr DialogFont kSong9pt{6, 12};
// "宋体" 11 pt at 96 DPI.
inline constexpr DialogFont kSong11pt{8, 15};

inline QRect DialogRect(int x, int y, int w, int h, DialogFont font = kSong9pt)
{
    auto px = [&font](int n) { return (n * font.nBaseX + 2) / 4; };
    auto py = [&font](int n) { return (n * font.nBaseY + 4) / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}
