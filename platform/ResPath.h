#pragma once

#include <string>
#include <string_view>

// Path of a file under the program's res/ directory: looked for in
// $ZELL_RES_DIR, then next to the executable: res/ (the build tree links it
// to the source's), then ../share/zell/res/ (an installed tree). Empty when
// not found.
std::string FindResFile(std::string_view strRelative);
