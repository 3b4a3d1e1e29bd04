#pragma once

#include "document/GlyphFormat.h"

// The glyph data file: the header, then an hz<n>[] array per character and
// an asc<n>[] array per half-width one (an entry of one byte), or the
// bitmap's one braced list.
class ZellFormat : public IGlyphFormat {
public:
    ZellFormat(const GlyphSettings& settings, GlyphFileWriter& writer) : m_settings(settings), m_writer(writer) {}

    bool Begin(const GlyphFileSource& source) override;
    bool Add(const GlyphEntry& entry) override;
    // A text source's blocks are made on the drawing threads.
    void Prepare(int nIndex, const GlyphEntry& entry, std::string& text) const override;
    bool AddPrepared(const GlyphEntry& entry, const std::string& text) override;
    std::string Finish() override { return {}; }

private:
    const GlyphSettings& m_settings;
    GlyphFileWriter& m_writer;
    bool m_bBitmap = false;
    int m_nIndex = 0;
    int m_nAsciiIndex = 0;
};
