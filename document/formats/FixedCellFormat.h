#pragma once

#include "document/GlyphFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class GlyphFileWriter;
struct GlyphSettings;

// A format of fixed cells: each glyph's dots packed in the settings' scan
// order and polarity, made into the text or bytes Add writes as they come.
// Left alone, it writes the packed bytes of each glyph.
class FixedCellFormat : public GlyphFormatOf<std::string> {
public:
    // nIndexEach: bytes of index each glyph has beside its dots.
    FixedCellFormat(const GlyphSettings& settings, GlyphFileWriter& writer, std::size_t nIndexEach = 0)
        : m_settings(settings), m_writer(writer), m_nIndexEach(nIndexEach)
    {
    }

    bool Begin(const GlyphFileSource&) override { return true; }
    std::string Finish() override { return {}; }
    DataSizes Plan(const GlyphFileSource& source) const override;

protected:
    // What Add writes of glyph nIndex, from its packed bytes.
    virtual void PrepareCell(int nIndex, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                             std::string& prepared) const;
    bool AddGlyph(const Glyph& glyph, std::string& prepared) override;

    const GlyphSettings& Settings() const { return m_settings; }
    GlyphFileWriter& Writer() const { return m_writer; }

private:
    void PrepareGlyph(int nIndex, const Glyph& glyph, std::string& prepared) const final;

    const GlyphSettings& m_settings;
    GlyphFileWriter& m_writer;
    std::size_t m_nIndexEach;
};
