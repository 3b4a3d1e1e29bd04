// Feeds arbitrary bytes to the bitmap source as a file: Load must take or
// refuse it, and a matrix made from a taken file must be readable whole.
#include "document/BmpImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// One file per fuzzing process, removed after every input: libFuzzer ends
// without running exit handlers.
const std::string& InputPath()
{
    static const std::string s_path = "/tmp/zell_fuzz_bmp_" + std::to_string(getpid()) + ".bmp";
    return s_path;
}

bool LoadInput(CBmpImage& image, const std::uint8_t* pData, std::size_t nSize)
{
    {
        std::ofstream file(InputPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    }
    const bool bTaken = image.Load(InputPath());
    std::remove(InputPath().c_str());
    return bTaken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CBmpImage image;
    if (!LoadInput(image, pData, nSize))
        return 0;
    const std::uint8_t* pMatrix = image.MakeGlyphMatrix();
    const long long nDots = static_cast<long long>(image.GetWidth()) * image.GetHeight();
    if ((pMatrix != nullptr) != (nDots > 0))
        std::abort();
    for (long long i = 0; i < nDots; ++i) {
        if (pMatrix[i] > 1)
            std::abort();
    }
    return 0;
}
