#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Packs PNG pictures into one Windows .ico, every entry 32-bit RGBA: below
256 pixels as a 32-bit bitmap with its mask, as every reader of icons knows
them; at 256 as a PNG of 8-bit RGBA, as Windows keeps its large icons. A
palette leaves the reader to map the colours, and not every reader maps
them right.
usage: pack_ico.py OUT.ico PNG..."""
import struct, sys, zlib

def chunks(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("pack_ico: not a PNG picture")
    pos = 8
    while pos < len(png):
        size, kind = struct.unpack(">I4s", png[pos:pos + 8])
        yield kind, png[pos + 8:pos + 8 + size]
        pos += 12 + size

def rgba(png):
    """Width, height and the rows of RGBA bytes of a non-interlaced PNG."""
    header, palette, alpha, data = None, b"", b"", b""
    for kind, body in chunks(png):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            data += body
    w, h, depth, colour, _, _, interlace = header
    if interlace or depth not in (1, 2, 4, 8) or colour not in (2, 3, 6):
        raise SystemExit(f"pack_ico: a PNG of depth {depth}, colour type {colour} is not read here")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    stride = (w * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(data)
    rows, previous = [], bytearray(stride)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        out = bytearray()
        for x in range(w):
            if colour == 3:
                index = (line[x * depth // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1)
                out += palette[3 * index:3 * index + 3] + bytes([alpha[index] if index < len(alpha) else 255])
            elif colour == 2:
                out += line[3 * x:3 * x + 3] + b"\xff"
            else:
                out += line[4 * x:4 * x + 4]
        rows.append(bytes(out))
    return w, h, rows

def png_rgba(w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    data = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))

def bitmap(w, h, rows):
    """A 32-bit DIB as an icon holds it: twice the height (picture and mask), bottom row first, BGRA."""
    pixels = b"".join(bytes(b for x in range(w) for b in (r[4 * x + 2], r[4 * x + 1], r[4 * x], r[4 * x + 3]))
                      for r in reversed(rows))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for r in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(w):
            if r[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + bytes(mask)

def main():
    out, files = sys.argv[1], sys.argv[2:]
    pictures = []
    for f in files:
        w, h, rows = rgba(open(f, "rb").read())
        pictures.append((w, h, png_rgba(w, h, rows) if w >= 256 else bitmap(w, h, rows)))
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, data = b"", b""
    for w, h, body in pictures:
        # 256 is written as 0 in the one-byte size fields.
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(body), offset + len(data))
        data += body
    with open(out, "wb") as f:
        f.write(header + entries + data)

main()
