#!/bin/sh
# SPDX-License-Identifier: MIT
# A test without its one label, or with a label of no kind, stops the
# configure: a run of one kind would otherwise leave it out unseen. Each row
# is a project of its own, with cmake/testing.cmake, a test in its top folder
# and one in a folder below, each labelled the row's way; its configure must
# stop with the row's words, or pass.
#   sh tst_labels.sh CMAKE SOURCE_DIR
set -eu
cmake=$1; source=$2

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

kinds="give it one label of unit, window, system or package"
# The top folder's test | the lower folder's | what the configure must say
# ("" for a configure that passes)
n=0
while IFS='|' read -r top below expected; do
    n=$((n + 1))
    project="$scratch/$n"
    mkdir -p "$project/below"
    printf '%s\n' "cmake_minimum_required(VERSION 3.16)" "project(labels NONE)" "enable_testing()" \
        "include($source/cmake/testing.cmake)" "add_test(NAME top COMMAND true)" "$top" \
        "quenlo_require_labels()" "add_subdirectory(below)" >"$project/CMakeLists.txt"
    printf '%s\n' "add_test(NAME below COMMAND true)" "$below" "quenlo_require_labels()" \
        >"$project/below/CMakeLists.txt"
    label="top '$top', below '$below'"
    rc=0
    "$cmake" -S "$project" -B "$project/build" >"$project/log" 2>&1 || rc=$?
    said=$(tr -s '\n ' '  ' <"$project/log")
    if [ -z "$expected" ]; then
        [ "$rc" = 0 ] || fail "$label: the configure stopped: $said"
    elif [ "$rc" = 0 ]; then
        fail "$label: the configure passed; it must stop with '$expected'"
    else
        case $said in *"$expected"*) ;; *) fail "$label: the configure did not say '$expected': $said" ;; esac
    fi
done <<ROWS
quenlo_label(top unit)|quenlo_label(below system)|
quenlo_label(top window leaks)|quenlo_label(below leaks package)|
|quenlo_label(below unit)|top has no label
quenlo_label(top unit)||below has no label
quenlo_label(top leaks)|quenlo_label(below unit)|top: $kinds
quenlo_label(top unit window)|quenlo_label(below unit)|top: $kinds
quenlo_label(top nosuch)|quenlo_label(below unit)|top: $kinds
ROWS
[ "$failures" = 0 ] || exit 1
echo "PASS"
