#pragma once

#include <functional>
#include <memory>

class FontFace;
struct LogicalFont;

// Where fonts get their faces: the font mapper, unless a test hands in
// faces of its own.
using FaceSource = std::function<std::shared_ptr<FontFace>(const LogicalFont&)>;
