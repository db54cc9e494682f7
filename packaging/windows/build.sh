#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows release, made on Debian 13 with Debian's packages alone: Qt 6.8
# from Debian's own source (with Debian's patches) cross-built once with
# MinGW-w64 and kept (packaging/qt/build.sh), the game cross-built against it
# and every suite that means something on Windows run under Wine (the
# windows workflow preset), then the NSIS installer and the zip with their
# SHA-256, and the installer tried in a fresh Wine prefix.
#   sh packaging/windows/build.sh [--out DIR] [--release-only | --bench]    (as `sh quenlo.sh windows`)
#   sh packaging/windows/build.sh --qt      the Qt alone (CI's windows-qt)
# On Debian 12 it runs itself in a Debian 13 root (.ci/debian trixie, as root),
# where the host Qt is 6.8 too.
set -eu
cd "$(dirname "$0")/../.."
here=packaging/windows
. packages/need.sh
# The machine's caches where they may be written (as root, and in CI), else
# the user's: the Qt (packaging/qt/build.sh says where) and the compiler's.
cache=${QUENLO_WINDOWS_CACHE:-/var/cache/quenlo/windows}
mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ] || cache=${XDG_CACHE_HOME:-$HOME/.cache}/quenlo/windows
sources=${QUENLO_QT_SOURCE:-${QUENLO_ROOT_CACHE:-/var/cache/quenlo}/qt-source}
mkdir -p "$sources" 2>/dev/null && [ -w "$sources" ] || sources=${XDG_CACHE_HOME:-$HOME/.cache}/quenlo/qt-source
out=. tests=yes bench= qt_only=
while [ $# -gt 0 ]; do
    case $1 in
    --out) out=$2; shift 2 ;;
    --qt) qt_only=yes; shift ;;
    # The release alone, as packaging/windows/reproduce.sh builds it twice.
    --release-only) tests=; shift ;;
    # The release, then the Windows row of the benchmark (sh quenlo.sh windows-bench).
    --bench) tests= bench=yes; shift ;;
    *) echo "usage: build.sh [--out DIR] [--release-only | --bench | --qt]" >&2; exit 2 ;;
    esac
done

started=$(date +%s)
# Each step says how far into the run it begins.
say() { echo "windows: [$(( $(date +%s) - started )) s] $*" >&2; }
die() { say "$*"; exit 1; }

. /etc/os-release
if [ "${VERSION_CODENAME:-}" != trixie ]; then
    [ "$(id -u)" = 0 ] || die "Qt 6.8 is Debian 13's: on ${PRETTY_NAME:-this system} the build runs in a Debian 13 root, which needs root"
    mkdir -p "$cache" "$sources"
    made=$(mktemp -d /var/tmp/quenlo-windows.XXXXXX)
    trap 'rm -rf "$made"' EXIT
    # The root starts with an empty environment: what the run may use of the machine goes in by name.
    QUENLO_ROOT_SHARE="$cache $sources $made" sh .ci/debian trixie env QUENLO_WINDOWS_CACHE="$cache" \
        QUENLO_QT_SOURCE="$sources" ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
        ${QUENLO_QT_JOBS:+QUENLO_QT_JOBS=$QUENLO_QT_JOBS} ${QUENLO_BENCH_RUNS:+QUENLO_BENCH_RUNS=$QUENLO_BENCH_RUNS} \
        sh $here/build.sh --out "$made" $([ -n "$tests" ] || echo --release-only) ${bench:+--bench} ${qt_only:+--qt}
    [ -n "$qt_only" ] || cp -r "$made"/. "$out"/
    exit 0
fi

JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
export CMAKE_BUILD_PARALLEL_LEVEL="$JOBS" CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$JOBS}"
MINGW=x86_64-w64-mingw32
qt() { QUENLO_WINDOWS_CACHE=$cache QUENLO_QT_SOURCE=$sources sh packaging/qt/build.sh "$@"; }

if [ -n "$qt_only" ]; then
    need_lists --no-install-recommends qt mingw || die "the packages above could not be installed"
    qt windows >/dev/null
    exit 0
fi
need_lists --no-install-recommends qt mingw windows runtime || die "the packages above could not be installed"
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt=$(qt windows)

# The notices of what that Qt is made of, kept beside it: the third-party
# code in the libraries and plugins the release ships, as Qt's own bill of
# materials names it, and the LGPL with the GPL it builds on, in Windows'
# line ends. Made once from Qt's source, for a Qt built before they were.
notices=$qt-notices
notices_intact() {
    [ -f "$notices/quenlo-manifest.sha256" ] && (cd "$notices" && sha256sum --quiet --strict -c quenlo-manifest.sha256) >/dev/null 2>&1
}
exec 9>"$notices.lock"
flock 9
if ! notices_intact; then
    work=$(mktemp -d /var/tmp/quenlo-qt.XXXXXX)
    src=$(qt --source)
    mkdir -p "$work/notices"
    python3 $here/qt_notices.py "$qt"/sbom/qtbase-*.spdx "$src" "$work/notices/THIRD-PARTY.txt" \
        Core Gui Widgets QWindowsIntegrationPlugin QModernWindowsStylePlugin || die "Qt's third-party notices could not be written"
    for f in LGPL-3.0-only GPL-3.0-only; do
        sed 's/\r$//; s/$/\r/' "$src/LICENSES/$f.txt" >"$work/notices/$f.txt"
    done
    (cd "$work/notices" && sha256sum *.txt >quenlo-manifest.sha256)
    rm -rf "$notices" && mv "$work/notices" "$notices"
    rm -rf "$work"
fi
flock -u 9

# ------------------------------------------------------------------ the game
# The release's time wherever a build stamps one (Qt's resource compiler, the
# linker's and strip's PE headers, the files' dates in the installer and the
# zip): the newest changelog entry, unless the builder gives SOURCE_DATE_EPOCH.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/changelog.in -S Timestamp)}
export SOURCE_DATE_EPOCH
# The windows preset: Qt's toolchain file over ours, Wine as the emulator.
export QUENLO_WINDOWS_QT="$qt"
# A CI run starts from a fresh clone: the compiler's cache, kept beside Qt's,
# spares it compiling what has not changed.
export CCACHE_DIR="$cache/ccache" CCACHE_BASEDIR="$PWD" CCACHE_MAXSIZE=1G CCACHE_NOHASHDIR=1
say "configuring the game"
configure=$(cmake --preset windows 2>&1) || { echo "$configure" | tail -n 40 >&2; die "the game's configure failed"; }
build=$(echo "$configure" | sed -n 's/^-- Build files have been written to: //p')
. "$build/quenlo-facts.sh"

# Every notice the release ships, in Windows' line ends, one folder a source:
# Qt's (its licence, its third-party parts, and beside the LGPL where the
# source of these very libraries is, as it asks), and those of the compiler's
# runtime beside quenlo.exe, Debian's own copyright files of the packages that
# ship them, with the GPL they name (the GCC Runtime Library Exception lets the
# game link them whatever its licence). CMake writes Qt's SOURCE.txt beside
# them, from what packaging/qt/build.sh kept with the Qt.
crlf() { sed 's/\r$//; s/$/\r/' "$@"; }
licences=$build/licences
rm -rf "$licences"
notice=$licences/Qt
mkdir -p "$notice" "$licences/GCC" "$licences/MinGW-w64"
cp "$notices"/*.txt "$notice/"
crlf /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright >"$licences/GCC/copyright.txt"
crlf /usr/share/common-licenses/GPL-3 >"$licences/GCC/GPL-3.txt"
crlf /usr/share/doc/mingw-w64-x86-64-dev/copyright >"$licences/MinGW-w64/copyright.txt"
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "a Wine prefix for the tests"
    wineboot -i >/dev/null 2>&1
    # The registry is on disk once the server that wrote it has gone.
    wineserver -w
fi
# One Wine server for the whole run: each program then starts in a fraction of a second.
# (A server left by an earlier run of the same prefix serves as well.)
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p 2>/dev/null || true
# Wine's services start with the first program and outlive it holding its
# output: started here, they hold no pipe that ninja or ctest waits on.
wine cmd /c exit >/dev/null 2>&1 </dev/null

if [ -n "$tests" ]; then
    say "cross-building the game and its suites under Wine (cmake --workflow --preset windows)"
    step() { cmake --workflow --preset windows; }
else
    say "cross-building the game"
    step() { cmake --preset windows && cmake --build --preset windows; }
fi
step >"$build/build.log" 2>&1 ||
    { grep -B2 -A12 -m3 ': error\|FAILED' "$build/build.log" >&2 || true; tail -n 80 "$build/build.log" >&2
      die "the Windows build or its suites failed"; }
if grep -q ': warning:' "$build/build.log"; then
    grep ': warning:' "$build/build.log" >&2
    die "the Windows build warns"
fi
sed -n 's/^\(100% tests passed.*\)/windows: \1/p' "$build/build.log" >&2

# ------------------------------------------------------------------ the release
version=$QUENLO_VERSION
winpath() { echo "Z:$1" | tr / '\\'; }
# A program for the desktop still answers on the console it was started from.
[ "$("$build/wine-run" "$build/quenlo.exe" --version | tr -d '\r')" = "quenlo $version" ] ||
    die "quenlo.exe --version does not answer 'quenlo $version'"
"$build/wine-run" "$build/quenlo.exe" --help | grep -q '^Usage: quenlo \[OPTION\]' || die "quenlo.exe --help prints no usage"
name=quenlo-$version-win64
stage=$build/stage/$name
rm -rf "$build/stage"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
# The same bytes from every build of the same source, wherever and whenever
# it runs: every file dated at the release, the modes alike whatever the
# umask, the files listed in one order, the zip's clock in UTC.
normalize() { # normalize DIR: modes and times of everything under it
    find "$1" -type d -exec chmod 755 {} + && find "$1" -type f -exec chmod 644 {} +
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
normalize "$stage"
# The installer lists every file it installs, and removes just those.
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$build/files.lst"
while read -r f; do
    dir=$(dirname "$f")
    if [ "$dir" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\$(echo "$dir" | tr / '\\')\""; fi
    echo "File \"$stage/$f\""
done <"$build/files.lst" >"$build/files.nsh"
{
    sed 's|.*|Delete "$INSTDIR\\&"|' "$build/files.lst" | tr / '\\'
    (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) | sed 's|.*|RMDir "$INSTDIR\\&"|' | tr / '\\'
} >"$build/unfiles.nsh"
size_kb=$(du -sk --apparent-size "$stage" | cut -f 1)
nsis() { # nsis LOG DEFINE...: makensis on the installer's script
    log=$1; shift
    makensis -V2 -DSTAGE="$stage" -DUNFILES="$build/unfiles.nsh" "$@" "$build/quenlo.nsi" >"$log" 2>&1 ||
        { cat "$log" >&2; die "makensis failed"; }
}
# The uninstaller first, written by a builder run once under Wine, then
# packed into the installer as a file of its own.
uninstaller=$build/uninstaller
rm -rf "$uninstaller" && mkdir -p "$uninstaller"
nsis "$build/makensis-uninstaller.log" -DUNINSTALLER_BUILDER="$uninstaller/builder.exe" \
    -DUNINSTALLER_WINDOWS_PATH="$(winpath "$uninstaller/uninstall.exe")"
wine "$uninstaller/builder.exe" >/dev/null 2>&1 </dev/null
[ -f "$uninstaller/uninstall.exe" ] || die "the uninstaller's builder wrote no uninstaller"
normalize "$uninstaller"
nsis "$build/makensis.log" -DFILES="$build/files.nsh" -DUNINSTALLER="$uninstaller/uninstall.exe" \
    -DSIZE_KB="$size_kb" -DOUT="$build/$name-setup.exe"
rm -f "$build/$name.zip"
(cd "$build/stage" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -qX9D "$build/$name.zip" -@)
for f in "$name-setup.exe" "$name.zip"; do
    (cd "$build" && sha256sum "$f" >"$f.sha256")
done

mkdir -p "$out"
for f in "$name-setup.exe" "$name.zip"; do
    cp "$build/$f" "$build/$f.sha256" "$out/"
done
if [ -n "$bench" ]; then
    say "the Windows row of the benchmark: the game and its plain-Qt copy under Wine"
    cmake --build "$build" --target quenlo_bench_controls >>"$build/build.log" 2>&1 ||
        { tail -n 30 "$build/build.log" >&2; die "the plain-Qt copy did not build"; }
    python3 $here/bench.py --folder "$stage" --copy "$build/quenlo_bench_controls.exe" --runs "${QUENLO_BENCH_RUNS:-15}" \
        --out "$out/windows-bench.txt"
fi
[ -n "$tests" ] || exit 0

say "the installer in a fresh Wine prefix, in Japanese at 96 dpi, in English at 150 % and in German"
# What measures the wizard's captions in the face Windows draws them in.
$MINGW-gcc-posix -municode -O2 -Wall -Wextra -Werror -o "$build/fits.exe" $here/fits.c -lgdi32 ||
    die "fits.exe did not build"
rm -rf "$build/shots"
for run in "ja" "en --dpi 144" "de"; do
    # shellcheck disable=SC2086
    python3 $here/installer_test.py --installer "$build/$name-setup.exe" --fits "$build/fits.exe" \
        --shots "$build/shots" --lang $run
done

for f in "$name-setup.exe" "$name.zip"; do
    say "wrote $out/$f: $(du -h "$build/$f" | cut -f 1), sha256 $(cut -d ' ' -f 1 "$build/$f.sha256")"
done
rm -rf "$out/windows-shots" && cp -r "$build/shots" "$out/windows-shots"
