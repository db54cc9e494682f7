# SPDX-License-Identifier: MIT
"""The game on GNOME itself: a headless GNOME Shell session, the game started
as the desktop starts it, and what the shell then says about its windows.

Runs inside the session bus of its own dbus-run-session, as the player would
(never as root), with the game installed under PREFIX:

    python3 gnome_session.py PREFIX PROBE_DIR OUT_DIR

What is read from the shell: each window's app id, title, client type and
frame size (org.gnome.Shell.Introspect.GetWindows), the title bars
(org.gnome.Shell.Screenshot), and through the shell's Eval, which the probe
extension opens, the windows' places and their stacking. Keys and the pointer
go in through mutter's RemoteDesktop interface. Prints what it read, writes
the screenshots to OUT_DIR, and exits 1 with every failed check listed.
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib  # noqa: E402
from session_checks import call, check, dbus, finish, say, wait  # noqa: E402

APP_ID = "org.quenlo.quenlo.desktop"
SETTINGS = (310, 255)
BOARD = (313, 438)

KEY = {"Tab": 0xFF09, "space": 0x20, "Return": 0xFF0D, "9": 0x39, "Shift_L": 0xFFE1,
       "Alt_L": 0xFFE9, "F4": 0xFFC1, "Super_L": 0xFFEB, "Up": 0xFF52}
BTN_LEFT = 0x110
X11 = 1  # Meta.WindowClientType

prefix, probe_dir, out_dir = sys.argv[1:4]
os.makedirs(out_dir, exist_ok=True)


# The shell, with the probe, as the unprivileged player's session.
shell_version = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True).stdout.split()[-1]
major = int(shell_version.split(".")[0])
share = os.path.join(prefix, "share")
ext = os.path.join(share, "gnome-shell", "extensions", "quenlo-probe@quenlo.org")
os.makedirs(ext, exist_ok=True)
shutil.copy(os.path.join(probe_dir, "extension-legacy.js" if major < 45 else "extension-module.js"),
            os.path.join(ext, "extension.js"))
with open(os.path.join(ext, "metadata.json"), "w") as f:
    json.dump({"uuid": "quenlo-probe@quenlo.org", "name": "Quenlo test probe",
               "description": "Opens the shell's Eval to the GNOME test.", "shell-version": [str(major)]}, f)
os.makedirs(os.path.join(share, "gnome-shell", "modes"), exist_ok=True)
with open(os.path.join(share, "gnome-shell", "modes", "quenlo-probe.json"), "w") as f:
    json.dump({"parentMode": "user", "enabledExtensions": ["quenlo-probe@quenlo.org"]}, f)

wayland_display = "quenlo-gnome-%d" % os.getpid()
games = os.path.join(prefix, "games")
env = dict(os.environ)
# The desktop entry's Exec must be found on the path, as /usr/games is on a player's.
env["PATH"] = games + ":" + env.get("PATH", "/usr/bin:/bin")
env["XDG_DATA_DIRS"] = share + ":" + env.get("XDG_DATA_DIRS", "/usr/local/share:/usr/share")
env["XDG_CURRENT_DESKTOP"] = "GNOME"
env["XDG_SESSION_TYPE"] = "wayland"
for k in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
    env.pop(k, None)
shell_log_path = os.path.join(out_dir, "gnome-shell.log")
shell_log = open(shell_log_path, "w")
started = time.monotonic()
shell = subprocess.Popen(["gnome-shell", "--headless", "--wayland", "--virtual-monitor", "1024x768",
                          "--wayland-display", wayland_display, "--mode", "quenlo-probe"],
                         env=env, stdout=shell_log, stderr=subprocess.STDOUT)


def evaluate(code):
    ok, result = call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                      GLib.Variant("(s)", (code,)))
    if not ok:
        raise RuntimeError("Eval refused or failed: %s: %s" % (code, result))
    return json.loads(result) if result else None


def shell_ready():
    if shell.poll() is not None:
        raise RuntimeError("gnome-shell ended with %s; see %s" % (shell.returncode, shell_log_path))
    if not dbus("NameHasOwner", "org.gnome.Shell.Introspect", sig="s"):
        return False
    try:
        return evaluate("global.context.unsafe_mode") is True
    except (GLib.Error, RuntimeError):
        return False


def session_display():
    # Mutter names the X display it serves XWayland on in its log; its
    # authority file is in the runtime folder.
    with open(shell_log_path, errors="replace") as f:
        for line in f:
            if "Using public X11 display" in line:
                return line.split("Using public X11 display")[1].split(",")[0].strip()
    return None


try:
    wait("GNOME Shell with the probe", shell_ready, 60)
    say("GNOME Shell %s up in %.1f s" % (shell_version, time.monotonic() - started))
    display = wait("the XWayland display", session_display, 20)
    auth = sorted(glob.glob(os.path.join(os.environ["XDG_RUNTIME_DIR"], ".mutter-Xwaylandauth.*")))
    # What gnome-session hands the session's services in a real session; the
    # portals (Qt 6.8 reads GNOME's title bar buttons from one) start with it.
    session_env = {"WAYLAND_DISPLAY": wayland_display, "DISPLAY": display, "XDG_CURRENT_DESKTOP": "GNOME",
                   "XDG_SESSION_TYPE": "wayland"}
    if auth:
        session_env["XAUTHORITY"] = auth[-1]
    dbus("UpdateActivationEnvironment", session_env, sig="a{ss}")
    # A session opens on the overview once the shell has started; a player
    # then sees the desktop and its windows at their own places.
    wait("the shell's start-up", lambda: evaluate("!Main.layoutManager._startingUp"))
    evaluate("Main.messageTray.bannerBlocked = true; Main.overview.hide(); true")
    wait("the overview to close", lambda: evaluate("!Main.overview.visible && !Main.overview.animationInProgress"))
except Exception as e:  # noqa: BLE001
    shell.terminate()
    sys.exit("gnome: the session did not start: %s" % e)

# GetWindows and the screenshots answer only a few bus names, the portals'
# among them, or any caller in unsafe mode, which the probe has turned on: the
# test takes no name that a portal of the session may want.


def get_windows():
    windows = call("org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect", "org.gnome.Shell.Introspect",
                   "GetWindows", reply="(a{ta{sv}})")[0]
    return {wid: w for wid, w in windows.items() if w.get("app-id") is not None}


def places():
    # Bottom to top, as mutter stacks them.
    return evaluate("""
        global.display.sort_windows_by_stacking(global.get_window_actors().map(a => a.meta_window))
            .map(w => { const r = w.get_frame_rect(); const t = w.get_transient_for();
                        return {id: w.get_id(), title: w.get_title(), x: r.x, y: r.y, w: r.width, h: r.height,
                                parent: t ? t.get_id() : null, attached: w.is_attached_dialog(),
                                maximizable: w.can_maximize(), minimizable: w.can_minimize()}; })""")


def screenshot(name):
    path = os.path.join(out_dir, name)
    ok, used = call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                    "Screenshot", GLib.Variant("(bbs)", (False, False, path)))
    if not ok:
        raise RuntimeError("no screenshot")
    return GdkPixbuf.Pixbuf.new_from_file(used)


def bar_ink(image, frame, bar, x0, x1):
    """Pixels of the title bar between x0 and x1 (from the frame's left edge,
    negative from its right) that stand out from the bar itself."""
    px = image.get_pixels()
    stride, n = image.get_rowstride(), image.get_n_channels()
    left, right = frame["x"], frame["x"] + frame["w"]
    x0, x1 = (left + x0 if x0 >= 0 else right + x0), (left + x1 if x1 > 0 else right + x1)
    y0, y1 = frame["y"] + 3, frame["y"] + bar - 3
    lum = []
    for y in range(max(y0, 0), min(y1, image.get_height())):
        for x in range(max(x0, 0), min(x1, image.get_width())):
            o = y * stride + x * n
            lum.append((px[o] * 30 + px[o + 1] * 59 + px[o + 2] * 11) // 100)
    if not lum:
        return 0
    background = max(set(lum), key=lum.count)
    return sum(1 for v in lum if abs(v - background) > 48)


def title_ink(image, frame, bar):
    # The middle half of the bar leaves out the buttons and the icon at its
    # ends: a title drawn there in any face gives dozens of pixels, a blank one none.
    return bar_ink(image, frame, bar, frame["w"] // 4, -(frame["w"] // 4))


def bar_buttons(image, frame, bar):
    # GNOME's close box sits at the bar's right end; minimise and maximise,
    # where a bar has them, just left of it.
    return bar_ink(image, frame, bar, -40, -4), bar_ink(image, frame, bar, -90, -44)


class Input:
    """Keys and the pointer, through mutter's RemoteDesktop."""

    def __init__(self):
        self.session = call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                            "org.gnome.Mutter.RemoteDesktop", "CreateSession")[0]
        self._call("Start")
        # The first key after the virtual keyboard appears is lost.
        self.key("Shift_L")

    def _call(self, method, args=None):
        call("org.gnome.Mutter.RemoteDesktop", self.session, "org.gnome.Mutter.RemoteDesktop.Session",
             method, args)

    def key(self, name, *held):
        for h in held:
            self._call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEY[h], True)))
        self._call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEY[name], True)))
        self._call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEY[name], False)))
        for h in reversed(held):
            self._call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEY[h], False)))
        time.sleep(0.06)

    def click(self, x, y, times=1):
        # Relative motion needs no screen cast stream; steer until the pointer is there.
        for _ in range(5):
            px, py = evaluate("global.get_pointer().slice(0, 2)")
            if (px, py) == (x, y):
                break
            self._call("NotifyPointerMotionRelative", GLib.Variant("(dd)", (x - px, y - py)))
            time.sleep(0.05)
        for _ in range(times):
            for state in (True, False):
                self._call("NotifyPointerButton", GLib.Variant("(ib)", (BTN_LEFT, state)))
                time.sleep(0.05)

    def stop(self):
        self._call("Stop")


def qt_has_gnome_decoration():
    # Qt's Wayland plugin draws GNOME's title bar where it ships "adwaita".
    return bool(glob.glob("/usr/lib/*/qt6/plugins/wayland-decoration-client/*adwaita*"))


class Game:
    def __init__(self, label, extra_env=None, args=()):
        self.label = label
        genv = dict(env, WAYLAND_DISPLAY=wayland_display, DISPLAY=display, LANG="C.UTF-8", LANGUAGE="ja")
        # The token a launch from the shell hands over, which lets the first
        # window take the focus (X11 startup notification, Wayland activation).
        token = evaluate("""global.create_app_launch_context(0, -1).get_startup_notify_id(
            Shell.AppSystem.get_default().lookup_app('%s').get_app_info(), [])""" % APP_ID)
        genv["DESKTOP_STARTUP_ID"] = genv["XDG_ACTIVATION_TOKEN"] = token
        if auth:
            genv["XAUTHORITY"] = auth[-1]
        for k, v in (extra_env or {}).items():
            if v is None:
                genv.pop(k, None)
            else:
                genv[k] = v
        self.log = os.path.join(out_dir, label + ".log")
        self.proc = subprocess.Popen([os.path.join(games, "quenlo"), *args], env=genv,
                                     stdout=open(self.log, "w"), stderr=subprocess.STDOUT)

    def window(self, title, seconds=20):
        def found():
            if self.proc.poll() is not None:
                raise RuntimeError("%s: the game ended with %s; see %s" % (self.label, self.proc.returncode, self.log))
            for wid, w in get_windows().items():
                if w.get("title") == title and not w.get("is-hidden"):
                    return wid, w
            return None
        wid, w = wait("%s: a window titled %s" % (self.label, title), found, seconds)
        # The first frame and the decoration land a moment after the window is mapped.
        time.sleep(0.5)
        try:
            wait("the focus", lambda: get_windows().get(wid, {}).get("has-focus"), 3)
        except TimeoutError:
            # As a player would: a click on its title bar.
            say("note  %s: %s opened without the focus; clicked into it" % (self.label, title))
            p = place_of(wid)
            keys.click(p["x"] + p["w"] // 2, p["y"] + 10)
        return wid, get_windows().get(wid, w)

    def end(self, seconds=10):
        try:
            return self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return None


def place_of(wid):
    return next(p for p in places() if p["id"] == wid)


def report(label, windows):
    for wid, w in sorted(windows.items()):
        say("  %s GetWindows %d: %s" % (label, wid, json.dumps(w, ensure_ascii=False, sort_keys=True)))


def look_at_window(label, wid, w, title, client, image, bar, native):
    check(w.get("app-id") == APP_ID, "%s: app id %s (GNOME shows the entry's name and icon)" % (label, w.get("app-id")))
    check(w.get("title") == title, "%s: title %s" % (label, w.get("title")))
    kind = "X11" if w.get("client-type") == X11 else "Wayland"
    check(kind == native, "%s: an %s client (expected %s)" % (label, kind, native))
    p = place_of(wid)
    check(w["width"] >= client[0] and w["height"] > client[1], "%s: frame %d x %d around a %d x %d client area"
          % (label, w["width"], w["height"], client[0], client[1]))
    check(not p["maximizable"], "%s: the shell offers no maximise" % label)
    ink = title_ink(image, p, bar)
    check(ink >= 20, "%s: the title bar shows its title (%d pixels of ink)" % (label, ink))
    close, others = bar_buttons(image, p, bar)
    check(close >= 10 and others == 0, "%s: the title bar has a close box alone (%d and %d pixels of ink)"
          % (label, close, others))
    return p


def bar_height(w, client):
    # Side and bottom borders are alike; the rest of the frame is the title bar.
    side = (w["width"] - client[0]) // 2
    return w["height"] - client[1] - side


native = "Wayland" if qt_has_gnome_decoration() else "X11"
say("Qt %s GNOME's title bar itself: the game is expected as an %s client"
    % ("draws" if native == "Wayland" else "does not draw", native))
keys = Input()
tag = "gnome%d" % major

# As the desktop starts it: QT_QPA_PLATFORM unset, GNOME, Wayland, in Japanese.
g = Game("desktop")
try:
    wid, w = g.window("初期設定")
    report("settings", get_windows())
    shot = screenshot("%s-settings.png" % tag)
    look_at_window("settings", wid, w, "初期設定", SETTINGS, shot, bar_height(w, SETTINGS), native)
    keys.key("Tab")      # the selected difficulty, then the start button
    keys.key("space")
    bid, b = g.window("クエンロゲーム")
    shot = screenshot("%s-board.png" % tag)
    board_bar = bar_height(b, BOARD)
    board = look_at_window("board", bid, b, "クエンロゲーム", BOARD, shot, board_bar, native)
    # Whatever the desktop offers, the fixed-size board keeps its size: a
    # double-click on its title bar (Qt 6.8's own bar maximises on one), and
    # the keyboard's maximise.
    for how, do in (("a double-click on the title bar",
                     lambda: keys.click(board["x"] + board["w"] // 2, board["y"] + board_bar // 2, times=2)),
                    ("Super+Up", lambda: keys.key("Up", "Super_L"))):
        do()
        time.sleep(0.6)
        now = place_of(bid)
        check([now[k] for k in "wh"] == [board[k] for k in "wh"],
              "board: %s leaves its frame %d x %d (now %d x %d)" % (how, board["w"], board["h"], now["w"], now["h"]))
    # A stake above the stock: the launch is refused in a box.
    keys.key("Tab")
    keys.key("9")
    keys.key("9")
    keys.key("Tab", "Shift_L")
    keys.key("space")
    xid, x = g.window("Quenlo")
    report("box", get_windows())
    shot = screenshot("%s-box.png" % tag)
    box = place_of(xid)
    check(x.get("app-id") == APP_ID, "box: app id %s" % x.get("app-id"))
    check(title_ink(shot, box, board_bar) >= 20, "box: the title bar shows Quenlo")
    check(box["parent"] == bid, "box: belongs to the board (transient for it)")
    inside = (board["x"] <= box["x"] and box["x"] + box["w"] <= board["x"] + board["w"]
              and board["y"] <= box["y"] and box["y"] + box["h"] <= board["y"] + board["h"])
    check(inside, "box: frame %s lies over the board's %s" % (
        [box[k] for k in "xywh"], [board[k] for k in "xywh"]))
    # A click on the board while the box blocks it leaves the box on top.
    keys.click(board["x"] + 30, board["y"] + board["h"] - 30)
    time.sleep(0.4)
    order = [p["id"] for p in places()]
    check(order.index(xid) > order.index(bid), "box: stays above the board after a click on the board")
    check(get_windows()[xid].get("has-focus"), "box: keeps the focus after a click on the board")
    screenshot("%s-box-after-click.png" % tag)
    keys.key("Return")   # OK
    wait("the box to close", lambda: xid not in get_windows(), 10)
    keys.key("F4", "Alt_L")
    g.window("初期設定")
    keys.key("F4", "Alt_L")
    check(g.end() == 0, "desktop: the game ends when its last window closes")
except (TimeoutError, RuntimeError, StopIteration) as e:
    check(False, "desktop: %s" % e)
    report("at the fault", get_windows())
    screenshot("%s-fault.png" % tag)
finally:
    g.end(1)

# The English titles, the same way.
g = Game("english", {"LANGUAGE": "en"})
try:
    wid, w = g.window("Settings")
    shot = screenshot("%s-settings-en.png" % tag)
    look_at_window("settings, English", wid, w, "Settings", SETTINGS, shot, bar_height(w, SETTINGS), native)
    keys.key("Tab")
    keys.key("space")
    bid, b = g.window("Quenlo")
    shot = screenshot("%s-board-en.png" % tag)
    look_at_window("board, English", bid, b, "Quenlo", BOARD, shot, bar_height(b, BOARD), native)
except (TimeoutError, RuntimeError, StopIteration) as e:
    check(False, "english: %s" % e)
finally:
    g.proc.terminate()
    g.end(5)

# The player's choice stands, and with no X server the game still plays.
other = "xcb" if native == "Wayland" else "wayland"
other_kind = "X11" if other == "xcb" else "Wayland"
rows = [("QT_QPA_PLATFORM=%s" % other, {"QT_QPA_PLATFORM": other}, (), other_kind),
        ("-platform %s" % other, {}, ("-platform", other), other_kind),
        ("no X server", {"DISPLAY": ":%d" % (900 + os.getpid() % 99), "XAUTHORITY": None}, (), "Wayland")]
for label, extra, args, expected in rows:
    g = Game(label.replace(" ", "-").replace("=", "-"), extra, args)
    try:
        wid, w = g.window("初期設定")
        kind = "X11" if w.get("client-type") == X11 else "Wayland"
        check(kind == expected, "%s: an %s client (expected %s)" % (label, kind, expected))
        if expected == "Wayland":
            shot = screenshot("%s-settings-%s.png" % (tag, g.label))
            ink = title_ink(shot, place_of(wid), bar_height(w, SETTINGS))
            check(ink >= 20, "%s: the title bar Qt draws shows 初期設定 (%d pixels of ink)" % (label, ink))
    except (TimeoutError, RuntimeError, StopIteration) as e:
        check(False, "%s: %s" % (label, e))
    finally:
        g.proc.terminate()
        g.end(5)

keys.stop()
shell.terminate()
shell.wait(10)
finish(os.path.join(out_dir, "report.txt"), "gnome", "GNOME Shell %s" % shell_version)
