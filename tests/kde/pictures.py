# SPDX-License-Identifier: MIT
"""The KDE test's pictures: the screen as RGB bytes, read for ink and saved
as PNG with nothing but the standard library."""

import struct
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def grey(self, x, y):
        o = (y * self.width + x) * 3
        return (self.rgb[o] * 30 + self.rgb[o + 1] * 59 + self.rgb[o + 2] * 11) // 100

    def save(self, path, area=None):
        x0, y0, w, h = area or (0, 0, self.width, self.height)
        rows = b"".join(b"\0" + self.rgb[((y0 + y) * self.width + x0) * 3:((y0 + y) * self.width + x0 + w) * 3]
                        for y in range(h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def from_bgrx(width, height, stride, data):
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        line = bytearray(width * 3)
        line[0::3], line[1::3], line[2::3] = row[2::4], row[1::4], row[0::4]
        rgb[y * width * 3:(y + 1) * width * 3] = line
    return Picture(width, height, bytes(rgb))


def ink(picture, area, threshold=48):
    """Pixels of an area that stand out from its most common grey."""
    x0, y0, w, h = area
    greys = [picture.grey(x, y) for y in range(max(y0, 0), min(y0 + h, picture.height))
             for x in range(max(x0, 0), min(x0 + w, picture.width))]
    if not greys:
        return 0
    background = max(set(greys), key=greys.count)
    return sum(1 for g in greys if abs(g - background) > threshold)


def ink_box(picture, area, background, threshold=24):
    x0, y0, w, h = area
    xs, ys = [], []
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if abs(picture.grey(x, y) - background) > threshold:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else None
