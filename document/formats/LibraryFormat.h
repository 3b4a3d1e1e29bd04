#pragma once

#include "document/formats/FixedCellFormat.h"
#include "document/formats/FontLibrary.h"
#include "document/formats/FormatDescription.h"

// A positional font library: every slot of the layout, each glyph at the
// offset its code gives, blank where the source has no glyph, then with
// ASCII the block of the printable ASCII glyphs in the half-width cell. It
// is written slot by slot as the glyphs come, never held whole. A bitmap,
// which has no code, is refused.
class LibraryFormat : public FixedCellFormat {
public:
    LibraryFormat(LibraryLayout layout, const GlyphSettings& settings, GlyphFileWriter& writer);

    bool Begin(const GlyphFileSource& source) override;
    std::string Finish() override;
    DataSizes Plan(const GlyphFileSource& source) const override;
    std::vector<std::uint16_t> LeftOut() const override { return m_leftOut; }

private:
    void PrepareCell(int nIndex, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                     std::string& prepared) const override;
    bool AddGlyph(const Glyph& glyph, std::string& prepared) override;
    // Blank slots from the next one to write up to nUntil.
    bool WriteBlanks(std::size_t nUntil);
    // Blank ASCII slots from the next one to write up to nUntil, after every
    // other slot.
    bool WriteAsciiBlanks(std::size_t nUntil);
    static bool IsAscii(const Glyph& glyph) { return glyph.gbk >= 0x20 && glyph.gbk <= 0x7E; }

    LibraryLayout m_layout;
    std::vector<std::uint8_t> m_blank;  // the glyph of no ink, as packed
    std::vector<std::uint16_t> m_leftOut;
    std::vector<std::uint8_t> m_asciiBlank;  // empty without ASCII
    std::size_t m_nNextSlot = 0;
    std::size_t m_nNextAscii = 0;
    std::string m_strError;
    bool m_bBitmap = false;
};

extern const FormatDescription kLibraryFormat;
