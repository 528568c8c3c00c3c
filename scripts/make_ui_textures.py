#!/usr/bin/env python3
"""Writes the UI pictures into content/textures/ui/: the grey and yellow
result stars. Standard library only; the same bytes on every run."""

import math
import os
import struct
import zlib

SIZE = 64


def inside_star(x, y):
    cx = cy = (SIZE - 1) / 2
    dx, dy = x - cx, cy - y
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx) - math.pi / 2
    # Five points: the radius swings between an inner and an outer ring.
    t = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = 30 - 17 * (1 - abs(2 * t - 1))
    return r <= edge


def write(path, rgb):
    rows = b""
    for y in range(SIZE):
        row = b"\x00"
        for x in range(SIZE):
            row += bytes(rgb + (255,)) if inside_star(x, y) else b"\x00\x00\x00\x00"
        rows += row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "content", "textures", "ui")
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "star_grey.png"), (110, 110, 120))
    write(os.path.join(out, "star_yellow.png"), (255, 205, 40))


if __name__ == "__main__":
    main()
