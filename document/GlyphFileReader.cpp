#include "document/GlyphFileReader.h"

#include "document/formats/FormatTable.h"

namespace {

DecodedFile ReadAs(const FormatDescription& format, const std::string& strBytes, const DecodeHints& hints)
{
    DecodedFile file = format.read(strBytes, hints);
    // The formats found by code point keep each glyph's own box and advance.
    file.bProportional = format.index == GlyphIndex::Unicode;
    return file;
}

}  // namespace

DecodedFile DecodeGlyphFile(const std::string& strBytes, const DecodeHints& hints)
{
    // A format whose bytes say nothing of themselves is read as named.
    if (hints.format && !hints.format->recognises)
        return ReadAs(*hints.format, strBytes, hints);
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (pFormat->recognises && pFormat->recognises(strBytes))
            return ReadAs(*pFormat, strBytes, hints);
    }
    DecodedFile file;
    file.strError = "neither a glyph data file nor a C source";
    return file;
}
