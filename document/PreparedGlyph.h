#pragma once

#include <memory>

// What a format's Prepare made of one glyph for its Add, of a type the
// format chooses (see GlyphFormatOf). It travels with the drawn glyph from
// the drawing thread to the calling thread, and is reused for later glyphs.
class PreparedGlyph {
public:
    virtual ~PreparedGlyph() = default;
};

// Empty until a format's Prepare first fills it.
using PreparedSlot = std::unique_ptr<PreparedGlyph>;
