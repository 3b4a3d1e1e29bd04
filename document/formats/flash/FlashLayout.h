#pragma once

#include <cstddef>
#include <cstdint>

// Where the fields of a flash font image lie, little-endian: a header, a
// table of glyph entries sorted by code point, then the bitmaps. The C
// reader in firmware/ reads the same layout; the README tables it.
namespace flash {

inline constexpr char kMagic[4] = {'Z', 'F', 'N', 'T'};
inline constexpr unsigned kVersion = 1;

// Header fields: offset from the image's start.
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kVersionAt = 4;      // u8
inline constexpr std::size_t kFlagsAt = 5;        // u8, kFlagRle
inline constexpr std::size_t kBppAt = 6;          // u8: 1, 2, 4 or 8
inline constexpr std::size_t kCountAt = 8;        // u32 glyphs
inline constexpr std::size_t kLineHeightAt = 12;  // u16
inline constexpr std::size_t kBaseLineAt = 14;    // u16 rows of the line below the baseline
inline constexpr std::size_t kAscentAt = 16;      // i16 highest ink above the baseline
inline constexpr std::size_t kDescentAt = 18;     // i16 lowest ink, negative below the baseline
inline constexpr std::size_t kMaxBoxWAt = 20;     // u16
inline constexpr std::size_t kMaxBoxHAt = 22;     // u16
inline constexpr std::size_t kTableAt = 24;       // u32 offset of the glyph table
inline constexpr std::size_t kImageSizeAt = 28;   // u32 bytes of the whole image

// Some glyph's bitmap is run-length coded.
inline constexpr unsigned kFlagRle = 1;

// A glyph entry: offset within the entry.
inline constexpr std::size_t kEntrySize = 18;
inline constexpr std::size_t kEntryCodeAt = 0;      // u32 code point
inline constexpr std::size_t kEntryBitmapAt = 4;    // u32: offset from the image's start, kBitmapRle
inline constexpr std::size_t kEntryBoxWAt = 8;      // u16
inline constexpr std::size_t kEntryBoxHAt = 10;     // u16
inline constexpr std::size_t kEntryOfsXAt = 12;     // i16 left of the box from the pen
inline constexpr std::size_t kEntryOfsYAt = 14;     // i16 bottom of the box above the baseline
inline constexpr std::size_t kEntryAdvanceAt = 16;  // u16

// The bitmap word's top bit: the bitmap is run-length coded; the other
// bits are its offset.
inline constexpr std::uint32_t kBitmapRle = 0x80000000u;
inline constexpr std::uint32_t kMaxImageSize = 0x7FFFFFFFu;

}  // namespace flash
