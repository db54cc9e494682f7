#!/bin/sh
# SPDX-License-Identifier: MIT
# A display, a platform or a scale the game cannot use. A display or platform
# that cannot be opened ends the game with one line naming it and status 1,
# not Qt's abort; a scale factor that is not a positive number is ignored with
# one line, and the game starts at the desktop's own scale (the probe is the
# game's own main(), which prints what its first window shows, the size it is
# drawn at, and quits).
#   sh tst_bad_desktop.sh QUENLO STARTUP_PROBE
set -eu
quenlo=$1; probe=$2

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
out="$scratch/out"; err="$scratch/err"
# Qt says where it keeps its runtime files when none is set, and Qt 6.8 that
# a locale is not UTF-8: lines of the machine, not of the game.
mkdir -m 700 "$scratch/runtime"
# No X server listens on this display.
nowhere=:9876

# Qt's line for a platform plugin it does not have.
unknown() { printf 'qt.qpa.plugin: Could not find the Qt platform plugin "%s" in ""' "$1"; }

# Program (game or probe) | environment, NAME=value words | arguments |
# exit status | the whole of standard error ("" for nothing; \n between its
# lines; ending in *, its beginning) | a line standard output must hold ("" for
# no output at all)
set -f
while IFS='|' read -r program environment arguments status message shown; do
    label="${environment:+$environment }quenlo${arguments:+ $arguments}"
    case $program in game) binary=$quenlo ;; *) binary=$probe ;; esac
    # shellcheck disable=SC2086
    set -- $environment "$binary" $arguments
    rc=0
    # The shell that waits for a program a signal ended says so ("Aborted")
    # into that program's standard error: the outer one says it to nowhere.
    ( (timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$scratch/runtime" LC_ALL=C.UTF-8 "$@" >"$out" 2>"$err" </dev/null); exit $?) 2>/dev/null || rc=$?
    [ "$rc" = "$status" ] || fail "$label: exit status $rc, not $status"
    case $message in
    *\*) case $(cat "$err") in "$(printf '%b' "${message%\*}")"*) ;;
          *) fail "$label: printed '$(cat "$err")', not '$message'" ;; esac ;;
    *) [ "$(cat "$err")" = "$(printf '%b' "$message")" ] || fail "$label: printed '$(cat "$err")', not just '$message'" ;;
    esac
    if [ -n "$shown" ]; then
        grep -qxF -- "$shown" "$out" || fail "$label: no window showing '$shown': $(cat "$out")"
    else
        [ ! -s "$out" ] || fail "$label: unexpected output: $(cat "$out")"
    fi
done <<ROWS
game|DISPLAY=$nowhere||1|quenlo: cannot open the X display '$nowhere'|
game|DISPLAY=||1|quenlo: cannot open the X display (DISPLAY is set but empty)|
game|DISPLAY=garbage||1|quenlo: cannot open the X display 'garbage'|
game||-display $nowhere|1|quenlo: cannot open the X display '$nowhere'|
game|DISPLAY=garbage|-display $nowhere|1|quenlo: cannot open the X display '$nowhere'|
game|DISPLAY=$nowhere|-platform xcb -session 1a2b3c|1|quenlo: cannot open the X display '$nowhere'|
game||-platform nosuch|1|quenlo: cannot open the platform 'nosuch'|
game|QT_QPA_PLATFORM=nosuch||1|quenlo: cannot open the platform 'nosuch'|
game|QT_QPA_PLATFORM=offscreen|-platform nosuch|1|quenlo: cannot open the platform 'nosuch'|
game|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nosuch||1|quenlo: cannot open the Wayland display 'nosuch'|
game||-platform xcb|1|quenlo: cannot open the X display (DISPLAY is not set)|
game|QT_QPA_PLATFORM=wayland||1|quenlo: cannot open the Wayland display 'wayland-0'|
game|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=||1|quenlo: cannot open the Wayland display (WAYLAND_DISPLAY is set but empty)|
game||-platform offscreen -platform nosuch|1|quenlo: cannot open the platform 'nosuch'|
game|DISPLAY=$nowhere|-platform nosuch -platform xcb|1|quenlo: cannot open the X display '$nowhere'|
game||-display garbage -display $nowhere|1|quenlo: cannot open the X display '$nowhere'|
game|QT_FATAL_WARNINGS=1|-platform nosuch;offscreen|134|$(unknown nosuch)|
probe||-platform nosuch;nosuch2;offscreen|0|$(unknown nosuch)\n$(unknown nosuch2)|frmTitle.picture	310x255
probe||-platform offscreen -style nosuch|0|QApplication: invalid style override 'nosuch' passed, ignoring it.*|frmTitle.picture	310x255
probe|QT_SCALE_FACTOR=0|-platform offscreen|0|quenlo: QT_SCALE_FACTOR=0 is not a positive number: ignored|frmTitle.picture	310x255
probe|QT_SCALE_FACTOR=-1|-platform offscreen|0|quenlo: QT_SCALE_FACTOR=-1 is not a positive number: ignored|frmTitle.picture	310x255
probe|QT_SCALE_FACTOR=nan|-platform offscreen|0|quenlo: QT_SCALE_FACTOR=nan is not a positive number: ignored|frmTitle.picture	310x255
probe|QT_SCALE_FACTOR=inf|-platform offscreen|0|quenlo: QT_SCALE_FACTOR=inf is not a positive number: ignored|frmTitle.picture	310x255
probe|QT_SCALE_FACTOR=-inf|-platform offscreen|0|quenlo: QT_SCALE_FACTOR=-inf is not a positive number: ignored|frmTitle.picture	310x255
probe|QT_SCALE_FACTOR=big|-platform offscreen|0|quenlo: QT_SCALE_FACTOR=big is not a positive number: ignored|frmTitle.picture	310x255
probe|QT_SCALE_FACTOR=2|-platform offscreen|0||frmTitle.picture	620x510
probe|QT_SCALE_FACTOR=|-platform offscreen|0||frmTitle.picture	310x255
ROWS
set +f
[ "$failures" = 0 ] || exit 1
echo "PASS"
