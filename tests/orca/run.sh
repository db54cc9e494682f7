#!/bin/sh
# SPDX-License-Identifier: MIT
# A game played under the Orca screen reader on a private headless desktop,
# its speech read back and checked (tests/orca/orca_game.py). Meant for the
# Debian 13 root that `.ci/debian trixie` makes, where it runs as root:
#   sh .ci/debian trixie sh quenlo.sh orca
# Orca runs as a user of its own, quenlo-orca: `orca --replace` ends every
# Orca of the user that starts it. Without root there is no such user to
# make, and this says so rather than touch the caller's own Orca.
#   tests/orca/run.sh GAME OUTDIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=$1
out=$2
user=quenlo-orca

[ "$(id -u)" = 0 ] || { echo "orca: needs root, to run Orca as a user of its own ($user)" >&2; exit 1; }
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /usr/sbin/nologin "$user"
# Without a sound card the speech server must write to no one, or it blocks
# after the first words and Orca falls silent.
[ -f /etc/libao.conf ] && grep -q '^default_driver=null' /etc/libao.conf || echo 'default_driver=null' >/etc/libao.conf
# Xvfb, unprivileged, cannot make the folder of X's sockets itself.
mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix

scratch=$(mktemp -d /tmp/quenlo-orca-run.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cp "$game" "$here/desktop.py" "$here/orca_game.py" "$scratch/"
mkdir -p "$scratch/out"
chown -R "$user" "$scratch"
chmod 755 "$scratch"
status=0
setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i PATH=/usr/bin:/bin HOME="$(getent passwd "$user" | cut -d: -f6)" \
    python3 "$scratch/orca_game.py" "$scratch/$(basename "$game")" "$scratch/out" || status=$?
mkdir -p "$out"
cp "$scratch/out/"* "$out/" 2>/dev/null || true
exit $status
