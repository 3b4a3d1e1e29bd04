/*
 * Turns logical fonts into matched faces through the one shared FontMapper and checks the family
 * name, font file and collection index that come back. Names are written in UTF-8 here and
 * converted to CP936 on the way in, since the mapper takes and lists names in that encoding. Later
 * tests compare the mapper's face list with what its matching, its name queries and the font files
 * themselves say. The expected results depend on the fixture fonts and on SungtiL and Zen Hei
 * being found; the Micro Hei test alone skips itself when its font is absent.
 */
#include "platform/FontMapper.h"
#include "platform/Cp936.h"
#include "platform/FaceFile.h"
#include "platform/FontCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Sets name and weight only, so the height stays at LogicalFont's default. A character outside the
// code page would turn into a question mark and ask for a different name.
LogicalFont Font(const char* pUtf8Face, int nWeight = 400)
{
    LogicalFont font;
    font.strFaceName = Utf8ToCp936(pUtf8Face);
    font.nWeight = nWeight;
    return font;
}

// The size check comes first because the subtraction would wrap for a string shorter than the
// suffix. Callers start the suffix with a slash, which makes the whole file name count while the
// directory stays free.
bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Contains(const std::vector<std::string>& names, const char* pUtf8)
{
    return std::find(names.begin(), names.end(), Utf8ToCp936(pUtf8)) != names.end();
}

// Kept in UTF-8, so a name taken from the mapper's list must be converted before it is compared
// with these.
const std::string kSongAliases[] = {"宋体", "新宋体", "SimSun", "NSimSun"};

TEST(FontMapper, WindowsSongNamesResolveToSungtiL)
{
    for (const std::string& strName : kSongAliases) {
        const char* pName = strName.c_str();
        // All three weights must end at the same file: asking an alias for bold may not lead to
        // another family.
        for (int nWeight : {0, 400, 700}) {
            const MatchedFace face = FontMapper::Instance().Match(Font(pName, nWeight));
            EXPECT_EQ(face.strFamily, "AR PL SungtiL GB") << pName << " weight " << nWeight;
            EXPECT_TRUE(EndsWith(face.strFile, "/gbsn00lp.ttf")) << face.strFile;
            EXPECT_EQ(face.nIndex, 0);
        }
    }
}

// nIndex is the face's place inside a collection file, and 0 for a file with a single face.
struct CollectionCase {
    const char* pName;
    const char* pFile;
    int nIndex;
    const char* pFamily;
};

// A family name draws its own face of a collection, even where a sibling
// lists that name among its full names (the fixture pair, as the real
// WenQuanYi Micro Hei collection does); the sibling keeps its own name.
const CollectionCase kCollectionFaces[] = {
    {"WenQuanYi Zen Hei", "/wqy-zenhei.ttc", 0, "WenQuanYi Zen Hei"},
    {"WenQuanYi Zen Hei Mono", "/wqy-zenhei.ttc", 1, "WenQuanYi Zen Hei Mono"},
    {"Zell Pair", "/zelltest-pair.ttc", 1, "Zell Pair"},
    {"zell pair", "/zelltest-pair.ttc", 1, "Zell Pair"},
    {"Zell Pair Mono", "/zelltest-pair.ttc", 0, "Zell Pair Mono"},
    {"Zell Test", "/zelltest.bdf", 0, "Zell Test"},
};

TEST(FontMapper, NamedFaceIsChosenWithItsCollectionIndex)
{
    for (const CollectionCase& c : kCollectionFaces) {
        for (int nWeight : {400, 700}) {
            const MatchedFace face = FontMapper::Instance().Match(Font(c.pName, nWeight));
            EXPECT_EQ(face.strFamily, c.pFamily) << c.pName << " " << nWeight;
            EXPECT_TRUE(EndsWith(face.strFile, c.pFile)) << c.pName << ": " << face.strFile;
            EXPECT_EQ(face.nIndex, c.nIndex) << c.pName << " " << nWeight;
        }
    }
}

TEST(FontMapper, MicroHeiFamilyDrawsTheFirstFaceOfItsCollection)
{
    // The catalog is asked directly, to learn whether the collection is installed and which file
    // holds it. Both names must then resolve into that file, at index 0 and 1.
    const std::vector<CatalogFace> mono = FontCatalog().FacesNamed("WenQuanYi Micro Hei Mono", 400);
    if (mono.empty())
        GTEST_SKIP() << "WenQuanYi Micro Hei is not installed (Debian package fonts-wqy-microhei)";
    for (const auto& [pName, nIndex] :
         {std::pair{"WenQuanYi Micro Hei", 0}, std::pair{"WenQuanYi Micro Hei Mono", 1}}) {
        const MatchedFace face = FontMapper::Instance().Match(Font(pName));
        EXPECT_EQ(face.strFile, mono.front().strFile) << pName;
        EXPECT_EQ(face.nIndex, nIndex) << pName;
        EXPECT_EQ(face.strFamily, pName);
    }
}

// A name draws a face of that name, an alias a face it prefers; a name
// whose faces are no GB2312 faces, or no face's name, draws another face.
TEST(FontMapper, TellsWhetherTheNameDrawsAFaceOfThatName)
{
    // The two answers are independent: "Zell Latin" exists but is not drawn under its name, while
    // an alias counts as named although its face's family is called something else.
    const struct {
        const char* pName;
        bool bExists;
        bool bNamed;
    } kCases[] = {
        {"Zell Pair", true, true},   {"文泉驿正黑", true, true},     {"宋体", true, true},
        {"Zell Latin", true, false}, {"No Such Face", false, false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(FontMapper::Instance().FaceExists(Utf8ToCp936(c.pName)), c.bExists) << c.pName;
        EXPECT_EQ(FontMapper::Instance().DrawsNamedFace(Utf8ToCp936(c.pName)), c.bNamed) << c.pName;
    }
}

TEST(FontMapper, FaceWithoutTheReferenceCharacterIsPassedOver)
{
    EXPECT_NE(FontMapper::Instance().Match(Font("Zell Latin")).strFamily, "Zell Latin");
}

TEST(FontMapper, UnknownNameStillYieldsAFace)
{
    for (const char* pName : {"No Such Face", ""}) {
        const LogicalFont font = Font(pName);
        EXPECT_FALSE(FontMapper::Instance().FaceExists(font.strFaceName)) << pName;
        EXPECT_FALSE(FontMapper::Instance().Match(font).strFile.empty());
        const std::shared_ptr<FontFace> face = FontMapper::Instance().CreateFace(font);
        ASSERT_NE(face, nullptr);
        // The two bytes are 永 in CP936, so the substitute face must be able to measure a Chinese
        // character, not merely open.
        EXPECT_GT(face->MeasureText("\xD3\xC0").cx, 0);
    }
}

TEST(FontMapper, FaceExistsByAnyFamilyOrFullNameIgnoringCase)
{
    for (const char* pName : {"AR PL SungtiL GB", "ar pl sungtil gb", "文鼎ＰＬ简报宋", "文泉驿正黑", "Zell Test"})
        EXPECT_TRUE(FontMapper::Instance().FaceExists(Utf8ToCp936(pName))) << pName;
    // "Zell" begins several installed names but is none of them: only whole names match.
    EXPECT_FALSE(FontMapper::Instance().FaceExists(Utf8ToCp936("Zell")));
}

TEST(FontMapper, FaceListNamesEachGb2312FamilyOnceByFullName)
{
    const std::vector<std::string> names = FontMapper::Instance().ListGb2312Faces(false);
    for (const char* pName :
         {"文鼎ＰＬ简报宋", "文泉驿正黑", "文泉驿等宽正黑", "文泉驿点阵正黑", "Zell Test", "Zell Outline"})
        EXPECT_TRUE(Contains(names, pName)) << pName;
    EXPECT_FALSE(Contains(names, "AR PL SungtiL GB")) << "the Simplified Chinese full name comes first";
    EXPECT_FALSE(Contains(names, "Zell Latin"));
    // A set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // The order is that of the CP936 bytes, so ASCII names come before those starting with a
    // Chinese character.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(FontMapper, FaceListNamesTheProgramsAliasesOfInstalledFaces)
{
    const std::vector<std::string> names = FontMapper::Instance().ListGb2312Faces(false);
    for (const std::string& strName : kSongAliases) {
        EXPECT_TRUE(Contains(names, strName.c_str())) << strName;
        EXPECT_TRUE(FontMapper::Instance().FaceExists(Utf8ToCp936(strName))) << strName;
    }
}

// "Zell Outline" claims GB2312 by its OS/2 code pages only: fontconfig sees
// no zh-cn coverage in it, yet a listed name draws the face it names, other
// names than the aliases (drawn with SungtiL, above) included. The face
// drawn is checked by its own name table, which the list takes the names
// from: its full name or family as FreeType reads them.
TEST(FontMapper, EveryListedNameDrawsWithAFaceOfThatName)
{
    // Passing true brings in the "@" names too, so each of them must also be a name its own font
    // file carries.
    for (const std::string& strName : FontMapper::Instance().ListGb2312Faces(true)) {
        const std::string strUtf8 = Cp936ToUtf8(strName);
        if (std::find(std::begin(kSongAliases), std::end(kSongAliases), strUtf8) != std::end(kSongAliases))
            continue;
        EXPECT_TRUE(FontMapper::Instance().DrawsNamedFace(strName)) << strUtf8;
        const MatchedFace face = FontMapper::Instance().Match(Font(strUtf8.c_str()));
        // The index matters: in a collection, face 0 would report a sibling's names.
        const std::shared_ptr<FaceFile> file = FaceFile::Open(face.strFile, face.nIndex);
        ASSERT_NE(file, nullptr) << face.strFile;
        EXPECT_TRUE(file->FullName() == strUtf8 || file->FamilyName() == strUtf8)
            << strUtf8 << " draws with " << face.strFile << " face " << face.nIndex << ", named " << file->FullName()
            << " / " << file->FamilyName();
    }
}

struct StyleCase {
    const char* pName;
    int nWeight;
    const char* pFile;
};

// The weight picks among the styles of a family; a full name is its face.
const StyleCase kStyles[] = {
    {"Zell Outline", 400, "/zelltest-outline.ttf"},           {"Zell Outline", 0, "/zelltest-outline.ttf"},
    {"Zell Outline", 700, "/zelltest-outline-bold.ttf"},      {"zell outline", 900, "/zelltest-outline-bold.ttf"},
    {"Zell Outline Bold", 400, "/zelltest-outline-bold.ttf"},
};

TEST(FontMapper, WeightChoosesAmongTheStylesOfANamedFace)
{
    for (const StyleCase& c : kStyles) {
        const MatchedFace face = FontMapper::Instance().Match(Font(c.pName, c.nWeight));
        // Both styles share this family name, so only the file check below tells regular from
        // bold. Weight 900 has no file of its own and takes the bold one.
        EXPECT_EQ(face.strFamily, "Zell Outline") << c.pName << " " << c.nWeight;
        EXPECT_TRUE(EndsWith(face.strFile, c.pFile)) << c.pName << " " << c.nWeight << ": " << face.strFile;
    }
}

TEST(FontMapper, VerticalSwitchShowsAndHidesAtFaces)
{
    FontMapper& mapper = FontMapper::Instance();
    EXPECT_FALSE(Contains(mapper.ListGb2312Faces(false), "@Zell Test"));
    const std::vector<std::string> withVertical = mapper.ListGb2312Faces(true);
    EXPECT_TRUE(Contains(withVertical, "@Zell Test"));
    EXPECT_TRUE(Contains(withVertical, "Zell Test"));
    // Asked again after the call with true, to show that the switch does not stick in the shared
    // mapper.
    const std::vector<std::string> without = mapper.ListGb2312Faces(false);
    EXPECT_FALSE(Contains(without, "@Zell Test"));
    // Exactly one "@" name is expected, so another such face among the installed fonts would break
    // this count.
    EXPECT_EQ(without.size() + 1, withVertical.size());
}

// FreeType sets ems up to 65535 pixels; beyond that its size and the
// measured metrics would disagree.
TEST(FontMapper, HeightOpensAFaceOnlyFromOneTo65535)
{
    LogicalFont font = Font("宋体");
    // Zero, a negative height, the first value above the limit and a very large one are all
    // refused with a null face.
    for (int nHeight : {0, -16, 65536, 1 << 30}) {
        font.nHeight = nHeight;
        EXPECT_EQ(FontMapper::Instance().CreateFace(font), nullptr) << nHeight;
    }
    font.nHeight = 65535;
    const std::shared_ptr<FontFace> face = FontMapper::Instance().CreateFace(font);
    ASSERT_NE(face, nullptr);
    // A Chinese character fills one em square, so at the largest height both sides must equal it
    // exactly.
    EXPECT_EQ(face->MeasureText("\xD3\xC0"), (TextExtent{65535, 65535}));
}

}  // namespace
