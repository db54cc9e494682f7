#!/bin/sh
# SPDX-License-Identifier: MIT
# A Qt for another platform, from Debian's own qt6-base source, the very
# version the host's Qt comes from (with Debian's patches, its security fixes
# among them), built once a machine and kept; prints the folder it is in.
#   sh packaging/qt/build.sh TARGET        (windows; on Debian 13)
#   sh packaging/qt/build.sh --source      the folder of Debian's source alone
# Its configure line is TARGET.options with features.options, the parts of
# Qt the game never uses, which every target leaves out; a change to either,
# to the source version, the compiler or the target's toolchain file builds
# it anew. The host Qt gives the tools (moc, rcc, uic).
#   QUENLO_WINDOWS_CACHE   where the Qt for Windows is kept (/var/cache/quenlo/windows);
#                          each target its own, QUENLO_<TARGET>_CACHE (QUENLO_WEB_CACHE)
#   QUENLO_QT_SOURCE       where Debian's source is kept, unpacked once for
#                          every target (/var/cache/quenlo/qt-source)
#   QUENLO_QT_JOBS         how many compilers at once (every core)
# Both fall back on ~/.cache/quenlo where the machine's cache cannot be written.
set -eu
cd "$(dirname "$0")/../.."
here=packaging/qt
target=${1:-}
started=$(date +%s)
say() { echo "qt $target: [$(( $(date +%s) - started )) s] $*" >&2; }
die() { say "$*"; exit 1; }

# cache_dir VARIABLE-VALUE NAME: the folder, made and writable.
cache_dir() {
    dir=${1:-/var/cache/quenlo/$2}
    mkdir -p "$dir" 2>/dev/null && [ -w "$dir" ] || dir=${XDG_CACHE_HOME:-$HOME/.cache}/quenlo/$2
    mkdir -p "$dir" && echo "$dir"
}

case $target in
--source) ;;
windows)
    cache=$(cache_dir "${QUENLO_WINDOWS_CACHE:-}" windows)
    toolchain=packaging/windows/mingw64.cmake
    compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
    # Qt's own toolchain file names this one: it lives beside the Qt.
    cmake_options() { echo "-DCMAKE_TOOLCHAIN_FILE=$1/$(basename "$toolchain")"; } ;;
*)  echo "usage: sh packaging/qt/build.sh windows | --source" >&2; exit 2 ;;
esac
sources=$(cache_dir "${QUENLO_QT_SOURCE:-}" qt-source)

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)

# A folder is used only when every file is as it was written; else made anew.
intact() { [ -f "$1/quenlo-manifest.sha256" ] && (cd "$1" && sha256sum --quiet --strict -c quenlo-manifest.sha256) >/dev/null 2>&1; }
# seal DIR: its manifest, written aside and moved in last: a manifest in
# place means a whole folder.
seal() {
    (cd "$1" && find . -type f ! -name quenlo-manifest.sha256 -print0 | sort -z | xargs -0 sha256sum) >"$1.manifest" &&
        mv "$1.manifest" "$1/quenlo-manifest.sha256"
}

# Debian's source of the Qt the host has (packaging/qtsource.sh), unpacked
# with Debian's patches once for every target.
. packaging/qtsource.sh
source_tree() {
    src=$sources/qt6-base-$qt_version
    exec 8>"$src.lock"
    flock 8
    if intact "$src"; then
        echo "reused: Debian's qt6-base $qt_version source" >&2
    else
        work=$(mktemp -d /var/tmp/quenlo-qt-source.XXXXXX)
        say "fetching Debian's qt6-base $qt_version"
        fetched=$(qt_source "$work" "$qt_version") || { rm -rf "$work"; die "apt-get source qt6-base=$qt_version failed"; }
        rm -rf "$src"
        mv "$fetched" "$src"
        rm -rf "$work"
        seal "$src"
    fi
    flock -u 8
    exec 8>&-
}

if [ "$target" = --source ]; then
    source_tree
    echo "$src"
    exit 0
fi

# An options file: its words, less the comments.
options() { sed 's/#.*//' "$@" | tr -s ' \t\n' '   ' | sed 's/^ //; s/ $//'; }
configure_options="$(options $here/$target.options) $(options $here/features.options)"
key=$( { echo "$qt_version"; echo "$configure_options"; cat "$toolchain"; echo "$compiler"; } | sha256sum | cut -c 1-12)
qt=$cache/qt6-base-$qt_version-$key

build() {
    source_tree
    work=$(mktemp -d /var/tmp/quenlo-qt.XXXXXX)
    rm -rf "$qt" && mkdir -p "$qt"
    cp "$toolchain" "$qt/"
    say "building Qt $qt_version for $target into $qt (once; kept for later builds)"
    # shellcheck disable=SC2086
    (cd "$work" && "$src/configure" -prefix "$qt" -qt-host-path /usr $configure_options -- -G Ninja \
        $(cmake_options "$qt") -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        >"$work/configure.log" 2>&1) || { tail -n 40 "$work/configure.log" >&2; die "Qt's configure failed"; }
    say "configured; building"
    (cd "$work" && cmake --build . --parallel "${QUENLO_QT_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 && cmake --install . >>"$work/build.log" 2>&1) ||
        { grep -B2 -A12 -m3 'error:\|FAILED' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; die "Qt's build failed"; }
    # What a release's notice says of where this Qt comes from, CMake reads
    # from quenlo-qt.cmake.
    cat >"$qt/quenlo-qt.cmake" <<EOF
# Written by packaging/qt/build.sh: where this Qt comes from.
set(QUENLO_QT_SOURCE_VERSION "$qt_version")
set(QUENLO_QT_COMPILER "$compiler")
set(QUENLO_QT_CONFIGURE "configure -qt-host-path /usr $configure_options")
EOF
    seal "$qt"
    rm -rf "$work"
}

exec 9>"$qt.lock"
flock 9
if intact "$qt"; then
    say "Qt $qt_version for $target from $qt"
    echo "reused: Qt $qt_version for $target" >&2
else
    [ -d "$qt" ] && say "the Qt in $qt is incomplete or changed: building it again"
    build
    intact "$qt" || die "the Qt just built does not match its own manifest"
fi
flock -u 9
echo "$qt"
