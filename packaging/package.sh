#!/bin/sh
# SPDX-License-Identifier: MIT
# The .deb of a package build (the package preset's workflow: configure,
# build, cpack), copied into the source folder and checked with Debian's
# checker where it is installed: any error or warning fails.
#   sh packaging/package.sh BUILD/quenlo-facts.sh
set -eu
. "$1"
cd "$QUENLO_SOURCE_DIR"
die() { echo "quenlo: $*" >&2; exit 1; }

cmake --workflow --preset package
for deb in "$QUENLO_BUILD_DIR"/quenlo_*.deb; do
    cp "$deb" .
    deb=$(basename "$deb")
    if command -v lintian >/dev/null 2>&1; then
        lintian --fail-on error,warning "$deb" || die "lintian rejects $deb"
        echo "quenlo: lintian finds no error or warning in $deb"
    fi
    echo "quenlo: built $deb; install it with:  sudo apt-get install ./$deb"
done
