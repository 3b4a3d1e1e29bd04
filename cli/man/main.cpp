// zell-man-page TEMPLATE BODIES VERSION: prints zell-cli(1), its option
// sections written from the option table; the build keeps what it prints.
#include "cli/ManPage.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace {

bool Slurp(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.is_open() && !in.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: zell-man-page TEMPLATE BODIES VERSION\n";
        return 2;
    }
    std::string strTemplate;
    std::string bodies;
    if (!Slurp(argv[1], strTemplate) || !Slurp(argv[2], bodies)) {
        std::cerr << "zell-man-page: cannot read " << argv[1] << " or " << argv[2] << "\n";
        return 1;
    }
    std::string page;
    std::string error;
    if (!ManPage(strTemplate, bodies, argv[3], page, error)) {
        std::cerr << "zell-man-page: " << error << "\n";
        return 1;
    }
    std::cout << page;
    return std::cout.flush() ? 0 : 1;
}
