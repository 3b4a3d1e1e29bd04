#pragma once

#include "document/formats/FixedCellFormat.h"
#include "document/formats/FormatDescription.h"

// The glyphs' bytes alone, one after another, without a header.
class BinFormat : public FixedCellFormat {
public:
    using FixedCellFormat::FixedCellFormat;
};

extern const FormatDescription kBinFormat;
