#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows release, made on Debian 13 with Debian's packages alone: Qt 6.8
# from Debian's own source (with Debian's patches) cross-built once with
# MinGW-w64 and kept, the game cross-built against it, every suite that means
# something on Windows run under Wine, then the NSIS installer and the zip
# with their SHA-256, and the installer tried in a fresh Wine prefix.
#   sh packaging/windows/build.sh [--out DIR] [--release-only | --bench]    (as `sh quenlo.sh windows`)
# On Debian 12 it runs itself in a Debian 13 root (.ci/debian trixie, as root),
# where the host Qt is 6.8 too.
set -eu
cd "$(dirname "$0")/../.."
here=packaging/windows
# The machine's cache where it may be written (as root, and in CI), else the user's.
cache=${QUENLO_WINDOWS_CACHE:-/var/cache/quenlo/windows}
mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ] || cache=${XDG_CACHE_HOME:-$HOME/.cache}/quenlo/windows
out=. tests=yes bench=
while [ $# -gt 0 ]; do
    case $1 in
    --out) out=$2; shift 2 ;;
    # The release alone, as packaging/windows/reproduce.sh builds it twice.
    --release-only) tests=; shift ;;
    # The release, then the Windows row of the benchmark (sh quenlo.sh windows-bench).
    --bench) tests= bench=yes; shift ;;
    *) echo "usage: build.sh [--out DIR] [--release-only | --bench]" >&2; exit 2 ;;
    esac
done

started=$(date +%s)
# Each step says how far into the run it begins.
say() { echo "windows: [$(( $(date +%s) - started )) s] $*" >&2; }
die() { say "$*"; exit 1; }

. /etc/os-release
if [ "${VERSION_CODENAME:-}" != trixie ]; then
    [ "$(id -u)" = 0 ] || die "Qt 6.8 is Debian 13's: on ${PRETTY_NAME:-this system} the build runs in a Debian 13 root, which needs root"
    mkdir -p "$cache"
    made=$(mktemp -d /var/tmp/quenlo-windows.XXXXXX)
    trap 'rm -rf "$made"' EXIT
    # The root starts with an empty environment: what the run may use of the machine goes in by name.
    QUENLO_ROOT_SHARE="$cache $made" sh .ci/debian trixie env \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
        ${QUENLO_QT_JOBS:+QUENLO_QT_JOBS=$QUENLO_QT_JOBS} ${QUENLO_BENCH_RUNS:+QUENLO_BENCH_RUNS=$QUENLO_BENCH_RUNS} \
        sh $here/build.sh --out "$made" $([ -n "$tests" ] || echo --release-only) ${bench:+--bench}
    cp -r "$made"/. "$out"/
    exit 0
fi

JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
QT_JOBS=${QUENLO_QT_JOBS:-$JOBS}
# The Qt build is long and the machine shared: it gives way.
NICE="nice -n 10"
MINGW=x86_64-w64-mingw32

# Cross compiler, host Qt tools (moc, rcc, uic, lrelease of the same 6.8),
# Wine to run what was built, NSIS and zip to pack it, and what the installer
# test draws on: an X server, keys, a screenshot, the game's faces (and
# fonttools, which renames copies of them into the faces Windows has), and
# pefile, which reads the manifests and versions of the programs shipped.
PACKAGES="cmake ninja-build ccache qt6-base-dev qt6-tools-dev qt6-l10n-tools g++-mingw-w64-x86-64-posix
gcc-mingw-w64-x86-64-posix dpkg-dev xz-utils wine wine64 nsis zip xvfb xdotool x11-utils python3 python3-xlib
python3-pil python3-fonttools python3-pefile locales fonts-ipafont-gothic fonts-noto-cjk fonts-dejavu-core"
missing=
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing="$missing $p"
done
if [ -n "$missing" ]; then
    say "installing$missing"
    sudo=; [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo apt-get update >/dev/null
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends $missing >/dev/null
fi

# ------------------------------------------------------------------ Qt
# Core, Gui, Widgets, Test and the windows and offscreen platforms; nothing of
# the network, SQL, printing, XML or OpenGL, and not the Direct2D platform
# (a tenth of the build; the windows platform draws without it). Debian took
# wintab out of its source, hence no tablet events (pens still arrive as the
# pointer).
QT_CONFIGURE="-release -shared -nomake examples -nomake tests -no-dbus -no-opengl -no-vulkan -no-icu -no-zstd
-no-pkg-config -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
-no-feature-xml -no-feature-tabletevent -no-feature-direct2d1_1 -qt-zlib -qt-libpng -qt-harfbuzz -qt-freetype -qt-pcre
-qt-doubleconversion -qt-libmd4c -no-libjpeg -unity-build"
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
key=$( { echo "$qt_version"; echo "$QT_CONFIGURE"; cat $here/mingw64.cmake; $MINGW-g++-posix --version | head -n 1; } |
    sha256sum | cut -c 1-12)
qt=$cache/qt6-base-$qt_version-$key

# A cache is used only when every file is as it was written; else rebuilt.
qt_intact() {
    [ -f "$qt/quenlo-manifest.sha256" ] && (cd "$qt" && sha256sum --quiet --strict -c quenlo-manifest.sha256) >/dev/null 2>&1
}

. packaging/qtsource.sh
# fetch_qt_source WORK: Debian's source of the Qt the host has, unpacked in
# WORK. Sets src.
fetch_qt_source() {
    say "fetching Debian's qt6-base $qt_version"
    src=$(qt_source "$1" "$qt_version") || die "apt-get source qt6-base=$qt_version failed"
}

build_qt() {
    work=$(mktemp -d /var/tmp/quenlo-qt.XXXXXX)
    fetch_qt_source "$work"
    rm -rf "$qt" && mkdir -p "$work/build" "$qt"
    # Qt's own toolchain file names this one: it lives in the cache beside it.
    cp $here/mingw64.cmake "$qt/mingw64.cmake"
    say "building Qt $qt_version for Windows into $qt (once; kept for later builds)"
    # shellcheck disable=SC2086
    (cd "$work/build" && $NICE "$src/configure" -prefix "$qt" -qt-host-path /usr $QT_CONFIGURE -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt/mingw64.cmake" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        >"$work/configure.log" 2>&1) || { tail -n 40 "$work/configure.log" >&2; die "Qt's configure failed"; }
    (cd "$work/build" && $NICE cmake --build . --parallel "$QT_JOBS" >"$work/build.log" 2>&1 && cmake --install . >>"$work/build.log" 2>&1) ||
        { tail -n 40 "$work/build.log" >&2; die "Qt's build failed"; }
    # Written aside and moved in last: a manifest in place means a whole Qt.
    (cd "$qt" && find . -type f -print0 | sort -z | xargs -0 sha256sum >"$work/manifest") &&
        mv "$work/manifest" "$qt/quenlo-manifest.sha256"
    rm -rf "$work"
}

mkdir -p "$cache"
exec 9>"$qt.lock"
flock 9
if qt_intact; then
    say "Qt $qt_version for Windows from $qt"
else
    [ -d "$qt" ] && say "the cached Qt in $qt is incomplete or changed: building it again"
    build_qt
    qt_intact || die "the Qt just built does not match its own manifest"
fi

# The notices of what that Qt is made of, kept beside it: the third-party
# code in the libraries and plugins the release ships, as Qt's own bill of
# materials names it, and the LGPL with the GPL it builds on, in Windows'
# line ends. Made once from Qt's source, for a Qt built before they were.
notices=$qt-notices
notices_intact() {
    [ -f "$notices/quenlo-manifest.sha256" ] && (cd "$notices" && sha256sum --quiet --strict -c quenlo-manifest.sha256) >/dev/null 2>&1
}
if ! notices_intact; then
    work=$(mktemp -d /var/tmp/quenlo-qt.XXXXXX)
    fetch_qt_source "$work"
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
build=$PWD/build-windows
mkdir -p "$build"
# Every notice the release ships, in Windows' line ends, one folder a source:
# Qt's (its licence, its third-party parts, and beside the LGPL where the
# source of these very libraries is, as it asks), and those of the compiler's
# runtime beside quenlo.exe, Debian's own copyright files of the packages that
# ship them, with the GPL they name (the GCC Runtime Library Exception lets the
# game link them whatever its licence).
crlf() { sed 's/\r$//; s/$/\r/' "$@"; }
licences=$build/licences
rm -rf "$licences"
notice=$licences/Qt
mkdir -p "$notice" "$licences/GCC" "$licences/MinGW-w64"
cp "$notices"/*.txt "$notice/"
crlf /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright >"$licences/GCC/copyright.txt"
crlf /usr/share/common-licenses/GPL-3 >"$licences/GCC/GPL-3.txt"
crlf /usr/share/doc/mingw-w64-x86-64-dev/copyright >"$licences/MinGW-w64/copyright.txt"
crlf >"$notice/SOURCE.txt" <<EOF
The Qt libraries beside quenlo.exe (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll,
platforms/qwindows.dll, styles/qmodernwindowsstyle.dll) are Qt $(sed -n 's/^QT_VERSION = //p' "$qt/mkspecs/qconfig.pri"),
under the GNU Lesser General Public License version 3 (LGPL-3.0-only.txt,
which builds on GPL-3.0-only.txt, both in this folder). The third-party
code inside them and its licences are in THIRD-PARTY.txt.

Their source is Debian's source package qt6-base, version $qt_version,
with the patches Debian applies (its security fixes among them). On Debian 13:
    apt-get source qt6-base=$qt_version
Debian keeps every version's source in its archive and its snapshot archive.
It was built for Windows with MinGW-w64 ($($MINGW-g++-posix --version | head -n 1)):
    configure -qt-host-path /usr $(echo $QT_CONFIGURE)
You may replace these libraries with your own build of Qt 6.8 of the same
configuration.
EOF
runtime=$(dirname "$($MINGW-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$($MINGW-g++-posix -print-file-name=libwinpthread-1.dll)")
fonts=$build/fonts
mkdir -p "$fonts"
for f in /usr/share/fonts/opentype/ipafont-gothic/*.ttf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
    [ -f "$f" ] && ln -sf "$f" "$fonts/"
done
# ctest and the build run Windows programs through this, in a Wine prefix of
# the build's own. Wine hands no QT_* variable to a Windows program, but
# passes WINEQT_* on as QT_*; the offscreen platform finds fonts only in
# QT_QPA_FONTDIR. A Windows program with no console of its own logs to the
# debugger, and QtTest its results with it, unless told to use stderr.
winpath() { echo "Z:$1" | tr / '\\'; }
cat >"$build/wine-run" <<EOF
#!/bin/sh
# Written by packaging/windows/build.sh: a Windows program of this build, under Wine.
export WINEPREFIX="\${QUENLO_WINEPREFIX:-$build/wine}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH='$(winpath "$qt/bin");$(winpath "$runtime");$(winpath "$pthread")'
export QT_QPA_FONTDIR="\${QT_QPA_FONTDIR:-$(winpath "$fonts")}" QT_FORCE_STDERR_LOGGING=1
for v in \$(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE\$v=\\"\\\$\$v\\""
done
exec wine "\$@"
EOF
chmod +x "$build/wine-run"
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

say "cross-building the game"
# A CI run starts from a fresh clone: the compiler's cache, kept beside Qt's,
# spares it compiling what has not changed.
export CCACHE_DIR="$cache/ccache" CCACHE_BASEDIR="$PWD" CCACHE_MAXSIZE=1G CCACHE_NOHASHDIR=1
[ -f "$build/CMakeCache.txt" ] || $NICE cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/$here/mingw64.cmake" -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run" -DQUENLO_QT_NOTICE="$notice/SOURCE.txt" >"$build/configure.log" 2>&1 ||
    { tail -n 40 "$build/configure.log" >&2; rm -f "$build/CMakeCache.txt"; die "the game's configure failed"; }
$NICE cmake --build "$build" --parallel "$JOBS" >"$build/build.log" 2>&1 || { grep -B2 -A12 -m3 'error\|FAILED' "$build/build.log" >&2; die "the game's build failed"; }
if grep -q 'warning:' "$build/build.log"; then
    grep 'warning:' "$build/build.log" >&2
    die "the Windows build warns"
fi

if [ -n "$tests" ]; then
    say "the suites under Wine"
    ctest --test-dir "$build" -j "$JOBS" --output-on-failure
fi

# ------------------------------------------------------------------ the release
. "$build/quenlo-facts.sh"
version=$QUENLO_VERSION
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
    $NICE cmake --build "$build" --target quenlo_bench_controls >>"$build/build.log" 2>&1 ||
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
