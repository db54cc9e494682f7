#!/bin/sh
# SPDX-License-Identifier: MIT
# The command line with no desktop session at all: the answers to --help and
# --version, the mistakes, and the game's one line when it cannot start. Then
# the manual page must list the options --help lists.
#   sh tst_commandline.sh QUENLO VERSION MAN_PAGE HOMEPAGE
set -eu
quenlo=$1; version=$2; man=$3; homepage=$4

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
out="$scratch/out"; err="$scratch/err"

# Arguments (words split at blanks, or none) | exit status | where the answer
# goes, with "=" when it must be all that is printed | a line of the answer
set -f
while IFS='|' read -r arg status stream text; do
    label="quenlo ${arg:-(no option)}"
    # shellcheck disable=SC2086
    set -- $arg
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quenlo" "$@" >"$out" 2>"$err" </dev/null || rc=$?
    [ "$rc" = "$status" ] || fail "$label: exit status $rc, not $status"
    case $stream in out*) answer=$out; other=$err ;; *) answer=$err; other=$out ;; esac
    if [ "${stream%=}" != "$stream" ]; then
        [ "$(cat "$answer")" = "$text" ] || fail "$label: printed '$(cat "$answer")', not just '$text'"
    else
        grep -qxF -- "$text" "$answer" || fail "$label: no line '$text' in: $(cat "$answer")"
    fi
    [ ! -s "$other" ] || fail "$label: unexpected output: $(cat "$other")"
    # A mistake is followed by the usage, so the player sees what would do.
    [ "$status" != 2 ] || grep -qxF "Usage: quenlo [OPTION]" "$err" || fail "$label: no usage after the error"
done <<EOF
--help|0|out|Usage: quenlo [OPTION]
-h|0|out|使い方: quenlo [オプション]
--help|0|out|  -v, --version  show the version and exit
--help|0|out|Home page / ホームページ: $homepage
--help|0|out|How to play and the keys / 遊び方とキー操作: man 6 quenlo
--version|0|out=|quenlo $version
-v|0|out=|quenlo $version
-version|0|out=|quenlo $version
--bogus|2|err|quenlo: Unknown option 'bogus'.
--help=yes|2|err|quenlo: Unexpected value after '--help'.
stray|2|err|quenlo: Unexpected argument 'stray'.
|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
--help|0|out|                 この説明を表示して終了する
--help|0|out|                 バージョンを表示して終了する
-session 1a2b3c --version|0|out=|quenlo $version
-session 1a2b3c|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
--session 1a2b3c -reverse -style Fusion -name quenlo|1|err|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-style=Fusion -stylesheet=game.qss -qmljsdebugger=port:1234 -testability|1|err|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-qwindowtitle Quenlo -qwindowgeometry 313x438 -title Quenlo -geometry +0+0 -icon quenlo.png|1|err|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-platformpluginpath /nowhere -platformtheme gtk3 -plugin evdevtouch -visual 0x21 -nograb -dograb -widgetcount|1|err|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-nograb|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-dograb|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-reverse|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-testability|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-widgetcount|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-stylesheet game.qss|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-style Fusion|1|err=|quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)
-platform offscreen --version|0|out=|quenlo $version
-display :9 -v|0|out=|quenlo $version
-session|2|err|quenlo: Missing value after '-session'.
-reverse --platform|2|err|quenlo: Missing value after '--platform'.
-qmljsdebugger|2|err|quenlo: Missing value after '-qmljsdebugger='.
--platform=offscreen|2|err|quenlo: Unexpected value after '--platform'.
-session=1a2b3c|2|err|quenlo: Unexpected value after '-session'.
-sync|2|err|quenlo: Unknown option 'sync'.
---reverse|2|err|quenlo: Unknown option '-reverse'.
-session 1a2b3c --bogus|2|err|quenlo: Unknown option 'bogus'.
-Platform offscreen|2|err|quenlo: Unknown option 'Platform'.
EOF
set +f

# Named on the command line, the platform reaches Qt, which then needs no
# DISPLAY: the game runs offscreen until stopped.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 3 "$quenlo" -platform offscreen -session 1a2b3c \
    >"$out" 2>"$err" </dev/null || rc=$?
[ "$rc" = 124 ] || fail "quenlo -platform offscreen: exit status $rc, not still running: $(cat "$err")"
! grep -q '^quenlo:' "$err" || fail "quenlo -platform offscreen: $(cat "$err")"

# The options in both, as "-h, --help" lines.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quenlo" --help |
    sed -n 's/^  \(-[^ ]*, --[^ ]*\) .*/\1/p' >"$scratch/help"
sed -n '/^\.SH OPTIONS/,/^\.SH /s/^\.BR \(.*\)/\1/p' "$man" |
    sed 's/\\-/-/g; s/ ", " /, /g' >"$scratch/man"
[ -s "$scratch/help" ] || fail "--help lists no option"
diff -u "$scratch/help" "$scratch/man" >&2 || fail "the manual page and --help list different options"
grep -qxF ".UR $homepage" "$man" || fail "the manual page does not link the home page $homepage"
[ "$failures" = 0 ] || exit 1
echo "PASS"
