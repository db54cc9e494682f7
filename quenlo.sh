#!/bin/sh
# SPDX-License-Identifier: MIT
# Quenlo's front door: installs what a fresh Debian 12 or 13 machine lacks,
# then opens one door. What is behind each door lives beside what it checks:
# the builds and the test runs are the presets in CMakePresets.json, the
# release checks are in packaging/, the fuzzer's run in fuzz/.
#   sh quenlo.sh run        build and start the game
#   sh quenlo.sh test       build and run the whole test suite
#   sh quenlo.sh sanitize   the test suite again, built with ASan + UBSan
#   sh quenlo.sh leaks      whole games under valgrind: nothing of ours lost
#   sh quenlo.sh fuzz       the stake text under libFuzzer for a minute
#   sh quenlo.sh orca       a game under the Orca screen reader, what it says checked (as root)
#   sh quenlo.sh bench      build and run the benchmark
#   sh quenlo.sh package    build a .deb and check it with lintian
#   sh quenlo.sh dist       the source release: quenlo-VERSION.tar.gz and its SHA-256
#   sh quenlo.sh distcheck  the source release, unpacked without git, builds and tests offline
#   sh quenlo.sh reproduce  two package builds in two places differ in no byte
#   sh quenlo.sh windows    the Windows installer and zip, cross-built and tested under Wine
#   sh quenlo.sh windows-reproduce  two Windows release builds in two places differ in no byte
#   sh quenlo.sh windows-bench      the Windows row of the benchmark: the game and its plain-Qt copy under Wine
#   sh quenlo.sh web        the web release: a folder of static files and its zip, tried in Chromium
#   sh quenlo.sh serve [FOLDER] [PORT]  that folder at http://127.0.0.1:PORT/, to play in a browser
#   sh quenlo.sh gnome      as root: the game on a headless GNOME Shell, read back from the shell
#   sh quenlo.sh kde        as root: the game on a headless KWin (KDE Plasma), read back from KWin
set -eu
cd "$(dirname "$0")"

# What each verb installs is in the package lists, packages/*.list (one a
# purpose, read by packages/need.sh): build.list for configuring, runtime.list
# for what the game loads by name (the .deb depends on the same), test.list
# for what the suites run.
. packages/need.sh
# The builds and test runs below, and the scripts they call, take their
# parallelism from these.
JOBS=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$JOBS}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$JOBS}"

die() { echo "quenlo: $*" >&2; exit 1; }

# Two front doors open on one tree (CI's jobs run side by side) take turns to
# configure and build it: one configures a build folder another is building.
lock_builds() {
    command -v flock >/dev/null 2>&1 || return 0
    exec 7>"$PWD/.quenlo-build.lock"
    flock 7
}
unlock_builds() {
    command -v flock >/dev/null 2>&1 || return 0
    flock -u 7
    exec 7>&-
}

# configure PRESET: configures that build (again costs a second) and reads the
# facts CMake wrote into its folder: QUENLO_FACTS (the file), QUENLO_VERSION,
# QUENLO_BUILD_DIR, QUENLO_GAME… In a CI job (QUENLO_CI_JOB) a folder
# configured before is said so, for the report of what each job reused.
configure() {
    out=$(cmake --preset "$1") || die "cmake --preset $1 failed"
    QUENLO_FACTS="$(echo "$out" | sed -n 's/^-- Build files have been written to: //p')/quenlo-facts.sh"
    [ -f "$QUENLO_FACTS" ] || die "cmake --preset $1 wrote no $QUENLO_FACTS"
    . "$QUENLO_FACTS"
    [ -z "${QUENLO_CI_JOB:-}" ] || echo "$out" | grep -q '^-- The CXX compiler identification' ||
        echo "reused: ${QUENLO_BUILD_DIR##*/}/ as configured before"
}

# setup PRESET [LIST...]: what configuring needs, what the game loads at run
# time and the package lists named, in one go; then the build configured
# (holding the builds' turn, which build below hands back).
setup() {
    preset=$1; shift
    need_lists build runtime "$@" || die "the packages above could not be installed"
    lock_builds
    configure "$preset"
}

# build PRESET [cmake --build options...]: set up, then built incrementally.
build() {
    preset=$1; shift
    setup "$preset"
    cmake --build --preset "$preset" "$@" || die "cmake --build --preset $preset failed"
    unlock_builds
}

# A test preset's workflow (configure, build, every test), with the turn
# handed back before the tests, some of which build in the tree themselves.
workflow() { # workflow PRESET TEST_PRESET
    build "$1"
    ctest --preset "$2"
}

# hardening-check (devscripts), which a test runs on the packaged binary,
# needs none of its many recommends.
need_hardening_check() { need_lists --no-install-recommends hardening || die "devscripts could not be installed"; }

case "${1:-}" in
run)
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] ||
        die "the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)"
    build default --target quenlo; exec "$QUENLO_GAME" ;;
# The workflows of CMakePresets.json: the test preset and sanitize.
test)      need_lists build runtime test; need_hardening_check; workflow default default ;;
sanitize)  need_lists build runtime test; need_hardening_check; workflow asan asan ;;
leaks)     need_lists build runtime leaks; build default; sh tests/leaks.sh "$QUENLO_FACTS" ;;
# The release's clang N (14 on Debian 12, 19 on Debian 13) has its
# libFuzzer runtime in libclang-rt-N-dev, read from clang itself.
fuzz)      need_lists build runtime fuzz; need "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
           build fuzz; sh fuzz/run.sh "$QUENLO_FACTS" ;;
bench)     need_lists build runtime bench; build bench; shift; exec "$QUENLO_BENCH" "$@" ;;
package)   setup package package; unlock_builds; sh packaging/package.sh "$QUENLO_FACTS" ;;
dist)      setup default dist; unlock_builds; sh packaging/dist.sh "$QUENLO_FACTS" . ;;
distcheck) need_lists build runtime dist test; need_hardening_check; setup default; unlock_builds
           sh packaging/distcheck.sh "$QUENLO_FACTS" ;;
reproduce) need_lists build runtime package dist; need_lists --no-install-recommends diffoscope; setup package; unlock_builds
           sh packaging/reproduce.sh "$QUENLO_FACTS" ;;
# A game under the Orca screen reader on a private headless desktop, its
# speech checked; as root, in the Debian 13 root: sh .ci/debian trixie sh quenlo.sh orca.
orca)      need_lists --no-install-recommends build runtime orca || die "the packages above could not be installed"
           build default --target quenlo; sh tests/orca/run.sh "$QUENLO_GAME" "$QUENLO_BUILD_DIR/orca" ;;
# The build is what `cmake --install` puts on a desktop, and nothing of the tests.
gnome)     need_lists build runtime recommends; need_lists --no-install-recommends gnome || die "the packages above could not be installed"
           build default --target quenlo quenlo_icons quenlo_debian_files
           sh tests/gnome/run.sh "$QUENLO_BUILD_DIR" "${2:-}" ;;
# The game on KWin, as Plasma's launcher starts it; the build is what
# `cmake --install` puts on a desktop. As root, like gnome.
kde)       need_lists build runtime recommends; need_lists --no-install-recommends kde || die "the packages above could not be installed"
           build default --target quenlo quenlo_icons quenlo_debian_files
           sh tests/kde/run.sh "$QUENLO_BUILD_DIR" "${2:-}" ;;
windows)   exec sh packaging/windows/build.sh ;;
windows-reproduce) exec sh packaging/windows/reproduce.sh ;;
windows-bench) exec sh packaging/windows/build.sh --bench ;;
web)       exec sh packaging/web/build.sh ;;
# The newest release folder `web` left here, unless one is named; a free port unless one is.
serve)     need_lists serve
           folder=${2:-$(ls -d quenlo-*-web 2>/dev/null | sort -V | tail -n 1)}
           [ -n "$folder" ] && [ -d "$folder" ] || die "no web release here: sh quenlo.sh web makes one"
           exec python3 packaging/web/serve.py ${3:+--port "$3"} "$folder" ;;
*)         die "usage: sh quenlo.sh run | test | sanitize | fuzz | leaks | orca | bench | package | dist | distcheck |" \
               "reproduce | gnome | kde | windows | windows-reproduce | windows-bench | web | serve" ;;
esac
