#!/bin/sh
# SPDX-License-Identifier: MIT
# Redraws the README's pictures of both windows into docs/, offscreen, at
# scale 1 and 2, and the English face at scale 1. Run it after changing how a
# window looks, and commit the result.
set -eu
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build build --target quenlo_shoot_windows -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p docs
./build/tools/quenlo_shoot_windows docs 1
./build/tools/quenlo_shoot_windows docs 2
./build/tools/quenlo_shoot_windows docs 1 en
