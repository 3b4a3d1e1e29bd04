#pragma once

#include <string_view>

// Whether a face name given as a fallback stands for a font file: a name
// holding a '/' is a path (./x.ttf), kept as given; any other is a face
// name.
inline bool IsFontFilePath(std::string_view strFace)
{
    return strFace.find('/') != std::string_view::npos;
}
