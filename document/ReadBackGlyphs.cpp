/*
 * Exports characters to memory and decodes the bytes again, so the glyphs come from what an export
 * writes. Each step that fails gives an empty list without a reason.
 */
#include "document/ReadBackGlyphs.h"

#include "document/ExportRun.h"
#include "document/FontOfSettings.h"

std::vector<DecodedGlyph> ReadBackGlyphs(const std::string& strChars, const GlyphSettings& settings,
                                         const ExportOptions& options)
{
    if (strChars.empty())
        return {};
    const ExportSource source = ExportSource::OfBytes(strChars, TextEncoding::Gbk);
    if (source.kind != SourceKind::Text || !CNamesProblem(options).empty())
        return {};
    // Font and export run share the bounded settings, so both work from the same values.
    const GlyphSettings bounded = Bounded(settings);
    CFont font;
    MakeFont(font, LogicalFontOf(bounded), {});
    if (!IsUsable(font))
        return {};
    ExportRun run(source, bounded, options, font, {});
    std::string bytes;
    // The size is checked after the write, before the decoder gets the bytes.
    if (!run.Write(ExportSink::Memory(bytes, "preview")).outcome.Ok() || bytes.size() > kMaxGlyphFileBytes)
        return {};
    DecodeHints hints;
    // The format is known from the options, so it is handed to the decoder as a hint.
    hints.format = options.format;
    return DecodeGlyphFile(bytes, hints).glyphs;
}
