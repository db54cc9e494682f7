#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows release, made on Debian 13 with Debian's packages alone: Qt 6.8
# from Debian's own source (with Debian's patches) cross-built once with
# MinGW-w64 and kept (packaging/qt/build.sh), the game cross-built against it
# and every suite that means something on Windows run under Wine (the
# windows workflow preset), then the NSIS installer and the zip with their
# SHA-256, and the installer tried in a fresh Wine prefix.
#   sh packaging/windows/build.sh [--out DIR]     (as `sh quenlo.sh windows`)
#   sh packaging/windows/build.sh --qt            the Qt alone (CI's windows-qt)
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
out=. qt_only=
case ${1:-} in
--out) out=$2 ;;
--qt) qt_only=yes ;;
esac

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
    QUENLO_ROOT_SHARE="$cache $sources $made" sh .ci/debian trixie \
        env QUENLO_WINDOWS_CACHE="$cache" QUENLO_QT_SOURCE="$sources" sh $here/build.sh ${qt_only:+--qt} --out "$made"
    [ -n "$qt_only" ] || cp -r "$made"/. "$out"/
    exit 0
fi

if [ -n "$qt_only" ]; then
    need_lists --no-install-recommends qt mingw || die "the packages above could not be installed"
    QUENLO_WINDOWS_CACHE=$cache QUENLO_QT_SOURCE=$sources sh packaging/qt/build.sh windows >/dev/null
    exit 0
fi
need_lists --no-install-recommends qt mingw windows runtime || die "the packages above could not be installed"
qt=$(QUENLO_WINDOWS_CACHE=$cache QUENLO_QT_SOURCE=$sources sh packaging/qt/build.sh windows)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

# ------------------------------------------------------------------ the game
# The windows preset: Qt's toolchain file over ours, Wine as the emulator.
export QUENLO_WINDOWS_QT="$qt"
# A CI run starts from a fresh clone: the compiler's cache, kept beside Qt's,
# spares it compiling what has not changed.
export CCACHE_DIR="$cache/ccache" CCACHE_BASEDIR="$PWD" CCACHE_MAXSIZE=1G CCACHE_NOHASHDIR=1
say "configuring the game"
configure=$(cmake --preset windows 2>&1) || { echo "$configure" | tail -n 40 >&2; die "the game's configure failed"; }
build=$(echo "$configure" | sed -n 's/^-- Build files have been written to: //p')
. "$build/quenlo-facts.sh"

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

say "cross-building the game and its suites under Wine (cmake --workflow --preset windows)"
cmake --workflow --preset windows >"$build/workflow.log" 2>&1 ||
    { grep -B2 -A12 -m3 ': error\|FAILED' "$build/workflow.log" >&2 || true; tail -n 80 "$build/workflow.log" >&2
      die "the Windows build or its suites failed"; }
if grep -q ': warning:' "$build/workflow.log"; then
    grep ': warning:' "$build/workflow.log" >&2
    die "the Windows build warns"
fi
sed -n 's/^\(100% tests passed.*\)/windows: \1/p' "$build/workflow.log" >&2

# ------------------------------------------------------------------ the release
version=$QUENLO_VERSION
# A program for the desktop still answers on the console it was started from.
[ "$("$build/wine-run" "$build/quenlo.exe" --version | tr -d '\r')" = "quenlo $version" ] ||
    die "quenlo.exe --version does not answer 'quenlo $version'"
"$build/wine-run" "$build/quenlo.exe" --help | grep -q '^Usage: quenlo \[OPTION\]' || die "quenlo.exe --help prints no usage"
name=quenlo-$version-win64
stage=$build/stage/$name
rm -rf "$build/stage"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
# The installer lists every file it installs, and removes just those.
(cd "$stage" && find . -type f | sed 's|^\./||' | sort) >"$build/files.lst"
while read -r f; do
    dir=$(dirname "$f")
    if [ "$dir" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\$(echo "$dir" | tr / '\\')\""; fi
    echo "File \"$stage/$f\""
done <"$build/files.lst" >"$build/files.nsh"
{
    sed 's|.*|Delete "$INSTDIR\\&"|' "$build/files.lst" | tr / '\\'
    (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | sed 's|.*|RMDir "$INSTDIR\\&"|' | tr / '\\'
} >"$build/unfiles.nsh"
size_kb=$(du -sk "$stage" | cut -f 1)
makensis -V2 -DSTAGE="$stage" -DFILES="$build/files.nsh" -DUNFILES="$build/unfiles.nsh" -DSIZE_KB="$size_kb" \
    -DOUT="$build/$name-setup.exe" "$build/quenlo.nsi" >"$build/makensis.log" 2>&1 ||
    { cat "$build/makensis.log" >&2; die "makensis failed"; }
rm -f "$build/$name.zip"
(cd "$build/stage" && TZ=UTC zip -qrX9 "$build/$name.zip" "$name")
for f in "$name-setup.exe" "$name.zip"; do
    (cd "$build" && sha256sum "$f" >"$f.sha256")
done

say "the installer in a fresh Wine prefix, in Japanese at 96 dpi and in English at 150 %"
rm -rf "$build/shots"
python3 $here/installer_test.py --installer "$build/$name-setup.exe" --shots "$build/shots" --lang ja
python3 $here/installer_test.py --installer "$build/$name-setup.exe" --shots "$build/shots" --lang en --dpi 144

mkdir -p "$out"
for f in "$name-setup.exe" "$name.zip"; do
    cp "$build/$f" "$build/$f.sha256" "$out/"
    say "wrote $out/$f: $(du -h "$build/$f" | cut -f 1), sha256 $(cut -d ' ' -f 1 "$build/$f.sha256")"
done
rm -rf "$out/windows-shots" && cp -r "$build/shots" "$out/windows-shots"
