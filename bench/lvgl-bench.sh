#!/bin/sh
# Zell against LVGL's own converter (lv_font_conv, from npm, installed here
# for this bench only): the 6,763 GB2312 hanzi at 16 px, 4 bits a dot,
# compressed, as LVGL binary fonts. Prints wall time, peak memory and size.
# Usage: bench/lvgl-bench.sh BUILD_DIR
set -eu
build=${1:-build}
zell=$(cd "$build" && pwd)/zell-cli
face=/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$work" && npm install --silent --no-audit --no-fund lv_font_conv >/dev/null 2>&1); then
    echo "lvgl bench skipped: npm cannot install lv_font_conv"
    exit 0
fi
conv="$work/node_modules/.bin/lv_font_conv"

# The hanzi as Zell's character set lists them, for the converter's --symbols.
"$zell" --charset gb2312-hanzi --format lvgl --font "AR PL SungtiL GB" -o "$work/list.c" --jobs 1
grep -o '/\* U+[0-9A-F]* "[^"]*"' "$work/list.c" | sed 's/.*"\(.*\)"/\1/' | tr -d '\n' > "$work/hanzi.txt"
echo "characters: $(python3 -c 'import sys; print(len(open(sys.argv[1], encoding="utf-8").read()))' "$work/hanzi.txt")"

measure() {
    label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
    read -r secs kib < "$work/time"
    echo "$label: ${secs} s wall, $((kib / 1024)) MiB peak"
}

measure zell "$zell" --charset gb2312-hanzi --font "AR PL SungtiL GB" --size 16 --format lvgl-bin --bpp 4 --compress \
    -o "$work/zell.bin"
measure lv_font_conv "$conv" --font "$face" --size 16 --bpp 4 --format bin --symbols "$(cat "$work/hanzi.txt")" \
    -o "$work/conv.bin"
zs=$(stat -c %s "$work/zell.bin")
cs=$(stat -c %s "$work/conv.bin")
echo "size: zell $zs bytes, lv_font_conv $cs bytes ($(python3 -c "print(f'{($zs - $cs) * 100 / $cs:+.1f}')")%)"
