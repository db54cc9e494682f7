#!/bin/sh
# SPDX-License-Identifier: MIT
# The web release, made on Debian 13 with Debian's packages alone: Qt 6.8 from
# Debian's own source built once for WebAssembly with Debian's emscripten and
# kept, the game built against it, then the page and its files, precompressed,
# tried in headless Chromium, measured, and packed as a zip with its SHA-256.
#   sh packaging/web/build.sh [--out DIR]     (as `sh quenlo.sh web`)
# QUENLO_WEB_CACHE names where the Qt for the web is kept (beside the
# Windows one by default). On Debian 12 it runs itself in a Debian 13 root
# (.ci/debian trixie, as root), where the host Qt is 6.8 too.
set -eu
cd "$(dirname "$0")/../.."
here=packaging/web
. packages/need.sh
out=.
cache=
jobs=${QUENLO_JOBS:-}
build=${QUENLO_WEB_BUILD:-}
while [ $# -gt 0 ]; do
    case $1 in
    --out) out=$2; shift 2 ;;
    # Inside the Debian 13 root, where the caller's environment does not reach.
    --cache) cache=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    # A build folder kept across runs, for work on the web build itself.
    --build) build=$2; shift 2 ;;
    *) echo "usage: sh $here/build.sh [--out DIR]" >&2; exit 2 ;;
    esac
done
# The machine's cache where it may be written (as root, and in CI), else the user's.
if [ -z "$cache" ]; then
    cache=${QUENLO_WEB_CACHE:-/var/cache/quenlo/web}
    mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ] || cache=${XDG_CACHE_HOME:-$HOME/.cache}/quenlo/web
fi

started=$(date +%s)
# Each step says how far into the run it begins.
say() { echo "web: [$(( $(date +%s) - started )) s] $*" >&2; }
die() { say "$*"; exit 1; }

. /etc/os-release
if [ "${VERSION_CODENAME:-}" != trixie ]; then
    [ "$(id -u)" = 0 ] || die "Qt 6.8 and emscripten are Debian 13's: on ${PRETTY_NAME:-this system} the build runs in a Debian 13 root, which needs root"
    mkdir -p "$cache"
    made=$(mktemp -d /var/tmp/quenlo-web.XXXXXX)
    trap 'rm -rf "$made"' EXIT
    [ -z "$build" ] || mkdir -p "$build"
    QUENLO_ROOT_SHARE="$cache $made $build" sh .ci/debian trixie sh $here/build.sh --cache "$cache" --out "$made" \
        ${jobs:+--jobs "$jobs"} ${build:+--build "$build"}
    mkdir -p "$out"
    cp -r "$made"/. "$out"/
    exit 0
fi

JOBS=${jobs:-$(nproc 2>/dev/null || echo 2)}
# The Qt build is long and the machine shared: it gives way.
NICE="nice -n 10"

# What it builds and tries the release with: packages/qt.list and web.list.
need_lists --no-install-recommends qt web || die "the packages above could not be installed"
# Qt finds emscripten through EMSDK: Debian keeps it, and its configuration, here.
export EMSDK=/usr/share/emscripten

# ------------------------------------------------------------------ Qt
# Static (the web has no shared libraries to speak of) and single-threaded
# (threads need cross-origin isolation from the server). Core, Gui, Widgets
# and Test; none of the network, SQL, printing, XML, OpenGL or D-Bus; of the
# widgets and formats only what the game and its tests use: each feature
# left out is code the player does not download. -optimize-size: the download
# is most of the time to the first window.
QT_CONFIGURE="-platform wasm-emscripten -static -release -optimize-size -nomake examples -nomake tests -no-dbus
-no-opengl -no-vulkan -no-icu -no-zstd -no-pkg-config -qt-zlib -qt-libpng -qt-harfbuzz -qt-freetype -qt-pcre
-qt-doubleconversion -qt-libmd4c -no-libjpeg -no-feature-thread -no-feature-network -no-feature-sql
-no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-tabletevent -no-feature-gif -no-feature-ico
-no-feature-imageformat_bmp -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-movie -no-feature-pdf
-no-feature-textodfwriter -no-feature-textmarkdownwriter -no-feature-undocommand -no-feature-filesystemmodel
-no-feature-mimetype-database -no-feature-timezone -no-feature-sessionmanager -no-feature-systemtrayicon
-no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox -no-feature-calendarwidget
-no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber -no-feature-splashscreen -no-feature-commandlinkbutton
-no-feature-fontcombobox -no-feature-keysequenceedit -no-feature-colordialog -no-feature-filedialog
-no-feature-fontdialog -no-feature-inputdialog -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard
-no-feature-columnview -no-feature-datawidgetmapper -no-feature-fscompleter -no-feature-undoview
-no-feature-tablewidget -no-feature-treewidget -no-feature-syntaxhighlighter -unity-build"
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
key=$( { echo "$qt_version"; echo "$QT_CONFIGURE"; cat $here/patches/*.patch; emcc --version | head -n 1; } |
    sha256sum | cut -c 1-12)
qt=$cache/qt6-base-$qt_version-wasm-$key

# A cache is used only when every file is as it was written; else rebuilt.
qt_intact() {
    [ -f "$qt/quenlo-manifest.sha256" ] && (cd "$qt" && sha256sum --quiet --strict -c quenlo-manifest.sha256) >/dev/null 2>&1
}

. packaging/qtsource.sh
build_qt() {
    work=$(mktemp -d /var/tmp/quenlo-qt-web.XXXXXX)
    say "fetching Debian's qt6-base $qt_version"
    src=$(qt_source "$work" "$qt_version") || die "apt-get source qt6-base=$qt_version failed"
    for p in $here/patches/*.patch; do
        patch -d "$src" -p1 -s --fuzz=0 <"$p" || die "$p does not apply to Debian's qt6-base $qt_version"
    done
    rm -rf "$qt" && mkdir -p "$work/build" "$qt"
    say "building Qt $qt_version for the web into $qt (once; kept for later builds)"
    qt_started=$(date +%s)
    # shellcheck disable=SC2086
    (cd "$work/build" && $NICE "$src/configure" -prefix "$qt" -qt-host-path /usr $QT_CONFIGURE -- -G Ninja \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1) ||
        { tail -n 60 "$work/configure.log" >&2; die "Qt's configure failed"; }
    configured=$(date +%s)
    (cd "$work/build" && $NICE cmake --build . --parallel "$JOBS" >"$work/build.log" 2>&1 && cmake --install . >>"$work/build.log" 2>&1) ||
        { grep -B5 -A20 -m3 'error\|FAILED' "$work/build.log" >&2; die "Qt's build failed"; }
    # What the release's notices say of the source and of the licences.
    mkdir -p "$qt/licences"
    cp "$src/LICENSES/GPL-3.0-only.txt" "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/BSD-3-Clause.txt" "$qt/licences/"
    for lib in freetype harfbuzz-ng libpng zlib pcre2 md4c double-conversion; do
        mkdir -p "$qt/licences/$lib"
        find "$src/src/3rdparty/$lib" -maxdepth 2 -type f \( -iname 'LICEN[CS]E*' -o -iname 'COPYING' -o -name 'FTL.TXT' \) \
            -exec cp -t "$qt/licences/$lib" {} +
    done
    cp $here/patches/*.patch "$qt/licences/"
    echo "configure $((configured - qt_started)) s, build $(( $(date +%s) - configured )) s on $JOBS cores" >"$qt/quenlo-build-time"
    say "Qt for the web: $(cat "$qt/quenlo-build-time")"
    # Written aside and moved in last: a manifest in place means a whole Qt.
    (cd "$qt" && find . -type f -print0 | sort -z | xargs -0 sha256sum >"$work/manifest") &&
        mv "$work/manifest" "$qt/quenlo-manifest.sha256"
    rm -rf "$work"
}

mkdir -p "$cache"
exec 9>"$qt.lock"
flock 9
if qt_intact; then
    say "Qt $qt_version for the web from $qt"
    echo "reused: Qt $qt_version for the web" >&2
else
    [ -d "$qt" ] && say "the cached Qt in $qt is incomplete or changed: building it again"
    build_qt
    qt_intact || die "the Qt just built does not match its own manifest"
fi
flock -u 9

# ------------------------------------------------------------------ the game
# A CI run starts from a fresh clone: the compiler's cache, kept beside Qt's,
# spares it compiling what has not changed.
export CCACHE_DIR="$cache/ccache" CCACHE_BASEDIR="$PWD" CCACHE_MAXSIZE=1G CCACHE_NOHASHDIR=1
# web_build DIR SOURCE CONFIGURE...: one program for the web, configured every
# time (a folder configured for another Qt afresh), built, and no warning.
web_build() {
    dir=$1 source=$2; shift 2
    mkdir -p "$dir"
    [ "$(cat "$dir/quenlo-qt" 2>/dev/null)" = "$qt" ] || rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    echo "$qt" >"$dir/quenlo-qt"
    (cd "$source" && QUENLO_WEB_QT=$qt $NICE cmake -B "$dir" "$@") >"$dir/configure.log" 2>&1 ||
        { tail -n 40 "$dir/configure.log" >&2; rm -f "$dir/CMakeCache.txt"; die "the configure of $source failed"; }
    $NICE cmake --build "$dir" --parallel "$JOBS" >"$dir/build.log" 2>&1 ||
        { grep -B2 -A12 -m3 'error\|FAILED' "$dir/build.log" >&2; die "the build of $source failed"; }
    if grep -q 'warning:' "$dir/build.log"; then
        grep 'warning:' "$dir/build.log" >&2
        die "the web build of $source warns"
    fi
}
build=${build:-$PWD/build-web}
say "building the game for the web"
# The web preset: Debian's Qt hides static plugins from a program unless
# asked (QT_SKIP_AUTO_PLUGIN_INCLUSION), and the wasm platform is one; the
# hardening flags are an ELF's: a wasm module has no relro, and its stack is
# the sandbox's.
web_build "$build" . --preset web

# ------------------------------------------------------------------ the page
. "$build/quenlo-facts.sh"
version=$QUENLO_VERSION
name=quenlo-$version-web
site=$build/site/$name
rm -rf "$build/site" && mkdir -p "$site/licences"
cp "$build/quenlo.wasm" "$build/quenlo.js" "$build/qtloader.js" "$site/"
# site_page TEMPLATE OUT: our page, told the module's name and size.
site_page() {
    sed -e "s|@WASM@|quenlo.wasm|; s|@WASM_BYTES@|$(stat -c %s "$site/quenlo.wasm")|" \
        -e 's|@ENTRY_SCRIPT@|quenlo.js|; s|@ENTRY@|quenlo_entry|' "$1" >"$2"
}
site_page $here/index.html "$site/index.html"
# The crown the windows show in their title bars.
python3 $here/xpm.py assets/bonus.xpm "$site/icon.png"
# The notices, and the way to the source: the tree the page was built from.
tarball=$name-source.tar.gz
# The files as the checkout has them, in one order, with one time and owner.
git_time=${SOURCE_DATE_EPOCH:-$(stat -c %Y CMakeLists.txt)}
source_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard
    else
        find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||'
    fi
}
source_files | LC_ALL=C sort |
    tar --no-recursion -T - --transform "s|^|quenlo-$version/|" --mtime="@$git_time" --owner=0 --group=0 \
        --numeric-owner --mode=go-w -cf - | gzip -9n >"$site/licences/$tarball"
emscripten_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
sed -e "s|@VERSION@|$version|g; s|@SOURCE_TARBALL@|$tarball|g; s|@QT_VERSION@|$QUENLO_QT_VERSION|g" \
    -e "s|@QT_PACKAGE_VERSION@|$qt_version|g; s|@QT_CONFIGURE@|$(echo $QT_CONFIGURE)|g" \
    -e "s|@EMSCRIPTEN_VERSION@|$emscripten_version|g; s|@EMSCRIPTEN_PACKAGE_VERSION@|$(dpkg-query -W -f='${Version}' emscripten)|g" \
    -e "s|@IPA_VERSION@|$(dpkg-query -W -f='${Version}' fonts-ipafont-gothic)|g" $here/licences.html >"$site/licences/index.html"
cp -r "$qt/licences"/. "$site/licences/"
cp LICENSE "$site/licences/quenlo-LICENSE.txt"
cp "$build/packaging/web/QuenloGothic.ttf" "$site/licences/"
# The licence's own paragraph of Debian's copyright file, unindented.
awk 'p && /^[^ ]/ { exit } p { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }
     /^License: IPA-1$/ { getline next_line; if (next_line ~ /^ /) { p = 1; sub(/^ /, "", next_line); print next_line } }' \
    /usr/share/doc/fonts-ipafont-gothic/copyright >"$site/licences/IPA-Font-License.txt"
[ -s "$site/licences/IPA-Font-License.txt" ] || die "the IPA Font License was not found in fonts-ipafont-gothic's copyright"
cp /usr/share/doc/emscripten/copyright "$site/licences/emscripten-copyright.txt"
# Beside each file that compresses, its brotli and gzip forms for a server
# that offers them; a file already compressed is left alone.
precompress() {
    find "$1" -type f ! -name '*.gz' ! -name '*.br' ! -name '*.ttf' ! -name '*.png' | while read -r f; do
        gzip -9nc "$f" >"$f.gz"
        brotli -q 11 -c "$f" >"$f.br"
    done
}
precompress "$site"

# ------------------------------------------------------------------ tried and measured
say "the unit suites in headless Chromium"
python3 tests/web/suites.py "$build" || die "a unit suite failed in the browser"
say "the page in headless Chromium"
QUENLO_WEB_SHOTS="$build/test-shots" python3 tests/web/run.py "$site" || die "the web tests failed (pictures in $build/test-shots)"
# The yardstick: a bare window of one Japanese line, built and loaded the same way.
say "a bare Qt window for the web, to measure against"
# A project of its own, with no presets: the web preset's options by hand.
web_build "$build/bare" $here/bare -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    -DQUENLO_BARE_FACE="$build/packaging/web/QuenloGothic.ttf"
bare_site=$build/bare/site
rm -rf "$bare_site" && mkdir -p "$bare_site"
cp "$build/bare/bare.wasm" "$build/bare/bare.js" "$build/bare/qtloader.js" "$bare_site/"
sed -e "s|@WASM@|bare.wasm|; s|@WASM_BYTES@|$(stat -c %s "$bare_site/bare.wasm")|" \
    -e 's|@ENTRY_SCRIPT@|bare.js|; s|@ENTRY@|bare_entry|' $here/index.html >"$bare_site/index.html"
precompress "$bare_site"
say "the figures"
python3 $here/figures.py "$site" "$bare_site" --out "$build/$name-figures.txt" >&2

# ------------------------------------------------------------------ the release
rm -f "$build/$name.zip"
# One time on every file, that of the source: the same tree makes the same zip.
find "$site" -exec touch -h -d "@$git_time" {} +
(cd "$build/site" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -qX9 -@ "$build/$name.zip")
(cd "$build" && sha256sum "$name.zip" >"$name.zip.sha256")
mkdir -p "$out"
rm -rf "${out:?}/$name"
cp -r "$site" "$out/$name"
cp "$build/$name.zip" "$build/$name.zip.sha256" "$build/$name-figures.txt" "$out/"
say "wrote $out/$name/, and $out/$name.zip: $(du -h "$build/$name.zip" | cut -f 1), sha256 $(cut -d ' ' -f 1 "$build/$name.zip.sha256")"
