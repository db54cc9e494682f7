#!/bin/sh
# SPDX-License-Identifier: MIT
# What only an X server shows, on a private Xvfb with no window manager:
# - the Down key held on the server, whose repeats and release the launch
#   button tells apart by asking the server: tst_lever's hold rows on xcb;
# - the class the windows carry, which the desktop entry's StartupWMClass
#   must name, or a desktop on X11 (or XWayland) shows them as another
#   program, without the entry's name and icon: read from the server by the
#   program's own main(), linked with the probe.
#   sh tst_x11.sh TST_LEVER STARTUP_PROBE DESKTOP_ENTRY
set -eu
lever=$1; probe=$2; entry=$3

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
command -v Xvfb >/dev/null 2>&1 || { echo "FAIL: Xvfb is missing: install xvfb (sh quenlo.sh test does)" >&2; exit 1; }
scratch=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || { kill "$xvfb" && wait "$xvfb"; } 2>/dev/null || :; rm -rf "$scratch"' EXIT

# Xvfb takes a display no other server holds and, once it listens, writes
# its number down the pipe.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
read -r number <"$scratch/display" || :
[ -n "${number:-}" ] || { cat "$scratch/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
mkdir -m 700 "$scratch/runtime"
set -- env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR DISPLAY=":$number" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$scratch/runtime"

"$@" "$lever" heldDownKeyIsOneHoldWhateverItsRepeatsSay downHeldOnAStakeButtonNeverPullsTheLever ||
    fail "tst_lever's hold rows on the X server"

wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted" ] || fail "$entry names no StartupWMClass"
# Qt names the windows after the program as it was started, so the probe is
# started under the game's name.
ln -s "$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")" "$scratch/quenlo"
shown=$("$@" "$scratch/quenlo" 2>"$scratch/probe.err") || fail "the probe failed on X11: $(cat "$scratch/probe.err")"
class=$(printf '%s\n' "$shown" | sed -n 's/^frmTitle\.x11class	//p')
[ "$class" = "$wanted" ] || fail "the settings window's X11 class is '$class', the desktop entry's StartupWMClass '$wanted'"

[ "$failures" = 0 ] || exit 1
echo "PASS"
