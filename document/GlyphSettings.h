#pragma once

#include <string>

// The choices of the settings form, as the document takes them. The window
// and the command line fill the same struct, so the same choices give the
// same bytes.
struct GlyphSettings {
    std::string strFaceName = "\xCB\xCE\xCC\xE5";  // "宋体" in code page 936
    int nSize = 16;         // em height in pixels
    int nWeightIndex = 4;   // weight in hundreds, 0-9
    bool bUnderline = false;
    bool bStrikeOut = false;
    int nCellWidth = 16;
    int nCellHeight = 16;
    int nAlign = 0;
    int nScanOrder = 0;
};
