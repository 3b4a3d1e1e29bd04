#pragma once

#include "files/Outcome.h"

#include <cstddef>
#include <limits>
#include <string>

// Reads the whole file into strContent; Unreadable, with the reason, when
// it cannot be read or holds more than nMaxBytes (a device or FIFO never
// ends).
Outcome ReadWholeFile(const std::string& strPath, std::string& strContent,
                      std::size_t nMaxBytes = std::numeric_limits<std::size_t>::max());

// Moves strFrom to strTo, replacing a file there. Across file systems the
// bytes are copied into a new file that replaces strTo only when complete
// (see AtomicFile), and only then is strFrom removed, so no file is lost on
// failure.
// Unwritable, for strTo, when the move fails.
Outcome MoveReplacing(const std::string& strFrom, const std::string& strTo);
