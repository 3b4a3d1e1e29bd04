/*
 * Maps a symbol's macro name to its code point by binary search in a constant table. The table is
 * built at compile time and never changes, so lookups share no mutable state and need no set-up.
 * The search relies on the table's order: an entry put in the wrong place can make itself or its
 * neighbours impossible to find.
 */
#include "document/LvglSymbols.h"

#include <algorithm>
#include <iterator>

namespace {

// One table row. The name is a view of a string literal, which lives as long as the program, so
// nothing is copied or freed.
struct Symbol {
    std::u32string_view name;
    char32_t codePoint;
};

// LVGL 8's and 9's LV_SYMBOL_* names (lv_symbol_def.h), sorted by name:
// U+2022 and the FontAwesome code points its built-in fonts carry.
// LV_SYMBOL_DUMMY (U+F8FF) is left out: it marks an image source as text
// and is never drawn.
constexpr Symbol kSymbols[] = {
    {U"LV_SYMBOL_AUDIO", 0xF001},         {U"LV_SYMBOL_BACKSPACE", 0xF55A},    {U"LV_SYMBOL_BARS", 0xF0C9},
    {U"LV_SYMBOL_BATTERY_1", 0xF243},     {U"LV_SYMBOL_BATTERY_2", 0xF242},    {U"LV_SYMBOL_BATTERY_3", 0xF241},
    {U"LV_SYMBOL_BATTERY_EMPTY", 0xF244}, {U"LV_SYMBOL_BATTERY_FULL", 0xF240}, {U"LV_SYMBOL_BELL", 0xF0F3},
    {U"LV_SYMBOL_BLUETOOTH", 0xF293},     {U"LV_SYMBOL_BULLET", 0x2022},       {U"LV_SYMBOL_CALL", 0xF095},
    {U"LV_SYMBOL_CHARGE", 0xF0E7},        {U"LV_SYMBOL_CLOSE", 0xF00D},        {U"LV_SYMBOL_COPY", 0xF0C5},
    {U"LV_SYMBOL_CUT", 0xF0C4},           {U"LV_SYMBOL_DIRECTORY", 0xF07B},    {U"LV_SYMBOL_DOWN", 0xF078},
    {U"LV_SYMBOL_DOWNLOAD", 0xF019},      {U"LV_SYMBOL_DRIVE", 0xF01C},        {U"LV_SYMBOL_EDIT", 0xF304},
    {U"LV_SYMBOL_EJECT", 0xF052},         {U"LV_SYMBOL_ENVELOPE", 0xF0E0},     {U"LV_SYMBOL_EYE_CLOSE", 0xF070},
    {U"LV_SYMBOL_EYE_OPEN", 0xF06E},      {U"LV_SYMBOL_FILE", 0xF15B},         {U"LV_SYMBOL_GPS", 0xF124},
    {U"LV_SYMBOL_HOME", 0xF015},          {U"LV_SYMBOL_IMAGE", 0xF03E},        {U"LV_SYMBOL_KEYBOARD", 0xF11C},
    {U"LV_SYMBOL_LEFT", 0xF053},          {U"LV_SYMBOL_LIST", 0xF00B},         {U"LV_SYMBOL_LOOP", 0xF079},
    {U"LV_SYMBOL_MINUS", 0xF068},         {U"LV_SYMBOL_MUTE", 0xF026},         {U"LV_SYMBOL_NEW_LINE", 0xF8A2},
    {U"LV_SYMBOL_NEXT", 0xF051},          {U"LV_SYMBOL_OK", 0xF00C},           {U"LV_SYMBOL_PASTE", 0xF0EA},
    {U"LV_SYMBOL_PAUSE", 0xF04C},         {U"LV_SYMBOL_PLAY", 0xF04B},         {U"LV_SYMBOL_PLUS", 0xF067},
    {U"LV_SYMBOL_POWER", 0xF011},         {U"LV_SYMBOL_PREV", 0xF048},         {U"LV_SYMBOL_REFRESH", 0xF021},
    {U"LV_SYMBOL_RIGHT", 0xF054},         {U"LV_SYMBOL_SAVE", 0xF0C7},         {U"LV_SYMBOL_SD_CARD", 0xF7C2},
    {U"LV_SYMBOL_SETTINGS", 0xF013},      {U"LV_SYMBOL_SHUFFLE", 0xF074},      {U"LV_SYMBOL_STOP", 0xF04D},
    {U"LV_SYMBOL_TINT", 0xF043},          {U"LV_SYMBOL_TRASH", 0xF2ED},        {U"LV_SYMBOL_UP", 0xF077},
    {U"LV_SYMBOL_UPLOAD", 0xF093},        {U"LV_SYMBOL_USB", 0xF287},          {U"LV_SYMBOL_VIDEO", 0xF008},
    {U"LV_SYMBOL_VOLUME_MAX", 0xF028},    {U"LV_SYMBOL_VOLUME_MID", 0xF027},   {U"LV_SYMBOL_WARNING", 0xF071},
    {U"LV_SYMBOL_WIFI", 0xF1EB},
};

}  // namespace

char32_t LvglSymbolCodePoint(std::u32string_view name)
{
    // The comparison goes by character code, which decides where a new name belongs: digits come
    // before letters, letters before the underscore, and a name before any longer one that begins
    // with it, as DOWN before DOWNLOAD.
    const auto it = std::lower_bound(std::begin(kSymbols), std::end(kSymbols), name,
                                     [](const Symbol& symbol, std::u32string_view key) { return symbol.name < key; });
    // The search yields the first name not less than the key, which need not be the key itself:
    // LV_SYMBOL_DOWNX lands on LV_SYMBOL_DRIVE, and LV_SYMBOL_WIFI2 runs off the end. Both give 0,
    // which no entry uses as its code point.
    return it != std::end(kSymbols) && it->name == name ? it->codePoint : 0;
}
