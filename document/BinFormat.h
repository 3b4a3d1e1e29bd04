#pragma once

#include "document/GlyphFormat.h"

// The glyphs' bytes alone, one after another, without a header.
class BinFormat : public IGlyphFormat {
public:
    explicit BinFormat(GlyphFileWriter& writer) : m_writer(writer) {}

    bool Begin(const GlyphFileSource&) override { return true; }
    bool Add(const GlyphEntry& entry) override;
    std::string Finish() override { return {}; }

private:
    GlyphFileWriter& m_writer;
};
