#!/usr/bin/env python3
"""Writes content/textures/icon.png: the window icon, a bright slice across a
dark disc. Standard library only; the same bytes on every run."""

import math
import os
import struct
import zlib

SIZE = 64


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    r = math.hypot(x - cx, y - cy)
    if r > SIZE / 2 - 1:
        return (0, 0, 0, 0)
    # The slice: a band along the rising diagonal, brightest at its centre line.
    d = abs((x - cx) + (y - cy)) / math.sqrt(2)
    if d < 5:
        glow = 1 - d / 5
        return (255, int(180 + 75 * glow), int(60 + 150 * glow), 255)
    shade = int(40 + 30 * (1 - r / (SIZE / 2)))
    return (shade // 2, shade, int(shade * 1.6), 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = b"".join(b"\x00" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    out = os.path.join(os.path.dirname(__file__), "..", "content", "textures", "icon.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
