#pragma once

#include "engine/EnumValue.h"

// How the dots of a glyph matrix are gathered eight to a byte. The values
// are the numbers the settings form, the command line and the glyph data
// file header use.
enum class ScanOrder {
    RowsHighLeft = 0,            // rows, the first dot of a byte in bit 7
    RowsHighRight = 1,           // rows, the first dot in bit 0
    ColumnsHighTop = 2,          // columns in bands of eight rows, the top dot in bit 7
    ColumnsHighBottom = 3,       // the same, the top dot in bit 0
    WholeColumnsHighBottom = 4,  // each column over the whole height, its bands in turn, top dot in bit 0
    WholeColumnsHighTop = 5,     // the same, top dot in bit 7
};

// Every order the packer, the command line, the file header and the decoder
// know; the settings form offers the first four.
inline constexpr int kPackedScanOrderCount = 6;

// The path through the matrix that gathers the dots of one byte after
// another.
enum class ScanWalk {
    Rows,         // row by row; in a row, eight dots left to right a byte
    BandColumns,  // band of eight rows by band; in a band, column by column
    Columns,      // column by column; in a column, band by band
};

// What a scan order means for the packing. A new order is a new enumerator
// here and a row in ScanLayoutOf; a flag that applies to every order
// (inverted dots) is handed to PackGlyph beside the order.
struct ScanLayout {
    ScanWalk walk = ScanWalk::Rows;
    bool bFirstHigh = true;  // the first dot of a byte takes bit 7, else bit 0
};

constexpr ScanLayout ScanLayoutOf(ScanOrder order)
{
    switch (order) {
    case ScanOrder::RowsHighLeft:
        return {ScanWalk::Rows, true};
    case ScanOrder::RowsHighRight:
        return {ScanWalk::Rows, false};
    case ScanOrder::ColumnsHighTop:
        return {ScanWalk::BandColumns, true};
    case ScanOrder::ColumnsHighBottom:
        return {ScanWalk::BandColumns, false};
    case ScanOrder::WholeColumnsHighBottom:
        return {ScanWalk::Columns, false};
    case ScanOrder::WholeColumnsHighTop:
        return {ScanWalk::Columns, true};
    }
    return {};
}
