#!/usr/bin/env python3
"""Writes the tutorial pages' pictures into content/textures/tutorial/: each
enemy kind as the camera sees it, with the gesture it needs drawn over it
(a tap's ripples, a cut's stroke, a circle's loop). Standard library only;
shapes are signed distances, their edges smoothed over one pixel; the same
bytes on every run."""

import math
import os
import struct
import zlib

W, H = 360, 270
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "tutorial")

FIELD = (139, 117, 82)
GROUND = (80, 130, 74)
STROKE = (120, 235, 255)
WHITE = (255, 255, 255)
DARK = (20, 20, 26)
TARGET = (255, 220, 40)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Close enough to a distance for one-pixel edges at these sizes.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rounded_box(cx, cy, hw, hh, radius):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def polyline(points, width):
    segments = list(zip(points, points[1:]))
    return lambda x, y: min(segment_distance(x, y, a, b) for a, b in segments) - width / 2


def triangle(a, b, c):
    def d(x, y):
        def edge(p, q):
            ex, ey = q[0] - p[0], q[1] - p[1]
            return ((x - p[0]) * ey - (y - p[1]) * ex) / math.hypot(ex, ey)
        inside = max(edge(a, b), edge(b, c), edge(c, a))
        if inside <= 0:
            return inside
        return min(segment_distance(x, y, a, b), segment_distance(x, y, b, c), segment_distance(x, y, c, a))
    return d


def rotated(shape, cx, cy, degrees):
    s, c = math.sin(math.radians(degrees)), math.cos(math.radians(degrees))
    return lambda x, y: shape(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


def arrowhead(tip, direction, size):
    dx, dy = direction
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    back = (tip[0] - dx * size, tip[1] - dy * size)
    return triangle(tip, (back[0] - dy * size * 0.6, back[1] + dx * size * 0.6),
                    (back[0] + dy * size * 0.6, back[1] - dx * size * 0.6))


class Picture:
    def __init__(self):
        self.pixels = [[GROUND + (255,) for _ in range(W)] for _ in range(H)]

    def draw(self, shape, colour, alpha=1.0, bounds=None):
        x0, y0, x1, y1 = bounds or (0, 0, W, H)
        for y in range(max(0, int(y0)), min(H, int(y1) + 1)):
            row = self.pixels[y]
            for x in range(max(0, int(x0)), min(W, int(x1) + 1)):
                cover = max(0.0, min(1.0, 0.5 - shape(x + 0.5, y + 0.5))) * alpha
                if cover <= 0:
                    continue
                r, g, b, a = row[x]
                row[x] = (round(r + (colour[0] - r) * cover), round(g + (colour[1] - g) * cover),
                          round(b + (colour[2] - b) * cover), a)

    def save(self, name):
        rows = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
        os.makedirs(OUT, exist_ok=True)
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


def field():
    p = Picture()
    p.draw(rounded_box(W / 2, H / 2, W / 2 - 14, H / 2 - 14, 18), FIELD)
    return p


def eyes(p, cx, cy, spread, size):
    for sx in (-1, 1):
        p.draw(circle(cx + sx * spread, cy, size), WHITE, bounds=(cx + sx * spread - size - 2, cy - size - 2,
                                                                 cx + sx * spread + size + 2, cy + size + 2))
        p.draw(circle(cx + sx * spread, cy + size * 0.2, size * 0.45), DARK,
               bounds=(cx + sx * spread - size, cy - size, cx + sx * spread + size, cy + size))


def round_enemy(p, cx, cy, r, body):
    p.draw(ellipse(cx + 6, cy + r * 0.85, r * 0.9, r * 0.3), (90, 75, 50), 0.6)  # shadow
    p.draw(circle(cx, cy, r), body, bounds=(cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2))
    p.draw(ring(cx, cy - r * 0.25, r * 0.38, r * 0.16), TARGET)
    eyes(p, cx, cy + r * 0.35, r * 0.3, r * 0.16)


def tall_enemy(p, cx, cy, r, body):
    p.draw(ellipse(cx + 6, cy + r * 1.25, r * 0.8, r * 0.25), (90, 75, 50), 0.6)
    p.draw(rounded_box(cx, cy, r * 0.55, r * 1.25, r * 0.55), body)
    p.draw(rotated(rounded_box(cx, cy - r * 0.7, r * 0.36, r * 0.07, r * 0.05), cx, cy - r * 0.7, -40), WHITE)
    eyes(p, cx, cy - r * 0.05, r * 0.22, r * 0.14)


def wide_enemy(p, cx, cy, r, body):
    p.draw(ring(cx, cy + r * 0.45, r * 1.25, 5), (240, 220, 255))
    p.draw(rounded_box(cx, cy + r * 0.15, r, r * 0.45, r * 0.2), body)
    p.draw(ellipse(cx, cy - r * 0.3, r, r * 0.4), tuple(min(255, c + 25) for c in body))
    eyes(p, cx, cy + r * 0.05, r * 0.3, r * 0.16)


def tap(p, cx, cy, times):
    for i in range(times):
        x = cx + (i - (times - 1) / 2) * 34
        for radius, alpha in ((34, 0.35), (24, 0.6)):
            p.draw(ring(x, cy, radius, 4), WHITE, alpha)
        p.draw(circle(x, cy, 11), STROKE)
        p.draw(ring(x, cy, 11, 3), WHITE)


def cut(p, start, end):
    p.draw(polyline([start, end], 10), STROKE)
    p.draw(polyline([start, end], 4), WHITE)
    p.draw(arrowhead((end[0] + (end[0] - start[0]) * 0.12, end[1] + (end[1] - start[1]) * 0.12),
                     (end[0] - start[0], end[1] - start[1]), 26), STROKE)


def loop(p, cx, cy, rx, ry):
    points = [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a))) for a in range(200, 540, 8)]
    p.draw(polyline(points, 10), STROKE)
    p.draw(polyline(points, 4), WHITE)
    (x0, y0), (x1, y1) = points[-2], points[-1]
    p.draw(arrowhead((x1 + (x1 - x0) * 1.2, y1 + (y1 - y0) * 1.2), (x1 - x0, y1 - y0), 24), STROKE)


PAGES = {
    "blob": lambda p: (round_enemy(p, 180, 140, 62, (90, 215, 90)), tap(p, 180, 118, 1)),
    "shell": lambda p: (round_enemy(p, 180, 140, 70, (40, 140, 64)), tap(p, 180, 118, 2)),
    "runner": lambda p: (tall_enemy(p, 180, 128, 58, (250, 128, 30)), cut(p, (70, 215), (290, 45))),
    "dasher": lambda p: (tall_enemy(p, 200, 128, 50, (235, 72, 20)),
                         p.draw(polyline([(60, 118), (110, 118)], 5), WHITE, 0.6),
                         p.draw(polyline([(70, 150), (120, 150)], 5), WHITE, 0.6),
                         cut(p, (95, 220), (305, 40))),
    "brute": lambda p: (wide_enemy(p, 180, 132, 62, (158, 92, 230)), loop(p, 180, 142, 132, 98)),
    "ogre": lambda p: (wide_enemy(p, 180, 132, 70, (108, 52, 180)), loop(p, 180, 142, 140, 104)),
}


def main():
    for name, paint in PAGES.items():
        p = field()
        paint(p)
        p.save(name)


if __name__ == "__main__":
    main()
