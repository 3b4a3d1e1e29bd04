#!/bin/sh
# Installs the build with DESTDIR into a temporary folder and checks what is
# there: exactly the files an install holds, a zell-cli that reports the
# project's version, finds its font aliases relative to itself (from the
# install and from a copy of it elsewhere, $ZELL_RES_DIR cleared) and writes
# the build tree's bytes, a CMake package that finds it, man pages that document every --help option and
# render without warnings, a valid desktop entry and icons of their sizes.
#
# check-install.sh BUILD SOURCE VERSION GUI(ON|OFF) [GROFF] [DESKTOP_FILE_VALIDATE]
set -eu
build=$1
source=$2
version=$3
gui=$4
groff=${5:-}
validate=${6:-}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zell-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "check-install: $*" >&2
    exit 1
}

DESTDIR="$tmp/dest" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
root=$tmp/dest/usr

expected="bin/zell-cli
lib/cmake/Zell/ZellConfig.cmake
lib/cmake/Zell/ZellConfigVersion.cmake
lib/cmake/Zell/ZellFonts.cmake
share/man/man1/zell-cli.1
share/zell/firmware/zell_font.c
share/zell/firmware/zell_font.h
share/zell/firmware/zell_font_lvgl.c
share/zell/firmware/zell_font_lvgl.h
share/zell/res/fonts/zell-fonts.conf"
if [ "$gui" = ON ]; then
    expected="$expected
bin/zell
share/applications/zell.desktop
share/icons/hicolor/16x16/apps/zell.png
share/icons/hicolor/32x32/apps/zell.png
share/man/man1/zell.1"
fi
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/files"
printf '%s\n' "$expected" | LC_ALL=C sort >"$tmp/expected"
diff "$tmp/expected" "$tmp/files" >&2 || fail "the install holds other files than expected (< expected, > installed)"

# The same arguments through the build tree's zell-cli, the reference bytes.
args="--size 24 --scan 2 --align 3"
# shellcheck disable=SC2086
env -u ZELL_RES_DIR "$build/zell-cli" "$source/examples/sample.txt" $args -o "$tmp/built.h" ||
    fail "the build tree's zell-cli failed"

# Runs the zell-cli under the prefix $1 without $ZELL_RES_DIR.
check_cli() {
    cli=$1/bin/zell-cli
    [ "$(env -u ZELL_RES_DIR "$cli" --version)" = "zell-cli $version" ] || fail "$cli --version is not 'zell-cli $version'"
    env -u ZELL_RES_DIR "$cli" --list-fonts >"$tmp/faces" || fail "$cli --list-fonts failed"
    grep -qx '宋体' "$tmp/faces" || fail "$cli did not find its font aliases under $1/share/zell/res"
    rm -f "$tmp/installed.h"
    # shellcheck disable=SC2086
    env -u ZELL_RES_DIR "$cli" "$source/examples/sample.txt" $args -o "$tmp/installed.h" 2>"$tmp/stderr" ||
        { cat "$tmp/stderr" >&2; fail "$cli failed on the sample"; }
    # Nothing but the notes of what was written and of the sample's ASCII left out.
    ! grep -v '^zell-cli: note: wrote ' "$tmp/stderr" | grep -qv ' are ASCII and were left out ' ||
        { cat "$tmp/stderr" >&2; fail "$cli wrote to stderr"; }
    grep -q '^zell-cli: note: wrote 45 glyphs, ' "$tmp/stderr" || fail "$cli did not say what it wrote"
    cmp "$tmp/built.h" "$tmp/installed.h" || fail "$cli wrote other bytes than the build tree's zell-cli"
}
check_cli "$root"

# Moved elsewhere, the install still finds its resources; the first
# location is gone, so nothing can come from there.
mkdir "$tmp/elsewhere"
cp -a "$root" "$tmp/elsewhere/zell"
rm -rf "$tmp/dest"
root=$tmp/elsewhere/zell
check_cli "$root"

# Every option --help names has an entry of its own in the man page: it is
# in the tag line of a .TP paragraph (where hyphens are written \-).
# The --target names, listed four spaces in, count as options here.
"$root/bin/zell-cli" --help >"$tmp/help"
{
    grep -oE -- '--[a-z][a-z0-9-]*|(^| )-[a-z]\b' "$tmp/help" | sed 's/^ //'
    sed -n 's/^    \([a-z0-9-]*\)  .*/\1/p' "$tmp/help"
} | sort -u >"$tmp/options"
[ -s "$tmp/options" ] || fail "no options found in --help"
awk 'previous ~ /^\.TP/ { print } { previous = $0 }' "$root/share/man/man1/zell-cli.1" | sed 's/\\-/-/g' >"$tmp/tags"
while read -r option; do
    grep -qE -- "(^|[ \"])$option( |\"|\$)" "$tmp/tags" || fail "zell-cli(1) has no entry for $option"
done <"$tmp/options"

for page in "$root"/share/man/man1/*.1; do
    grep -q "^\.TH .* \"Zell $version\"" "$page" || fail "$page does not carry version $version"
    if [ -n "$groff" ]; then
        "$groff" -k -man -Tutf8 -ww -z "$page" 2>"$tmp/groff.log" || fail "groff failed on $page"
        [ ! -s "$tmp/groff.log" ] || { cat "$tmp/groff.log" >&2; fail "groff warns about $page"; }
    fi
done

[ "$gui" = ON ] || exit 0

desktop=$root/share/applications/zell.desktop
for line in 'Exec=zell %f' 'MimeType=text/plain;image/bmp;image/png;image/jpeg;image/gif;' 'Icon=zell' 'Type=Application'; do
    grep -qxF "$line" "$desktop" || fail "zell.desktop lacks '$line'"
done
for key in Name 'Name\[zh_CN\]' Comment 'Comment\[zh_CN\]'; do
    grep -qE "^$key=.+" "$desktop" || fail "zell.desktop lacks $key"
done
if [ -n "$validate" ]; then
    "$validate" "$desktop" >&2 || fail "desktop-file-validate refuses zell.desktop"
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 32; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/zell.png
    dims=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
    [ "$dims" = "0 0 0 $size 0 0 0 $size" ] || fail "$icon is not $size x $size: $dims"
done

# The CMake package finds the zell-cli installed beside it and gives
# zell_add_fonts.
cat >"$tmp/package.cmake" <<EOF
include("$root/lib/cmake/Zell/ZellConfig.cmake")
if(NOT COMMAND zell_add_fonts)
    message(FATAL_ERROR "no zell_add_fonts")
endif()
message("\${ZELL_CLI}")
EOF
cli=$(cmake -P "$tmp/package.cmake" 2>&1) || fail "the CMake package cannot be read: $cli"
[ "$cli" = "$root/bin/zell-cli" ] || fail "the CMake package runs $cli, not $root/bin/zell-cli"
