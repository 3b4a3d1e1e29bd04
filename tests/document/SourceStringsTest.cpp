// The characters of a firmware's own strings: C and C++ literals, .po
// msgstr, JSON values and whole texts, in several encodings.
#include "document/SourceStrings.h"
#include "document/ZellDoc.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

const std::string kTree = std::string(ZELL_FIXTURES) + "/strings";

std::u32string Sorted(std::u32string chars)
{
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

}  // namespace

// ui.c (UTF-8), lang/menu.cpp (GBK), lang/zh.po (UTF-8), lang/strings.json
// (UTF-16 with its BOM) and extra.txt; notes.md is not read, comments,
// character literals, #include names, msgid and JSON keys are skipped.
TEST(SourceStringsTest, FixtureTreeGivesExactlyTheStringsShown)
{
    const SourceStrings strings = StringsOfSources({kTree});
    ASSERT_TRUE(strings.Ok()) << strings.strError;
    const std::u32string expected = Sorted(U"主菜单"
                                           U"永"
                                           U"一"
                                           U"值"
                                           U"设置"
                                           U"A\"B"  // ui.c
                                           U"宽字"
                                           U"口"
                                           U"原\"样"
                                           U"左右"  // menu.cpp
                                           U"打开"
                                           U"多行文本"          // zh.po
                                           U"值二三\U0001F600"  // strings.json
                                           U"文本 ok");         // extra.txt
    EXPECT_EQ(strings.chars, expected);

    // A file named alone is read whatever folder holds it; the set is the same
    // when a file is named twice.
    const SourceStrings po = StringsOfSources({kTree + "/lang/zh.po", kTree + "/lang/zh.po"});
    EXPECT_EQ(po.chars, Sorted(U"打开多行文本"));
}

TEST(SourceStringsTest, CLiteralsDecodeEscapesAndSkipWhatIsNoText)
{
    const struct {
        std::u32string source;
        std::u32string expected;
    } cases[] = {
        {U"x = \"\\101\\x42\\u0043\\U00000044\";", U"ABCD"},
        {U"/* \"不\" */ a = \"是\"; // \"否\"", U"是"},
        {U"s = \"a//b/*c\";", U"/*abc"},
        {U"c = '\"'; s = \"对\";", U"对"},
        {U"n = 0x1'F; s = \"对\";", U"对"},
        {U"  #  include \"头.h\"\ns = \"身\";", U"身"},
        {U"s = u8R\"(a\\n)\";", U"\\an"},
        {U"s = \"\\xD3\\xC0\";", U"永"},  // GBK bytes, not UTF-8
        {U"s = \"未完", U"完未"},
    };
    for (const auto& c : cases) {
        SourceStrings out;
        ASSERT_TRUE(AppendStringsOfText("x.c", c.source, out));
        EXPECT_EQ(Sorted(out.chars), Sorted(c.expected)) << std::string(c.source.begin(), c.source.end());
    }
    SourceStrings out;
    EXPECT_FALSE(AppendStringsOfText("x.md", U"\"不\"", out));
}

// Python: str literals in every quoting, escapes decoded but in raw
// strings, a formatted string's fields and every bytes literal and
// comment left out.
TEST(SourceStringsTest, PythonStringsDecodeEscapesAndSkipWhatIsNoText)
{
    const struct {
        std::u32string source;
        std::u32string expected;
    } cases[] = {
        {U"a = '\\x41B' + \"\\u6c38\\U00000044\"", U"ABD永"},
        {U"# '不'\ns = \"是\"  # \"否\"", U"是"},
        {U"s = '''一\n'二'\n'''\nt = \"\"\"三\"\"\"", U"\n''一二三"},
        {U"s = r'\\n\\'' + R\"x\"", U"\\n'x"},
        {U"s = f'温{t:.1f}度 {{}}'", U"温度 {}"},
        {U"b = b'\\xd3\\xc0' + rb'不'; s = u'是'", U"是"},
        {U"s = '\\N{BULLET}点'", U"点"},
    };
    for (const auto& c : cases) {
        SourceStrings out;
        ASSERT_TRUE(AppendStringsOfText("main.py", c.source, out));
        EXPECT_EQ(Sorted(out.chars), Sorted(c.expected)) << std::string(c.source.begin(), c.source.end());
    }
}

const std::u32string kDecimal = U"0123456789-";

// A literal's printf conversions bring what they print. In a direct
// argument of a printf-like call the conversion's own text goes; elsewhere
// (a macro, a variable, a wrapped argument) the literal may also be shown
// as written, so its text stays. LV_SYMBOL_* names bring their code points.
TEST(SourceStringsTest, FormatsAndSymbolsBringWhatTheyPrint)
{
    const struct {
        const char* pFile;
        std::u32string source;
        std::u32string expected;
    } cases[] = {
        {"x.c", U"lv_label_set_text_fmt(l, \"温度：%d°C\", t);", U"温度：°C" + kDecimal},
        {"x.c", U"snprintf(buf, sizeof(buf), \"%02X%%\", v);", U"0123456789ABCDEF%"},
        {"x.cpp", U"Serial.printf (\"%5.1f\", v);", U"0123456789.- "},
        {"x.c", U"#define FMT \"温%lu\"", U"温%lu0123456789"},
        {"x.c", U"printf(_(\"值%d\"), v);", U"值%d" + kDecimal},
        {"x.c", U"printf(\"%u\", \"表\"); lv_label_set_text(l, \"%d\");", U"表%d" + kDecimal},
        {"x.c", U"lv_label_set_text(l, LV_SYMBOL_SETTINGS \" 设置\");", U"\uF013 设置"},
        {"x.c", U"a = LV_SYMBOL_WIFI; b = MY_LV_SYMBOL_OK; c = LV_SYMBOL_OKAY; // LV_SYMBOL_BELL", U"\uF1EB"},
        {"x.c", U"d = LV_SYMBOL_DUMMY; e = LV_SYMBOL_BULLET;", U"\u2022"},
        {"x.po", U"msgid \"T %d\"\nmsgstr \"温%x\"\n", U"温%x0123456789abcdef"},
        {"x.json", U"{\"t\": \"%d度\"}", U"%d度" + kDecimal},
    };
    for (const auto& c : cases) {
        SourceStrings out;
        ASSERT_TRUE(AppendStringsOfText(c.pFile, c.source, out));
        EXPECT_EQ(Sorted(out.chars), Sorted(c.expected)) << std::string(c.source.begin(), c.source.end());
        EXPECT_TRUE(out.unknownConversions.empty());
    }
}

// What %s and %c print is not in the sources: each is named by file and
// line, and what the strings show around them is still taken.
TEST(SourceStringsTest, StringConversionsAreNamedByFileAndLine)
{
    TestDir dir{"source-formats"};
    WriteFile(dir / "ui.c", "int x;\nlv_label_set_text_fmt(l, \"%s：%-3c\", a, b);\n");
    WriteFile(dir / "zh.po", "msgid \"x\"\nmsgstr \"\"\n\"名%s\"\n");
    const SourceStrings strings = StringsOfSources({dir.String()});
    ASSERT_TRUE(strings.Ok()) << strings.strError;
    EXPECT_EQ(strings.chars, Sorted(U"：名 %s"));
    EXPECT_EQ(strings.unknownConversions,
              (std::vector<std::string>{(dir / "ui.c").string() + ":2 %s", (dir / "ui.c").string() + ":2 %-3c",
                                        (dir / "zh.po").string() + ":3 %s"}));
}

TEST(SourceStringsTest, UnreadablePathsAreNamed)
{
    EXPECT_NE(StringsOfSources({kTree + "/missing.c"}).strError.find("missing.c: no such file"), std::string::npos);
    EXPECT_NE(StringsOfSources({kTree + "/notes.md"}).strError.find("notes.md: not a C"), std::string::npos);

    TestDir dir{"source-strings"};
    WriteFile(dir / "odd.json", std::string("\xFF\xFE\x22", 3));  // UTF-16 with a lone last byte
    EXPECT_NE(StringsOfSources({dir.String()}).strError.find("odd.json: invalid UTF-16"), std::string::npos);

    // Each path that cannot be read says why, not only that it is missing;
    // a folder inside a folder named is read or reported, never skipped.
    WriteFile(dir / "plain.c", "s = \"永\";");
    std::filesystem::create_symlink("loop2.c", dir / "loop1.c");
    std::filesystem::create_symlink("loop1.c", dir / "loop2.c");
    std::filesystem::create_directories(dir / "tree/locked");
    WriteFile(dir / "tree/locked/hidden.c", "s = \"藏\";");
    std::filesystem::permissions(dir / "tree/locked", std::filesystem::perms::none);
    const bool bRoot = ::geteuid() == 0;  // reads the folder whatever its mode
    const struct {
        std::string path;
        std::string error;
    } kCases[] = {
        {(dir / "loop1.c").string(), "loop1.c: cannot be read: Too many levels of symbolic links"},
        {(dir / "plain.c/inner.c").string(), "plain.c/inner.c: cannot be read: Not a directory"},
        {(dir / "tree").string(), bRoot ? "" : "locked: cannot be read: Permission denied"},
    };
    for (const auto& c : kCases) {
        const SourceStrings strings = StringsOfSources({c.path});
        if (c.error.empty())
            EXPECT_EQ(strings.chars, U"藏") << c.path << ": " << strings.strError;
        else
            EXPECT_NE(strings.strError.find(c.error), std::string::npos) << c.path << ": " << strings.strError;
    }
    std::filesystem::permissions(dir / "tree/locked", std::filesystem::perms::owner_all);

    CZellDoc doc;
    doc.OpenCharSet(CharSet::Gb2312Hanzi);
    EXPECT_FALSE(doc.OpenCharSources({"", {(dir / "odd.json").string()}, std::nullopt}).Ok());
    EXPECT_EQ(doc.GetCharCount(), 6763);
}

// The window's file filter and its drops follow what the reader takes: each
// pattern names files read for their strings, all but .txt by its literals.
TEST(SourceStringsTest, FilterPatternsAreTheKindsRead)
{
    TestDir dir{"source-strings"};
    std::istringstream patterns(SourceFilePatterns());
    std::string pattern;
    int nPatterns = 0;
    while (patterns >> pattern) {
        ASSERT_TRUE(pattern.starts_with("*.")) << pattern;
        const std::string name = "s" + pattern.substr(1);
        WriteFile(dir / name, "msgstr \"永\"\n");
        const SourceStrings strings = StringsOfSources({(dir / name).string()});
        EXPECT_TRUE(strings.Ok()) << name << ": " << strings.strError;
        EXPECT_NE(strings.chars.find(U'永'), std::u32string::npos) << name;
        EXPECT_EQ(IsStringsFileName(name), pattern != "*.txt") << name;
        ++nPatterns;
    }
    EXPECT_GT(nPatterns, 0);
    EXPECT_FALSE(IsStringsFileName("notes.md"));
}

TEST(SourceStringsTest, SourcesAddUpWithTextAndSet)
{
    CZellDoc doc;
    ASSERT_TRUE(doc.OpenCharSources({"永𠀀", {kTree + "/lang/zh.po"}, CharSet::Gb2312Hanzi}).Ok());
    // 打开多行文本 and 永 are GB2312 hanzi; U+20000 has no GBK code.
    EXPECT_EQ(doc.GetCharCount(), 6763);
    EXPECT_EQ(doc.GetNoGbkChars(), std::vector<std::string>{"𠀀"});
    ASSERT_TRUE(doc.OpenCharSources({"丂", {kTree + "/lang/zh.po"}, std::nullopt}).Ok());
    EXPECT_EQ(doc.GetCharCount(), 7);
}
