#pragma once

#include <string>

// What the header of a glyph data file states.
struct GlyphFileHeader {
    int nAlign = 0;
    int nScanOrder = 0;
    bool bBitmap = false;
    // Text source
    std::string strFaceName;  // code page 936
    int cxRef = 0;
    int cyRef = 0;
    int nCellWidth = 0;
    int nCellHeight = 0;
    int nCharCount = 0;
    // Bitmap source
    int nBitmapWidth = 0;
    int nBitmapHeight = 0;
};

// Lines 1-7, then the font and count lines (text) or the size line (bitmap);
// code page 936 with CR LF.
std::string FormatFileHeader(const GlyphFileHeader& header);

// "hz<n>[]=" with the character as a comment, then the braced byte list.
std::string FormatGlyphBlock(int nIndex, const char* pszChar, const std::string& strByteList);

// The braced byte list alone, as a bitmap's block follows its size line.
std::string FormatGlyphBody(const std::string& strByteList);
