#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphSettings.h"
#include "files/Outcome.h"

#include <cstdint>
#include <string>
#include <vector>

class CZellDoc;
class OutputFile;

struct DisplayTarget;

// A display of W x H dots, row-major, each dot a level of bpp bits (for one
// bit, 1 = lit).
struct DisplayPicture {
    Cell size{0, 0};
    std::vector<std::uint8_t> dots;
    int bpp = 1;
};

// What the phrase is drawn as: the settings give the font, the cell and the
// scan order and polarity the bytes are packed in; the options the format;
// a controller, when there is one, reads a fixed cell's bytes in its own
// order and polarity.
struct PhraseLook {
    GlyphSettings settings;
    ExportOptions options;
    const DisplayTarget* target = nullptr;
};

// The text (code page 936) as a display shows it, from the top left,
// wrapping at the right edge; what does not fit below is left out. A
// fixed-cell format draws each character with the settings, packs it into
// the bytes a run would write and decodes it from them, cell by cell. A
// proportional format writes the characters in that format and sets what
// its reader gives back on baselines, each box by its offsets from the pen
// and the pen on by its advance, grey levels kept.
DisplayPicture PreviewPhrase(const CZellDoc& doc, const std::string& strText, const PhraseLook& look, Cell display);

// The picture as a PNG, nScale pixels a dot, grey levels in shades, written
// to strPath through file.
Outcome WritePhrasePicture(OutputFile& file, const std::string& strPath, const DisplayPicture& picture, int nScale);
