#include "cli/CliOptions.h"
#include "cli/CliRunner.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    CliOptions options;
    std::string strError;
    if (!ParseCliOptions(args, options, strError)) {
        std::cerr << "zell-cli: " << strError << '\n';
        return 2;
    }
    std::ios::sync_with_stdio(false);
    return CliRunner(std::cin, std::cout, std::cerr).Run(options);
}
