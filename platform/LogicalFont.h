#pragma once

#include <string>
#include <utility>
#include <vector>

// What the caller asks of a font, like a GDI LOGFONT made with a negative
// height: the em is nHeight pixels.
struct LogicalFont {
    std::string strFaceName;  // code page 936 bytes
    int nHeight = 16;         // em height in pixels
    int nWeight = 400;        // 0-900; 0 means 400
    bool bUnderline = false;
    bool bStrikeOut = false;
    // A font file drawn instead of the face named, and its face index.
    std::string strFontFile{};
    int nFaceIndex = 0;
    // Faces that draw what the face lacks, the first that has a character
    // drawing it: face names (code page 936), or font files when they hold
    // a '/'.
    std::vector<std::string> fallbacks{};
    // Ink beyond the font's character cell (ascent plus descent) is drawn
    // too, where a monochrome text output clips it.
    bool bUnclipped = false;
    // Faces that draw some code points (sorted) first, before the face: face
    // names or font files as in fallbacks.
    std::vector<std::pair<std::u32string, std::string>> rangeFaces{};

    bool operator==(const LogicalFont&) const = default;
};
