#!/bin/sh
# SPDX-License-Identifier: MIT
# Quenlo's one entry point: installs what a fresh Debian 12 or 13 machine lacks,
# builds, and then plays, tests, benchmarks or packages the game.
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
#   sh quenlo.sh gnome      as root: the game on a headless GNOME Shell, read back from the shell
set -eu
cd "$(dirname "$0")"

# qt6-tools-dev and qt6-l10n-tools build the English translation into the game;
# libxcb1-dev lets it ask the X server whether a key is still held.
PACKAGES="cmake make g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools libxcb1-dev fonts-ipafont-gothic fonts-noto-cjk"
# The validators the installed desktop entry and metainfo are tested with, and
# Debian's package checker with what cpack needs to build the .deb it checks.
# python3-fonttools renames a copy of a free face into the named faces Debian
# lacks, so a test can show them used where a player has them.
# qt6-wayland, which the package recommends, tells tst_desktop which title bar
# Qt draws on GNOME's Wayland.
TEST_PACKAGES="desktop-file-utils appstream lintian dpkg-dev file python3-fonttools qt6-wayland"
# hardening-check (devscripts) reads the packaged binary's protections; its
# many recommends are not needed for that.
CHECK_PACKAGES="devscripts"
JOBS=$(nproc 2>/dev/null || echo 2)

die() { echo "quenlo: $*" >&2; exit 1; }

missing_packages() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || printf '%s ' "$p"
    done
}

# Installs only what is missing, so a second run does no apt work at all.
# need [--no-install-recommends] PACKAGE...
need() {
    options=
    case ${1:-} in --*) options="$1 "; shift ;; esac
    missing=$(missing_packages "$@")
    [ -n "$missing" ] || return 0
    cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $options$missing"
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

# The version in project() in CMakeLists.txt.
version() {
    sed -n 's/^project(quenlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# dist_to DIR: the source release of the commit checked out, into DIR.
# git archive leaves out what .gitattributes marks export-ignore and gives
# every member the commit's time, root as owner and 644 or 755 whatever the
# umask; gzip -n keeps the name and time out. The same commit gives the same bytes.
dist_to() {
    git rev-parse --verify -q HEAD >/dev/null || die "dist needs the git checkout (it packs the commit checked out)"
    name=quenlo-$(version)
    git diff --quiet HEAD || echo "quenlo: the changes not committed are not in $name.tar.gz" >&2
    git -c tar.umask=022 archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$1/$name.tar.gz"
    (cd "$1" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
}

# package_in SOURCE_DIR: the .deb of that tree, built as `sh quenlo.sh package` builds it.
package_in() {
    (cd "$1" && { cmake --preset package && cmake --build --preset package -j "$JOBS" &&
        cpack --preset package; } >package.log 2>&1) || { tail -n 40 "$1/package.log" >&2; die "the package build in $1 failed"; }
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
    # Openbox, a D-Bus session and its accessibility bus make that display a
    # player's desktop for the start-up row that waits on them.
    need $PACKAGES xvfb valgrind openbox dbus-daemon at-spi2-core
    build default
    shift
    exec ./build/bench/quenlo_bench "$@"
    ;;
orca)
    # A game under the Orca screen reader on a private headless desktop, its
    # speech checked; as root, in the Debian 13 root: sh .ci/debian13 sh quenlo.sh orca
    # One apt run for all; Orca's many recommends (braille, sounds) are not needed.
    need --no-install-recommends $PACKAGES orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng xvfb \
        openbox xdotool dbus-daemon at-spi2-core
    build default --target quenlo
    sh tests/orca/run.sh build/quenlo build/orca
    ;;
test)
    need $PACKAGES $TEST_PACKAGES
    need --no-install-recommends $CHECK_PACKAGES
    build default
    ctest --preset default -j "$JOBS"
    ;;
sanitize)
    need $PACKAGES $TEST_PACKAGES
    need --no-install-recommends $CHECK_PACKAGES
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
dist)
    need git
    dist_to .
    echo "quenlo: wrote quenlo-$(version).tar.gz: $(cut -d ' ' -f 1 "quenlo-$(version).tar.gz.sha256")"
    ;;
distcheck)
    # What a packager does with the tarball: unpack it where there is no git,
    # then the standard configure, build and test, with no network.
    need $PACKAGES $TEST_PACKAGES git
    need --no-install-recommends $CHECK_PACKAGES
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quenlo-distcheck.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    dist_to "$scratch"
    name=quenlo-$(version)
    tar -xzf "$scratch/$name.tar.gz" -C "$scratch"
    listing=$(tar -tzf "$scratch/$name.tar.gz")
    ! echo "$listing" | grep -E "^$name/(\.git|\.ci|build[^/]*)(/|\$)" || die "the tarball holds a checkout's or a build's files"
    echo "quenlo: $name.tar.gz holds $(echo "$listing" | grep -vc '/$') files"
    offline=
    if unshare -n true 2>/dev/null; then offline="unshare -n"
    elif unshare -rn true 2>/dev/null; then offline="unshare -rn"
    else echo "quenlo: cannot cut the network here (unshare); building with it" >&2
    fi
    (cd "$scratch/$name" && env GIT_CEILING_DIRECTORIES="$scratch" $offline sh -c "
        cmake -B build >/dev/null && cmake --build build -j $JOBS >/dev/null && ctest --test-dir build -j $JOBS --output-on-failure") ||
        die "$name.tar.gz does not build and pass its tests on its own"
    echo "quenlo: $name.tar.gz configures, builds and passes its tests offline, without git"
    ;;
reproduce)
    # Two package builds of the same commit from the source release, in two
    # folders, at two times, from sources of two ages, under two umasks,
    # locales and time zones: the same .deb, byte for byte. (No space in the
    # folder names: Qt 6.8's qt_add_translations cannot configure there.)
    need $PACKAGES dpkg-dev file git
    need --no-install-recommends diffoscope-minimal
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quenlo-reproduce.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    name=quenlo-$(version)
    mkdir -p "$scratch/one" "$scratch/second/build.tmp"
    dist_to "$scratch/one"
    (umask 002 && export LC_ALL=C.UTF-8 TZ=Asia/Tokyo && dist_to "$scratch/second/build.tmp")
    cmp "$scratch/one/$name.tar.gz" "$scratch/second/build.tmp/$name.tar.gz" || die "two source tarballs differ"
    echo "quenlo: $name.tar.gz twice, the same: $(cut -d ' ' -f 1 "$scratch/one/$name.tar.gz.sha256")"
    tar -xzf "$scratch/one/$name.tar.gz" -C "$scratch/one"
    tar -xzf "$scratch/one/$name.tar.gz" -C "$scratch/second/build.tmp"
    # The second tree's files are as new as the build itself.
    find "$scratch/second/build.tmp/$name" -exec touch {} +
    (umask 022 && unset SOURCE_DATE_EPOCH && export LC_ALL=C TZ=UTC && package_in "$scratch/one/$name")
    (umask 002 && unset SOURCE_DATE_EPOCH && export LC_ALL=C.UTF-8 LANGUAGE=ja TZ=Asia/Tokyo &&
        package_in "$scratch/second/build.tmp/$name")
    set -- "$scratch/one/$name/build-package/"quenlo_*.deb "$scratch/second/build.tmp/$name/build-package/"quenlo_*.deb
    if ! cmp -s "$1" "$2"; then
        if command -v diffoscope >/dev/null 2>&1; then diffoscope "$1" "$2" || true
        else cmp -l "$1" "$2" | head -n 20
        fi
        die "two builds of the same source give two different packages"
    fi
    echo "quenlo: two package builds, the same $(basename "$1"): $(sha256sum "$1" | cut -d ' ' -f 1)"
    ;;
gnome)
    # GNOME Shell with XWayland, its screen cast and portals (Qt 6.8 reads
    # GNOME's title bar settings from the portal), Qt's Wayland plugin, and
    # Python's GObject bindings for the test that reads the shell. A desktop's
    # recommends (documentation, speech, file sharing) play no part in it.
    need $PACKAGES qt6-wayland
    need --no-install-recommends gnome-shell mutter xwayland pipewire wireplumber dbus-x11 \
        python3-gi gir1.2-gdkpixbuf-2.0 xdg-desktop-portal xdg-desktop-portal-gnome
    # What `cmake --install` puts on a desktop, and nothing of the tests.
    build default --target quenlo quenlo_icons quenlo_debian_files
    sh tests/gnome/run.sh build "${2:-}"
    ;;
windows)
    exec sh packaging/windows/build.sh
    ;;
*)
    die "usage: sh quenlo.sh run | test | sanitize | fuzz | leaks | orca | bench | package | dist | distcheck | reproduce | gnome | windows"
    ;;
esac
