# SPDX-License-Identifier: MIT
"""What the scripts that run Windows programs under Wine share: a private X
server for them, and the title of a window Wine made there."""
import os, subprocess


def start():
    """A private Xvfb on a display number of its own choosing: (process, ":N")."""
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


def title(d, w):
    """The window's title as Wine set it, or None."""
    try:
        name = w.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
        if name:
            return name.value.decode("utf-8", "replace")
        legacy = w.get_wm_name()
        return legacy if isinstance(legacy, str) else None
    except Exception:
        return None
