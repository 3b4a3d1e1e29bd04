#pragma once

// The settings vocabulary the front ends hand to the document: scan order,
// alignment, cell and the settings struct itself.
#include "engine/GlyphSettings.h"
