#!/usr/bin/env python3
"""Writes the UI pictures into content/textures/ui/: the grey and yellow
result stars, 128 px (the size the results panel draws them at, about), with
edges smoothed by 4 x 4 samples per pixel and a darker rim. Standard library
only; the same bytes on every run."""

import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4
OUTER = 0.47 * SIZE
INNER = 0.21 * SIZE
RIM = 0.045 * SIZE


def star_edge(x, y):
    """The star's radius in the direction of (x, y) from the centre, and the distance."""
    cx = cy = SIZE / 2
    dx, dy = x - cx, cy - y
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx) - math.pi / 2
    # Five points joined by straight edges: within each tenth of the turn the
    # edge runs from an outer point to an inner corner.
    tenth = math.pi / 5
    phi = a % (2 * tenth)
    if phi > tenth:
        phi = 2 * tenth - phi
    edge = OUTER * INNER * math.sin(tenth) / (OUTER * math.sin(phi) + INNER * math.sin(tenth - phi))
    return r, edge


def pixel(x, y, rgb):
    inside = rim = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            r, edge = star_edge(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
            if r <= edge:
                inside += 1
                if r > edge - RIM:
                    rim += 1
    if inside == 0:
        return b"\x00\x00\x00\x00"
    # The rim darkens the colour; the coverage is the alpha, so edges blend smoothly.
    shade = 1 - 0.35 * rim / inside
    alpha = round(255 * inside / SAMPLES ** 2)
    return bytes(tuple(round(c * shade) for c in rgb) + (alpha,))


def write(path, rgb):
    rows = b""
    for y in range(SIZE):
        row = b"\x00"
        for x in range(SIZE):
            row += pixel(x, y, rgb)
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
