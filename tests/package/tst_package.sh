#!/bin/sh
# SPDX-License-Identifier: MIT
# Packs the build the way `sh quenlo.sh package` does and holds the .deb to
# Debian's own checker: no error, no warning. Then looks for what the package
# promises: the game where Debian keeps games, its manual page, its copyright
# and changelog, its home page; a binary hardened as Debian hardens its
# own, with no library search path; and the same tree `cmake --install` gives
# under any prefix.
#   sh tst_package.sh CPACK BUILD_DIR VERSION CXX FORTIFY(ON|OFF) HOMEPAGE
set -eu
cpack=$1; build=$2; version=$3; cxx=$4; fortify=$5; homepage=$6

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in lintian dpkg-shlibdeps file hardening-check readelf; do
    command -v "$tool" >/dev/null 2>&1 ||
        fail "$tool is missing: install lintian, dpkg-dev, file and devscripts (sh quenlo.sh test does)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$scratch/cpack.log")"
set -- "$scratch"/quenlo_*.deb
[ -f "$1" ] || fail "cpack made no quenlo_*.deb"
deb=$1

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage is '$(field Homepage)', not $homepage"

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$scratch/files"
for path in ./usr/games/quenlo ./usr/share/man/man6/quenlo.6.gz \
        ./usr/share/doc/quenlo/copyright ./usr/share/doc/quenlo/changelog.gz; do
    grep -qxF "$path" "$scratch/files" || fail "no $path in the package"
done
! grep -q '^\./usr/bin/' "$scratch/files" || fail "something in usr/bin: $(grep '^\./usr/bin/' "$scratch/files")"

dpkg-deb -x "$deb" "$scratch/root"
copyright="$scratch/root/usr/share/doc/quenlo/copyright"
head -n 1 "$copyright" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not in the Debian copyright format"
grep -q "sprites and the icons are drawn by the game's own tools" "$copyright" ||
    fail "the copyright file does not say whose the pictures are"
zcat "$scratch/root/usr/share/doc/quenlo/changelog.gz" | head -n 1 | grep -qF "quenlo ($version)" ||
    fail "the changelog's newest entry is not $version"

# lintian warns that it runs as root; that is the machine, not the package.
# Its hints (-I) are shown too: hardening-no-bindnow is one.
rc=0
lintian -I --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1 || rc=$?
grep -v '^running with root privileges' "$scratch/lintian" || true
[ "$rc" = 0 ] || fail "lintian rejects the package"
! grep -q 'hardening-' "$scratch/lintian" || fail "lintian finds the binary less hardened than Debian's own"

# The hardening, as devscripts' checker reads the packaged binary. Three of
# its lines cannot tell on every toolchain; for those the flags must be seen
# to reach the compiler (the compile commands, the objects' notes) instead.
game="$scratch/root/usr/games/quenlo"
hardening-check "$game" >"$scratch/hardening" 2>&1 || true
cat "$scratch/hardening"
line() { sed -n "s/^ $1: //p" "$scratch/hardening"; }
for protection in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    [ "$(line "$protection")" = yes ] || fail "hardening-check: $protection: $(line "$protection")"
done
commands="$build/compile_commands.json"
[ -f "$commands" ] || fail "no $commands to read the compile flags from"
# The game's own translation unit, compiled for this build.
main=$(grep '"command":' "$commands" | grep -F '/main.cpp' | grep -F 'CMakeFiles/quenlo.dir/' | head -n 1)
[ -n "$main" ] || fail "main.cpp is not among the compile commands"
compiled_with() { echo "$main" | grep -qE -- "$1" || fail "main.cpp is not compiled with $1 ($2)"; }
# A call that can be checked is one whose size the compiler knows; a program
# with none reads "no" however it was built. A sanitized or unoptimised
# build is made without it.
case $fortify:$(line "Fortify Source functions") in
*:yes*) ;;
OFF:*) echo "fortify: left out of this build (sanitizers or no optimisation)" ;;
*) compiled_with ' -D_FORTIFY_SOURCE=[1-3]( |$)' fortify
   compiled_with ' -O[1-3s]( |$)' "fortify works only when optimising" ;;
esac
# The probes appear only in a function with a large frame.
case $(line "Stack clash protection") in
yes*) ;;
*) compiled_with ' -fstack-clash-protection( |$)' "stack clash" ;;
esac
# The linker marks the program for IBT and shadow stacks only when every
# object, the C library's start files included, is marked: Debian 12's are not.
case $(line "Control flow integrity") in
yes*) ;;
*) compiled_with ' -fcf-protection( |$)' "control-flow protection"
   object=$(find "$build/CMakeFiles/quenlo.dir" -name 'main.cpp.o' | head -n 1)
   readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || fail "main.cpp.o is not marked for IBT and SHSTK"
   unmarked=
   for start in Scrt1.o crti.o crtbeginS.o crtendS.o crtn.o; do
       file=$("$cxx" -print-file-name="$start")
       [ -f "$file" ] && ! readelf -n "$file" | grep -q 'IBT' && unmarked="$unmarked $start"
   done
   [ -n "$unmarked" ] || fail "every start file is marked for IBT, yet the game is not"
   echo "control-flow protection: main.cpp.o is marked IBT, SHSTK; the start files$unmarked are not" ;;
esac
dynamic=$(readelf -d "$game")
! echo "$dynamic" | grep -E '\((RPATH|RUNPATH)\)' || fail "the packaged game carries a library search path"
echo "$dynamic" | grep -E '\(FLAGS(_1)?\)' || true
echo "$dynamic" | grep -qE '\(FLAGS\).*BIND_NOW' || fail "the packaged game is not bound at start"

# The standard install holds the package's tree, modes and all, under any
# prefix, with DESTDIR or without: nothing is written for /usr alone.
tree_of_package() {
    dpkg-deb -c "$deb" | awk '$6 ~ /^\.\/usr\/./ { sub("^\\./usr/", "", $6); print $1, $6 }' | sort
}
tree_of() {
    (cd "$1" && find . -mindepth 1 \( -type d -printf '%M %P/\n' \) -o -printf '%M %P\n') | sort
}
tree_of_package >"$scratch/package.tree"
! dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v -e '^\./$' -e '^\./usr/' ||
    fail "the package holds something outside usr/"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
tree_of "$scratch/prefix" >"$scratch/prefix.tree"
diff -u "$scratch/package.tree" "$scratch/prefix.tree" >&2 ||
    fail "cmake --install --prefix installs another tree than the package holds"
DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/quenlo >/dev/null
[ "$(cd "$scratch/dest" && echo *)" = opt ] || fail "DESTDIR install wrote outside the prefix: $(ls "$scratch/dest")"
tree_of "$scratch/dest/opt/quenlo" >"$scratch/dest.tree"
diff -u "$scratch/package.tree" "$scratch/dest.tree" >&2 ||
    fail "DESTDIR=... cmake --install --prefix /opt/quenlo installs another tree than the package holds"
! grep -rlF /usr "$scratch/dest" --exclude=quenlo || fail "an installed file names /usr"
echo "cmake --install gives the package's $(wc -l <"$scratch/package.tree") paths under any prefix"
echo "PASS"
