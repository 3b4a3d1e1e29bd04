#pragma once

#include "document/GlyphSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class CZellDoc;

// A display of W x H dots, row-major, 1 = lit.
struct DisplayPicture {
    Cell size{0, 0};
    std::vector<std::uint8_t> dots;
};

// The text (code page 936) as a display shows it: each character drawn with
// the settings, packed into the bytes a run would write, decoded from those
// bytes and placed cell by cell from the top left, wrapping at the right
// edge; what does not fit below is left out.
DisplayPicture PreviewPhrase(const CZellDoc& doc, const std::string& strText, const GlyphSettings& settings,
                             Cell display);

// The picture as a PNG, nScale pixels a dot; false with the reason.
bool WritePhrasePicture(const std::string& strPath, const DisplayPicture& picture, int nScale, std::string& strError);
