// Zell's reader of flash font images refuses a damaged image with the
// reason, before it reads a glyph out of range.
#include "document/ExportOptions.h"
#include "document/ZellDoc.h"
#include "document/formats/flash/FlashReader.h"
#include "platform/Cp936.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Overwrites nBytes bytes in place, lowest byte first, so 1000 in four bytes becomes E8 03 00 00.
// The string is not grown, so the caller must keep at + nBytes within it.
void PutLe(std::string& bytes, std::size_t at, std::uint32_t v, int nBytes)
{
    for (int k = 0; k < nBytes; ++k)
        bytes[at + k] = static_cast<char>(v >> (8 * k) & 0xFF);
}

// Entry i of the table, which follows the 32-byte header.
constexpr std::size_t Entry(std::size_t i)
{
    // Entries are 18 bytes long, so entry 1 starts at byte 50 and entry 2 at byte 68.
    return 32 + 18 * i;
}

struct Damage {
    const char* pszName;
    void (*damage)(std::string& image);
    const char* pszReason;
};

// Within an entry the code point comes first, the bitmap's offset at +4 and the box at +8. Entry 1
// belongs to 二 (U+4E8C); writing 0x10 there puts it below 一 (U+4E00) in entry 0, which breaks the
// ascending order.
const Damage kDamages[] = {
    {"another magic", [](std::string& s) { s[1] = 'X'; }, "not a flash font image"},
    {"a later version", [](std::string& s) { s[4] = 2; }, "version 2; this reads version 1"},
    {"3 bits a dot", [](std::string& s) { s[6] = 3; }, "of 3 bits a dot"},
    {"cut short", [](std::string& s) { s.resize(s.size() - 3); }, "it was cut short"},
    {"a table past the end", [](std::string& s) { PutLe(s, 8, 1000, 4); }, "glyph table lies outside the image"},
    {"code points out of order", [](std::string& s) { PutLe(s, Entry(1), 0x10, 4); },
     "out of code point order at entry 1"},
    {"a box past the cell limits", [](std::string& s) { PutLe(s, Entry(0) + 8, 5000, 2); }, "has a box of 5000*"},
    {"a bitmap past the end", [](std::string& s) { PutLe(s, Entry(2) + 4, 0x7FFFFFF0, 4); },
     "bitmap runs past the end of the image"},
};

TEST(FlashImage, DamagedImagesAreRefusedWithTheReason)
{
    const TestDir dir("zell-flash-image");
    CZellDoc doc;
    ASSERT_TRUE(doc.OpenTextBytes(Utf8ToCp936("永一口二"), TextEncoding::Gbk, "text").Ok());
    GlyphSettings settings;
    settings.strFaceName = "Zell Test";
    settings.nSize = 6;
    ExportOptions options;
    options.format = FindFormat("flash");
    ASSERT_TRUE(doc.Export(settings, options, (dir / "font.bin").string()).Ok());
    const std::string image = Slurp(dir / "font.bin");
    // The undamaged image must read back first; otherwise a refusal below could come from the
    // export and not from the damage.
    const DecodedFile intact = ReadFlashImage(image, {});
    ASSERT_TRUE(intact.Ok()) << intact.strError;
    ASSERT_EQ(intact.glyphs.size(), 4u);
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.pszName);
        // Each damage works on its own copy, so the rows do not add up.
        std::string damaged = image;
        d.damage(damaged);
        const DecodedFile file = ReadFlashImage(damaged, {});
        EXPECT_NE(file.strError.find(d.pszReason), std::string::npos) << file.strError;
    }
}

}  // namespace
