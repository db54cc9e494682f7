#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the four 50x50 board sprites as two-colour XPM files in assets/.

Run it again only to change a picture; the XPM files are committed so the
build needs no Python. Every pixel is either the grey ground or the figure's
single colour: no blending anywhere, so the cells stay crisp at any scale."""
import math, os, sys

SIZE = 50
GREY = "#C3C3C3"

def ellipse():
    # Columns 8..41, rows 9..39.
    cx, cy, a, b = 24.5, 24.0, 17.0, 15.5
    return {(c, r) for r in range(SIZE) for c in range(SIZE)
            if ((c - cx) / a) ** 2 + ((r - cy) / b) ** 2 <= 1.0}

def crown():
    cells = set()
    def span(r, lo, hi):
        for c in range(lo, hi + 1):
            cells.add((c, r))
    for r in range(2, 41):
        if r <= 14:
            # middle point: tip (25,2), flanks down to the notches
            lo = math.ceil(25 - (r - 2) * 8 / 12)
            hi = math.floor(25 + (r - 2) * 7 / 11)
            span(r, lo, hi)
            if r >= 10:   # left point: tip at columns 6..7 on row 10
                span(r, 6, 7 + (r - 10) * 2)
            if r >= 9:    # right point: tip at columns 42..43 on row 9
                span(r, 42 - (r - 9) * 2, 43)
            if r == 14:   # the right notch closed on row 13
                span(r, 17, 43)
        elif r <= 20:
            span(r, 6, 43)
        else:
            # the body narrows to a one-pixel tip at (24,40)
            lo = math.ceil(6 + (r - 20) * 18 / 20)
            hi = math.floor(43 - (r - 20) * 19 / 20)
            span(r, lo, hi)
    return cells

def write_xpm(path, name, colour, cells):
    rows = []
    for r in range(SIZE):
        rows.append("".join("X" if (c, r) in cells else "." for c in range(SIZE)))
    with open(path, "w") as f:
        f.write("/* XPM */\n/* SPDX-License-Identifier: MIT */\nstatic const char *%s[] = {\n" % name)
        ncol = 2 if cells else 1
        f.write('"%d %d %d 1",\n' % (SIZE, SIZE, ncol))
        f.write('". c %s",\n' % GREY)
        if cells:
            f.write('"X c %s",\n' % colour)
        f.write(",\n".join('"%s"' % row for row in rows))
        f.write("\n};\n")

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    c = crown()
    write_xpm(os.path.join(out, "empty.xpm"), "empty", None, set())
    write_xpm(os.path.join(out, "ball.xpm"), "ball", "#99D9EA", ellipse())
    write_xpm(os.path.join(out, "win.xpm"), "win", "#ED1C24", c)
    write_xpm(os.path.join(out, "bonus.xpm"), "bonus", "#FFF200", c)

if __name__ == "__main__":
    main()
