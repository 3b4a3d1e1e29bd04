#pragma once

#include "cli/CliOptions.h"

#include <string>
#include <vector>

// One output a config file names: the command line it equals and the
// options that line gives.
struct ConfigOutput {
    std::vector<std::string> args;
    CliOptions options;
};

// What a config file asks for: each [[output]] table over [defaults], its
// keys the options' own names, its paths taken from the file's folder.
struct CliConfig {
    std::vector<ConfigOutput> outputs;
    std::string strError;  // "fonts.toml:7: unknown key 'sise'"

    bool Ok() const { return strError.empty(); }
};

// Reads the config file at strPath; strError names the file, line and key
// of the first thing it cannot use.
CliConfig ReadCliConfig(const std::string& strPath);

// The config file (TOML) whose one output equals the options a command
// line gave.
std::string ConfigOfOptions(const CliOptions& options);

// args as a shell command line after "zell-cli", each quoted when needed.
std::string CommandLineOf(const std::vector<std::string>& args);
