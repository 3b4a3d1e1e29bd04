#pragma once

// zell-cli run through the shell in a test's folder.

#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <string>

#include <sys/wait.h>

struct RunResult {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// Runs zell-cli with the arguments (shell words) in the folder.
inline RunResult RunCli(const TestDir& dir, const std::string& args)
{
    const std::string cmd = "cd '" + dir.String() + "' && '" ZELL_BINARY_DIR "/zell-cli' " + args + " >'" +
                            (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout"), Slurp(dir / "stderr")};
}
