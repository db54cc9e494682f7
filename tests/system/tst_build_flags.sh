#!/bin/sh
# SPDX-License-Identifier: MIT
# A packager's own CXXFLAGS and LDFLAGS come after the game's hardening, so
# that theirs win where both speak, and neither set is lost: a fresh
# configuration of the tree with a packager's flags, read from the commands
# it would compile and link the game with. And a plain `cmake -B build`, with
# no flags and no build type, builds the game optimised: _FORTIFY_SOURCE does
# nothing without it.
#   sh tst_build_flags.sh CMAKE SOURCE_DIR CXX
set -eu
cmake=$1; source=$2; cxx=$3

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# main_compile BUILD: how that build compiles main.cpp.
main_compile() {
    grep '"command":' "$1/compile_commands.json" | grep -F 'CMakeFiles/quenlo.dir/main.cpp.o' | head -n 1
}

# The packager asks for a stronger stack protector than Debian's and lazy
# binding, and adds a definition and a linker option of their own.
theirs_compile='-O2 -fstack-protector-all -DPACKAGER_FLAG'
theirs_link='-Wl,--as-needed -Wl,-z,lazy'
# Beside it, the plain configuration.
env -u CXXFLAGS -u LDFLAGS -u CMAKE_BUILD_TYPE "$cmake" -S "$source" -B "$scratch/plain" \
    -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF -G "Unix Makefiles" >"$scratch/plain.log" 2>&1 &
plain=$!
CXXFLAGS=$theirs_compile LDFLAGS=$theirs_link "$cmake" -S "$source" -B "$scratch/build" \
    -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF -G "Unix Makefiles" >"$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log" >&2; echo "FAIL: the tree does not configure with a packager's flags" >&2; exit 1; }

compile=$(main_compile "$scratch/build")
link=$(cat "$scratch/build/CMakeFiles/quenlo.dir/link.txt")
[ -n "$compile" ] || fail "main.cpp is not among the compile commands"
wait "$plain" || { cat "$scratch/plain.log" >&2; echo "FAIL: the tree does not configure plainly" >&2; exit 1; }
plain_compile=$(main_compile "$scratch/plain")
# The last -O a compiler is given is the one it uses.
level=$(echo " $plain_compile " | grep -oE -- ' -O[^ ]* ' | tail -n 1 | tr -d ' ')
case $level in
-O1 | -O2 | -O3 | -Os | -Oz) ;;
*) fail "a plain configure compiles main.cpp ${level:-with no -O}, unoptimised: $plain_compile" ;;
esac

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
