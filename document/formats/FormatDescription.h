#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class GlyphFileWriter;
class IGlyphFormat;
struct DecodeHints;
struct DecodedFile;
struct ExportOptions;
struct GlyphSettings;
struct PictureConversion;

// What a format finds its glyphs by: GBK codes or Unicode code points.
enum class GlyphIndex { Gbk, Unicode };

// The choices beside the glyph settings that a format may take.
enum class FormatOption : unsigned {
    Name = 1,        // the prefix of its C names
    Toolchain = 2,   // the compiler its C data is stored for
    Layout = 4,      // the slots of a font library
    Ascii = 8,       // the text's ASCII as half-width glyphs
    Monospace = 16,  // every glyph with the advance of the widest
    Bpp = 32,        // grey levels: 1, 2, 4 or 8 bits a dot
    Compress = 64,   // run-length compressed glyph bitmaps
};

// An option of one format's own, declared in its description: the command
// line offers it as --NAME with this help, and refuses it with any format
// that does not declare it. Its value is kept in ExportOptions::formatValues
// under the name; formats declaring the same name give it the same meaning.
struct FormatOwnOption {
    std::string_view name;          // without dashes: "lv-include"
    std::string_view valueName;     // in --help: "PATH"
    std::string_view help;          // its --help lines, "\n" between them
    std::string_view accepted;      // what it takes, as a bad value's message says it
    std::string_view defaultValue;  // what the writer uses when it is not given
    bool (*valid)(std::string_view value) = nullptr;
    // Why a value is refused, beyond what it takes; null, or empty, for no
    // more to say. The document asks it too, for values the window gives.
    std::string (*problem)(std::string_view value) = nullptr;
};

// One output format, described once: the command line's choices and help,
// the Export dialog's list and controls, the options it accepts and
// --decode's reading all come from here.
struct FormatDescription {
    std::string_view name;                             // as --format names it
    std::string_view label;                            // in the Export dialog's list
    std::string_view summary;                          // its --help text, lines of at most 56 characters
    std::string_view fileFilter;                       // the Export dialog's file name filter
    unsigned options = 0;                              // the FormatOption bits it takes
    std::span<const FormatOwnOption> ownOptions = {};  // the options of its own
    GlyphIndex index = GlyphIndex::Gbk;
    // Each glyph is its own ink box with an advance, drawn whole unless a
    // cell is given, instead of a fixed cell of dots.
    bool bProportional = false;
    std::unique_ptr<IGlyphFormat> (*makeWriter)(const ExportOptions& options, const GlyphSettings& settings,
                                                GlyphFileWriter& writer) = nullptr;
    // Reads a file of this format back, as the display draws its bytes.
    DecodedFile (*read)(const std::string& bytes, const DecodeHints& hints) = nullptr;
    // True when the bytes announce this format. Null for a format whose
    // bytes say nothing of themselves, read only when named with its hints.
    bool (*recognises)(std::string_view bytes) = nullptr;
    // With the Ascii option: every printable ASCII character (0x20-0x7E),
    // not only the text's.
    bool bWholeAscii = false;
    // The bits a dot when --bpp is not given, for a format that takes it.
    int nDefaultBpp = 1;
    // A proportional format whose bytes run in the settings' scan order.
    bool bFollowsScanOrder = false;
    // Writes a picture's colours or grey levels (--color, --bpp with a
    // picture), not only its dots.
    bool bPictureColours = false;
    // Takes a picture alone: a text source is refused.
    bool bPictureOnly = false;
    // Why it cannot write a picture so converted, its own options left as
    // they default; null, or empty, when it can.
    std::string (*pictureRefusal)(const PictureConversion& conversion) = nullptr;

    bool Takes(FormatOption option) const { return (options & static_cast<unsigned>(option)) != 0; }
    bool Declares(std::string_view ownName) const
    {
        for (const FormatOwnOption& own : ownOptions) {
            if (own.name == ownName)
                return true;
        }
        return false;
    }
};

// The FormatOption bits of the given options.
constexpr unsigned OptionBits(std::initializer_list<FormatOption> list)
{
    unsigned bits = 0;
    for (const FormatOption option : list)
        bits |= static_cast<unsigned>(option);
    return bits;
}
