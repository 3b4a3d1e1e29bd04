#pragma once

#include "document/GlyphSettings.h"

// The fixture font at 6 px in a 9 x 10 cell: rows of two bytes, columns of
// two bands, so every order has fill bits.
inline GlyphSettings FixtureSettings(ScanOrder order = ScanOrder::RowsHighLeft, bool bInvert = false)
{
    GlyphSettings settings;
    settings.strFaceName = "Zell Test";
    settings.nSize = 6;
    settings.cell = {9, 10};
    settings.align = Align::BottomRight;
    settings.scanOrder = order;
    settings.bInvert = bInvert;
    return settings;
}
