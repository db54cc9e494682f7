#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Windows row of the benchmark: from the exec to the first window Wine
maps on the X display, and the program's memory a second later, for the game
as it ships and for the plain-Qt copy of its windows (bench/bare_controls.cpp)
cross-built beside it, both started from the same folder of the release with
the same Qt, interleaved, the first of each round rotating, one warm-up each,
all in one Wine prefix on a Japanese Windows whose server stays up (a
player's second start).
It passes or fails nothing: the machine is shared.
usage: bench.py --folder RELEASE --copy COPY.EXE [--runs N] [--out FILE]"""
import argparse, os, shutil, statistics, subprocess, tempfile, time

from Xlib import X, display as xdisplay

import xserver

TITLE = "初期設定"


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return statistics.median(values), q[0], q[2]


def spread(values):
    m, q1, q3 = quartiles(values)
    return f"{m:.1f} ({q1:.1f}-{q3:.1f})"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--folder", required=True)
    ap.add_argument("--copy", required=True)
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--out")
    a = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="quenlo-bench-")
    # The copy beside quenlo.exe, so both load the same Qt from the same folder.
    folder = os.path.join(scratch, "release")
    shutil.copytree(a.folder, folder)
    shutil.copy(a.copy, os.path.join(folder, "plain.exe"))
    programs = {"game": os.path.join(folder, "quenlo.exe"), "copy": os.path.join(folder, "plain.exe")}
    server, name = xserver.start()
    # A Japanese Windows, as the game's own language is: Wine takes it from
    # the locale, compiled into the scratch folder.
    locales = os.path.join(scratch, "locale")
    os.makedirs(locales)
    subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", os.path.join(locales, "ja_JP.UTF-8")], check=True)
    env = dict(os.environ, WINEPREFIX=os.path.join(scratch, "wine"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=name, QUENLO_BENCH_MODE="none", LOCPATH=locales,
               LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
    for v in [k for k in env if k.startswith("QT_") or k.startswith("WINEQT_")]:
        del env[v]
    times = {k: [] for k in programs}
    memory = {k: [] for k in programs}
    try:
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        subprocess.run(["wineserver", "-w"], env=env)
        subprocess.Popen(["wineserver", "-p"], env=env).wait()
        d = xdisplay.Display(name)
        root = d.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        d.sync()

        def once(side, keep):
            while d.pending_events():
                d.next_event()
            t0 = time.monotonic()
            p = subprocess.Popen(["wine", programs[side]], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
            mapped = None
            end = t0 + 30
            while mapped is None and time.monotonic() < end:
                if not d.pending_events():
                    time.sleep(0.001)
                    continue
                e = d.next_event()
                if e.type == X.MapNotify and xserver.title(d, e.window) == TITLE:
                    mapped = time.monotonic()
            if mapped is None:
                p.kill()
                raise SystemExit(f"bench: {programs[side]} mapped no window '{TITLE}'")
            time.sleep(max(0, mapped + 1 - time.monotonic()))
            if keep:
                times[side].append((mapped - t0) * 1000)
                memory[side].append(rss_mib(p.pid))
            p.terminate()
            p.wait(20)
            time.sleep(0.3)

        sides = list(programs)
        for side in sides:
            once(side, False)
        for r in range(a.runs):
            for k in range(len(sides)):
                once(sides[(r + k) % len(sides)], True)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        server.terminate()
        server.wait()
        shutil.rmtree(scratch, ignore_errors=True)

    t = statistics.median(times["game"]) / statistics.median(times["copy"])
    m = statistics.median(memory["game"]) / statistics.median(memory["copy"])
    rows = [("measure", "game", "plain-Qt copy", "game / copy", "goal"),
            (f"Windows under Wine, exec to the first window, {a.runs} runs (ms, median (quartiles))",
             spread(times["game"]), spread(times["copy"]), f"{t:.3f}", "<= 1.02 x copy"),
            ("Windows under Wine, memory 1 s after the first window (MiB)",
             spread(memory["game"]), spread(memory["copy"]), f"{m:.3f}", "<= 1.02 x copy")]
    widths = [max(len(r[i]) for r in rows) for i in range(5)]
    text = "\n".join("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip() for r in rows) + "\n"
    print(text, end="")
    if a.out:
        with open(a.out, "w") as f:
            f.write(text)


main()
