#!/bin/sh
# SPDX-License-Identifier: MIT
# A packager's own CXXFLAGS and LDFLAGS come after the game's hardening, so
# that theirs win where both speak, and neither set is lost: a fresh
# configuration of the tree with a packager's flags, read from the commands
# it would compile and link the game with.
#   sh tst_build_flags.sh CMAKE SOURCE_DIR CXX
set -eu
cmake=$1; source=$2; cxx=$3

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The packager asks for a stronger stack protector than Debian's and lazy
# binding, and adds a definition and a linker option of their own.
theirs_compile='-O2 -fstack-protector-all -DPACKAGER_FLAG'
theirs_link='-Wl,--as-needed -Wl,-z,lazy'
CXXFLAGS=$theirs_compile LDFLAGS=$theirs_link "$cmake" -S "$source" -B "$scratch/build" \
    -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF -G "Unix Makefiles" >"$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log" >&2; echo "FAIL: the tree does not configure with a packager's flags" >&2; exit 1; }

compile=$(grep '"command":' "$scratch/build/compile_commands.json" | grep -F 'CMakeFiles/quenlo.dir/main.cpp.o' |
    head -n 1)
link=$(cat "$scratch/build/CMakeFiles/quenlo.dir/link.txt")
[ -n "$compile" ] || fail "main.cpp is not among the compile commands"

# in_order WHAT COMMAND FLAG...: each flag is in the command, after the one before it.
in_order() {
    what=$1; command=" $2 "; shift 2
    rest=$command
    for flag in "$@"; do
        case $rest in
        *" $flag "*) rest=" ${rest#*" $flag "}" ;;
        *) case $command in
           *" $flag "*) fail "$what: $flag comes too early in: $command" ;;
           *) fail "$what: no $flag in: $command" ;;
           esac
           return ;;
        esac
    done
}
# What Debian's hardening asks of every compile (its level of fortification
# is dpkg's to choose), then the packager's own.
fortify=$(echo "$compile" | grep -oE -- ' -D_FORTIFY_SOURCE=[1-3] ' | head -n 1 | tr -d ' ')
[ -n "$fortify" ] || fail "main.cpp: no -D_FORTIFY_SOURCE in: $compile"
# shellcheck disable=SC2086
in_order "main.cpp" "$compile" ${fortify:-} -fstack-clash-protection -Wformat -Werror=format-security $theirs_compile
# shellcheck disable=SC2086
in_order "the link" "$link" -Wl,-z,relro $theirs_link
# Where the packager chose, their choice stands alone.
case " $compile " in *" -fstack-protector-strong "*) fail "main.cpp: ours overrides -fstack-protector-all" ;; esac
case " $link " in *" -Wl,-z,now "*) fail "the link: ours overrides -Wl,-z,lazy" ;; esac

[ "$failures" = 0 ] || exit 1
echo "PASS"
