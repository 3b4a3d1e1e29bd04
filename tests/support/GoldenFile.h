#pragma once

// A golden glyph data file as this build writes it: its bytes with the
// build's version in the version line, so that a new version number
// leaves the golden files as they are.

#include "tests/support/TestFiles.h"
#include "version/ZellVersion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

inline std::string ReadGolden(const std::string& strName)
{
    std::string bytes = Slurp(std::filesystem::path(ZELL_FIXTURES) / "golden" / strName);
    constexpr std::string_view kLead = "//Zell ";
    const std::size_t at = bytes.find(kLead);
    const std::size_t end = at == std::string::npos ? at : bytes.find(' ', at + kLead.size());
    EXPECT_NE(end, std::string::npos) << strName << " has no version line";
    if (end != std::string::npos)
        bytes.replace(at + kLead.size(), end - at - kLead.size(), ZELL_VERSION);
    return bytes;
}
