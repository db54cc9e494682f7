# SPDX-License-Identifier: MIT
"""What the desktop tests (tests/gnome, tests/kde) share: the checks and
their report, the session bus, and waiting with a time limit. Each test's
run.sh copies this file beside the test."""

import sys
import time

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
failures = []
log_lines = []


def say(text):
    print(text, flush=True)
    log_lines.append(text)


def check(ok, what):
    say(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)
    return ok


def call(name, path, iface, method, args=None, reply=None, timeout=20000, fds=None):
    reply_type = GLib.VariantType(reply) if reply else None
    if fds is not None:
        r, _ = bus.call_with_unix_fd_list_sync(name, path, iface, method, args, reply_type,
                                               Gio.DBusCallFlags.NONE, timeout, fds, None)
    else:
        r = bus.call_sync(name, path, iface, method, args, reply_type, Gio.DBusCallFlags.NONE, timeout, None)
    return r.unpack() if r is not None else None


def dbus(method, *args, sig=""):
    reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                 GLib.Variant("(%s)" % sig, args) if sig else None)
    return reply[0] if reply else None


def wait(what, test, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        ctx = GLib.MainContext.default()
        while ctx.pending():
            ctx.iteration(False)
        time.sleep(0.05)
    raise TimeoutError(what)


def finish(report_path, name, desktop):
    """Writes the report and ends the test: 1 with every failure counted."""
    with open(report_path, "w") as f:
        f.write("\n".join(log_lines) + "\n")
    if failures:
        print("%s: %d check(s) failed on %s" % (name, len(failures), desktop), file=sys.stderr)
        sys.exit(1)
    print("%s: every check passed on %s" % (name, desktop))
