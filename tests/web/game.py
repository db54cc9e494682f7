# SPDX-License-Identifier: MIT
"""The game's page in a browser tab, seen as a player sees it.

Windows: Qt for the web draws each window as an element of its own (a title
bar and a canvas the size of the client area) in a shadow tree of the page's
screen, so their titles, places and sizes are read from there. Pictures: from
the canvas and from screen shots. What the labels say: from the page that
Qt writes for screen readers once its "Enable Screen Reader" button is
pressed. Input goes in as the browser's own mouse, key and touch events at
the places the layout gives.
"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'packaging', 'web'))
import xpm  # noqa: E402
import png  # noqa: E402

ASSETS = os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
SHADOW = "document.getElementById('qt-shadow-container')?.shadowRoot"

# Read in the page: each window with its title, frame and client area.
WINDOWS_JS = """JSON.stringify([...(%s?.querySelectorAll('.qt-window') || [])].map(w => {
  const r = w.getBoundingClientRect(), c = w.querySelector('canvas.qt-window-content').getBoundingClientRect();
  return {title: w.querySelector('.window-name')?.innerText ?? '', classes: w.className,
          frame: [r.x, r.y, r.width, r.height], client: [c.x, c.y, c.width, c.height],
          visible: getComputedStyle(w).display !== 'none'};
}).filter(w => w.visible))""" % SHADOW

# What the screen reader's page holds: [id, tag, text, left, top, width, height] each.
READER_JS = """JSON.stringify([...(%s?.querySelectorAll('.qt-window-a11y-container *') || [])].map(e => {
  const r = e.getBoundingClientRect();
  return [e.id, e.tagName, e.value !== undefined && e.tagName === 'INPUT' ? e.value : e.textContent,
          r.x, r.y, r.width, r.height];
}))""" % SHADOW


def sprite(name):
    return xpm.read(os.path.join(ASSETS, name + '.xpm'))[2]


class Game:
    def __init__(self, page, url):
        self.page = page
        self.url = url

    # --- the page
    def open(self, reader=True):
        self.page.navigate(self.url)
        self.wait_titles(1, what='the first window')
        if reader:
            self.page.evaluate("%s.querySelector('button.hidden-visually-read-by-screen-reader')?.click()" % SHADOW)
        return self.windows()[0]

    def windows(self):
        return json.loads(self.page.evaluate(WINDOWS_JS))

    def window(self, title):
        for w in self.windows():
            if w['title'] == title:
                return w
        return None

    def wait_titles(self, count=None, titles=None, timeout=30, what=None):
        deadline = time.monotonic() + timeout
        while True:
            found = [w['title'] for w in self.windows()]
            if (titles is not None and sorted(found) == sorted(titles)) or \
                    (titles is None and len(found) == count):
                return found
            if time.monotonic() > deadline:
                raise TimeoutError('%s: windows %s' % (what or titles or count, found))
            time.sleep(0.02)

    def page_text(self, element_id):
        # Just after a navigation the new page may not have the element yet:
        # nothing shown, for a wait to ask again.
        return self.page.evaluate("(e => !e || e.hidden ? null : e.textContent)(document.getElementById(%s))"
                                  % json.dumps(element_id))

    # --- what the labels say
    def reader(self):
        return json.loads(self.page.evaluate(READER_JS))

    def stock(self):
        """The stock and the cap, as labTama shows them."""
        for _, _, text, *_ in self.reader():
            parts = text.split('/')
            if len(parts) == 2 and all(p.isdigit() for p in parts):
                return int(parts[0]), int(parts[1])
        return None

    def reader_text(self, suffix):
        for element_id, _, text, *_ in self.reader():
            if element_id.endswith(suffix):
                return text
        return None

    def reader_rect(self, window_suffix, text):
        """The place of a control of a window (by its text), from the reader's page."""
        for element_id, _, t, x, y, w, h in self.reader():
            if t == text and window_suffix in element_id and w > 0:
                return x, y, w, h
        return None

    # --- pictures
    def canvas_pixels(self, title, points):
        """The colours at client points of a window's canvas."""
        return json.loads(self.page.evaluate("""(() => {
  const w = [...%s.querySelectorAll('.qt-window')].find(w => w.querySelector('.window-name')?.innerText === %s);
  const c = w.querySelector('canvas.qt-window-content');
  // Copied into a canvas of our own that is made to be read: Qt's is made to be drawn.
  const copy = (window.quenloTestCanvas ??= document.createElement('canvas'));
  copy.width = c.width; copy.height = c.height;
  const g = copy.getContext('2d', {willReadFrequently: true});
  g.drawImage(c, 0, 0);
  const s = c.width / c.getBoundingClientRect().width;
  return JSON.stringify(%s.map(([x, y]) => Array.from(g.getImageData(Math.floor(x * s), Math.floor(y * s), 1, 1).data.slice(0, 3))));
})()""" % (SHADOW, json.dumps(title), json.dumps(points))))

    def shot(self, rect):
        """The screen's pixels in a rectangle: rows of (r, g, b)."""
        x, y, w, h = rect
        return png.decode(self.page.screenshot((x, y, w, h)))[2]

    # --- input
    def at(self, title, x, y):
        client = self.window(title)['client']
        return client[0] + x, client[1] + y

    def click(self, title, place):
        x, y = self.at(title, place[0] + place[2] // 2, place[1] + place[3] // 2)
        self.page.click(x, y)

    def hold(self, title, place, seconds, touch=False):
        x, y = self.at(title, place[0] + place[2] // 2, place[1] + place[3] // 2)
        if touch:
            self.page.touch('touchStart', x, y)
        else:
            self.page.mouse('mouseMoved', x, y, button='none')
            self.page.mouse('mousePressed', x, y)
        time.sleep(seconds)
        if touch:
            self.page.touch('touchEnd', x, y)
        else:
            self.page.mouse('mouseReleased', x, y)

    def tap(self, title, place):
        x, y = self.at(title, place[0] + place[2] // 2, place[1] + place[3] // 2)
        self.page.touch('touchStart', x, y)
        self.page.touch('touchEnd', x, y)


def ink_spans(values, background, gap=3):
    """Runs of indexes whose value is not the background, split at gaps."""
    spans, start, last = [], None, None
    for i, v in enumerate(values):
        if v != background:
            if start is None or i - last > gap:
                if start is not None:
                    spans.append((start, last))
                start = i
            last = i
    if start is not None:
        spans.append((start, last))
    return spans


def box_buttons(game, title):
    """The push buttons along the bottom of a message box, left to right, as
    client rectangles: found in its pixels, as the lowest row of things on
    the window's plain background."""
    w = game.window(title)
    cx, cy, cw, ch = (int(v) for v in w['client'])
    rows = game.shot((cx, cy, cw, ch))
    background = rows[ch - 1][cw // 2]
    inked = [any(p != background for p in row) for row in rows]
    bottom = max((y for y in range(ch) if inked[y]), default=None)
    if bottom is None:
        return []
    top = bottom
    while top > 0 and inked[top - 1]:
        top -= 1
    band = range(top, bottom + 1)
    columns = [any(rows[y][x] != background for y in band) for x in range(cw)]
    # The icon may reach down beside them; a button is wider than an icon's 48 pixels.
    return [(x0, top, x1 - x0 + 1, bottom - top + 1) for x0, x1 in ink_spans(columns, False) if x1 - x0 >= 56]
