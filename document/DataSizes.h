#pragma once

#include <cstddef>
#include <string>

// What a run's data takes in the target's memory: the glyphs' bytes and
// the index that finds them (code tables), as the format stores them. A
// format that does not count them gives the file's bytes alone.
struct DataSizes {
    bool bCounted = false;  // the format counted glyph and index bytes
    std::size_t nGlyphs = 0;
    std::size_t nGlyphBytes = 0;
    std::size_t nIndexBytes = 0;
    std::size_t nFileBytes = 0;  // the bytes the file took

    // The data's bytes: glyphs and index, or the file's when not counted.
    std::size_t Total() const { return bCounted ? nGlyphBytes + nIndexBytes : nFileBytes; }
    // How many glyphs of this size the bytes hold, each with its index share.
    std::size_t GlyphsIn(std::size_t nBytes) const;
};

// "3000 glyphs, 96000 glyph bytes, 6000 index bytes, 102000 bytes in all",
// or "23 glyphs in 4567 bytes" when the format does not count them.
std::string DescribeSizes(const DataSizes& sizes);

// Why data of these sizes is more than nBudget bytes hold (strWhat names
// the limit), with how many glyphs would fit; empty when it fits.
std::string OverBudget(const DataSizes& sizes, std::size_t nBudget, const std::string& strWhat);
