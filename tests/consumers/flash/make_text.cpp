// Writes the text of a font the flash tests build, GBK-coded: "gb2312" is
// the whole of GB2312 and the printable ASCII, "gbk-sample" every 7th
// character of GBK and the printable ASCII.
#include "platform/CharSets.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string which = argc == 3 ? argv[1] : "";
    if (which != "gb2312" && which != "gbk-sample") {
        std::cerr << "usage: make_text gb2312|gbk-sample OUT\n";
        return 2;
    }
    std::string text;
    if (which == "gb2312") {
        text = CharSetText(CharSet::Gb2312);
    } else {
        const std::string gbk = CharSetText(CharSet::Gbk);
        for (std::size_t at = 0; at + 1 < gbk.size(); at += 14)
            text += gbk.substr(at, 2);
    }
    for (char c = 0x20; c <= 0x7E; ++c)
        text += c;
    std::ofstream(argv[2], std::ios::binary) << text;
    return 0;
}
