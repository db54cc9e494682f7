#!/bin/sh
# SPDX-License-Identifier: MIT
# Quenlo's one entry point: installs what a fresh Debian 12 or 13 machine lacks,
# builds, and then plays, tests, benchmarks or packages the game.
#   sh quenlo.sh run        build and start the game
#   sh quenlo.sh test       build and run the whole test suite
#   sh quenlo.sh sanitize   the test suite again, built with ASan + UBSan
#   sh quenlo.sh leaks      whole games under valgrind: nothing of ours lost
#   sh quenlo.sh fuzz       the stake text under libFuzzer for a minute
#   sh quenlo.sh bench      build and run the benchmark
#   sh quenlo.sh package    build a .deb and check it with lintian
set -eu
cd "$(dirname "$0")"

# qt6-tools-dev and qt6-l10n-tools build the English translation into the game.
PACKAGES="cmake make g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools fonts-ipafont-gothic fonts-noto-cjk"
# The validators the installed desktop entry and metainfo are tested with, and
# Debian's package checker with what cpack needs to build the .deb it checks.
TEST_PACKAGES="desktop-file-utils appstream lintian dpkg-dev file"
JOBS=$(nproc 2>/dev/null || echo 2)

die() { echo "quenlo: $*" >&2; exit 1; }

missing_packages() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || printf '%s ' "$p"
    done
}

# Installs only what is missing, so a second run does no apt work at all.
need() {
    missing=$(missing_packages "$@")
    [ -n "$missing" ] || return 0
    cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $missing"
    echo "quenlo: installing $missing"
    if [ "$(id -u)" = 0 ]; then
        sh -c "$cmd"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo sh -c "$cmd"
    elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
        sudo sh -c "$cmd"
    else
        die "these packages are missing and I cannot install them without root: $missing
run as root:  $cmd"
    fi
}

# The build directory of each preset in CMakePresets.json.
build_dir() {
    case $1 in default) echo build ;; *) echo "build-$1" ;; esac
}

# configure PRESET: once, and again after the presets change; later runs
# reuse the cache.
configure() {
    cache="$(build_dir "$1")/CMakeCache.txt"
    if [ ! -f "$cache" ] || [ CMakePresets.json -nt "$cache" ]; then
        cmake --preset "$1" >/dev/null
    fi
}

# build PRESET [cmake --build options...]: configures, then builds incrementally.
build() {
    preset=$1; shift
    configure "$preset"
    cmake --build --preset "$preset" -j "$JOBS" "$@"
}

case "${1:-}" in
leaks)
    # Whole scripted games, the start-close cycles and a short monkey under
    # memcheck: a definite leak fails, with the toolkit's own start-up
    # allocations suppressed in tests/valgrind.supp.
    need $PACKAGES valgrind
    build default
    for t in tst_play tst_lifecycle tst_lever tst_monkey; do
        [ -x "build/tests/$t" ] || continue
        echo "quenlo: $t under valgrind"
        QT_QPA_PLATFORM=offscreen QUENLO_MONKEY_SEEDS=2 QUENLO_MONKEY_EVENTS=2000 \
            valgrind --quiet --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
            --error-exitcode=1 --suppressions=tests/valgrind.supp "build/tests/$t" -silent
    done
    ;;
fuzz)
    # libFuzzer comes with clang; its runtime with libclang-rt-N-dev, N the
    # release's clang (14 on Debian 12, 19 on Debian 13), read from clang itself.
    need $PACKAGES clang
    need "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
    build fuzz
    # New inputs go to a corpus of the build's own; the committed seeds stay as they are.
    mkdir -p build-fuzz/corpus
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./build-fuzz/fuzz/fuzz_stake \
        -max_total_time="${QUENLO_FUZZ_SECONDS:-60}" -print_final_stats=1 -artifact_prefix=build-fuzz/ \
        build-fuzz/corpus fuzz/corpus 2>build-fuzz/fuzz.log || { tail -n 40 build-fuzz/fuzz.log >&2; exit 1; }
    sed -n 's/^stat::number_of_executed_units: */quenlo: fuzz ran /p' build-fuzz/fuzz.log | sed 's/$/ inputs, no finding/'
    ;;
run)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        die "the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)"
    fi
    need $PACKAGES
    build default --target quenlo
    exec ./build/quenlo
    ;;
bench)
    # Xvfb gives the start-up figure a display to be measured on; callgrind
    # (valgrind) counts its instructions, which no load on the machine moves.
    need $PACKAGES xvfb valgrind
    build default
    shift
    exec ./build/bench/quenlo_bench "$@"
    ;;
test)
    need $PACKAGES $TEST_PACKAGES
    build default
    ctest --preset default -j "$JOBS"
    ;;
sanitize)
    need $PACKAGES $TEST_PACKAGES
    build asan
    ctest --preset asan -j "$JOBS"
    ;;
package)
    # dpkg-shlibdeps (dpkg-dev) and file find the libraries the binary needs.
    need $PACKAGES dpkg-dev file
    build package
    cpack --preset package
    cp build-package/quenlo_*.deb .
    for deb in quenlo_*.deb; do
        # Debian's checker, where installed: any error or warning fails.
        if command -v lintian >/dev/null 2>&1; then
            lintian --fail-on error,warning "$deb" || die "lintian rejects $deb"
            echo "quenlo: lintian finds no error or warning in $deb"
        fi
        echo "quenlo: built $deb; install it with:  sudo apt-get install ./$deb"
    done
    ;;
*)
    die "usage: sh quenlo.sh run | test | sanitize | fuzz | leaks | bench | package"
    ;;
esac
