#pragma once

#include "document/DataSizes.h"
#include "document/GlyphFile.h"
#include "engine/Glyph.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes as the writer takes them.
inline std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// An output format: takes the header facts, then each glyph in the run's
// order, then the end of the run, and writes through its writer.
class IGlyphFormat {
public:
    virtual ~IGlyphFormat() = default;
    // False once a write failed.
    virtual bool Begin(const GlyphFileSource& source) = 0;
    // Makes what Add needs of glyph nIndex of the run (of the half-width
    // ones, for a glyph of one byte) into prepared, on the thread that drew
    // it: it reads only what Begin set.
    virtual void Prepare(int nIndex, const Glyph& glyph, std::string& prepared) const = 0;
    // Takes the glyphs in the run's order with what Prepare made of each;
    // false once a write failed.
    virtual bool Add(const Glyph& glyph, const std::string& prepared) = 0;
    // Why the format refuses what it was given; empty when written.
    virtual std::string Finish() = 0;
    // What the data of a run on the source will take, before anything is
    // written; not counted for a format that cannot tell beforehand.
    virtual DataSizes Plan(const GlyphFileSource&) const { return {}; }
    // What the data Finish built takes, for a format whose sizes are known
    // only once every glyph is drawn; not counted for the others.
    virtual DataSizes Built() const { return {}; }
    // Codes the format could not place, in the order given.
    virtual std::vector<std::uint16_t> LeftOut() const { return {}; }
    // The character whose glyph is too large for the format at this size,
    // when that is why Finish refused; 0 otherwise.
    virtual char32_t TooLarge() const { return 0; }
};
