#pragma once

#include "document/GlyphSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A positional font library: every glyph at a fixed offset computed from its
// GBK code (lead << 8 | trail), as firmware reads it from flash.

enum class LibraryLayout {
    Gb2312,  // rows A1-F7 x cells A1-FE, 8178 slots
    Gbk,     // leads 81-FE x trails 40-FE without 7F, 23940 slots
};

// "gb2312" or "gbk"; false for any other name.
bool LibraryLayoutFromName(std::string_view strName, LibraryLayout& layout);
// The names it takes, as "gb2312|gbk".
std::string LibraryLayoutNames();

std::size_t LibrarySlotCount(LibraryLayout layout);

// With ASCII, a block of the printable ASCII glyphs (0x20-0x7E, half width)
// follows the last slot: glyph c at LibraryAsciiOffset + (c - 0x20) x its
// bytes.
inline constexpr std::size_t kLibraryAsciiCount = 95;
std::size_t LibraryAsciiOffset(LibraryLayout layout, std::size_t nBytesPerGlyph);
// Where a library of the cell and scan order holds its ASCII
// block, and the bytes of each of its half-width glyphs.
struct LibraryAsciiBlock {
    std::size_t nOffset = 0;
    std::size_t nGlyphBytes = 0;
};
LibraryAsciiBlock AsciiBlockOf(LibraryLayout layout, Cell cell, ScanOrder order);

// The slot of a code (offset = slot x bytes per glyph), none outside the layout.
std::optional<std::size_t> LibrarySlot(LibraryLayout layout, std::uint16_t nCode);

// The code whose glyph sits in a slot; slot < LibrarySlotCount(layout).
std::uint16_t LibraryCodeOfSlot(LibraryLayout layout, std::size_t nSlot);

struct LibraryGlyph {
    std::uint16_t nCode;
    std::vector<std::uint8_t> bytes;
};

struct LibraryImage {
    std::vector<std::uint8_t> bytes;        // every slot, blank where no glyph was given
    std::vector<std::uint16_t> vecLeftOut;  // codes outside the layout, in the order given
};

// The whole library. Each slot is nBytesPerGlyph long: a glyph's bytes cut or
// padded with the blank glyph's, which is zeros when blank is empty. A later
// glyph with the same code wins.
LibraryImage BuildFontLibrary(LibraryLayout layout, std::size_t nBytesPerGlyph, const std::vector<LibraryGlyph>& glyphs,
                              const std::vector<std::uint8_t>& blank = {});
