#pragma once

#include "document/GlyphSettings.h"
#include "document/formats/CSourceWriter.h"
#include "document/formats/CText.h"
#include "document/formats/FontLibrary.h"
#include "document/formats/FormatTable.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

// How many values each choice has, as the window's lists number them.
inline constexpr int kToolchainCount = 4;
inline constexpr int kLibraryLayoutCount = 2;

// The choices beside the glyph settings that shape the written file.
struct ExportOptions {
    const FormatDescription* format = &DefaultFormat();
    Toolchain toolchain = Toolchain::Generic;
    std::string strName;  // prefix of the C names; empty for the default
    LibraryLayout layout = LibraryLayout::Gb2312;
    // The text's printable ASCII as half-width glyphs after the others, for
    // a format that takes them.
    bool bAscii = false;
    // Proportional glyphs all advance as far as the widest, for a format
    // that takes it.
    bool bMonospace = false;
    // Bits a dot of grey glyphs (1, 2, 4 or 8), for a format that takes them.
    int nBpp = 1;
    // Run-length compressed bitmaps, for a format that takes it.
    bool bCompress = false;
    // The values of the formats' own options given, by option name.
    std::map<std::string, std::string, std::less<>> formatValues;
    // Proportional glyphs are drawn in the settings' cell, which places and
    // cuts them (--cell); otherwise each is drawn whole, in its own box.
    bool bGlyphCell = false;
    // A format whose data takes more bytes is refused; 0 for no limit.
    std::size_t nBudget = 0;
    // The C source of a picture is an X bitmap (XBM): NAME_width,
    // NAME_height and NAME_bits, rows with the left dot in bit 0.
    bool bXbm = false;

    bool operator==(const ExportOptions&) const = default;
};

// Whether glyphs can be drawn at nBpp bits a dot: 1, 2, 4 or 8.
constexpr bool IsDrawnBpp(int nBpp)
{
    return nBpp == 1 || nBpp == 2 || nBpp == 4 || nBpp == 8;
}

// The bits a dot the options' format is drawn at: 1 unless it takes grey.
int DrawnBpp(const ExportOptions& options);

// The options' format keeps each glyph's own box and advance, as display
// libraries draw text.
bool WritesProportional(const ExportOptions& options);

// The options' format draws each glyph whole, in no cell (see bGlyphCell).
bool DrawsWhole(const ExportOptions& options);

// The options' format takes ASCII glyphs and they are asked for.
bool WritesAscii(const ExportOptions& options);

// The value of a format's own option: as given, else its default.
std::string_view OwnValue(const ExportOptions& options, const FormatOwnOption& own);

// "zell_WxH", the C names' prefix when none is given.
std::string DefaultCName(Cell cell);

// Why a C name the options' format takes (the name, an LVGL fallback) is
// no name the written C or C++ can define or refer to; empty when all are.
std::string CNamesProblem(const ExportOptions& options);
