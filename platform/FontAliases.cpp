/*
 * Scans a fontconfig file as plain text, without an XML parser, and turns alias blocks into a name
 * with its preferred families. The reader cuts out one block at a time, and a position passed by
 * reference carries the inner scan forward, with npos as its end mark. Names come back exactly as
 * written, entities and blanks included.
 */
#include "platform/FontAliases.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// The text between the next open and close tag from nPos on; npos in nPos
// when there is none.
std::string_view NextElement(std::string_view text, std::string_view tag, std::size_t& nPos)
{
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const std::size_t nOpen = text.find(open, nPos);
    const std::size_t nClose = nOpen == std::string_view::npos ? nOpen : text.find(close, nOpen);
    if (nClose == std::string_view::npos) {
        nPos = std::string_view::npos;
        return {};
    }
    // For a family element holding just A at position 0, the close tag starts at 9, so one
    // character from 8 is returned and the next search starts at 18.
    nPos = nClose + close.size();
    return text.substr(nOpen + open.size(), nClose - nOpen - open.size());
}

std::vector<std::string> Families(std::string_view text)
{
    std::vector<std::string> families;
    for (std::size_t nPos = 0;;) {
        const std::string_view family = NextElement(text, "family", nPos);
        if (nPos == std::string_view::npos)
            return families;
        families.emplace_back(family);
    }
}

}  // namespace

std::vector<FontAlias> ReadFontAliases(const std::string& strConfFile)
{
    std::ifstream in(strConfFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<FontAlias> aliases;
    std::size_t nPos = 0;
    // An <alias> tag may carry attributes (binding="strong"): found by its start.
    for (std::size_t nStart; (nStart = text.find("<alias", nPos)) != std::string::npos;) {
        const std::size_t nEnd = text.find("</alias>", nStart);
        if (nEnd == std::string::npos)
            break;
        const std::string_view body = std::string_view(text).substr(nStart, nEnd - nStart);
        nPos = nEnd;
        // Only families ahead of the prefer list count as names; without this cut, an alias
        // lacking a name of its own would take its first preferred family.
        const std::vector<std::string> names = Families(body.substr(0, body.find("<prefer>")));
        std::size_t nPrefer = 0;
        const std::string_view prefer = NextElement(body, "prefer", nPrefer);
        if (!names.empty() && nPrefer != std::string_view::npos)
            aliases.push_back({names.front(), Families(prefer)});
    }
    return aliases;
}
