/*
 * Converts between range face text and its stored pair, one function undoing the other; both test
 * IsFontFilePath so that a file path skips the code page conversion each way.
 */
#include "document/RangeFace.h"

#include "document/CodePointRanges.h"
#include "document/FontFilePath.h"
#include "platform/Cp936.h"

#include <algorithm>

std::optional<RangeFace> ParseRangeFace(std::string_view text)
{
    // The first '=' splits the text, so a face or path may hold further ones.
    const std::size_t equals = text.find('=');
    std::u32string codePoints;
    if (equals == std::string_view::npos || equals + 1 == text.size() ||
        !AppendCodePointRanges(std::string(text.substr(0, equals)), codePoints))
        return std::nullopt;
    // unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(codePoints.begin(), codePoints.end());
    codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
    const std::string face(text.substr(equals + 1));
    return RangeFace{std::move(codePoints), IsFontFilePath(face) ? face : Utf8ToCp936(face)};
}

std::string RangeFaceText(const RangeFace& rangeFace)
{
    const std::string& face = rangeFace.second;
    return CodePointRangesText(rangeFace.first) + '=' + (IsFontFilePath(face) ? face : Cp936ToUtf8(face));
}
