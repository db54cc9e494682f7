#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a scratch root and holds what lands there to the
# desktop's own validators, the way a software centre and a menu read it.
#   sh tst_desktop_files.sh BUILD_DIR APP_ID HOMEPAGE ICON_SIZES...
set -eu
build=$1; id=$2; homepage=$3; shift 3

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

# AppStream 1.0 (Debian 13) must find nothing at all, pedantic hints included.
# 0.16 (Debian 12) predates the <developer> element that 1.0 asks for and
# notes it as unknown: that one remark is all it may say.
appstream_version=$(appstreamcli --version | sed -n 's/.*version: *//p')
appstream() { # appstream validate|validate-tree PATH
    rc=0
    out=$(appstreamcli "$1" --no-net --strict --pedantic --explain "$2" 2>&1) || rc=$?
    echo "$out"
    [ "$rc" = 0 ] && return 0
    remarks=$(printf '%s\n' "$out" | grep '^ *[EWIP]: ' || true)
    case $appstream_version in 0.*)
        [ "$(printf '%s\n' "$remarks" | sed 's/^ *I: [^ ]*: unknown-tag developer$//' | tr -d '\n')" = "" ] &&
            [ -n "$remarks" ] && return 0 ;;
    esac
    fail "appstreamcli $appstream_version $1"
}
appstream validate "$metainfo"
# The tree check also finds the desktop entry the metainfo launches.
appstream validate-tree "$root"
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the metainfo's home page is not $homepage"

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
