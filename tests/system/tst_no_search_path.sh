#!/bin/sh
# SPDX-License-Identifier: MIT
# No binary of the build carries a library search path (RPATH or RUNPATH),
# and the game started from a folder that holds a library named like one it
# needs loads the system's, not that one.
#   sh tst_no_search_path.sh BUILD_DIR QUENLO STAND_IN_DIR VERSION
set -eu
build=$1; quenlo=$2; standin=$3; version=$4

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
command -v readelf >/dev/null 2>&1 || { echo "FAIL: readelf is missing (binutils)" >&2; exit 1; }

# Every executable and shared library of the build: the game, the tests, the
# bench and the tools.
count=0
for f in $(find "$build" -type f \( -perm -u+x -o -name '*.so*' \) ! -name '*.sh' ! -path '*/CMakeFiles/*'); do
    [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    count=$((count + 1))
    paths=$(readelf -d "$f" | grep -E '\((RPATH|RUNPATH)\)' || true)
    [ -z "$paths" ] || fail "${f#"$build"/} carries a search path: $paths"
done
[ "$count" -gt 3 ] || fail "found only $count binaries in $build"
[ "$failures" != 0 ] || echo "$count binaries in the build, none with RPATH or RUNPATH"

[ -f "$standin/libgcc_s.so.1" ] || fail "no stand-in library in $standin"
readelf -d "$quenlo" | grep -qF '[libgcc_s.so.1]' || fail "the game does not need libgcc_s.so.1: the stand-in proves nothing"
rc=0
out=$(cd "$standin" && env -u LD_LIBRARY_PATH -u LD_PRELOAD "$quenlo" --version 2>&1) || rc=$?
[ "$rc" = 0 ] && [ "$out" = "quenlo $version" ] ||
    fail "started beside a stand-in libgcc_s.so.1, quenlo --version exited $rc with: $out"
[ "$failures" = 0 ] || exit 1
echo "PASS"
