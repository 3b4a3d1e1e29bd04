#pragma once

#include "document/PictureConversion.h"
#include "document/PicturePixels.h"
#include "engine/GlyphSettings.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the document encodes: nothing yet, the picture of a bitmap file, or
// the characters of a text file.
enum class SourceKind { None, Bitmap, Text };

// What an export run encodes: a text's characters, or a picture's dots and
// pixels as the document holds them.
struct ExportSource {
    SourceKind kind = SourceKind::None;
    // Text: the double-byte characters, two code page 936 bytes each in
    // ascending code order; the printable ASCII, in code order; and the
    // code points that have no GBK code, ascending.
    std::string charList;
    std::string asciiList;
    std::u32string noGbk;
    // Bitmap: its size, whether it becomes glyph data (a 1-bit picture),
    // and its W x H dots, those the document holds (the source lives no
    // longer than the run made of it); no dots for an empty picture or
    // when they could not be made.
    Cell bitmapSize{0, 0};
    bool bGlyphBitmap = false;
    std::span<const std::uint8_t> bitmap;
    // A decoded picture whose conversion asks for grey levels or colours:
    // its own pixels (resized; shared with the document when not) and that
    // conversion, for a format that writes them; null otherwise.
    std::shared_ptr<const PicturePixels> pPixels;
    PictureConversion conversion;

    std::span<const unsigned char> CharList() const
    {
        return {reinterpret_cast<const unsigned char*>(charList.data()), charList.size()};
    }
    int CharCount() const { return static_cast<int>(charList.size() / 2); }

    // The characters of code page 936 text and those without a GBK code.
    static ExportSource OfText(std::string_view cp936, std::u32string noGbk);
    // The characters of text in the encoding; no source when the bytes are
    // no text of it.
    static ExportSource OfBytes(std::string_view bytes, TextEncoding encoding);
};
