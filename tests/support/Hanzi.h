#pragma once

#include <string>

// The first nCount GB2312 hanzi from 啊 (B0A1) on (rows B0 on, cells
// A1-FE), in code page 936.
inline std::string Hanzi(int nCount)
{
    std::string text;
    for (int i = 0; i < nCount; ++i) {
        text += static_cast<char>(0xB0 + i / 94);
        text += static_cast<char>(0xA1 + i % 94);
    }
    return text;
}
