#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a scratch root and holds what lands there to the
# desktop's own validators, the way a software centre and a menu read it.
#   sh tst_desktop_files.sh BUILD_DIR APP_ID ICON_SIZES...
set -eu
build=$1; id=$2; shift 2

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 ||
        fail "$tool is missing: install desktop-file-utils and appstream (sh quenlo.sh test does)"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

share="$root/usr/share"
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
[ -x "$root/usr/games/quenlo" ] || fail "no executable usr/games/quenlo"
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"

# The validators pass quietly on some faults; --strict fails on any issue
# short of a pedantic hint, and an empty report is asked of the entry.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
echo "desktop-file-validate $id.desktop: no remarks"
appstreamcli validate --no-net --strict --explain "$metainfo" || fail "appstreamcli validate"
# The tree check also finds the desktop entry the metainfo launches.
appstreamcli validate-tree --no-net --strict --explain "$root" || fail "appstreamcli validate-tree"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = "クエンロゲーム" ] || fail "Name is '$(entry Name)'"
[ "$(entry 'Name\[en\]')" = "Quenlo" ] || fail "Name[en] is '$(entry 'Name\[en\]')'"
[ "$(entry Categories)" = "Game;" ] || fail "Categories is '$(entry Categories)'"
[ -x "$root/usr/games/$(entry Exec)" ] || fail "Exec '$(entry Exec)' is not installed"
icon=$(entry Icon)
for size in "$@"; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}px icon at $png"
done
echo "PASS"
