/*
 * Checks how FontMapper turns a face name and weight into a font file, using the fonts installed
 * for the tests. Font builds the request, Match names the chosen family, file and index, and
 * CreateFace opens a face that can measure text. FaceExists and ListGb2312Faces are held against
 * the same names, so that what is listed can also be found and drawn. Names are written here in
 * UTF-8 but pass to and from the mapper in code page 936, hence the conversions in the helpers.
 */
#include "platform/FontMapper.h"
#include "platform/Cp936.h"
#include "platform/FontCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Fields other than name and weight keep the defaults of LogicalFont, the height included.
// UnknownNameStillYieldsAFace relies on that default being a height CreateFace accepts.
LogicalFont Font(const char* pUtf8Face, int nWeight = 400)
{
    LogicalFont font;
    font.strFaceName = Utf8ToCp936(pUtf8Face);
    font.nWeight = nWeight;
    return font;
}

bool EndsWith(const std::string& s, const std::string& suffix)
{
    // The length test must come first: with a shorter s the subtraction would wrap round and
    // compare would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Contains(const std::vector<std::string>& names, const char* pUtf8)
{
    return std::find(names.begin(), names.end(), Utf8ToCp936(pUtf8)) != names.end();
}

const std::string kSongAliases[] = {"宋体", "新宋体", "SimSun", "NSimSun"};

TEST(FontMapper, WindowsSongNamesResolveToSungtiL)
{
    for (const std::string& strName : kSongAliases) {
        const char* pName = strName.c_str();
        // Even 700 must give the same file, as the bold of this face is made by emboldening the
        // regular one.
        for (int nWeight : {0, 400, 700}) {
            const MatchedFace face = FontMapper::Instance().Match(Font(pName, nWeight));
            EXPECT_EQ(face.strFamily, "AR PL SungtiL GB") << pName << " weight " << nWeight;
            EXPECT_TRUE(EndsWith(face.strFile, "/gbsn00lp.ttf")) << face.strFile;
            EXPECT_EQ(face.nIndex, 0);
        }
    }
}

TEST(FontMapper, NamedFaceIsChosenWithItsCollectionIndex)
{
    const MatchedFace face = FontMapper::Instance().Match(Font("WenQuanYi Zen Hei Mono"));
    EXPECT_EQ(face.strFamily, "WenQuanYi Zen Hei Mono");
    EXPECT_TRUE(EndsWith(face.strFile, "/wqy-zenhei.ttc"));
    // A .ttc file holds several faces, so the file name alone does not tell whether the right one
    // was chosen.
    EXPECT_EQ(face.nIndex, 1);
    EXPECT_EQ(FontMapper::Instance().Match(Font("Zell Test")).strFamily, "Zell Test");
}

TEST(FontMapper, FaceWithoutTheReferenceCharacterIsPassedOver)
{
    EXPECT_NE(FontMapper::Instance().Match(Font("Zell Latin")).strFamily, "Zell Latin");
}

TEST(FontMapper, UnknownNameStillYieldsAFace)
{
    for (const char* pName : {"No Such Face", ""}) {
        const LogicalFont font = Font(pName);
        // Match finds a file even for a name that FaceExists denies, so its result does not show
        // that a name is installed.
        EXPECT_FALSE(FontMapper::Instance().FaceExists(font.strFaceName)) << pName;
        EXPECT_FALSE(FontMapper::Instance().Match(font).strFile.empty());
        const std::shared_ptr<FontFace> face = FontMapper::Instance().CreateFace(font);
        ASSERT_NE(face, nullptr);
        EXPECT_GT(face->MeasureText("\xD3\xC0").cx, 0);
    }
}

TEST(FontMapper, FaceExistsByAnyFamilyOrFullNameIgnoringCase)
{
    for (const char* pName : {"AR PL SungtiL GB", "ar pl sungtil gb", "文鼎ＰＬ简报宋", "文泉驿正黑", "Zell Test"})
        EXPECT_TRUE(FontMapper::Instance().FaceExists(Utf8ToCp936(pName))) << pName;
    // "Zell" only begins some installed names; a name has to match as a whole.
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
    // The order is that of the code page 936 bytes, which puts names starting with an ASCII letter
    // before the Chinese ones.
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
// names than the aliases (drawn with SungtiL, above) included.
TEST(FontMapper, EveryListedNameDrawsWithAFaceOfThatName)
{
    const FontCatalog catalog;
    for (const std::string& strName : FontMapper::Instance().ListGb2312Faces(true)) {
        const std::string strUtf8 = Cp936ToUtf8(strName);
        // The aliases are left out because they stand for a face that carries other names, so the
        // catalog lookup below does not apply to them.
        if (std::find(std::begin(kSongAliases), std::end(kSongAliases), strUtf8) != std::end(kSongAliases))
            continue;
        const MatchedFace face = FontMapper::Instance().Match(Font(strUtf8.c_str()));
        const std::vector<CatalogFace> named = catalog.FacesNamed(strUtf8, 400);
        // any_of is false for an empty list, so a name the catalog does not know fails here as
        // well.
        EXPECT_TRUE(
            std::any_of(named.begin(), named.end(),
                        [&](const CatalogFace& f) { return f.strFile == face.strFile && f.nIndex == face.nIndex; }))
            << strUtf8 << " draws with " << face.strFile;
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
        // Both styles report the same family, also when asked for by full name or in lower case,
        // so only the file shows which one was picked.
        EXPECT_EQ(face.strFamily, "Zell Outline") << c.pName << " " << c.nWeight;
        EXPECT_TRUE(EndsWith(face.strFile, c.pFile)) << c.pName << " " << c.nWeight << ": " << face.strFile;
    }
}

TEST(FontMapper, VerticalSwitchShowsAndHidesAtFaces)
{
    FontMapper& mapper = FontMapper::Instance();
    // Asks without, with and again without vertical faces, so a list kept from the call before
    // would show up.
    EXPECT_FALSE(Contains(mapper.ListGb2312Faces(false), "@Zell Test"));
    const std::vector<std::string> withVertical = mapper.ListGb2312Faces(true);
    EXPECT_TRUE(Contains(withVertical, "@Zell Test"));
    EXPECT_TRUE(Contains(withVertical, "Zell Test"));
    const std::vector<std::string> without = mapper.ListGb2312Faces(false);
    EXPECT_FALSE(Contains(without, "@Zell Test"));
    // "@Zell Test" is the one name the switch adds.
    EXPECT_EQ(without.size() + 1, withVertical.size());
}

// FreeType sets ems up to 65535 pixels; beyond that its size and the
// measured metrics would disagree.
TEST(FontMapper, HeightOpensAFaceOnlyFromOneTo65535)
{
    LogicalFont font = Font("宋体");
    for (int nHeight : {0, -16, 65536, 1 << 30}) {
        font.nHeight = nHeight;
        EXPECT_EQ(FontMapper::Instance().CreateFace(font), nullptr) << nHeight;
    }
    font.nHeight = 65535;
    const std::shared_ptr<FontFace> face = FontMapper::Instance().CreateFace(font);
    ASSERT_NE(face, nullptr);
    // The cell is as high as the em because ascent and descent of this face, 900 and 124, add up
    // to its 1024 units.
    EXPECT_EQ(face->MeasureText("\xD3\xC0"), (TextExtent{65535, 65535}));
}

}  // namespace
