# SPDX-License-Identifier: MIT
"""The game on KDE Plasma's window manager: a headless KWin, the game started
as Plasma's launcher starts it, and what KWin then says about its windows.

Runs inside the session bus of its own dbus-run-session, as the player would
(never as root), with the game installed under PREFIX:

    python3 kde_session.py PREFIX TOOLS_DIR OUT_DIR

TOOLS_DIR holds kwin_wayland (a copy of KWin's binary without its file
capabilities, which a container's bounding set may refuse), fakeinput (keys
and the pointer through KWin's fake input) and probe.js (the KWin script that
sends every window's record back). What is read from KWin: each window's
caption, resource class, desktop file name, frame, size limits, whether it
can be maximised or minimised, its transient parent, modality, stacking and
whether it is active. Pictures come from KWin's ScreenShot2, or, where KWin
has no render node to composite with OpenGL (KWin 6 in a container), from
the Xvfb that KWin's X11 backend draws its screen into. Prints what it read,
writes the pictures to OUT_DIR, and exits 1 with every failed check listed.
"""

import atexit
import glob
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

from gi.repository import Gio, GLib
from pictures import from_bgrx, ink, ink_box
from session_checks import bus, call, check, dbus, finish, say, wait

APP_ID = "org.quenlo.quenlo"
SETTINGS = (310, 255)
BOARD = (313, 438)
SCREEN = (1024, 768)
# Radio buttons of the settings window: (left, top, width, height) in its client area.
RADIOS = [(8 + 8, 64 + 24, 89, 12), (8 + 112, 64 + 24, 89, 12), (8 + 208, 64 + 24, 65, 12),
          (8 + 8, 136 + 16, 65, 25), (8 + 112, 136 + 16, 65, 25), (8 + 208, 136 + 16, 65, 25)]
LAB_MES = (16, 48, 273, 33)
# Linux input codes.
KEY = {"Tab": 15, "space": 57, "Return": 28, "1": 2, "9": 10, "Shift": 42, "Alt": 56, "F4": 62, "Meta": 125,
       "PageUp": 104}
BTN_LEFT = 272

prefix, tools, out_dir = sys.argv[1:4]
os.makedirs(out_dir, exist_ok=True)


# ------------------------------------------------------------------ KWin
version = subprocess.run([os.path.join(tools, "kwin_wayland"), "--version"], capture_output=True,
                         text=True).stdout.split()[-1]
major = int(version.split(".")[0])
share = os.path.join(prefix, "share")
socket = "quenlo-kde-%d" % os.getpid()
env = dict(os.environ)
# KWin 5.27 reads the icons installed when it starts.
env["XDG_DATA_DIRS"] = share + ":" + env.get("XDG_DATA_DIRS", "/usr/local/share:/usr/share")
for k in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP"):
    env.pop(k, None)
kwin_env = dict(env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
                # KWin 6.3 crashes in Plasma's environment without Plasma's own theme plugin.
                QT_QPA_PLATFORMTHEME="generic")
kwin_log_path = os.path.join(out_dir, "kwin.log")
kwin_log = open(kwin_log_path, "w")
# Without a render node KWin 6 composites with QPainter and takes no
# pictures; its X11 backend draws into an Xvfb through Mesa's software GL.
on_xvfb = major >= 6 and not glob.glob("/dev/dri/renderD*")
xvfb = None
backend = ["--virtual"]
if on_xvfb:
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
                             "-nolisten", "tcp"], pass_fds=(write_end,), stdout=kwin_log, stderr=subprocess.STDOUT)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        xvfb_display = ":" + f.readline().strip()
    kwin_env["DISPLAY"] = xvfb_display
    backend = ["--x11-display", xvfb_display]
started = time.monotonic()
kwin = subprocess.Popen([os.path.join(tools, "kwin_wayland"), *backend, "--xwayland", "--socket", socket,
                         "--width", str(SCREEN[0]), "--height", str(SCREEN[1]), "--no-lockscreen"],
                        env=kwin_env, stdout=kwin_log, stderr=subprocess.STDOUT)


def stop_servers():
    for p in (kwin, xvfb):
        if p is not None and p.poll() is None:
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()


# However the test ends, KWin and its Xvfb end with it: they outlive the session bus.
atexit.register(stop_servers)
for ending in (signal.SIGTERM, signal.SIGHUP):
    signal.signal(ending, lambda *_: sys.exit(130))


def parent_of(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return None


def xwayland_display():
    # KWin, or the Xwayland it started, holds the display's lock file.
    for lock in glob.glob("/tmp/.X*-lock"):
        try:
            with open(lock) as f:
                pid = int(f.read().strip())
        except (OSError, ValueError):
            continue
        if kwin.pid in (pid, parent_of(pid)):
            return ":" + os.path.basename(lock)[2:-5]
    return None


def kwin_ready():
    if kwin.poll() is not None:
        raise RuntimeError("kwin_wayland ended with %s; see %s" % (kwin.returncode, kwin_log_path))
    return (dbus("NameHasOwner", "org.kde.KWin", sig="s")
            and os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], socket)))


try:
    wait("KWin on the session bus", kwin_ready, 60)
    display = wait("KWin's Xwayland display", xwayland_display, 20)
except Exception as e:  # noqa: BLE001
    stop_servers()
    sys.exit("kde: KWin did not start: %s" % e)
say("KWin %s up in %.1f s on its %s backend, Xwayland on %s"
    % (version, time.monotonic() - started, "X11 (in an Xvfb)" if on_xvfb else "virtual", display))

# ------------------------------------------------------------------ reading KWin
XML = """<node><interface name="org.quenlo.KdeTest">
<method name="windows"><arg type="s" direction="in"/></method></interface></node>"""
received = []


def on_call(conn, sender, path, iface, method, params, invocation):
    received.append(params.unpack()[0])
    invocation.return_value(None)


bus.register_object("/", Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], on_call, None, None)
dbus("RequestName", "org.quenlo.KdeTest", 4, sig="su")
scripts = tempfile.mkdtemp(prefix="scripts.", dir=os.path.dirname(out_dir.rstrip("/")) or ".")
script_count = [0]


def run_script(code):
    """Loads a one-shot script into KWin, runs it, and unloads it."""
    script_count[0] += 1
    name = "quenlo-%d" % script_count[0]
    path = os.path.join(scripts, name + ".js")
    with open(path, "w") as f:
        f.write(code)
    sid = call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
               GLib.Variant("(ss)", (path, name)))[0]
    # KWin 5 serves each script at /<id>, KWin 6 at /Scripting/Script<id>.
    obj = "/%d" % sid if major < 6 else "/Scripting/Script%d" % sid
    call("org.kde.KWin", obj, "org.kde.kwin.Script", "run")
    return name


def unload(name):
    call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", GLib.Variant("(s)", (name,)))


with open(os.path.join(tools, "probe.js")) as f:
    PROBE = f.read()


def windows(pid=None):
    received.clear()
    name = run_script(PROBE)
    try:
        wait("KWin's window records", lambda: received, 10)
    finally:
        unload(name)
    return [w for w in json.loads(received[0]) if pid is None or w["pid"] == pid]


def act(code):
    """Runs a statement in KWin and waits until the script has answered."""
    received.clear()
    name = run_script("(function () { %s })(); callDBus('org.quenlo.KdeTest', '/', 'org.quenlo.KdeTest', "
                      "'windows', '[]');" % code)
    try:
        wait("KWin's script", lambda: received, 10)
    finally:
        unload(name)


# ------------------------------------------------------------------ pictures
def screenshot(name=None):
    if on_xvfb:
        from Xlib import X, display as xdisplay
        d = xdisplay.Display(xvfb_display)
        raw = d.screen().root.get_image(0, 0, SCREEN[0], SCREEN[1], X.ZPixmap, 0xFFFFFFFF).data
        d.close()
        picture = from_bgrx(SCREEN[0], SCREEN[1], SCREEN[0] * 4, raw)
    else:
        read_end, write_end = os.pipe()
        fds = Gio.UnixFDList.new_from_array([write_end])
        chunks = []
        reader = threading.Thread(target=lambda: chunks.extend(iter(lambda: os.read(read_end, 1 << 16), b"")))
        reader.start()
        meta = call("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
                    GLib.Variant("(iiuua{sv}h)", (0, 0, SCREEN[0], SCREEN[1], {}, 0)), fds=fds)[0]
        # KWin holds its own copy of the pipe's end: ours closed, its close ends the picture.
        os.close(write_end)
        reader.join(20)
        os.close(read_end)
        # ARGB32 in memory order B, G, R, A.
        picture = from_bgrx(meta["width"], meta["height"], meta["stride"], b"".join(chunks))
    if name:
        picture.save(os.path.join(out_dir, name))
    return picture


# ------------------------------------------------------------------ input
class Input:
    def __init__(self):
        genv = dict(env, WAYLAND_DISPLAY=socket)
        self.proc = subprocess.Popen([os.path.join(tools, "fakeinput")], env=genv, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)

    def _send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        if self.proc.stdout.readline().strip() != "ok":
            raise RuntimeError("fake input refused: %s" % line)

    def key(self, name, *held):
        for h in held:
            self._send("key %d 1" % KEY[h])
        self._send("key %d 1" % KEY[name])
        self._send("key %d 0" % KEY[name])
        for h in reversed(held):
            self._send("key %d 0" % KEY[h])
        time.sleep(0.06)

    def click(self, x, y, times=1):
        self._send("move %d %d" % (x, y))
        time.sleep(0.05)
        for _ in range(times):
            for state in (1, 0):
                self._send("button %d %d" % (BTN_LEFT, state))
                time.sleep(0.04)

    def stop(self):
        self.proc.stdin.close()
        self.proc.wait(5)


# ------------------------------------------------------------------ the game
class Game:
    def __init__(self, label):
        self.label = label
        # As Plasma's launcher starts a program: Plasma's variables, the
        # session's displays, no QT_QPA_PLATFORM.
        genv = dict(env, WAYLAND_DISPLAY=socket, DISPLAY=display, XDG_CURRENT_DESKTOP="KDE",
                    KDE_FULL_SESSION="true", KDE_SESSION_VERSION=str(major), XDG_SESSION_TYPE="wayland",
                    LANG="C.UTF-8", LANGUAGE="ja")
        genv["PATH"] = os.path.join(prefix, "games") + ":" + genv.get("PATH", "/usr/bin:/bin")
        auth = sorted(glob.glob(os.path.join(os.environ["XDG_RUNTIME_DIR"], "xauth_*")))
        if auth:
            genv["XAUTHORITY"] = auth[-1]
        self.log = os.path.join(out_dir, label + ".log")
        self.proc = subprocess.Popen([os.path.join(prefix, "games", "quenlo")], env=genv,
                                     stdout=open(self.log, "w"), stderr=subprocess.STDOUT)

    def window(self, caption, seconds=20):
        def found():
            if self.proc.poll() is not None:
                raise RuntimeError("%s: the game ended with %s; see %s" % (self.label, self.proc.returncode, self.log))
            for w in windows(self.proc.pid):
                if w["caption"] == caption and not w["minimized"]:
                    return w
            return None
        w = wait("%s: a window titled %s" % (self.label, caption), found, seconds)
        # The first frame and the decoration land a moment after the window is mapped.
        time.sleep(0.5)
        try:
            w = wait("the focus", lambda: next((v for v in windows(self.proc.pid) if v["id"] == w["id"]
                                                and v["active"]), None), 3)
        except TimeoutError:
            say("note  %s: %s opened without the focus; clicked into its title bar" % (self.label, caption))
            keys.click(w["frame"][0] + w["frame"][2] // 2, w["frame"][1] + 8)
            w = record(w["id"])
        return w

    def end(self, seconds=10):
        try:
            return self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return None


# Script lines that find a window by its id and activate it.
FIND = ("var w = null; var all = typeof workspace.windowList === 'function' ? workspace.windowList() : "
        "workspace.clientList(); for (var i = 0; i < all.length; i++) if (String(all[i].internalId) == '%s') "
        "w = all[i];")
ACTIVATE = "if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w"


def record(wid):
    return next(w for w in windows() if w["id"] == wid)


def client_of(w, size):
    """The client area on the screen: the frame less equal side and bottom
    borders and the title bar, where KWin does not give it."""
    if w.get("client"):
        return tuple(w["client"])
    fx, fy, fw, fh = w["frame"]
    side = (fw - size[0]) // 2
    return (fx + side, fy + fh - side - size[1], size[0], size[1])


def report(label, ws):
    for w in ws:
        say("  %s: %s" % (label, json.dumps(w, ensure_ascii=False, sort_keys=True)))


def title_drawn(frame, bar):
    """Polls the pictures until the title bar shows its title: KWin paints
    the decoration a moment after the window."""
    fx, fy, fw, fh = frame
    area = (fx + fw // 4, fy + 3, fw // 2, max(bar - 6, 1))
    seen = [0]

    def drawn():
        seen[0] = ink(screenshot(), area)
        return seen[0] >= 20
    try:
        wait("the title", drawn, 3)
    except TimeoutError:
        pass
    return seen[0]


def look_at_window(label, w, caption, size, native_x11):
    check(w["caption"] == caption, "%s: caption %s" % (label, w["caption"]))
    if w["x11"]:
        # Plasma ties an X11 window to the entry whose StartupWMClass is its class.
        check(w["resourceClass"].lower() == startup_wm_class.lower(),
              "%s: resource class %s (the entry's StartupWMClass %s)" % (label, w["resourceClass"], startup_wm_class))
    else:
        check(w["desktopFileName"] == APP_ID, "%s: desktop file name %s" % (label, w["desktopFileName"]))
    check(w["x11"] == native_x11, "%s: an %s client (expected %s)" % (
        label, "X11" if w["x11"] else "Wayland", "X11" if native_x11 else "Wayland"))
    check(w["minSize"] == list(size) and w["maxSize"] == list(size),
          "%s: client area %s, at least %s and at most %s" % (label, list(size), w["minSize"], w["maxSize"]))
    cx, cy, cw, ch = client_of(w, size)
    check((cw, ch) == size, "%s: client area %d x %d" % (label, cw, ch))
    fx, fy, fw, fh = w["frame"]
    bar = cy - fy
    check(bar >= 16 and fw >= cw, "%s: frame %d x %d with a title bar of %d pixels" % (label, fw, fh, bar))
    check(not w["maximizable"], "%s: KWin offers no maximise" % label)
    title = title_drawn(w["frame"], bar)
    check(title >= 20, "%s: the title bar shows its title (%d pixels of ink)" % (label, title))
    return (cx, cy, cw, ch)


def radios_whole(picture, client):
    cx, cy = client[0], client[1]
    background = picture.grey(cx + 300, cy + 250)
    for i, (x, y, w, h) in enumerate(RADIOS):
        # The circle stands at the button's left, in its first 16 columns.
        box = ink_box(picture, (cx + x, cy + y - 2, 16, h + 4), background)
        whole = box is not None and box[3] >= box[2] and box[1] >= cy + y and box[1] + box[3] <= cy + y + h
        check(whole, "settings: radio %d's circle whole inside its %d-pixel button (%s)"
              % (i, h, "nothing drawn" if box is None else "%d x %d from row %d" % (box[2], box[3], box[1] - cy - y)))


def stays(label, wid, before, how, do):
    do()
    time.sleep(0.6)
    w = record(wid)
    check(w["frame"] == before and not w["fullScreen"],
          "%s: %s leaves its frame %s (now %s)" % (label, how, before, w["frame"]))


with open(os.path.join(share, "applications", APP_ID + ".desktop")) as f:
    startup_wm_class = next((line.split("=", 1)[1].strip() for line in f if line.startswith("StartupWMClass=")), "")
# Qt before 6.8 tells KWin of no modal box on Wayland: the game takes XWayland.
cores = glob.glob("/usr/lib/*/libQt6Core.so.6.*")
qt_version = tuple(int(v) for v in cores[0].rsplit(".so.", 1)[1].split(".")[:2]) if cores else (0, 0)
native_x11 = qt_version < (6, 8)
say("Qt %d.%d: the game is expected as an %s client" % (*qt_version, "X11" if native_x11 else "Wayland"))
keys = Input()
tag = "kwin%d" % major

g = Game("desktop")
try:
    w = g.window("初期設定")
    report("settings", windows(g.proc.pid))
    client = look_at_window("settings", w, "初期設定", SETTINGS, native_x11)
    shot = screenshot()
    shot.save(os.path.join(out_dir, "%s-settings.png" % tag), w["frame"])
    radios_whole(shot, client)
    keys.key("Tab")      # the selected difficulty, then the start button
    keys.key("space")
    b = g.window("クエンロゲーム")
    report("board", windows(g.proc.pid))
    board_client = look_at_window("board", b, "クエンロゲーム", BOARD, native_x11)
    shot = screenshot()
    shot.save(os.path.join(out_dir, "%s-board.png" % tag), b["frame"])
    bid, frame = b["id"], b["frame"]
    # Whatever the desktop offers, the fixed-size board keeps its size.
    bar_middle = (frame[0] + frame[2] // 2, (frame[1] + board_client[1]) // 2)
    stays("board", bid, frame, "a double-click on the title bar", lambda: keys.click(*bar_middle, times=2))
    stays("board", bid, frame, "Meta+PageUp", lambda: keys.key("PageUp", "Meta"))
    stays("board", bid, frame, "KWin's maximise (the window menu's)",
          lambda: act("workspace.slotWindowMaximize();"))
    check(record(bid)["active"], "board: still has the keyboard")

    # A stake above the stock: the launch is refused in a box.
    keys.key("Tab")
    keys.key("9")
    keys.key("9")
    keys.key("Tab", "Shift")
    keys.key("space")
    x = g.window("Quenlo")
    report("box", windows(g.proc.pid))
    check(x["transient"] and x["transientFor"] == bid, "box: transient for the board")
    check(x["modal"], "box: modal to KWin")
    bx, by, bw, bh = x["frame"]
    inside = frame[0] <= bx and bx + bw <= frame[0] + frame[2] and frame[1] <= by and by + bh <= frame[1] + frame[3]
    check(inside, "box: frame %s lies over the board's %s" % (x["frame"], frame))
    if x["minimizable"]:
        # Its title bar's minimise, as KWin runs it: KWin hides a modal
        # box's window with it, and never the box alone.
        act(FIND % x["id"] + "w.minimized = true;")
        time.sleep(0.4)
        now = {w["id"]: w for w in windows(g.proc.pid)}
        check(now[bid]["minimized"] or not now[x["id"]]["minimized"],
              "box: minimised, it takes the board along (box %s, board %s)"
              % (now[x["id"]]["minimized"], now[bid]["minimized"]))
        act(FIND % bid + "w.minimized = false;" + FIND % x["id"] + "w.minimized = false;" + ACTIVATE)
        wait("the box back", lambda: record(x["id"])["active"], 5)
    else:
        check(True, "box: KWin offers no minimise")
    # A click on the board while the box blocks it leaves the box on top and
    # its answer to the keyboard.
    keys.click(board_client[0] + 60, board_client[1] + 300)
    time.sleep(0.4)
    after = {w["id"]: w for w in windows(g.proc.pid)}
    report("after a click on the board", after.values())
    check(after[x["id"]]["stacking"] > after[bid]["stacking"], "box: stays above the board after a click on it")
    check(after[x["id"]]["active"], "box: KWin keeps the box active after a click on the board")
    shot = screenshot()
    union = (min(frame[0], bx), min(frame[1], by), max(frame[0] + frame[2], bx + bw) - min(frame[0], bx),
             max(frame[1] + frame[3], by + bh) - min(frame[1], by))
    shot.save(os.path.join(out_dir, "%s-box.png" % tag), union)
    keys.key("Return")   # OK
    try:
        wait("the box to close", lambda: x["id"] not in [w["id"] for w in windows(g.proc.pid)], 5)
        check(True, "box: Return after a click on the board answers the box")
    except TimeoutError:
        check(False, "box: Return after a click on the board answers the box")
        raise
    wait("the board's keyboard", lambda: record(bid)["active"], 5)

    # A turn by keys: a stake of one, launched from the keyboard, and a result shown.
    mes = (board_client[0] + LAB_MES[0], board_client[1] + LAB_MES[1], LAB_MES[2], LAB_MES[3])
    check(ink(screenshot(), mes) == 0, "board: no result shown before the turn")
    keys.key("Tab")
    keys.key("1")
    keys.key("Tab", "Shift")
    keys.key("space")
    try:
        wait("a result", lambda: ink(screenshot(), mes) >= 50, 15)
        check(True, "board: a turn by keys shows its result")
    except TimeoutError:
        check(False, "board: a turn by keys shows its result")
    screenshot("%s-turn-screen.png" % tag).save(os.path.join(out_dir, "%s-turn.png" % tag), frame)
    keys.key("F4", "Alt")
    g.window("初期設定")
    keys.key("F4", "Alt")
    check(g.end() == 0, "desktop: the game ends when its last window closes")
except (TimeoutError, RuntimeError, StopIteration, KeyError) as e:
    check(False, "desktop: %s" % e)
    report("at the fault", windows())
    screenshot("%s-fault.png" % tag)
finally:
    g.end(1)

keys.stop()
stop_servers()
finish(os.path.join(out_dir, "report.txt"), "kde", "KWin %s" % version)
