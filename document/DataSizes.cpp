/*
 * Works out how many glyphs a byte budget holds and words the sizes for messages. OverBudget leans
 * on Total() for the verdict and on GlyphsIn for its hint.
 */
#include "document/DataSizes.h"

std::size_t DataSizes::GlyphsIn(std::size_t nBytes) const
{
    if (nGlyphs == 0 || Total() == 0)
        return 0;
    // Each glyph with its share of the index, rounded up.
    const std::size_t nEach = (Total() + nGlyphs - 1) / nGlyphs;
    // 102000 bytes in 3000 glyphs make 34 each, so 65536 bytes hold 1927.
    return nBytes / nEach;
}

std::string DescribeSizes(const DataSizes& sizes)
{
    const std::string glyphs = std::to_string(sizes.nGlyphs) + (sizes.nGlyphs == 1 ? " glyph" : " glyphs");
    if (!sizes.bCounted)
        return glyphs + " in " + std::to_string(sizes.nFileBytes) + " bytes";
    return glyphs + ", " + std::to_string(sizes.nGlyphBytes) + " glyph bytes, " + std::to_string(sizes.nIndexBytes) +
           " index bytes, " + std::to_string(sizes.Total()) + " bytes in all";
}

std::string OverBudget(const DataSizes& sizes, std::size_t nBudget, const std::string& strWhat)
{
    // Exactly nBudget bytes still fit. A budget of 0 is no special case here, so a caller's "no
    // limit" must be settled before the call.
    if (sizes.Total() <= nBudget)
        return {};
    return "the data takes " + std::to_string(sizes.Total()) + " bytes, more than " + strWhat + "; " +
           std::to_string(sizes.GlyphsIn(nBudget)) + " glyphs of this size fit";
}
