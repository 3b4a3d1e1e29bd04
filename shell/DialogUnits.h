#pragma once

#include <QRect>

// Dialog templates are laid out in dialog units of a "宋体" 9 pt template:
// 1 unit is 1.5 pixels at 96 DPI.
inline QRect DialogRect(int x, int y, int w, int h)
{
    auto px = [](int n) { return (n * 3 + 1) / 2; };
    return QRect(px(x), px(y), px(w), px(h));
}
