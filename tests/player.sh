# SPDX-License-Identifier: MIT
# Sourced by the desktop tests' run.sh: the player as a user of their own.
#   as_player USER SCRATCH    sets as_user to the prefix that runs a command as
# USER (created if need be) and gives USER the scratch folder; as anyone but
# root, the caller is the player and as_user stays empty.
as_player() {
    as_user=
    [ "$(id -u)" = 0 ] || return 0
    getent passwd "$1" >/dev/null ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$1"
    chown -R "$1:" "$2"
    # The desktop serves XWayland there and wants it as a booted system has
    # it: root's, sticky and writable by all. A bare root may lack it.
    [ -d /tmp/.X11-unix ] && [ "$(stat -c %u%a /tmp/.X11-unix)" = 01777 ] ||
        install -d -o root -g root -m 1777 /tmp/.X11-unix
    as_user="runuser -u $1 --"
}
