#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

// The whole content of a file, or nothing when it cannot be read or holds
// more than nMaxBytes (a device or FIFO never ends); the reason goes to
// *pError.
std::optional<std::string> ReadWholeFile(const std::string& strPath, std::string* pError = nullptr,
                                         std::size_t nMaxBytes = std::numeric_limits<std::size_t>::max());

// Moves strFrom to strTo, replacing a file there. Across file systems the
// bytes are copied into a new file that replaces strTo only when complete
// (see AtomicFile), and only then is strFrom removed, so no file is lost on
// failure.
bool MoveReplacing(const std::string& strFrom, const std::string& strTo, std::string* pError);
