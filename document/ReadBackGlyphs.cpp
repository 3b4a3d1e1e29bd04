/*
 * Exports the characters to a file in a working folder, reads it whole and decodes it again; a
 * step that fails before decoding gives an empty result.
 */
#include "document/ReadBackGlyphs.h"

#include "document/ZellDoc.h"
#include "files/FileOps.h"
#include "files/WorkingFolder.h"

std::vector<DecodedGlyph> ReadBackGlyphs(const std::string& strChars, const GlyphSettings& settings,
                                         const ExportOptions& options)
{
    if (strChars.empty())
        return {};
    // A folder of its own holds the file only while it is read.
    WorkingFolder folder;
    std::string strFolder;
    CZellDoc doc;
    if (!folder.Path(strFolder).Ok() || !doc.OpenTextBytes(strChars, TextEncoding::Gbk, "preview").Ok())
        return {};
    const std::string strPath = strFolder + "/preview";
    if (!doc.Export(settings, options, strPath).Ok())
        return {};
    std::string bytes;
    if (!ReadWholeFile(strPath, bytes, kMaxGlyphFileBytes).Ok())
        return {};
    // The decoder is handed bytes without a file name, so the options' format goes along as a
    // hint.
    DecodeHints hints;
    hints.format = options.format;
    return DecodeGlyphFile(bytes, hints).glyphs;
}
