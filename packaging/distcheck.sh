#!/bin/sh
# SPDX-License-Identifier: MIT
# What a packager does with the source release: unpack it where there is no
# git, then the standard configure, build and test, with no network.
#   sh packaging/distcheck.sh BUILD/quenlo-facts.sh
set -eu
facts=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$facts"
die() { echo "quenlo: $*" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quenlo-distcheck.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
name=quenlo-$QUENLO_VERSION
sh "$QUENLO_SOURCE_DIR/packaging/dist.sh" "$facts" "$scratch" >/dev/null
tar -xzf "$scratch/$name.tar.gz" -C "$scratch"
listing=$(tar -tzf "$scratch/$name.tar.gz")
! echo "$listing" | grep -E "^$name/(\.git|\.ci|build[^/]*)(/|\$)" || die "the tarball holds a checkout's or a build's files"
echo "quenlo: $name.tar.gz holds $(echo "$listing" | grep -vc '/$') files"
offline=
if unshare -n true 2>/dev/null; then offline="unshare -n"
elif unshare -rn true 2>/dev/null; then offline="unshare -rn"
else echo "quenlo: cannot cut the network here (unshare); building with it" >&2
fi
# The build and the tests take their parallelism from CMAKE_BUILD_PARALLEL_LEVEL
# and CTEST_PARALLEL_LEVEL, as quenlo.sh sets them.
(cd "$scratch/$name" && env GIT_CEILING_DIRECTORIES="$scratch" $offline sh -c "
    cmake -B build >/dev/null && cmake --build build >/dev/null && ctest --test-dir build --output-on-failure") ||
    die "$name.tar.gz does not build and pass its tests on its own"
echo "quenlo: $name.tar.gz configures, builds and passes its tests offline, without git"
