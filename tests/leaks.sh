#!/bin/sh
# SPDX-License-Identifier: MIT
# The suites labelled leaks under valgrind's memcheck, as CMake set it up
# (MEMORYCHECK_* in CMakeLists.txt): a memory error or a definite leak fails
# the suite, and its valgrind log is shown. A suite renamed or added keeps its
# place by its label.
#   sh tests/leaks.sh BUILD/quenlo-facts.sh
set -eu
. "$1"
cd "$QUENLO_SOURCE_DIR"
logs=$QUENLO_BUILD_DIR/Testing/Temporary
rm -f "$logs"/MemoryChecker.*.log
if ! ctest --preset leaks -T memcheck --test-dir "$QUENLO_BUILD_DIR"; then
    for log in "$logs"/MemoryChecker.*.log; do
        grep -q 'ERROR SUMMARY: [1-9]' "$log" 2>/dev/null && cat "$log" >&2
    done
    echo "quenlo: valgrind finds a leak or a memory error (the logs above)" >&2
    exit 1
fi
echo "quenlo: valgrind finds no leak and no memory error in the suites labelled leaks"
