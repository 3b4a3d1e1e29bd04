#pragma once

// The bare loop the format benchmarks hold zell-cli against: every glyph
// rendered by BareFreeType into a cell, the cells appended to one buffer per
// thread (each thread a contiguous share of the characters and a face of
// its own), the buffers written to a file once at the end.

#include "BareFreeType.h"

#include <fstream>
#include <string>
#include <thread>
#include <vector>

inline bool BareLoop(const std::string& strFont, int nIndex, const std::u32string& cps, int nSize, bool bGrey,
                     int nThreads, const std::string& strOut)
{
    std::vector<std::string> parts(static_cast<std::size_t>(nThreads));
    std::vector<std::thread> threads;
    for (int t = 0; t < nThreads; ++t)
        threads.emplace_back([&, t] {
            BareFreeType bare(strFont, nIndex, nSize);
            const std::size_t first = cps.size() * t / nThreads, end = cps.size() * (t + 1) / nThreads;
            for (std::size_t i = first; i < end; ++i) {
                const unsigned nGlyph = bare.GlyphIndex(cps[i]);
                const std::vector<std::uint8_t>& cell = bGrey ? bare.RenderGrey(nGlyph) : bare.Render(nGlyph);
                parts[t].append(cell.begin(), cell.end());
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::ofstream out(strOut, std::ios::binary);
    for (const std::string& part : parts)
        out << part;
    return static_cast<bool>(out);
}
