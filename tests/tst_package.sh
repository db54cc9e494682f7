#!/bin/sh
# SPDX-License-Identifier: MIT
# Packs the build the way `sh quenlo.sh package` does and holds the .deb to
# Debian's own checker: no error, no warning. Then looks for what the package
# promises: the game where Debian keeps games, its manual page, its copyright
# and changelog.
#   sh tst_package.sh CPACK BUILD_DIR VERSION HOMEPAGE
set -eu
cpack=$1; build=$2; version=$3; homepage=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in lintian dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null 2>&1 ||
        fail "$tool is missing: install lintian, dpkg-dev and file (sh quenlo.sh test does)"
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
rc=0
lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1 || rc=$?
grep -v '^running with root privileges' "$scratch/lintian" || true
[ "$rc" = 0 ] || fail "lintian rejects the package"
echo "PASS"
