#pragma once

#include <string>
#include <string_view>

// Path of a file under the program's res/ directory: looked for in
// $ZELL_RES_DIR, then in the source tree's res/ the build knows, then next
// to the executable (res/, then ../share/zell/res/). Empty when not found.
std::string FindResFile(std::string_view strRelative);
