#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Windows installer as a player meets it, under Wine on a private X server:
installed silently into a fresh Wine prefix, the game started from Program Files
until the settings window shows, one shot played by the keyboard alone, then
uninstalled, leaving nothing in Program Files, the Start menu or the uninstall key.
At --dpi 144 (Windows' 150 %) the windows must be half as large again as at 96.
usage: installer_test.py --installer SETUP.EXE --shots DIR [--lang ja|en] [--dpi N]"""
import argparse, os, subprocess, sys, tempfile, time

from PIL import Image
from Xlib import X, display as xdisplay

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenlo"
SETTINGS = {"ja": "初期設定", "en": "Settings"}
BOARD = {"ja": "クエンロゲーム", "en": "Quenlo"}
ENTRY = {"ja": "クエンロゲーム", "en": "Quenlo"}
LANG = {"ja": "ja_JP.UTF-8", "en": "en_US.UTF-8"}
# The client areas at 96 dpi.
SETTINGS_SIZE = (310, 255)
BOARD_SIZE = (313, 438)

failures = []

def fail(what):
    print("FAIL:", what, file=sys.stderr, flush=True)
    failures.append(what)

def start_x():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()

def names(d, w):
    try:
        name = w.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
        if name:
            return name.value.decode("utf-8", "replace")
        legacy = w.get_wm_name()
        return legacy if isinstance(legacy, str) else None
    except Exception:
        return None

def find_window(d, title, timeout):
    """The mapped top-level X window Wine made for a window of that title."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for w in d.screen().root.query_tree().children:
            try:
                if names(d, w) == title and w.get_attributes().map_state == X.IsViewable:
                    return w
            except Exception:
                pass
        time.sleep(0.2)
    return None

def shoot(d, w, path):
    g = w.get_geometry()
    pos = w.translate_coords(d.screen().root, 0, 0)
    raw = d.screen().root.get_image(-pos.x, -pos.y, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
    image = Image.frombytes("RGB", (g.width, g.height), raw.data, "raw", "BGRX")
    image.save(path)
    return image

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--installer", required=True)
    ap.add_argument("--shots", required=True)
    ap.add_argument("--lang", default="ja", choices=["ja", "en"])
    ap.add_argument("--dpi", type=int, default=96)
    a = ap.parse_args()
    scale = a.dpi / 96
    tag = a.lang if a.dpi == 96 else f"{a.lang}-{a.dpi}dpi"
    os.makedirs(a.shots, exist_ok=True)
    prefix = tempfile.mkdtemp(prefix="quenlo-wine-")
    server, name = start_x()
    # Wine takes the Windows language from the locale, and its file names'
    # encoding too: without the locale a Japanese name cannot be written.
    # It is compiled into a folder of the test's own (locales' sources).
    locales = os.path.join(prefix, "locale")
    os.makedirs(locales)
    subprocess.run(["localedef", "-i", LANG[a.lang].split(".")[0], "-f", "UTF-8",
                    os.path.join(locales, LANG[a.lang])], check=True)
    env = dict(os.environ, WINEPREFIX=os.path.join(prefix, "wine"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=name, LOCPATH=locales, LANG=LANG[a.lang],
               LC_ALL=LANG[a.lang])
    for v in [k for k in env if k.startswith("QT_") or k.startswith("WINEQT_")]:
        del env[v]

    def wine(*args, **kw):
        return subprocess.run(["wine", *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **kw)

    def settle():
        subprocess.run(["wineserver", "-w"], env=env)

    drive_c = os.path.join(env["WINEPREFIX"], "drive_c")
    folder = os.path.join(drive_c, "Program Files", "Quenlo")
    entry = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                         ENTRY[a.lang] + ".lnk")
    game = None
    try:
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        settle()
        r = wine(a.installer, "/S")
        settle()
        if r.returncode != 0:
            fail(f"the installer returned {r.returncode}")
        for f in ["quenlo.exe", "Qt6Core.dll", "Qt6Widgets.dll", os.path.join("platforms", "qwindows.dll"),
                  "libstdc++-6.dll", "uninstall.exe", "LICENSE.txt", os.path.join("licences", "Qt", "SOURCE.txt")]:
            if not os.path.isfile(os.path.join(folder, f)):
                fail(f"C:\\Program Files\\Quenlo\\{f} is not installed")
        if not os.path.isfile(entry):
            fail(f"no Start-menu entry {os.path.basename(entry)}")
        key = wine("reg", "query", UNINSTALL_KEY)
        if key.returncode != 0 or b"DisplayName" not in key.stdout or b"QuietUninstallString" not in key.stdout:
            fail("the uninstaller is not registered with Windows")

        if a.dpi != 96:
            wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                 "/d", str(a.dpi), "/f")
            settle()

        def sized(w, size, what):
            g = w.get_geometry()
            want = [round(n * scale) for n in size]
            if abs(g.width - want[0]) > 1 or abs(g.height - want[1]) > 1:
                fail(f"the {what} is {g.width} x {g.height} at {a.dpi} dpi, not {want[0]} x {want[1]}")

        game = subprocess.Popen(["wine", r"C:\Program Files\Quenlo\quenlo.exe"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        d = xdisplay.Display(name)
        settings = find_window(d, SETTINGS[a.lang], 60)
        if not settings:
            fail(f"the settings window ({SETTINGS[a.lang]}) did not show")
            return
        time.sleep(1)
        sized(settings, SETTINGS_SIZE, "settings window")
        shoot(d, settings, os.path.join(a.shots, f"settings-{tag}.png"))

        def keys(w, *names):
            subprocess.run(["xdotool", "windowfocus", "--sync", str(w.id)], env=env)
            for k in names:
                subprocess.run(["xdotool", "key", k], env=env)
                time.sleep(0.3)

        # The start button is one Tab from the difficulty, which has the focus.
        keys(settings, "Tab", "space")
        board = find_window(d, BOARD[a.lang], 30)
        if not board:
            fail(f"the start button opened no board window ({BOARD[a.lang]})")
            return
        time.sleep(1)
        sized(board, BOARD_SIZE, "board window")
        before = shoot(d, board, os.path.join(a.shots, f"board-{tag}.png"))
        # Space on the launch button, which has the focus: a keyboard launch
        # runs one lap of the track and settles.
        keys(board, "space")
        time.sleep(3)
        after = shoot(d, board, os.path.join(a.shots, f"board-after-shot-{tag}.png"))
        if before.tobytes() == after.tobytes():
            fail("a Space on the launch button changed nothing on the board")
        keys(board, "alt+F4")
        settings = find_window(d, SETTINGS[a.lang], 20)
        if not settings:
            fail("closing the board brought no settings window back")
        else:
            keys(settings, "alt+F4")
        try:
            game.wait(20)
        except subprocess.TimeoutExpired:
            fail("the game did not end with its last window")
        if game.poll() is not None and game.returncode != 0:
            fail(f"the game ended with status {game.returncode}")
        game = None

        # The uninstaller runs a copy of itself from the temporary folder and
        # returns at once: wait for every program of the prefix to end.
        wine(os.path.join("C:\\Program Files", "Quenlo", "uninstall.exe"), "/S")
        settle()
        if os.path.exists(folder):
            left = [os.path.join(dp, f) for dp, _, fs in os.walk(folder) for f in fs]
            fail(f"the uninstaller left C:\\Program Files\\Quenlo: {left}")
        if os.path.exists(entry):
            fail("the uninstaller left the Start-menu entry")
        if wine("reg", "query", UNINSTALL_KEY).returncode == 0:
            fail("the uninstaller left its key in the registry")
    finally:
        if game:
            game.kill()
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        server.terminate()
        server.wait()
        subprocess.run(["rm", "-rf", prefix])
    return a

# A step that cannot go on returns early from main(); what failed is counted here.
run = main()
if failures:
    raise SystemExit(f"installer test: {len(failures)} failed")
print(f"installer test ({run.lang}, {run.dpi} dpi): installed, started, played a shot by the keyboard, "
      "uninstalled without a trace", flush=True)
