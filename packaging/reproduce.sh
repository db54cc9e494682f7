#!/bin/sh
# SPDX-License-Identifier: MIT
# Two package builds of the same commit from the source release, in two
# folders, at two times, from sources of two ages, under two umasks, locales
# and time zones: the same .deb, byte for byte. (No space in the folder
# names: Qt 6.8's qt_add_translations cannot configure there.)
#   sh packaging/reproduce.sh BUILD/quenlo-facts.sh
set -eu
facts=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$facts"
die() { echo "quenlo: $*" >&2; exit 1; }
dist() { sh "$QUENLO_SOURCE_DIR/packaging/dist.sh" "$facts" "$1" >/dev/null; }

# package_in TREE: the .deb of that unpacked release, built by its package
# preset; its path on stdout.
package_in() {
    (cd "$1" && cmake --workflow --preset package >package.log 2>&1) ||
        { tail -n 40 "$1/package.log" >&2; die "the package build in $1 failed"; }
    find "$1" -mindepth 2 -maxdepth 2 -name 'quenlo_*.deb'
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quenlo-reproduce.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
name=quenlo-$QUENLO_VERSION
one=$scratch/one second=$scratch/second/build.tmp
mkdir -p "$one" "$second"
dist "$one"
(umask 002 && export LC_ALL=C.UTF-8 TZ=Asia/Tokyo && dist "$second")
cmp "$one/$name.tar.gz" "$second/$name.tar.gz" || die "two source tarballs differ"
echo "quenlo: $name.tar.gz twice, the same: $(cut -d ' ' -f 1 "$one/$name.tar.gz.sha256")"
tar -xzf "$one/$name.tar.gz" -C "$one"
tar -xzf "$one/$name.tar.gz" -C "$second"
# The second tree's files are as new as the build itself.
find "$second/$name" -exec touch {} +
a=$(umask 022 && unset SOURCE_DATE_EPOCH && export LC_ALL=C TZ=UTC && package_in "$one/$name")
b=$(umask 002 && unset SOURCE_DATE_EPOCH && export LC_ALL=C.UTF-8 LANGUAGE=ja TZ=Asia/Tokyo &&
    package_in "$second/$name")
[ -f "$a" ] && [ -f "$b" ] || die "a package build gave no .deb"
if ! cmp -s "$a" "$b"; then
    if command -v diffoscope >/dev/null 2>&1; then diffoscope "$a" "$b" || true
    else cmp -l "$a" "$b" | head -n 20
    fi
    die "two builds of the same source give two different packages"
fi
echo "quenlo: two package builds, the same $(basename "$a"): $(sha256sum "$a" | cut -d ' ' -f 1)"
