#!/bin/sh
# The library font formats on the whole of GB2312 (7,445 characters) at
# 16 px: wall time, peak memory and file size of each, with the glyph data
# file as the yardstick. Usage: bench/font-formats-bench.sh BUILD_DIR
set -eu
build=${1:-build}
zell=$(cd "$build" && pwd)/zell-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {
    label=$1
    shift
    best=
    for run in 1 2 3; do
        /usr/bin/time -f "%e %M" -o "$work/time" "$zell" --charset gb2312 --font "WenQuanYi Zen Hei" --size 16 \
            "$@" -o "$work/out" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
        read -r secs kib < "$work/time"
        if [ -z "$best" ] || [ "$(echo "$secs < $best" | bc)" = 1 ]; then best=$secs; peak=$kib; fi
    done
    printf '%-28s %6s s wall %5d MiB peak %9d bytes\n' "$label" "$best" $((peak / 1024)) "$(stat -c %s "$work/out")"
}

measure "zell (glyph data file)"
measure "vlw (--bpp 8)" --format vlw
measure "vlw --bpp 1" --format vlw --bpp 1
measure "vlw --vlw-array" --format vlw --vlw-array cn16
measure "micropython" --format micropython
measure "bdf" --format bdf
