#!/bin/sh
# SPDX-License-Identifier: MIT
# Two Windows release builds of the same tree, in two folders, at two times,
# from sources of two ages, under two umasks, locales and time zones: the
# same installer and the same zip, byte for byte. Both use the one Qt the
# cache keeps (built once from Debian's source, as the release is).
#   sh packaging/windows/reproduce.sh      (as `sh quenlo.sh windows-reproduce`)
# On Debian 12 it runs itself in a Debian 13 root, as build.sh does (as root).
set -eu
cd "$(dirname "$0")/../.."
die() { echo "windows-reproduce: $*" >&2; exit 1; }
. /etc/os-release
if [ "${VERSION_CODENAME:-}" != trixie ]; then
    [ "$(id -u)" = 0 ] || die "the Windows build runs in a Debian 13 root, which needs root"
    cache=${QUENLO_WINDOWS_CACHE:-/var/cache/quenlo/windows}
    sources=${QUENLO_QT_SOURCE:-${QUENLO_ROOT_CACHE:-/var/cache/quenlo}/qt-source}
    mkdir -p "$cache" "$sources"
    exec env QUENLO_ROOT_SHARE="$cache $sources" sh .ci/debian trixie env QUENLO_WINDOWS_CACHE="$cache" \
        QUENLO_QT_SOURCE="$sources" ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
        sh packaging/windows/reproduce.sh
fi

scratch=$(mktemp -d /var/tmp/quenlo-windows-reproduce.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
one=$scratch/one/quenlo second=$scratch/second/build.tmp/quenlo
mkdir -p "$one" "$second"
# The tree as it stands, without its build folders and what they made.
for tree in "$one" "$second"; do
    tar --exclude=./.git --exclude='./build*' --exclude='./quenlo-*' --exclude=./windows-shots -cf - . | tar -xf - -C "$tree"
done
# The second tree's files are as new as the build itself.
find "$second" -exec touch {} +
(umask 022 && unset SOURCE_DATE_EPOCH && export LC_ALL=C TZ=UTC &&
    cd "$one" && sh packaging/windows/build.sh --release-only --out "$scratch/one/out" >"$scratch/one.log" 2>&1) ||
    { tail -n 30 "$scratch/one.log" >&2; die "the first build failed"; }
(umask 002 && unset SOURCE_DATE_EPOCH && export LC_ALL=C.UTF-8 LANGUAGE=ja TZ=Asia/Tokyo &&
    cd "$second" && sh packaging/windows/build.sh --release-only --out "$scratch/second/out" >"$scratch/second.log" 2>&1) ||
    { tail -n 30 "$scratch/second.log" >&2; die "the second build failed"; }

differ=
for f in "$scratch/one/out"/*.exe "$scratch/one/out"/*.zip; do
    name=$(basename "$f")
    if cmp -s "$f" "$scratch/second/out/$name"; then
        echo "windows-reproduce: $name twice, the same: $(sha256sum "$f" | cut -d ' ' -f 1)"
    else
        differ="$differ $name"
        if command -v diffoscope >/dev/null 2>&1; then diffoscope "$f" "$scratch/second/out/$name" | head -n 80 || true
        else cmp -l "$f" "$scratch/second/out/$name" | head -n 20
        fi
    fi
done
[ -z "$differ" ] || die "two builds of the same source give two different$differ"
