#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Windows installer as a player meets it, under Wine on a private X server,
in a fresh Wine prefix whose Windows speaks --lang, at --dpi: the wizard in the
player's language with every caption whole on its first two pages; then installed
silently into the player's own folder, with every notice in Windows' line ends,
the Start-menu entry starting the game in that folder, the manifests and
versions Windows reads; the game started from there until the settings window
shows, one shot played by the keyboard alone; in Japanese, what --help and a
mistake print on a console on code page 932 and into a file; then the
uninstaller's wizard, whole too, and the silent uninstall, leaving nothing in
the folder, the Start menu or the uninstall key.
At --dpi 144 (Windows' 150 %) the windows must be half as large again as at 96.
usage: installer_test.py --installer SETUP.EXE --fits FITS.EXE --shots DIR [--lang ja|en|de] [--dpi N]"""
import argparse, os, pty, re, select, struct, subprocess, sys, tempfile, time

import pefile

import xserver

from PIL import Image
from Xlib import X, display as xdisplay

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenlo"
# The game speaks English only where English comes before Japanese; the
# wizard speaks English wherever Windows speaks neither.
SETTINGS = {"ja": "初期設定", "en": "Settings", "de": "初期設定"}
BOARD = {"ja": "クエンロゲーム", "en": "Quenlo", "de": "クエンロゲーム"}
ENTRY = {"ja": "クエンロゲーム", "en": "Quenlo", "de": "クエンロゲーム"}
ENTRY_TIP = {"ja": "腕と運の玉打ちゲーム", "en": "A ball launching game of skill and chance", "de": "腕と運の玉打ちゲーム"}
SETUP = {"ja": "クエンロゲーム セットアップ", "en": "Quenlo Setup", "de": "Quenlo Setup"}
UNINSTALL = {"ja": "クエンロゲーム アンインストール", "en": "Quenlo Uninstall", "de": "Quenlo Uninstall"}
LANG = {"ja": "ja_JP.UTF-8", "en": "en_US.UTF-8", "de": "de_DE.UTF-8"}
# The face and size each language of the wizard names for its dialogs.
WIZARD_FONT = {"ja": ("ＭＳ Ｐゴシック", "9"), "en": ("MS Shell Dlg", "8"), "de": ("MS Shell Dlg", "8")}
# Every notice shipped, and a word each must hold.
NOTICES = {
    "LICENSE.txt": "MIT",
    r"licences\Qt\SOURCE.txt": "apt-get source qt6-base",
    r"licences\Qt\LGPL-3.0-only.txt": "GNU LESSER GENERAL PUBLIC LICENSE",
    r"licences\Qt\GPL-3.0-only.txt": "GNU GENERAL PUBLIC LICENSE",
    r"licences\Qt\THIRD-PARTY.txt": ["FreeType Project", "HarfBuzz", "libpng", "PCRE2", "zlib"],
    r"licences\GCC\copyright.txt": "GCC RUNTIME LIBRARY EXCEPTION",
    r"licences\GCC\GPL-3.txt": "GNU GENERAL PUBLIC LICENSE",
    r"licences\MinGW-w64\copyright.txt": "winpthreads",
}
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
# The first lines of --help, as the game's own source writes them.
USAGE_JA = "使い方: quenlo [オプション]"
POINTER = "How to play and the keys / 遊び方とキー操作: F1 in the game / ゲームの中で F1 キー"
# The client areas at 96 dpi.
SETTINGS_SIZE = (310, 255)
BOARD_SIZE = (313, 438)

failures = []

def fail(what):
    print("FAIL:", what, file=sys.stderr, flush=True)
    failures.append(what)

def find_window(d, title, timeout):
    """The mapped top-level X window Wine made for a window of that title."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for w in d.screen().root.query_tree().children:
            try:
                if xserver.title(d, w) == title and w.get_attributes().map_state == X.IsViewable:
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

def shortcut_fields(path):
    """The strings of a shell link (.lnk, MS-SHLLINK): its working folder among them."""
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & 0x01:  # a target ID list
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if flags & 0x02:  # link info
        pos += struct.unpack_from("<I", data, pos)[0]
    fields = {}
    for bit, name in ((0x04, "name"), (0x08, "relative path"), (0x10, "working folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            size = count * 2 if flags & 0x80 else count
            raw = data[pos:pos + size]
            pos += size
            fields[name] = raw.decode("utf-16-le" if flags & 0x80 else "cp1252").rstrip("\0")
    return fields

def resources(path):
    """A program's manifest and its version strings, by language and code page."""
    pe = pefile.PE(path)
    manifest = ""
    kinds = pe.DIRECTORY_ENTRY_RESOURCE.entries if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else []
    for kind in kinds:
        if kind.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            for name in kind.directory.entries:
                for lang in name.directory.entries:
                    manifest += pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size).decode("utf-8")
    versions = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info if isinstance(info, list) else [info]:
            if getattr(entry, "Key", b"") == b"StringFileInfo":
                for table in entry.StringTable:
                    versions[table.LangID.decode()] = {k.decode(): v.decode() for k, v in table.entries.items()}
    return manifest, versions

def read_pty(master, process, timeout):
    """All a program wrote to the terminal it was given, until it ends."""
    out, end = b"", time.monotonic() + timeout
    while time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
        elif process.poll() is not None:
            break
    return out

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--installer", required=True)
    ap.add_argument("--fits", required=True)
    ap.add_argument("--shots", required=True)
    ap.add_argument("--lang", default="ja", choices=["ja", "en", "de"])
    ap.add_argument("--dpi", type=int, default=96)
    a = ap.parse_args()
    scale = a.dpi / 96
    tag = a.lang if a.dpi == 96 else f"{a.lang}-{a.dpi}dpi"
    os.makedirs(a.shots, exist_ok=True)
    prefix = tempfile.mkdtemp(prefix="quenlo-wine-")
    server, name = xserver.start()
    # Wine takes the Windows language from the locale, and its file names'
    # encoding too: without the locale a Japanese name cannot be written.
    # It is compiled into a folder of the test's own (locales' sources).
    locales = os.path.join(prefix, "locale")
    os.makedirs(locales)
    subprocess.run(["localedef", "-i", LANG[a.lang].split(".")[0], "-f", "UTF-8",
                    os.path.join(locales, LANG[a.lang])], check=True)
    env = dict(os.environ, WINEPREFIX=os.path.join(prefix, "wine"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=name, LOCPATH=locales, LANG=LANG[a.lang],
               LC_ALL=LANG[a.lang], TERM="dumb")
    for v in [k for k in env if k.startswith("QT_") or k.startswith("WINEQT_")]:
        del env[v]

    def wine(*args, **kw):
        return subprocess.run(["wine", *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **kw)

    def settle():
        subprocess.run(["wineserver", "-w"], env=env)

    def stop_all():
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        settle()

    drive_c = os.path.join(env["WINEPREFIX"], "drive_c")

    def unix(path):
        return os.path.join(drive_c, *path[3:].split("\\"))

    game = None
    try:
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        settle()
        # The scale from the start: the wizard is drawn at it too.
        if a.dpi != 96:
            wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                 "/d", str(a.dpi), "/f")
            settle()
        local = wine("cmd", "/c", "echo %LOCALAPPDATA%").stdout.decode().strip()
        roaming = wine("cmd", "/c", "echo %APPDATA%").stdout.decode().strip()
        home = local + r"\Programs\Quenlo"
        folder = unix(home)
        entry = os.path.join(unix(roaming), "Microsoft", "Windows", "Start Menu", "Programs", ENTRY[a.lang] + ".lnk")
        d = xdisplay.Display(name)

        def keys(w, *names):
            subprocess.run(["xdotool", "windowfocus", "--sync", str(w.id)], env=env)
            for k in names:
                subprocess.run(["xdotool", "key", k], env=env)
                time.sleep(0.3)

        def whole(title, page):
            r = wine(a.fits, title, *WIZARD_FONT[a.lang])
            if r.returncode == 2:
                fail(f"{page}: no window '{title}' to measure")
            for line in r.stdout.decode("utf-8", "replace").splitlines():
                fail(f"{page}: {line}")

        def wizard(command, title, what):
            """The wizard's first window, in the player's language; None when it does not show."""
            subprocess.Popen(["wine", *command], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            w = find_window(d, title, 60)
            if not w:
                shown = [xserver.title(d, c) for c in d.screen().root.query_tree().children]
                fail(f"the {what} did not show as '{title}' (windows: {[t for t in shown if t]})")
            else:
                time.sleep(1)
            return w

        # The wizard, not silent: its language and its first two pages.
        w = wizard([a.installer], SETUP[a.lang], "installer")
        if w:
            whole(SETUP[a.lang], "the licence page")
            shoot(d, w, os.path.join(a.shots, f"setup-licence-{tag}.png"))
            keys(w, "Return")
            time.sleep(1)
            whole(SETUP[a.lang], "the folder page")
            shoot(d, w, os.path.join(a.shots, f"setup-folder-{tag}.png"))
        stop_all()

        r = wine(a.installer, "/S")
        settle()
        if r.returncode != 0:
            fail(f"the installer returned {r.returncode}")
        for f in ["quenlo.exe", "Qt6Core.dll", "Qt6Widgets.dll", os.path.join("platforms", "qwindows.dll"),
                  "libstdc++-6.dll", "uninstall.exe"]:
            if not os.path.isfile(os.path.join(folder, f)):
                fail(f"{home}\\{f} is not installed")
        for f, words in NOTICES.items():
            path = os.path.join(folder, *f.split("\\"))
            if not os.path.isfile(path):
                fail(f"{home}\\{f} is not installed")
                continue
            text = open(path, "rb").read()
            if text.count(b"\n") != text.count(b"\r\n"):
                fail(f"{f} has line ends other than Windows' own")
            for word in [words] if isinstance(words, str) else words:
                if word.lower().encode() not in text.lower():
                    fail(f"{f} does not name {word}")
        if not os.path.isfile(entry):
            fail(f"no Start-menu entry {os.path.basename(entry)}")
        else:
            link = shortcut_fields(entry)
            if link.get("working folder", "").lower() != home.lower():
                fail(f"the Start-menu entry starts the game in {link.get('working folder')!r}, not {home!r}")
            if link.get("name") != ENTRY_TIP[a.lang]:
                fail(f"the Start-menu entry is described as {link.get('name')!r}, not {ENTRY_TIP[a.lang]!r}")
        key = wine("reg", "query", UNINSTALL_KEY)
        if key.returncode != 0 or b"DisplayName" not in key.stdout or b"QuietUninstallString" not in key.stdout:
            fail("the uninstaller is not registered with Windows")

        # What Windows reads of the programs: no administrator asked for, the
        # game's manifest, and the descriptions in both languages.
        setup_manifest, setup_version = resources(a.installer)
        if 'level="asInvoker"' not in setup_manifest:
            fail("the installer asks for more than the player's own rights")
        if os.path.isfile(os.path.join(folder, "quenlo.exe")):
            manifest, version = resources(os.path.join(folder, "quenlo.exe"))
            for want in [rf'<supportedOS Id="{WINDOWS_10}"', r"<dpiAwareness[^>]*>\s*PerMonitorV2\s*<",
                         r"<longPathAware[^>]*>\s*true\s*<", r'<requestedExecutionLevel level="asInvoker"']:
                if not re.search(want, manifest):
                    fail(f"quenlo.exe's manifest lacks {want}")
            version = {k.lower(): v for k, v in version.items()}
            if version.get("041104b0", {}).get("FileDescription") != "クエンロゲーム" or \
                    version.get("040904b0", {}).get("FileDescription") != "Quenlo":
                fail(f"quenlo.exe's version is not described in Japanese and English: {version}")
        if os.path.isfile(os.path.join(folder, "uninstall.exe")):
            _, version = resources(os.path.join(folder, "uninstall.exe"))
            described = [v.get("FileDescription", "") for v in version.values()]
            if not any("uninstaller" in t for t in described) or not any("アンインストーラー" in t for t in described):
                fail(f"the uninstaller does not say what it is: {described}")
        if not any("セットアップ" in v.get("FileDescription", "") for v in setup_version.values()):
            fail(f"the installer is not described in Japanese: {setup_version}")

        if a.lang == "ja":
            # A console on code page 932: --help, the same through start /wait,
            # and a mistake, on the terminal Wine's console draws on; then the
            # same into files, read as `type` reads them.
            exe = home + r"\quenlo.exe"
            script = os.path.join(drive_c, "console.bat")
            with open(script, "w", newline="\r\n") as f:
                f.write(f'@echo off\nchcp 932 >nul\n"{exe}" --help\nstart /wait "" "{exe}" --help\n"{exe}" --bogus\n'
                        f'"{exe}" --help > C:\\help.txt\n"{exe}" --bogus 2> C:\\bogus.txt\n')
            master, slave = pty.openpty()
            shell = subprocess.Popen(["wine", "cmd", "/c", r"C:\console.bat"], env=env, stdin=slave, stdout=slave,
                                     stderr=slave)
            os.close(slave)
            seen = read_pty(master, shell, 60).decode("utf-8", "replace")
            os.close(master)
            shell.wait(20)
            if seen.count(USAGE_JA) != 3:
                fail(f"the console on code page 932 showed '{USAGE_JA}' {seen.count(USAGE_JA)} times, not 3: "
                     f"{seen[:400]!r}")
            for f, want in [("help.txt", [USAGE_JA, POINTER]), ("bogus.txt", ["quenlo: Unknown option 'bogus'.", USAGE_JA])]:
                path = os.path.join(drive_c, f)
                raw = open(path, "rb").read() if os.path.isfile(path) else b""
                try:
                    text = raw.decode("cp932")
                except UnicodeDecodeError:
                    fail(f"{f}, written on code page 932, is not in code page 932: {raw[:80]!r}")
                    continue
                for line in want:
                    if line + "\r\n" not in text:
                        fail(f"{f} has no line '{line}' with Windows' line end")
                if "man 6" in text:
                    fail(f"{f} points to a manual page Windows has not")

        def sized(w, size, what):
            g = w.get_geometry()
            want = [round(n * scale) for n in size]
            if abs(g.width - want[0]) > 1 or abs(g.height - want[1]) > 1:
                fail(f"the {what} is {g.width} x {g.height} at {a.dpi} dpi, not {want[0]} x {want[1]}")

        game = subprocess.Popen(["wine", home + r"\quenlo.exe"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        settings = find_window(d, SETTINGS[a.lang], 60)
        if not settings:
            fail(f"the settings window ({SETTINGS[a.lang]}) did not show")
            return a
        time.sleep(1)
        sized(settings, SETTINGS_SIZE, "settings window")
        shoot(d, settings, os.path.join(a.shots, f"settings-{tag}.png"))

        # The start button is one Tab from the difficulty, which has the focus.
        keys(settings, "Tab", "space")
        board = find_window(d, BOARD[a.lang], 30)
        if not board:
            fail(f"the start button opened no board window ({BOARD[a.lang]})")
            return a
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

        # The uninstaller's wizard, then the silent uninstall. The uninstaller
        # runs a copy of itself from the temporary folder and returns at once:
        # wait for every program of the prefix to end.
        w = wizard([home + r"\uninstall.exe"], UNINSTALL[a.lang], "uninstaller")
        if w:
            whole(UNINSTALL[a.lang], "the uninstaller's first page")
            shoot(d, w, os.path.join(a.shots, f"uninstall-{tag}.png"))
        stop_all()
        wine(home + r"\uninstall.exe", "/S")
        settle()
        if os.path.exists(folder):
            left = [os.path.join(dp, f) for dp, _, fs in os.walk(folder) for f in fs]
            fail(f"the uninstaller left {home}: {left}")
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
print(f"installer test ({run.lang}, {run.dpi} dpi): the wizard whole in its language, installed with every "
      "notice, started from its folder, played a shot by the keyboard, uninstalled without a trace", flush=True)
