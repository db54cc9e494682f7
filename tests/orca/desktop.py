# SPDX-License-Identifier: MIT
"""A private headless desktop with a screen reader in it: Xvfb on a display
number of its own, a D-Bus session with the accessibility bus, openbox,
speech-dispatcher talking to nobody, and Orca writing what it says to a log.

Everything is started here as the calling user and ended by its own pid."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# "12:00:00.000000 - SPEECH OUTPUT: 'text' {voice}", and for each stretch of a
# say-all "DEFAULT: SAY ALL: <object> 'text'": the text may hold quotes and
# line breaks, so an utterance ends at the first line that ends it.
SPEECH_START = re.compile(r"(?:SPEECH OUTPUT: |SAY ALL: <[^>]*> )'")
SPEECH_END = re.compile(r"^(.*)'(?: \{.*\})?$")

# Orca writes its debug file through a buffer it never flushes while it
# runs; this starts Orca's own launcher with the file line-buffered and with
# only the messages up to the informational level (speech among them).
ORCA_LAUNCHER = r"""
import sys
path = '/usr/bin/orca'
source = open(path, encoding='utf-8').read()
source = source.replace("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)")
source = source.replace("debug.debugLevel = debug.LEVEL_ALL", "debug.debugLevel = debug.LEVEL_INFO")
sys.argv[0] = path
exec(compile(source, path, 'exec'), {'__name__': '__main__', '__file__': path})
"""

BALL_ARRIVES = re.compile(r"\(0, 0, [^:]*: (玉|ball)\)$")

SPEECHD_CONF = """AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""


class Desktop:
    def __init__(self, size="1024x768x24", reader=True):
        self.size = size
        self.reader = reader
        self.procs = []
        self.root = tempfile.mkdtemp(prefix="quenlo-orca-")
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": os.path.join(self.root, "home"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "run"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "home", ".config"),
            "XDG_DATA_HOME": os.path.join(self.root, "home", ".local", "share"),
            "LANG": "C.UTF-8",
        }
        for d in ("home", "run"):
            os.makedirs(os.path.join(self.root, d), mode=0o700, exist_ok=True)
        self.orca_log = os.path.join(self.root, "orca.log")
        self._read = 0
        self.moves = 0
        self._utterance = None

    def _spawn(self, argv, log=None, env=None, **kw):
        out = open(log, "wb") if log else subprocess.DEVNULL
        p = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL, stdout=out,
                             stderr=subprocess.STDOUT if log else subprocess.DEVNULL,
                             start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _start(self):
        # Xvfb picks the first display number nobody holds and says which. A
        # number that merely looks free may belong to a server outside this
        # root (abstract socket names cross a chroot), so none is guessed.
        r, w = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", self.size, "-nolisten", "tcp"],
                    log=os.path.join(self.root, "xvfb.log"), pass_fds=(w,))
        os.close(w)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise RuntimeError("Xvfb gave no display number: " + open(os.path.join(self.root, "xvfb.log")).read())
        self.env["DISPLAY"] = ":" + number.decode().strip()

        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=self.env, capture_output=True, text=True, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = out[0]
        self.dbus_pid = int(out[1])
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._spawn(["openbox", "--sm-disable"])

        # Without a sound device the speech server must write to no one, or it
        # blocks after the first words and the reader falls silent.
        conf = os.path.join(self.root, "speechd")
        os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(conf, "modules"))
        self._spawn(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-L", self.root],
                    log=os.path.join(self.root, "speechd.log"))
        self._wait_for(lambda: os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher",
                                                           "speechd.sock")), 20, "speech-dispatcher")

        if not self.reader:
            open(self.orca_log, "w").close()
            return
        self.orca = self._spawn([sys.executable, "-c", ORCA_LAUNCHER, "--replace", "--debug-file", self.orca_log],
                                log=os.path.join(self.root, "orca.out"))
        self._wait_for(lambda: "SPEECH OUTPUT" in self._log_text(), 60, "Orca's first words")
        self.settle(quiet=1.0, limit=10)
        self.heard()  # the greeting

    def _log_text(self):
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    @staticmethod
    def _wait_for(test, seconds, what):
        deadline = time.monotonic() + seconds
        while not test():
            if time.monotonic() > deadline:
                raise RuntimeError("timed out waiting for " + what)
            time.sleep(0.1)

    def _lines(self):
        with open(self.orca_log, "rb") as f:
            f.seek(self._read)
            data = f.read()
        # Only whole lines; a line Orca is still writing waits for the next call.
        end = data.rfind(b"\n") + 1
        self._read += end
        return data[:end].decode("utf-8", errors="replace").splitlines()

    def settle(self, quiet=0.8, limit=8.0):
        """Waits until Orca's log has been still for `quiet` seconds."""
        deadline = time.monotonic() + limit
        size = -1
        still_since = time.monotonic()
        while time.monotonic() < deadline:
            now = os.path.getsize(self.orca_log)
            if now != size:
                size = now
                still_since = time.monotonic()
            elif time.monotonic() - still_since >= quiet:
                return
            time.sleep(0.05)

    def heard(self):
        """What Orca said since the last call, one utterance a line. Also
        counts in self.moves the names that changed to say an object now
        shows the ball: one a flight step."""
        said = []
        for line in self._lines():
            if "accessible-name for" in line and BALL_ARRIVES.search(line):
                self.moves += 1
            start = SPEECH_START.search(line) if self._utterance is None else None
            if start:
                self._utterance = []
                line = line[start.end():]
            elif self._utterance is None:
                continue
            else:
                # Orca's log indents the lines of a message after its first.
                line = line.lstrip()
            m = SPEECH_END.match(line)
            self._utterance.append(m.group(1) if m else line)
            if m:
                text = "\n".join(self._utterance)
                self._utterance = None
                if text.strip():
                    said.append(text)
        return said

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def __exit__(self, *exc):
        # Orca first, and gone before its speech server: left alone it would
        # start another one when its own goes.
        for p in reversed(self.procs):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        # Anything they started in turn outside their groups (a speech server
        # spawned on demand) names this desktop's folders on its command line.
        strays = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or int(pid) == os.getpid():
                continue
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if self.root.encode() in f.read() and os.stat(f"/proc/{pid}").st_uid == os.getuid():
                        strays.append(int(pid))
            except OSError:
                pass
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in strays:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            time.sleep(1 if strays else 0)
        if getattr(self, "dbus_pid", None):
            try:
                os.kill(self.dbus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        return False
