#!/bin/sh
# The package list of scripts/install-deps holds what the build and the
# tests use. Each pkg-config module, CMake package and program the CMake
# files look for, each program the Makefile, the scripts, the benchmarks and
# the tests run, and each font the sources name by path is a file on this
# machine; the package that installs it must be in the list or essential,
# or be what the listed package of the need's name depends on.
#
# check-package-list.sh SOURCE
set -eu
source=$1

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "package list not checked: no dpkg here"
    exit 77
fi

# Programs run by name, not looked for by CMake: the Makefile's build tools,
# what scripts/ and bench/ call, the compilers and simulator of the tests.
programs="cmake ninja g++ clang++ clang-format git make
xvfb-run xauth xdpyinfo python3 iconv time
gcc arm-none-eabi-gcc avr-gcc sdcc simavr xxd"
# CMake packages found only through CMake's own Find modules: what each
# module needs, as a need of its own.
find_modules="PkgConfig=program:pkg-config"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zell-deps.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
    echo "check-package-list: $*" >&2
    status=1
}

"$source/scripts/install-deps" --print >"$tmp/print" || { fail "install-deps --print failed"; exit 1; }
if grep -Evq '^[a-z0-9][a-z0-9+.-]+ (installed|missing)$' "$tmp/print"; then
    fail "install-deps --print wrote lines other than 'PACKAGE installed|missing':"
    grep -Ev '^[a-z0-9][a-z0-9+.-]+ (installed|missing)$' "$tmp/print" >&2
fi
cut -d' ' -f1 "$tmp/print" >"$tmp/listed"

# Every file of the source tree but the git folder and build trees.
sources() {
    find "$source" -mindepth 1 -type d \( -name '.*' -o -name 'build*' \) -prune -o -type f "$@" -print0
}

# Each call that looks for something, its command and its arguments on one
# line, from every CMake file of the source tree.
sources \( -name CMakeLists.txt -o -name '*.cmake' \) |
    xargs -0 awk '
    { line = $0; sub(/#.*/, "", line) }
    !call && tolower(line) ~ /^[ \t]*(pkg_check_modules|pkg_search_module|find_package|find_program)[ \t]*\(/ {
        call = " "
    }
    call {
        call = call " " line
        if (index(line, ")")) {
            gsub(/[()\t]/, " ", call)
            n = split(call, w, / +/)
            out = tolower(w[2])
            for (i = 3; i <= n; i++) if (w[i] != "" && w[i] !~ /\$/) out = out " " w[i]
            print out
            call = ""
        }
    }' >"$tmp/calls"

# Needs, one a line: a kind (pc, cmake, program, path) and the names any of
# which will do.
{
    while read -r cmd args; do
        # shellcheck disable=SC2086
        set -- $args
        case $cmd in
        pkg_check_modules | pkg_search_module)
            shift
            for m in "$@"; do
                case $m in
                REQUIRED | QUIET | IMPORTED_TARGET | GLOBAL | NO_CMAKE_PATH | NO_CMAKE_ENVIRONMENT_PATH) ;;
                *) echo "pc ${m%%[<>=]*}" ;;
                esac
            done
            ;;
        find_package)
            name=$1
            # Zell's own package, which a firmware's build finds: no need.
            [ "$name" != Zell ] || continue
            echo "cmake $name"
            in_components=""
            for w in "$@"; do
                case $w in
                COMPONENTS | OPTIONAL_COMPONENTS) in_components=yes ;;
                *[a-z]*) [ -z "$in_components" ] || echo "cmake $name$w" ;;
                *) in_components="" ;;
                esac
            done
            ;;
        find_program)
            shift
            [ "${1:-}" != NAMES ] || shift
            names=""
            for w in "$@"; do
                case $w in *[a-z]*) names="$names $w" ;; *) break ;; esac
            done
            echo "program$names"
            ;;
        esac
    done <"$tmp/calls"
    for p in $programs; do echo "program $p"; done
    # Fonts named by path anywhere in the sources.
    sources -size -1000k | xargs -0 grep -Iho '/usr/share/fonts/[A-Za-z0-9_./+-]*[A-Za-z0-9_]' 2>/dev/null | sed 's|^|path |' || true
} | sort -u >"$tmp/needs"

find /usr/lib /usr/share /usr/local/lib /usr/local/share \
    \( -path '*/pkgconfig/*.pc' -o -path '*/cmake/*' \( -name '*Config.cmake' -o -name '*-config.cmake' \) \) \
    -print 2>/dev/null >"$tmp/index" || true

# The file on this machine that answers need $1 (kind) $2 (name), if any.
file_for() {
    case $1 in
    pc) grep -m1 "/pkgconfig/$2\.pc\$" "$tmp/index" ;;
    cmake)
        lower=$(echo "$2" | tr '[:upper:]' '[:lower:]')
        grep -m1 -e "/$2Config\.cmake\$" -e "/$lower-config\.cmake\$" "$tmp/index" ;;
    program)
        for d in /usr/bin /usr/sbin /bin /sbin; do
            [ -e "$d/$2" ] && { echo "$d/$2"; return 0; }
        done ;;
    path) [ -e "$2" ] && echo "$2" ;;
    esac
}

# The packages that installed file $1, one a line (dpkg may have it under
# /bin or /usr/bin alike).
owners_of() {
    alt=$(echo "$1" | sed -n 's|^/usr\(/s*bin/\)|\1|p; s|^\(/s*bin/\)|/usr\1|p')
    # shellcheck disable=SC2086
    dpkg-query -S "$1" $alt 2>/dev/null | grep -v '^diversion' | sed 's/: \/.*//' | tr ',' '\n' |
        sed 's/^ *//; s/:.*//' | sort -u || true
}

# Whether package $1 installing the file for $2 counts: listed, essential,
# or depended on by a listed package of that name (pkg-config installs
# pkgconf's pkg-config, python3 python3-minimal's python3).
allowed() {
    grep -qx "$1" "$tmp/listed" && return 0
    [ "$(dpkg-query -W -f='${Essential}' "$1" 2>/dev/null)" != yes ] || return 0
    grep -qx "$2" "$tmp/listed" &&
        dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$2" 2>/dev/null | tr ',|' '\n' |
        sed 's/([^)]*)//; s/:any//; s/^ *//; s/ *$//' | grep -qx "$1"
}

while read -r kind names; do
    found=""
    for name in $names; do
        found=$(file_for "$kind" "$name" || true)
        [ -z "$found" ] || break
    done
    if [ -z "$found" ] && [ "$kind" = cmake ]; then
        for m in $find_modules; do
            [ "${m%%=*}" = "$names" ] || continue
            need=${m#*=}
            kind=${need%%:*} name=${need#*:}
            found=$(file_for "$kind" "$name" || true)
        done
    fi
    if [ -z "$found" ]; then
        fail "no file on this machine is $kind '$names': add the package that installs it to scripts/install-deps"
        continue
    fi
    ok=""
    owners=$(owners_of "$found" | paste -sd ' ')
    for o in $owners; do
        if allowed "$o" "$name"; then ok=yes; fi
    done
    [ -n "$ok" ] || fail "$kind '$name' ($found) comes from ${owners:-no package}, which scripts/install-deps does not install"
done <"$tmp/needs"
exit $status
