#pragma once

#include "document/DataSizes.h"
#include "document/GlyphFile.h"
#include "document/PreparedGlyph.h"
#include "engine/Glyph.h"

#include <cstdint>
#include <memory>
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
    // it: it reads only what Begin set. An empty slot is made first; a slot
    // is only ever given to the format that made it.
    virtual void Prepare(int nIndex, const Glyph& glyph, PreparedSlot& prepared) const = 0;
    // Takes the glyphs in the run's order with what Prepare made of each,
    // which it may move from; false once a write failed.
    virtual bool Add(const Glyph& glyph, PreparedSlot& prepared) = 0;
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

// A format whose Prepare makes a Prepared of each glyph for its Add: it
// keeps that value in the slot that travels with the glyph, so a format
// neither packs nor unpacks it.
template <class Prepared>
class GlyphFormatOf : public IGlyphFormat {
public:
    void Prepare(int nIndex, const Glyph& glyph, PreparedSlot& prepared) const final
    {
        if (!prepared)
            prepared = std::make_unique<Slot>();
        PrepareGlyph(nIndex, glyph, static_cast<Slot&>(*prepared).value);
    }
    bool Add(const Glyph& glyph, PreparedSlot& prepared) final
    {
        return AddGlyph(glyph, static_cast<Slot&>(*prepared).value);
    }

protected:
    // Sets every part of prepared: a reused slot holds an earlier glyph's.
    virtual void PrepareGlyph(int nIndex, const Glyph& glyph, Prepared& prepared) const = 0;
    virtual bool AddGlyph(const Glyph& glyph, Prepared& prepared) = 0;

private:
    struct Slot final : PreparedGlyph {
        Prepared value;
    };
};
