#!/usr/bin/env python3
"""Writes the menu's pictures into content/textures/ui/menu/: the padlock
shown on locked level buttons and the equipped-skin checkmark. Standard
library only; the same bytes on every run. Edges are smoothed by sampling
each pixel 4 x 4 times."""

import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 4


def inside_lock(x, y):
    # Body: a rounded box in the lower part; shackle: a ring arc above it.
    if 18 <= x <= 78 and 44 <= y <= 88:
        return True
    cx, cy = 48, 44
    r = math.hypot(x - cx, y - cy)
    return y <= 46 and 17 <= r <= 27


def inside_keyhole(x, y):
    return math.hypot(x - 48, y - 60) <= 7 or (45 <= x <= 51 and 60 <= y <= 76)


def lock_pixel(x, y):
    if inside_lock(x, y) and not inside_keyhole(x, y):
        return (235, 235, 245)
    return None


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def check_pixel(x, y):
    if math.hypot(x - 48, y - 48) > 44:
        return None
    stroke = min(distance_to_segment(x, y, 26, 50, 42, 66), distance_to_segment(x, y, 42, 66, 72, 32))
    return (255, 255, 255) if stroke <= 7 else (40, 170, 90)


def render(pixel):
    rows = b""
    for y in range(SIZE):
        row = b"\x00"
        for x in range(SIZE):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = pixel(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    if c:
                        covered += 1
                        for i in range(3):
                            total[i] += c[i]
            if covered:
                rgb = tuple(round(t / covered) for t in total)
                row += bytes(rgb + (round(255 * covered / SAMPLES ** 2),))
            else:
                row += b"\x00\x00\x00\x00"
        rows += row
    return rows


def write(path, pixel):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(render(pixel), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "content", "textures", "ui", "menu")
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "lock.png"), lock_pixel)
    write(os.path.join(out, "checkmark.png"), check_pixel)


if __name__ == "__main__":
    main()
