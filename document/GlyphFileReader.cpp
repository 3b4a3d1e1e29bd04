#include "document/GlyphFileReader.h"

#include "document/formats/FormatTable.h"

DecodedFile DecodeGlyphFile(const std::string& strBytes, const DecodeHints& hints)
{
    // A format whose bytes say nothing of themselves is read as named.
    if (hints.format && !hints.format->recognises)
        return hints.format->read(strBytes, hints);
    for (const FormatDescription* pFormat : OutputFormats()) {
        if (pFormat->recognises && pFormat->recognises(strBytes))
            return pFormat->read(strBytes, hints);
    }
    DecodedFile file;
    file.strError = "neither a glyph data file nor a C source";
    return file;
}
