# SPDX-License-Identifier: MIT
"""The game's XPM pictures read as pixels, and pixels written as PNG: the
page's icon is the crown the windows show, and the web tests compare what
the browser draws with the pictures themselves.

    python3 xpm.py PICTURE.xpm OUT.png
"""

import re
import struct
import sys
import zlib


def read(path):
    """(width, height, rows), each row a list of (r, g, b), None where transparent."""
    with open(path, encoding='ascii') as f:
        strings = re.findall(r'"([^"]*)"', f.read())
    width, height, colours, per = (int(v) for v in strings[0].split()[:4])
    table = {}
    for line in strings[1:1 + colours]:
        key, fields = line[:per], line[per:].split()
        value = fields[fields.index("c") + 1]
        table[key] = None if value.lower() == 'none' else tuple(bytes.fromhex(value[1:7]))
    rows = []
    for line in strings[1 + colours:1 + colours + height]:
        rows.append([table[line[i:i + per]] for i in range(0, width * per, per)])
    return width, height, rows


def png(width, height, rows):
    """PNG bytes of RGBA pixels (None is transparent)."""
    raw = b''.join(b'\0' + b''.join(bytes(p + (255,)) if p else b'\0\0\0\0' for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    w, h, r = read(sys.argv[1])
    with open(sys.argv[2], 'wb') as out:
        out.write(png(w, h, r))
