#include "document/GlyphFileReader.h"

#include "document/formats/FormatTable.h"

namespace {

DecodedFile ReadAs(const FormatDescription& format, const std::string& strBytes, const DecodeHints& hints)
{
    DecodedFile file = format.read(strBytes, hints);
    file.bProportional = format.bProportional;
    return file;
}

// Why bytes no format tells as its own are refused: the formats that do,
// and what reads the others.
std::string Unrecognised()
{
    std::string strTold;
    std::string strNamed;
    std::string strFlags;
    for (const FormatDescription* pFormat : OutputFormats()) {
        const std::string name(pFormat->name);
        if (pFormat->recognises) {
            strTold += (strTold.empty() ? "" : ", ") + name;
        } else {
            strNamed += (strNamed.empty() ? "a " : " or ") + name;
            strFlags += (strFlags.empty() ? "--format " : " or --format ") + name;
        }
    }
    const std::string strWhy = "not a file of the formats that say what they are (" + strTold + ")";
    return strNamed.empty() ? strWhy : strWhy + ": " + strNamed + " file needs " + strFlags;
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
    file.strError = Unrecognised();
    return file;
}
