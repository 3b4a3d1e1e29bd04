#pragma once

// Tests that build with the cross compilers and run simulators through the
// shell.

#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <string>

inline bool HasTool(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command in the folder; its standard output and error.
inline std::string RunIn(const TestDir& dir, const std::string& cmd, int& nStatus)
{
    const std::string full = "cd '" + dir.String() + "' && " + cmd + " > out.txt 2>&1";
    nStatus = std::system(full.c_str());
    return Slurp(dir / "out.txt");
}
