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

# What configuring needs; qt6-tools-dev and qt6-l10n-tools build the English
# translation into the game, libxcb1-dev lets it ask the X server whether a
# key is still held. The packages the game loads at run time (its fonts)
# CMake names, as the .deb's dependencies.
PACKAGES="cmake make g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools libxcb1-dev"
# The validators the installed desktop entry and metainfo are tested with, and
# Debian's package checker with what cpack needs to build the .deb it checks.
# python3-fonttools renames a copy of a free face into the named faces Debian
# lacks, so a test can show them used where a player has them.
# qt6-wayland, which the package recommends, tells tst_desktop which title bar
# Qt draws on GNOME's Wayland. On Xvfb, tst_x11 holds keys down on a real X
# server through XTEST (libxcb-xtest0-dev) and reads the windows' class.
TEST_PACKAGES="desktop-file-utils appstream lintian dpkg-dev file python3-fonttools qt6-wayland xvfb libxcb-xtest0-dev"
# The builds and test runs below, and the scripts they call, take their
# parallelism from these.
JOBS=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$JOBS}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$JOBS}"

die() { echo "quenlo: $*" >&2; exit 1; }

missing_packages() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || printf '%s ' "$p"
    done
}

# KWin with Xwayland and Breeze's title bars; the scanner and headers the
# test's fake-input client is built with against KWin's protocol; D-Bus and
# Python's GObject bindings for the test that reads KWin. Debian 13 adds
# Breeze's Qt 6 style, which Qt would pick on Plasma and the windows must not
# take, and Xvfb with python3-xlib for KWin's X11 backend, which draws where
# its virtual one has no render node to take pictures with.
KDE_PACKAGES="kwin-wayland kwin-style-breeze xwayland plasma-wayland-protocols libwayland-bin libwayland-dev
libxkbcommon-dev pkgconf dbus-daemon python3-gi"
kde_packages() {
    . /etc/os-release
    case ${VERSION_CODENAME:-} in
    bookworm) echo "$KDE_PACKAGES" ;;
    *) echo "$KDE_PACKAGES kde-style-breeze xvfb python3-xlib" ;;
    esac
}

# Installs only what is missing, so a second run does no apt work at all;
# apt's lists are fetched once a run.
# need [--no-install-recommends] PACKAGE...
updated=
need() {
    options=
    case ${1:-} in --*) options="$1 "; shift ;; esac
    missing=$(missing_packages "$@")
    [ -n "$missing" ] || return 0
    cmd="DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y $options$missing"
    [ -n "$updated" ] || cmd="apt-get -o DPkg::Lock::Timeout=900 update && $cmd"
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
    updated=yes
}

# configure PRESET: configures that build (again costs a second) and reads the
# facts CMake wrote into its folder: QUENLO_FACTS (the file), QUENLO_VERSION,
# QUENLO_BUILD_DIR, QUENLO_GAME…
configure() {
    out=$(cmake --preset "$1") || die "cmake --preset $1 failed"
    QUENLO_FACTS="$(echo "$out" | sed -n 's/^-- Build files have been written to: //p')/quenlo-facts.sh"
    [ -f "$QUENLO_FACTS" ] || die "cmake --preset $1 wrote no $QUENLO_FACTS"
    . "$QUENLO_FACTS"
}

# setup PRESET [PACKAGE...]: what configuring needs and the packages named,
# the build configured, then the packages the game loads at run time; where
# those were missing the build is configured again, so the tests find the fonts.
setup() {
    preset=$1; shift
    need $PACKAGES "$@"
    configure "$preset"
    if [ -n "$(missing_packages $QUENLO_RUNTIME_PACKAGES)" ]; then
        need $QUENLO_RUNTIME_PACKAGES
        configure "$preset"
    fi
}

# build PRESET [cmake --build options...]: set up, then built incrementally.
build() {
    preset=$1; shift
    setup "$preset"
    cmake --build --preset "$preset" "$@"
}

# hardening-check (devscripts), which a test runs on the packaged binary,
# needs none of its many recommends.
need_hardening_check() { need --no-install-recommends devscripts; }

case "${1:-}" in
run)
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] ||
        die "the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)"
    build default --target quenlo; exec "$QUENLO_GAME" ;;
test)      setup default $TEST_PACKAGES; need_hardening_check; cmake --workflow --preset test ;;
sanitize)  setup asan $TEST_PACKAGES; need_hardening_check; cmake --workflow --preset sanitize ;;
leaks)     need valgrind; build default; sh tests/leaks.sh "$QUENLO_FACTS" ;;
# libFuzzer comes with clang, its runtime with libclang-rt-N-dev, N the
# release's clang (14 on Debian 12, 19 on Debian 13), read from clang itself.
fuzz)      need clang; need "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
           build fuzz; sh fuzz/run.sh "$QUENLO_FACTS" ;;
# Xvfb gives the start-up figure a display, callgrind (valgrind) counts its
# instructions; openbox, a D-Bus session and its accessibility bus make that
# display a player's desktop.
bench)     need xvfb valgrind openbox dbus-daemon at-spi2-core
           build bench; shift; exec "$QUENLO_BENCH" "$@" ;;
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the binary needs.
package)   setup package dpkg-dev file; sh packaging/package.sh "$QUENLO_FACTS" ;;
dist)      setup default git; sh packaging/dist.sh "$QUENLO_FACTS" . ;;
distcheck) setup default git $TEST_PACKAGES; need_hardening_check; sh packaging/distcheck.sh "$QUENLO_FACTS" ;;
reproduce) setup package dpkg-dev file git; need --no-install-recommends diffoscope-minimal
           sh packaging/reproduce.sh "$QUENLO_FACTS" ;;
# A game under the Orca screen reader on a private headless desktop, its
# speech checked; as root, in the Debian 13 root: sh .ci/debian trixie sh quenlo.sh orca.
# One apt run for all; Orca's many recommends (braille, sounds) are not needed.
orca)      need --no-install-recommends $PACKAGES orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng \
               xvfb openbox xdotool dbus-daemon at-spi2-core
           build default --target quenlo; sh tests/orca/run.sh "$QUENLO_GAME" "$QUENLO_BUILD_DIR/orca" ;;
# GNOME Shell with XWayland, its screen cast and portals (Qt 6.8 reads
# GNOME's title bar settings from the portal), Qt's Wayland plugin, and
# Python's GObject bindings for the test that reads the shell. A desktop's
# recommends (documentation, speech, file sharing) play no part in it. The
# build is what `cmake --install` puts on a desktop, and nothing of the tests.
gnome)     need qt6-wayland
           need --no-install-recommends gnome-shell mutter xwayland pipewire wireplumber dbus-x11 \
               python3-gi gir1.2-gdkpixbuf-2.0 xdg-desktop-portal xdg-desktop-portal-gnome
           build default --target quenlo quenlo_icons quenlo_debian_files
           sh tests/gnome/run.sh "$QUENLO_BUILD_DIR" "${2:-}" ;;
# The game on KWin, as Plasma's launcher starts it; the build is what
# `cmake --install` puts on a desktop. As root, like gnome.
kde)       need qt6-wayland
           # shellcheck disable=SC2046
           need --no-install-recommends $(kde_packages)
           build default --target quenlo quenlo_icons quenlo_debian_files
           sh tests/kde/run.sh "$QUENLO_BUILD_DIR" "${2:-}" ;;
windows)   exec sh packaging/windows/build.sh ;;
windows-reproduce) exec sh packaging/windows/reproduce.sh ;;
windows-bench) exec sh packaging/windows/build.sh --bench ;;
web)       exec sh packaging/web/build.sh ;;
# The newest release folder `web` left here, unless one is named; a free port unless one is.
serve)     need python3
           folder=${2:-$(ls -d quenlo-*-web 2>/dev/null | sort -V | tail -n 1)}
           [ -n "$folder" ] && [ -d "$folder" ] || die "no web release here: sh quenlo.sh web makes one"
           exec python3 packaging/web/serve.py ${3:+--port "$3"} "$folder" ;;
*)         die "usage: sh quenlo.sh run | test | sanitize | fuzz | leaks | orca | bench | package | dist | distcheck |" \
               "reproduce | gnome | kde | windows | windows-reproduce | windows-bench | web | serve" ;;
esac
