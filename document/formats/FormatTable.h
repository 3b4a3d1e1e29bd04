#pragma once

#include "document/formats/FormatDescription.h"

#include <span>
#include <string>
#include <string_view>

// Every output format, in the order the window and --help list them; the
// first is the default.
std::span<const FormatDescription* const> OutputFormats();

// The glyph data file.
const FormatDescription& DefaultFormat();

// The format --format names so; null for any other name.
const FormatDescription* FindFormat(std::string_view name);

// The formats that write a picture's grey levels and colours, as
// "--format a, --format b"; "no format" when none does.
std::string PictureColourFormatNames();
