#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Packs PNG pictures into one Windows .ico, each kept as PNG (Windows Vista on).
usage: pack_ico.py OUT.ico PNG..."""
import struct, sys

def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise SystemExit("pack_ico: not a PNG picture")
    return struct.unpack(">II", png[16:24])

def main():
    out, files = sys.argv[1], sys.argv[2:]
    pictures = [open(f, "rb").read() for f in files]
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, data = b"", b""
    for png in pictures:
        w, h = size_of(png)
        # 256 is written as 0 in the one-byte size fields.
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(out, "wb") as f:
        f.write(header + entries + data)

main()
