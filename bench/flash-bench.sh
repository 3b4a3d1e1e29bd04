#!/bin/sh
# GBK (21,886 characters) and ASCII at 16 px, 1 bit a dot, as a flash image
# (--format flash), the GB2312/GBK font library (--format library --layout
# gbk) and LVGL's binary font (--format lvgl-bin): the bytes each takes and
# the reads of storage a lookup by code point takes. The flash image's reads
# are counted by the C reader's test program over every character (and the
# worst case named); the other two are stated from their layouts.
# Usage: bench/flash-bench.sh BUILD_DIR
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
zell=$(cd "$build" && pwd)/zell-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
face="WenQuanYi Zen Hei"
ascii=$(printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~')

"$zell" --charset gbk --font "$face" --size 16 --format library --layout gbk --ascii -o "$work/library.bin" 2>/dev/null
# The proportional formats take the set and the ASCII as one text.
"$zell" --charset gbk --font "$face" --size 16 --format lvgl --name list -o "$work/list.c" 2>/dev/null
{ grep -o '/\* U+[0-9A-F]* "[^"]*"' "$work/list.c" | sed 's/.*"\(.*\)"/\1/' | tr -d '\n'; printf '%s' "$ascii"; } \
    >"$work/gbk.txt"
for format in flash lvgl-bin; do
    "$zell" "$work/gbk.txt" --encoding utf-8 --font "$face" --size 16 --format $format -o "$work/$format.bin" \
        2>"$work/$format.log" || { cat "$work/$format.log"; exit 1; }
done
size() { wc -c <"$1" | tr -d ' '; }

cc -O2 -I"$root/firmware" "$root/tests/firmware/flash_dump.c" "$root/firmware/zell_font.c" -o "$work/dump"
"$zell" --decode "$work/flash.bin" | grep -o '^.* U+[0-9A-F]*:' | sed 's/.*U+\([0-9A-F]*\):/\1/' >"$work/cps.txt"
"$work/dump" "$work/flash.bin" "$work/cps.txt" | tail -n 1 >"$work/reads"
read -r _ most total lookups <"$work/reads"
count=$(wc -l <"$work/cps.txt" | tr -d ' ')

echo "glyphs: $count (GBK and ASCII the face draws)"
echo "flash:    $(size "$work/flash.bin") bytes; per lookup at most $most reads," \
    "$(awk "BEGIN { printf \"%.2f\", $total / $lookups }") on average (a binary search of the table)"
echo "library:  $(size "$work/library.bin") bytes; 1 read from a GBK code, and a UTF-8 string first" \
    "needs a Unicode-to-GBK table in the firmware (some $(awk "BEGIN { print 4 * $count }") bytes)"
echo "lvgl-bin: $(size "$work/lvgl-bin.bin") bytes; loaded whole into RAM by lv_binfont_create," \
    "then no storage reads"
