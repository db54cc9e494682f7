# SPDX-License-Identifier: MIT
"""Plays the game under Orca from a list of steps and prints, step by step,
what Orca said; the game's standard error goes to a file beside it.
  python3 explore.py GAME STEPS OUTDIR [LANG]
Steps, one a line: key KEYS... | hold KEY SECONDS | type TEXT | wait SECONDS | # comment
LANG is the game's language (LANGUAGE=), ja unless given; QUENLO_NO_READER=1
runs the same desktop without Orca (the bridge then stays off)."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402


def main():
    game, steps, out = sys.argv[1:4]
    # C.UTF-8 is in every root; the game takes its language from LANGUAGE.
    lang = sys.argv[4] if len(sys.argv) > 4 else "ja"
    os.makedirs(out, exist_ok=True)
    with Desktop(reader=os.environ.get("QUENLO_NO_READER") is None) as d:
        # Each line of the standard error with its time, to tell which key it followed.
        env = dict(d.env, LANGUAGE=lang, QT_MESSAGE_PATTERN="%{time process} %{if-category}%{category}: %{endif}%{message}")
        err = open(os.path.join(out, "stderr.txt"), "wb")
        stdout = open(os.path.join(out, "stdout.txt"), "wb")
        t0 = time.monotonic()
        p = subprocess.Popen([game], env=env, stdin=subprocess.DEVNULL, stdout=stdout, stderr=err)
        d.settle(quiet=1.5, limit=15)
        transcript = open(os.path.join(out, "heard.txt"), "w")

        def log(s):
            print(s, flush=True)
            transcript.write(s + "\n")
            transcript.flush()

        done = []  # (seconds since the start, "n. step")
        log("[start] | " + " | ".join(x.replace("\n", " / ") for x in d.heard()))
        for line in open(steps, encoding="utf-8"):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            done.append((time.monotonic() - t0, f"{len(done) + 1}. {line}"))
            verb, _, rest = line.partition(" ")
            if verb == "key":
                d.xdotool("key", "--delay", "150", *rest.split())
            elif verb == "hold":
                key, seconds = rest.split()
                d.xdotool("keydown", key)
                time.sleep(float(seconds))
                d.xdotool("keyup", key)
            elif verb == "type":
                d.xdotool("type", "--delay", "120", rest)
            elif verb == "wait":
                time.sleep(float(rest))
            d.settle()
            d.moves = 0
            said = d.heard()
            moved = f" ({d.moves} steps)" if d.moves else ""
            log(f"[{len(done)}. {line}]{moved} | " + " | ".join(x.replace("\n", " / ") for x in said))
            if p.poll() is not None:
                log(f"[game ended with {p.returncode}]")
                break
        if p.poll() is None:
            p.terminate()
            p.wait(10)
        log(f"[{time.monotonic() - t0:.1f} s]")
        err.close()
        lines = open(os.path.join(out, "stderr.txt"), "rb").read().decode("utf-8", "replace").splitlines()
        log(f"[stderr: {len(lines)} lines]")
        # How many followed each step (a line without a time goes with the one before).
        counts, at = {}, "[start]"
        for l in lines:
            try:
                when = float(l.split()[0])
                at = "[start]"
                for t, step in done:
                    if t <= when:
                        at = step
            except ValueError:
                pass
            counts[at] = counts.get(at, 0) + 1
        for step, n in counts.items():
            log(f"[stderr after {step}: {n}]")


if __name__ == "__main__":
    main()
