#pragma once

#include <string>

// What the caller asks of a font, like a GDI LOGFONT made with a negative
// height: the em is nHeight pixels.
struct LogicalFont {
    std::string strFaceName;  // code page 936 bytes
    int nHeight = 16;         // em height in pixels
    int nWeight = 400;        // 0-900; 0 means 400
    bool bUnderline = false;
    bool bStrikeOut = false;

    bool operator==(const LogicalFont&) const = default;
};
