#!/bin/sh
# SPDX-License-Identifier: MIT
# The game on a headless KWin, KDE Plasma's window manager, read back from
# KWin itself. Installs the build into a scratch prefix as a package would
# (the game, its desktop entry, its icons), builds the fake-input client
# against KWin's protocol, then runs kde_session.py as an unprivileged user
# in a session bus of its own.
#   sh tests/kde/run.sh BUILD_DIR [OUT_DIR]     OUT_DIR keeps the pictures and logs
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../player.sh"
build=$(cd "$1" && pwd)
out=${2:-}
user=quenlo-kde

scratch=$(mktemp -d /tmp/quenlo-kde.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM HUP

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mkdir -p "$scratch/home" "$scratch/run" "$scratch/out" "$scratch/tools"
cp "$here/../session_checks.py" "$here/kde_session.py" "$here/pictures.py" "$scratch/"
cp "$here/probe.js" "$scratch/tools/"
protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
wayland-scanner client-header "$protocol" "$scratch/tools/fake-input-client-protocol.h"
wayland-scanner private-code "$protocol" "$scratch/tools/fake-input-protocol.c"
# shellcheck disable=SC2046
cc -O2 -Wall -Wextra -Werror -I"$scratch/tools" "$here/fakeinput.c" "$scratch/tools/fake-input-protocol.c" \
    -o "$scratch/tools/fakeinput" $(pkg-config --cflags --libs wayland-client)
# Debian 12's kwin_wayland carries cap_sys_resource, which a container's
# bounding set may lack: exec then fails. A copy carries no capability.
cp /usr/bin/kwin_wayland "$scratch/tools/kwin_wayland"
chmod 700 "$scratch/run"
chmod 755 "$scratch"

# KWin runs as any user; the player is a user of their own, as on a desktop.
as_player "$user" "$scratch"

rc=0
$as_user env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" \
    dbus-run-session -- python3 "$scratch/kde_session.py" "$scratch/prefix" "$scratch/tools" "$scratch/out" \
    2>"$scratch/out/session.log" || rc=$?
if [ -n "$out" ]; then
    mkdir -p "$out" && cp -r "$scratch/out/." "$out/"
fi
[ "$rc" = 0 ] || { tail -n 20 "$scratch/out/session.log" >&2; exit "$rc"; }
