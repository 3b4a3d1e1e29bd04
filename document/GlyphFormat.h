#pragma once

#include "document/ExportOptions.h"
#include "document/GbkCode.h"
#include "document/GlyphFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GlyphFileWriter;

// One packed glyph of a run: its character in code page 936 (two bytes, one
// for a half-width character, none for a bitmap) and its bytes.
struct GlyphEntry {
    std::string_view chars;
    std::span<const std::uint8_t> bytes;
};

// Bytes as the writer takes them.
inline std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// An output format: takes the header facts, then each glyph in the run's
// order, then the end of the run, and writes through the writer.
class IGlyphFormat {
public:
    virtual ~IGlyphFormat() = default;
    // False once a write failed.
    virtual bool Begin(const GlyphFileSource& source) = 0;
    virtual bool Add(const GlyphEntry& entry) = 0;
    // Makes the text of entry nIndex of a run ahead of Add, on the thread
    // that drew it: it reads only what Begin set. The default makes none.
    virtual void Prepare(int /*nIndex*/, const GlyphEntry& /*entry*/, std::string& /*text*/) const {}
    // Takes an entry in the run's order with the text Prepare made for it.
    virtual bool AddPrepared(const GlyphEntry& entry, const std::string& /*text*/) { return Add(entry); }
    // Why the format refuses what it was given; empty when written.
    virtual std::string Finish() = 0;
    // Codes the format could not place, in the order given.
    virtual std::vector<std::uint16_t> LeftOut() const { return {}; }
};

std::unique_ptr<IGlyphFormat> MakeGlyphFormat(const ExportOptions& options, const GlyphSettings& settings,
                                              GlyphFileWriter& writer);
