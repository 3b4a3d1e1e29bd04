#pragma once

#include "document/CSourceWriter.h"
#include "document/FontLibrary.h"
#include "document/GlyphSettings.h"

#include <string>
#include <string_view>

// What a run writes: the glyph data file, a C source, the bytes alone or a
// positional font library.
enum class OutputFormat { Zell, C, Bin, Library };

// How many values each choice has, as the window's lists number them.
inline constexpr int kOutputFormatCount = 4;
inline constexpr int kToolchainCount = 4;
inline constexpr int kLibraryLayoutCount = 2;

// "zell", "c", "bin" or "library"; false for any other name.
bool OutputFormatFromName(std::string_view strName, OutputFormat& format);

// The choices beside the glyph settings that shape the written file.
struct ExportOptions {
    OutputFormat format = OutputFormat::Zell;
    Toolchain toolchain = Toolchain::Generic;
    std::string strName;  // prefix of the C names; empty for the default
    LibraryLayout layout = LibraryLayout::Gb2312;

    bool operator==(const ExportOptions&) const = default;
};

// "zell_WxH", the C names' prefix when none is given.
std::string DefaultCName(Cell cell);
