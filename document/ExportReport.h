#pragma once

#include "document/DataSizes.h"
#include "document/GlyphGaps.h"
#include "files/Outcome.h"

#include <cstdint>
#include <vector>

// What one export run did: its outcome (the reason says why a run was
// refused), what it wrote, what the face could not draw whole, the codes a
// font library's layout could not place (in the source's order), and the
// character whose glyph the format found too large.
struct ExportReport {
    Outcome outcome;
    DataSizes sizes;
    GlyphGaps gaps;
    std::vector<std::uint16_t> leftOut;
    char32_t tooLarge = 0;
    bool bCancelled = false;  // the progress's Cancelled stopped it
};
