#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the stake fuzzer of a fuzz build for QUENLO_FUZZ_SECONDS (60). New
# inputs go to a corpus of the build's own, the committed seeds stay as they
# are; a crashing input is kept as BUILD/crash-*, which the fuzzer replays
# when given as its argument.
#   sh fuzz/run.sh BUILD/quenlo-facts.sh
set -eu
. "$1"
cd "$QUENLO_SOURCE_DIR"
out=$QUENLO_BUILD_DIR
mkdir -p "$out/corpus"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$QUENLO_FUZZER" \
    -max_total_time="${QUENLO_FUZZ_SECONDS:-60}" -print_final_stats=1 -artifact_prefix="$out/" \
    "$out/corpus" fuzz/corpus 2>"$out/fuzz.log" || { tail -n 40 "$out/fuzz.log" >&2; exit 1; }
sed -n 's/^stat::number_of_executed_units: */quenlo: fuzz ran /p' "$out/fuzz.log" | sed 's/$/ inputs, no finding/'
