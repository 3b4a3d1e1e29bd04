#pragma once

#include "platform/CharSet.h"

#include <string>
#include <string_view>

// Each character of the set once, as code page 936 bytes in code order.
std::string CharSetText(CharSet set);
