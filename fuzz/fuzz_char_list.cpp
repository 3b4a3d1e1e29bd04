// Checks the character list's invariants for arbitrary text: entries of
// lead byte and trail byte, strictly ascending, a two-byte zero terminator.
#include "document/CharList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    int nCount = -1;
    const auto pList = ExtractCharList(pData, nSize, nCount);
    if (!pList || nCount < 0 || static_cast<std::size_t>(nCount) > nSize / 2)
        std::abort();
    unsigned nPrevious = 0;
    for (int k = 0; k < nCount; ++k) {
        const unsigned nLead = pList[2 * k];
        const unsigned nCode = nLead << 8 | pList[2 * k + 1];
        if (nLead < 0x81 || nLead > 0xFE || nCode <= nPrevious)
            std::abort();
        nPrevious = nCode;
    }
    if (pList[2 * nCount] != 0 || pList[2 * nCount + 1] != 0)
        std::abort();
    return 0;
}
