# SPDX-License-Identifier: MIT
"""The web release's figures, in one run: what a player downloads (raw,
gzip, brotli), and the time from navigation to the first window drawn, the
game's against a bare Qt window built the same way, each loaded cold (no
cache) from a server on the loopback, alternately, several times.

    python3 figures.py GAME_FOLDER BARE_FOLDER [--runs N] [--out FILE]

The page marks 'quenlo-first-window' two frames after Qt's first window is in
the page; the figure is that mark's time. Goals: at most 4 MB brotli in all,
and the game's first window within 1.1 times the bare window's.
"""

import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
import cdp  # noqa: E402
from served import Served  # noqa: E402

DOWNLOAD = ('index.html', 'qtloader.js', 'quenlo.js', 'quenlo.wasm')
MB = 1e6


def sizes(folder):
    rows = []
    for name in DOWNLOAD:
        path = os.path.join(folder, name)
        rows.append((name, os.path.getsize(path), os.path.getsize(path + '.gz'), os.path.getsize(path + '.br')))
    return rows


def first_window(browser, url):
    page = browser.page(800, 700)
    try:
        page.send('Network.enable')
        page.send('Network.setCacheDisabled', {'cacheDisabled': True})
        page.navigate(url)
        return page.wait_for("performance.getEntriesByName('quenlo-first-window')[0]?.startTime", 60,
                             'the first window of ' + url)
    finally:
        browser.send('Target.closeTarget', {'targetId': page.target})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('game')
    parser.add_argument('bare')
    parser.add_argument('--runs', type=int, default=11)
    parser.add_argument('--out')
    args = parser.parse_args()

    lines = ['The download (what the page loads), bytes:',
             '  %-12s %12s %12s %12s' % ('file', 'raw', 'gzip', 'brotli')]
    rows = sizes(args.game)
    for name, raw, gz, br in rows:
        lines.append('  %-12s %12d %12d %12d' % (name, raw, gz, br))
    total = [sum(r[i] for r in rows) for i in (1, 2, 3)]
    lines.append('  %-12s %12d %12d %12d   (%.2f MB, %.2f MB, %.2f MB; goal: at most 4 MB brotli)'
                 % ('in all', *total, *(t / MB for t in total)))

    with Served(args.game) as game_url, Served(args.bare) as bare_url:
        browser = cdp.Browser()
        try:
            # One of each first, unmeasured: the browser's own start is in neither.
            first_window(browser, game_url)
            first_window(browser, bare_url)
            game, bare = [], []
            for _ in range(args.runs):
                game.append(first_window(browser, game_url))
                bare.append(first_window(browser, bare_url))
        finally:
            browser.close()
    g, b = statistics.median(game), statistics.median(bare)
    lines += ['First window after navigation, loopback, no cache, median of %d (ms):' % args.runs,
              '  the game        %7.0f   (%s)' % (g, ' '.join('%.0f' % v for v in game)),
              '  a bare window   %7.0f   (%s)' % (b, ' '.join('%.0f' % v for v in bare)),
              '  ratio           %7.2f   (goal: at most 1.10)' % (g / b)]
    text = '\n'.join(lines) + '\n'
    sys.stdout.write(text)
    if args.out:
        with open(args.out, 'w') as f:
            f.write(text)


if __name__ == '__main__':
    main()
