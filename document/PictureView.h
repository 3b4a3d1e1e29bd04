#pragma once

#include "document/PictureConversion.h"
#include "document/PicturePixels.h"
#include "engine/GlyphSettings.h"
#include "files/Outcome.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class OutputFile;

// A picture as the display shows what a run writes of it: W x H pixels,
// red, green, blue and alpha, row by row from the top.
struct PictureView {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> rgba;
};

// Dots (1 ink) as written: ink black, blank white; with bInvert each
// written bit is the other, so the view is the negative.
PictureView ViewOfDots(std::span<const std::uint8_t> dots, Cell size, bool bInvert);

// The grey levels or colours the conversion writes of the pixels, widened
// back as a display shows them: a level as the luma it stands for (the
// highest black, or white with bInvert), each colour channel by
// WidenedChannel, RGB888 as it is, alpha kept only by ARGB8888.
PictureView ViewOfPixels(const PicturePixels& pixels, const PictureConversion& conversion, bool bInvert);

// The view as a PNG file written to strPath through file.
Outcome WritePictureView(OutputFile& file, const std::string& strPath, const PictureView& view);
