#!/bin/sh
# SPDX-License-Identifier: MIT
# What the build tells quenlo.sh, read the way quenlo.sh reads it: the facts
# file sourced by sh. The game it starts and the folder it names must be this
# build's, and every word of the package lists it installs from, read as
# packages/need.sh reads them, must be a package apt knows: apt-get refuses
# the whole install for one name it cannot find, on every machine.
#   sh tst_facts.sh FACTS GAME BUILD_DIR PACKAGES_DIR
set -eu
facts=$1; game=$2; build=$3; packages=$4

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
QUENLO_PACKAGES_DIR=$packages
# shellcheck disable=SC1091
. "$packages/need.sh"
# What apt would install for each name: a package with a candidate version
# (a purely virtual name has none), asked of apt once for every list.
all=
for list in "$packages"/*.list; do
    purpose=$(basename "$list" .list)
    # A release's additions (NAME.CODENAME.list) are read with their list, on that release.
    case $purpose in *.*) continue ;; esac
    names=$(package_list "$purpose" 2>&1) || { fail "$names"; continue; }
    [ -n "$names" ] || fail "$list names no package"
    all="$all $names"
done
# shellcheck disable=SC2086
known=" $(apt-cache policy $all 2>/dev/null | awk '
    /^[^ ].*:$/ { name = $1; sub(/:$/, "", name) }
    /^  Candidate:/ && $2 != "(none)" { printf "%s ", name }')"
for list in "$packages"/*.list; do
    purpose=$(basename "$list" .list)
    case $purpose in *.*) continue ;; esac
    # As quenlo.sh splits them: on blanks.
    for package in $(package_list "$purpose" 2>/dev/null); do
        case $known in *" $package "*) ;; *) fail "apt knows no package '$package' ($list)" ;; esac
    done
done

[ "$failures" = 0 ] || exit 1
echo "PASS"
