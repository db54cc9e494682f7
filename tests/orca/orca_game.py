# SPDX-License-Identifier: MIT
"""A game heard through Orca: a stake step, a shot, a refusal, shots until
the game ends, a restart and the end of the program, played from the
keyboard on a private desktop. Each step checks what Orca said, in the
words of the game's own captions, and the game must write nothing to its
standard error.
  python3 orca_game.py GAME OUTDIR"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402

CAP = 100
RESULT = re.compile(r"^(YOU WIN!|YOU LOSE)\u3000残り玉の数：(\d+)/100$")
WON = "おめでとう！ 打ち止めです！"
LOST = "残念でした。\u3000ゲームオーバーです"
AGAIN = "もう一度しますか？"


class Failed(Exception):
    pass


class Game:
    def __init__(self, desktop, binary, out):
        self.d = desktop
        self.out = out
        self.transcript = []
        self.errors = open(os.path.join(out, "stderr.txt"), "wb")
        env = dict(desktop.env, LANGUAGE="ja")
        self.proc = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=self.errors)
        # The first window, however long the first start of Qt takes. Now
        # and then the window manager leaves it without the focus, and the
        # reader has nothing to say: then the window is given the focus.
        said = []
        started = time.monotonic()
        poked = False
        while "初期設定 frame" not in said and time.monotonic() < started + 60:
            self.d.settle(quiet=1.0, limit=5)
            said += self.d.heard()
            if not poked and not said and time.monotonic() > started + 10:
                poked = True
                print("[start] nothing heard after 10 s: giving the window the focus", flush=True)
                subprocess.run(["xdotool", "search", "--sync", "--name", "初期設定", "windowactivate"],
                               env=self.d.env, timeout=20)
        self.transcript.append(("start", said))
        print("[start] " + " | ".join(said), flush=True)

    def heard(self, step):
        said = self.d.heard()
        self.transcript.append((step, said))
        print(f"[{step}] " + " | ".join(s.replace("\n", " / ") for s in said), flush=True)
        return said

    def key(self, *keys):
        self.d.xdotool("key", "--delay", "150", *keys)
        self.d.settle()
        return self.heard(" ".join(keys))

    def type(self, text):
        self.d.xdotool("type", "--delay", "120", text)
        self.d.settle()
        return self.heard("type " + text)


def expect(said, wanted, step):
    if wanted not in said:
        raise Failed(f"{step}: expected to hear {wanted!r}, heard {said!r}")


def stock_of(result):
    m = RESULT.match(result)
    return (m.group(1), int(m.group(2))) if m else None


def play(g):
    expect(g.transcript[0][1], "初期設定 frame", "the settings window")
    expect(g.key("Tab"), "プレイ開始 button.", "Tab to the start button")
    expect(g.key("space"), "玉を打つ！ button.", "the board opens on the launch button")

    # A stake step is said, on the button that made it.
    g.key("Tab")
    expect(g.key("Tab"), "打つ玉を増やす button.", "Tab to +")
    expect(g.key("space"), "打つ玉の数：2", "+ from 1")
    g.key("shift+Tab")
    expect(g.key("shift+Tab"), "玉を打つ！ button.", "back to the launch button")

    # A shot from the keyboard makes one lap and rests where it started.
    stock, stake = 10, 2
    results = [s for s in g.key("space") if stock_of(s)]
    if len(results) != 1:
        raise Failed(f"a shot: expected one result, heard {results!r}")
    outcome, stock_after = stock_of(results[0])
    if stock_after != stock + (2 * stake if outcome == "YOU WIN!" else -stake):
        raise Failed(f"a shot: {results[0]!r} does not follow from a stock of {stock} and a stake of {stake}")
    stock = stock_after

    # A refusal is read in its own words.
    g.key("Tab")
    g.key("ctrl+a")
    g.type("999")
    g.key("shift+Tab")
    said = g.key("space")
    expect(said, "持っている玉以上を打つことはできません！", "a stake above the stock")
    expect(said, "OK button.", "the refusal's button")
    expect(g.key("Return"), "玉を打つ！ button.", "the refusal answered")

    # All in, from the same cell, until the game ends with its question; the
    # result that ends it is heard first, inside the question.
    g.key("Tab")
    g.key("Tab")
    expect(g.key("space"), f"打つ玉の数：{stock}", "+ from 999")
    stake = stock
    g.key("shift+Tab")
    g.key("shift+Tab")
    for shot in range(10):
        said = g.key("space")
        alerts = [s for s in said if s.endswith(AGAIN)]
        if alerts:
            break
        results = [s for s in said if stock_of(s)]
        if len(results) != 1:
            raise Failed(f"shot {shot}: expected one result, heard {said!r}")
        outcome, stock_after = stock_of(results[0])
        if outcome != "YOU WIN!" or stock_after != stock + 2 * stake:
            raise Failed(f"shot {shot}: {results[0]!r} does not follow from {stock} and {stake}")
        stock = stock_after
    else:
        raise Failed("the game never ended")
    lines = alerts[0].split("\n")
    outcome, stock_after = stock_of(lines[0]) or (None, None)
    if outcome == "YOU LOSE":
        ending, stock_expected = LOST, stock - stake
    else:
        ending, stock_expected = WON, stock + 2 * stake
    if lines != [lines[0], ending, AGAIN] or stock_after != stock_expected:
        raise Failed(f"the question: expected the result then {ending!r} and {AGAIN!r}, heard {alerts[0]!r}")
    if said.index(alerts[0]) > said.index("はい(Y) button."):
        raise Failed(f"the question: its button before its words: {said!r}")
    if [s for s in said if stock_of(s)]:
        raise Failed(f"the last result heard again beside the question: {said!r}")

    # A restart says the new stock, and the stake when the new stock refuses it.
    restart = "新しいゲーム\u3000残り玉の数：10/100" + (f"\u3000打つ玉の数：{stake}" if stake > 10 else "")
    expect(g.key("Return"), restart, "yes to the question")

    # Closing the board brings the settings back; its quit button ends the program.
    expect(g.key("alt+F4"), "やさしい（EASY） selected radio button.", "the board closed")
    g.key("Tab")
    expect(g.key("Tab"), "プレイ終了 button.", "Tab to the quit button")
    g.d.xdotool("key", "space")
    try:
        code = g.proc.wait(20)
    except subprocess.TimeoutExpired:
        raise Failed("the quit button did not end the program")
    if code != 0:
        raise Failed(f"the program ended with {code}")

    # Nothing said twice for one key (typing aside: Orca echoes each key),
    # and no result twice in the whole game: each shot changed the stock.
    for step, said in g.transcript:
        twice = {s for s in said if said.count(s) > 1}
        if twice and not step.startswith("type "):
            raise Failed(f"{step}: heard twice: {sorted(twice)!r}")
    results = [s for _, said in g.transcript for s in said if stock_of(s)]
    if len(results) != len(set(results)):
        raise Failed(f"a result heard twice: {results!r}")


def main():
    binary, out = sys.argv[1:3]
    os.makedirs(out, exist_ok=True)
    started = time.monotonic()
    with Desktop() as d:
        g = Game(d, binary, out)
        try:
            play(g)
        except Failed as f:
            print(f"orca: FAILED: {f}", flush=True)
            return 1
        finally:
            if g.proc.poll() is None:
                g.proc.terminate()
                g.proc.wait(10)
            g.errors.close()
            with open(os.path.join(out, "heard.txt"), "w") as f:
                for step, said in g.transcript:
                    f.write(f"[{step}] " + " | ".join(s.replace("\n", " / ") for s in said) + "\n")
    errors = open(os.path.join(out, "stderr.txt"), encoding="utf-8", errors="replace").read().splitlines()
    if errors:
        print(f"orca: FAILED: the game wrote {len(errors)} lines to its standard error, the first: {errors[0]!r}")
        return 1
    print(f"orca: Orca heard the game as it should, and its standard error stayed empty "
          f"({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
