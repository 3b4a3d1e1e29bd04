#pragma once

#include "files/Outcome.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

// The most a text source or standard input may hold: far beyond any
// character set one would want glyphs for.
inline constexpr std::size_t kMaxTextBytes = std::size_t{256} << 20;

// The folder part of strPath: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& strPath);

// Reads the whole regular file into strContent; NotAFile for a FIFO, device
// or folder, which is refused unread; Unreadable, with the reason, when it
// cannot be read or holds more than nMaxBytes.
Outcome ReadWholeFile(const std::string& strPath, std::string& strContent,
                      std::size_t nMaxBytes = std::numeric_limits<std::size_t>::max());

// Reads descriptor fd to its end into strContent, the same way.
Outcome ReadAll(int fd, std::string& strContent, std::size_t nMaxBytes);

// Writes all of bytes to descriptor fd; Unwritable, for strPath, with the
// reason when a write fails.
Outcome WriteAllTo(int fd, std::string_view bytes, const std::string& strPath);
