#!/bin/sh
# SPDX-License-Identifier: MIT
# What the build tells quenlo.sh, read the way quenlo.sh reads it: the facts
# file sourced by sh. The game it starts and the folder it names must be this
# build's, and every word of the packages it installs before the tests and the
# game must be a package apt knows: apt-get refuses the whole install for one
# name it cannot find, on every machine.
#   sh tst_facts.sh FACTS GAME BUILD_DIR
set -eu
facts=$1; game=$2; build=$3

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# shellcheck disable=SC1090
. "$facts"
[ "$QUENLO_GAME" = "$game" ] || fail "QUENLO_GAME is '$QUENLO_GAME', not the game built here, '$game'"
[ "$QUENLO_BUILD_DIR" = "$build" ] || fail "QUENLO_BUILD_DIR is '$QUENLO_BUILD_DIR', not '$build'"

if ! command -v apt-cache >/dev/null 2>&1; then
    echo "SKIP: no apt-cache here to ask about the packages"
    exit 77
fi
[ -n "$QUENLO_RUNTIME_PACKAGES" ] || fail "QUENLO_RUNTIME_PACKAGES names no package"
# As quenlo.sh splits them: on blanks.
for package in $QUENLO_RUNTIME_PACKAGES; do
    apt-cache show --no-all-versions "$package" >/dev/null 2>&1 ||
        fail "apt knows no package '$package' (QUENLO_RUNTIME_PACKAGES='$QUENLO_RUNTIME_PACKAGES')"
done

[ "$failures" = 0 ] || exit 1
echo "PASS"
