# SPDX-License-Identifier: MIT
"""The web release played in headless Chromium: its windows, their pixels
and sizes, whole games by mouse, by keys and by touch, the boxes, the help,
the quit page, both languages, and a console that says nothing unexpected.

    python3 tests/web/run.py RELEASE_FOLDER [CASE...]

Places and sizes are the layout's own, in pixels of each window's client
area. Ends with 'N passed, N failed'; exits 1 if any failed.
"""

import os
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402
from game import Game, sprite  # noqa: E402
from served import Served  # noqa: E402


# The settings window, client area 310 x 255.
SETTINGS = (310, 255)
CMD_PLAY, CMD_QUIT = (8, 200, 129, 41), (168, 200, 129, 41)
FRAME1, FRAME2 = (8, 64), (8, 136)
OPT_DIFF = [(8, 24, 89, 12), (112, 24, 89, 12), (208, 24, 65, 12)]
OPT_UTIDOME = [(8, 16, 65, 25), (112, 16, 65, 25), (208, 16, 65, 25)]
# The board window, client area 313 x 438.
BOARD = (313, 438)
CMD_SHOT, PLUS, MINUS, TXT_SHOT_TAMA = (40, 392, 105, 33), (208, 392, 25, 17), (208, 408, 25, 17), (160, 400, 41, 25)
HELP = (440, 520)


def ball_cell(i):
    return 16 + 56 * (i % 5), 136 + 128 * (i // 5), 50, 50


def pocket_cell(i):
    return 16 + 56 * (i % 5), 200 + 128 * (i // 5), 50, 50


def in_frame(frame, place):
    return frame[0] + place[0], frame[1] + place[1], place[2], place[3]


# The words each language shows.
WORDS = {
    'ja': {'settings': '初期設定', 'board': 'クエンロゲーム', 'help': '遊び方', 'box': 'Quenlo',
           'page': 'クエンロゲーム', 'ended': 'ゲームを終了しました。', 'again': 'もう一度遊ぶ', 'lang': 'ja'},
    'en': {'settings': 'Settings', 'board': 'Quenlo', 'help': 'How to play', 'box': 'Quenlo',
           'page': 'Quenlo', 'ended': 'The game has ended.', 'again': 'Play again', 'lang': 'en'},
}

# What the console may say: Qt's page for screen readers, which the tests
# turn on to read the labels, warns that the application object has no window
# and that an object of a closed window has gone.
EXPECTED_CONSOLE = (
    'qt.qpa.accessibility: Unable to find window for QAccessibleInterface',
    'notifyAccessibilityUpdate with null a11y interface',
)


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait(predicate, timeout, what, every=0.03):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure('not within %g s: %s' % (timeout, what))
        time.sleep(every)


class Suite:
    def __init__(self, url, folder):
        self.url = url
        self.folder = folder
        self.browsers = {}
        self.ball = sprite('ball')
        self.empty = sprite('empty')
        self.win = sprite('win')
        self.bonus = sprite('bonus')

    def browser(self, languages, extra=()):
        key = (languages, extra)
        if key not in self.browsers:
            self.browsers[key] = cdp.Browser(languages=languages, extra=extra)
        return self.browsers[key]

    def game(self, languages='ja', width=800, height=700, extra=()):
        page = self.browser(languages, extra).page(width, height)
        self.pages.append(page)
        return Game(page, self.url)

    def close(self):
        for b in self.browsers.values():
            b.close()

    # --- state read from the canvas
    def ball_at(self, g, title):
        """The track cell whose middle shows the ball, or None."""
        colour = list(self.ball[25][25])
        pixels = g.canvas_pixels(title, [[ball_cell(i)[0] + 25, ball_cell(i)[1] + 25] for i in range(10)])
        cells = [i for i, p in enumerate(pixels) if p == colour]
        return cells[0] if len(cells) == 1 else None

    def launch_and_settle(self, g, title, launch):
        """Launches, then waits for the ball to rest: a ball that stays in
        its cell for 0.6 s, eight flight steps, after it has moved."""
        start = self.ball_at(g, title)
        launch()
        moved, last, since = False, start, time.monotonic()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if len(g.windows()) > 1:
                return 'box'
            now = self.ball_at(g, title)
            if now != last:
                moved, last, since = True, now, time.monotonic()
            elif moved and time.monotonic() - since > 0.6:
                return 'rest'
            time.sleep(0.03)
        raise Failure('the ball did not come to rest within 60 s')

    # --- the cases
    def console_clean(self, page):
        unexpected = [(kind, text) for kind, text in page.console
                      if not any(text.startswith(e) for e in EXPECTED_CONSOLE)]
        check(not unexpected, 'the console said %s' % unexpected)

    def centred(self, g, w):
        screen = g.page.evaluate("JSON.stringify(document.getElementById('screen').getBoundingClientRect())")
        import json
        s = json.loads(screen)
        x, y, fw, fh = w['frame']
        check(abs((x + fw / 2) - (s['x'] + s['width'] / 2)) <= 1,
              '%s is not centred across the page: frame %s, screen %s' % (w['title'], w['frame'], s))
        check(abs((y + fh / 2) - (s['y'] + s['height'] / 2)) <= 1,
              '%s is not centred down the page: frame %s, screen %s' % (w['title'], w['frame'], s))


def run_cases(suite, wanted, shots):
    """Runs the cases named (all where none is), each with pages of its own;
    returns how many passed and failed."""
    import cases
    passed = failed = 0
    for name, case in cases.CASES:
        if wanted and name not in wanted:
            continue
        suite.pages = []
        started = time.monotonic()
        try:
            case(suite)
            for page in suite.pages:
                suite.console_clean(page)
            passed += 1
            print('PASS %s (%.1f s)' % (name, time.monotonic() - started), flush=True)
        except Exception as e:  # a failed case is reported, the rest still run
            failed += 1
            print('FAIL %s (%.1f s): %s' % (name, time.monotonic() - started, e), flush=True)
            if not isinstance(e, Failure):
                traceback.print_exc()
            for n, page in enumerate(suite.pages):
                for kind, text in page.console:
                    print('    console %s: %s' % (kind, text.rstrip()))
                # What the page showed when it failed.
                try:
                    shot = os.path.join(shots, '%s-%d.png' % (name, n))
                    with open(shot, 'wb') as f:
                        f.write(page.screenshot())
                    print('    shown: %s' % shot)
                except (cdp.ProtocolError, OSError):
                    pass
        finally:
            for page in suite.pages:
                try:
                    page.browser.send('Target.closeTarget', {'targetId': page.target})
                except cdp.ProtocolError:
                    pass
    return passed, failed


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    shots = os.environ.get('QUENLO_WEB_SHOTS') or tempfile.mkdtemp(prefix='quenlo-web-test-')
    os.makedirs(shots, exist_ok=True)
    with Served(folder) as url:
        suite = Suite(url, folder)
        try:
            passed, failed = run_cases(suite, sys.argv[2:], shots)
        finally:
            suite.close()
    print('%d passed, %d failed' % (passed, failed))
    sys.exit(1 if failed or not passed else 0)


if __name__ == '__main__':
    main()
