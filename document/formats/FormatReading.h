#pragma once

#include "document/GlyphFileReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pieces the readers of the formats share.

// Every "0xHH" token of the text, appended to bytes.
void AppendHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes);

// The two numbers of "W*H" right after the marker, when the line holds it.
bool ReadSize(std::string_view line, const std::string& marker, Cell& cell);

// A header line naming the scan order or the polarity.
void ReadTitle(std::string_view title, DecodedFile& file);

// A glyph named by its code page 936 bytes (none for an unnamed one).
DecodedGlyph GlyphOf(std::string_view chars);

// True when both sides are 1 to kMaxCellSide, as generation takes them;
// else false, with the reason in file.
bool CellInLimits(Cell cell, DecodedFile& file);

// True, with the reason in file, past kMaxDecodedGlyphs: a reader stops
// there instead of holding a hostile file's millions of tiny glyphs.
bool TooManyGlyphs(std::size_t nGlyphs, DecodedFile& file);

// The most dots a decoded file holds, all its glyphs together: as many as
// the largest file read holds bits. Boxes or runs that state more are
// refused before their dots are allocated.
inline constexpr std::size_t kMaxDecodedDots = kMaxGlyphFileBytes * 8;

// True, with the reason in file, when a reader holding nHeld dots would
// pass kMaxDecodedDots with nMore; else adds nMore to nHeld.
bool TooManyDots(std::size_t& nHeld, std::size_t nMore, DecodedFile& file);

// The number right after the marker, when the line holds it.
void ReadCount(std::string_view line, const std::string& marker, std::optional<std::size_t>& count);

// Refuses, with the reason in file, a file holding another number of
// glyphs (what names them) than its header states: a file cut short.
void CheckStatedCount(const std::optional<std::size_t>& stated, std::size_t nFound, const std::string& what,
                      DecodedFile& file);

// Turns each glyph's bytes (held in dots) into its matrix; a half-width
// glyph has the half-width cell.
void UnpackGlyphs(DecodedFile& file, Cell halfCell = {0, 0});

// Glyphs of the hinted cell, order and polarity, one after another; a
// library (nSlots given) keeps the slots that hold ink, named by slotCode.
DecodedFile ReadPlainGlyphs(const std::string& bytes, const DecodeHints& hints, std::size_t nSlots = 0,
                            std::uint16_t (*slotCode)(LibraryLayout, std::size_t) = nullptr);
