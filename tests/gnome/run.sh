#!/bin/sh
# SPDX-License-Identifier: MIT
# The game on a headless GNOME Shell session, read back from the shell.
# Installs the build into a scratch prefix as a package would (the game, its
# desktop entry, its icons), then runs gnome_session.py as an unprivileged
# user in a session bus of its own, with a private stand-in for the system
# bus, which GNOME Shell 43 will not start without.
#   sh tests/gnome/run.sh BUILD_DIR [OUT_DIR]     OUT_DIR keeps the screenshots and logs
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../player.sh"
build=$(cd "$1" && pwd)
out=${2:-}
user=quenlo-gnome

scratch=$(mktemp -d /tmp/quenlo-gnome.XXXXXX)
sysbus_pid=
cleanup() {
    [ -z "$sysbus_pid" ] || kill "$sysbus_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mkdir -p "$scratch/home" "$scratch/run" "$scratch/out"
cp "$here/../session_checks.py" "$here/gnome_session.py" "$here/probe/"*.js "$scratch/"
chmod 700 "$scratch/run"
chmod 755 "$scratch"

# GNOME Shell refuses to run as root; the player is a user of their own.
as_player "$user" "$scratch"

$as_user dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$scratch/sysbus" \
    --fork --print-pid >"$scratch/sysbus.pid"
sysbus_pid=$(cat "$scratch/sysbus.pid")

rc=0
$as_user env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" \
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$scratch/sysbus" GSETTINGS_BACKEND=memory \
    dbus-run-session -- python3 "$scratch/gnome_session.py" "$scratch/prefix" "$scratch" "$scratch/out" \
    2>"$scratch/out/session.log" || rc=$?
if [ -n "$out" ]; then
    mkdir -p "$out" && cp -r "$scratch/out/." "$out/"
fi
[ "$rc" = 0 ] || { tail -n 20 "$scratch/out/session.log" >&2; exit "$rc"; }
