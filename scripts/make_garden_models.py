#!/usr/bin/env python3
"""Writes the Garden's generated assets into content/: the cat's body parts as
glTF meshes with their blend shapes, the coat pattern and zone textures, and
the icons. Run it again after changing a shape here; the files it writes are
checked in, so the game never runs it.

    python3 scripts/make_garden_models.py [content-folder]
"""

import base64
import json
import math
import random
import struct
import sys
import zlib
from pathlib import Path

CONTENT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content"


# ---------------------------------------------------------------- meshes

class Mesh:
    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []
        self.targets = {}  # name -> function(position, normal) -> delta

    def add(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        self.indices += [base + i for i in other.indices]
        return self


def ellipsoid(center, radii, segments=24, rings=16):
    """u runs around the y axis, v from the bottom (0) to the top (1)."""
    m = Mesh()
    cx, cy, cz = center
    rx, ry, rz = radii
    for r in range(rings + 1):
        v = r / rings
        theta = math.pi * (1.0 - v)  # from the bottom pole to the top one
        for s in range(segments + 1):
            u = s / segments
            phi = 2.0 * math.pi * u
            x, y, z = math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi)
            m.positions.append((cx + rx * x, cy + ry * y, cz + rz * z))
            n = (x / rx, y / ry, z / rz)
            length = math.sqrt(sum(c * c for c in n)) or 1.0
            m.normals.append(tuple(c / length for c in n))
            m.uvs.append((u, v))
    row = segments + 1
    for r in range(rings):
        for s in range(segments):
            a, b = r * row + s, r * row + s + 1
            c, d = a + row, b + row
            # Counter-clockwise seen from outside (glTF's front faces).
            m.indices += [a, c, b, b, c, d]
    return m


def tube(path, radius, sides=12, cap=True):
    """A tube along a polyline; u around, v along the path."""
    m = Mesh()
    count = len(path)
    for i, p in enumerate(path):
        a = path[max(i - 1, 0)]
        b = path[min(i + 1, count - 1)]
        t = [b[k] - a[k] for k in range(3)]
        length = math.sqrt(sum(c * c for c in t)) or 1.0
        t = [c / length for c in t]
        # A side vector: x, which every path here is square to.
        side = (1.0, 0.0, 0.0)
        up = (t[1] * side[2] - t[2] * side[1], t[2] * side[0] - t[0] * side[2], t[0] * side[1] - t[1] * side[0])
        r = radius * (1.0 - 0.45 * i / max(count - 1, 1))
        for s in range(sides + 1):
            phi = 2.0 * math.pi * s / sides
            n = [math.cos(phi) * side[k] + math.sin(phi) * up[k] for k in range(3)]
            m.positions.append(tuple(p[k] + r * n[k] for k in range(3)))
            m.normals.append(tuple(n))
            m.uvs.append((s / sides, i / max(count - 1, 1)))
    row = sides + 1
    for i in range(count - 1):
        for s in range(sides):
            a, b = i * row + s, i * row + s + 1
            c, d = a + row, b + row
            m.indices += [a, b, c, b, d, c]
    if cap:
        m.add(ellipsoid(path[-1], (radius * 0.6,) * 3, 10, 6))
    return m


def cylinder(center, radius, height, sides=14):
    cx, cy, cz = center
    return tube([(cx, cy - height / 2, cz), (cx, cy + height / 2, cz)], radius, sides, cap=False).add(
        ellipsoid((cx, cy - height / 2, cz), (radius, radius * 0.5, radius), 10, 6))


def ear(center, width, height, lean):
    """A four-sided pyramid: the cat's ear."""
    m = Mesh()
    cx, cy, cz = center
    tip = (cx + lean, cy + height, cz)
    corners = [(cx - width, cy, cz - width * 0.5), (cx + width, cy, cz - width * 0.5),
               (cx + width, cy, cz + width * 0.5), (cx - width, cy, cz + width * 0.5)]
    for i in range(4):
        a, b = corners[i], corners[(i + 1) % 4]
        e1 = [b[k] - a[k] for k in range(3)]
        e2 = [tip[k] - a[k] for k in range(3)]
        n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        n = tuple(-c / length for c in n)
        base = len(m.positions)
        m.positions += [a, b, tip]
        m.normals += [n, n, n]
        m.uvs += [(0.0, 0.9), (1.0, 0.9), (0.5, 1.0)]
        m.indices += [base, base + 2, base + 1]
    return m


def target(mesh, fn):
    return [fn(p) for p in mesh.positions]


def write_gltf(path, mesh, targets=()):
    """One mesh, one primitive; targets is a list of (name, deltas)."""
    blobs, views, accessors = [], [], []

    def add(values, fmt, kind, component, bounds=False):
        data = b"".join(struct.pack(fmt, *v) if isinstance(v, tuple) else struct.pack(fmt, v) for v in values)
        while len(data) % 4:
            data += b"\0"
        offset = sum(len(b) for b in blobs)
        blobs.append(data)
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data)})
        accessor = {"bufferView": len(views) - 1, "componentType": component, "count": len(values), "type": kind}
        if bounds:
            accessor["min"] = [min(v[k] for v in values) for k in range(3)]
            accessor["max"] = [max(v[k] for v in values) for k in range(3)]
        accessors.append(accessor)
        return len(accessors) - 1

    position = add(mesh.positions, "<3f", "VEC3", 5126, True)
    normal = add(mesh.normals, "<3f", "VEC3", 5126)
    # glTF's uv origin is the top-left.
    uv = add([(u, 1.0 - v) for u, v in mesh.uvs], "<2f", "VEC2", 5126)
    indices = add(mesh.indices, "<I", "SCALAR", 5125)
    primitive = {"attributes": {"POSITION": position, "NORMAL": normal, "TEXCOORD_0": uv}, "indices": indices}
    names = []
    if targets:
        primitive["targets"] = []
        for name, deltas in targets:
            primitive["targets"].append({"POSITION": add(deltas, "<3f", "VEC3", 5126, True)})
            names.append(name)
    data = b"".join(blobs)
    doc = {
        "asset": {"version": "2.0", "generator": "scripts/make_garden_models.py"},
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": accessors,
        "meshes": [{"name": path.stem, "primitives": [primitive], **({"extras": {"targetNames": names}} if names else {})}],
    }
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, separators=(",", ":")) + "\n")


def scaled(center, factors):
    return lambda p: tuple((p[k] - center[k]) * factors[k] for k in range(3))


def cat_models(folder):
    body_center = (0.0, 0.45, 0.0)
    body = ellipsoid(body_center, (0.3, 0.27, 0.5))
    write_gltf(folder / "body.gltf", body, [
        ("fat", target(body, scaled(body_center, (0.45, 0.3, 0.05)))),
        ("thin", target(body, scaled(body_center, (-0.3, -0.2, 0.12)))),
    ])

    head_center = (0.0, 0.0, 0.0)
    head = ellipsoid(head_center, (0.26, 0.23, 0.24))
    head.add(ear((-0.14, 0.14, -0.02), 0.07, 0.17, -0.03)).add(ear((0.14, 0.14, -0.02), 0.07, 0.17, 0.03))
    ears = lambda p, k: (0.0, k, 0.0) if p[1] > 0.15 else (0.0, 0.0, 0.0)
    write_gltf(folder / "head.gltf", head, [
        ("earsUp", target(head, lambda p: ears(p, 0.08))),
        ("earsDown", target(head, lambda p: ears(p, -0.06))),
        ("cheeks", target(head, lambda p: (p[0] * 0.2, 0.0, 0.0) if p[1] < 0 else (0.0, 0.0, 0.0))),
        ("chin", target(head, lambda p: (0.0, -0.05, 0.0) if p[1] < -0.1 else (0.0, 0.0, 0.0))),
        ("round", target(head, scaled(head_center, (0.3, 0.1, 0.1)))),
        ("long", target(head, scaled(head_center, (-0.2, -0.05, 0.35)))),
    ])

    legs = Mesh()
    feet = [(-0.17, 0.3), (0.17, 0.3), (-0.17, -0.3), (0.17, -0.3)]
    for x, z in feet:
        legs.add(cylinder((x, 0.17, z), 0.07, 0.3))

    def radial(k):
        def fn(p):
            x, z = min(feet, key=lambda f: (p[0] - f[0]) ** 2 + (p[2] - f[1]) ** 2)
            return ((p[0] - x) * k, 0.0, (p[2] - z) * k)
        return fn

    write_gltf(folder / "legs.gltf", legs, [("thick", target(legs, radial(0.7))), ("thin", target(legs, radial(-0.4)))])

    root = (0.0, 0.55, -0.45)
    write_gltf(folder / "tail0.gltf", tube([root, (0.0, 0.75, -0.6), (0.0, 1.0, -0.65), (0.0, 1.2, -0.6)], 0.06))
    write_gltf(folder / "tail1.gltf", tube(
        [(0.0, 0.55 + 0.3 * math.sin(a), -0.45 - 0.3 + 0.3 * math.cos(a)) for a in
         [math.pi * (0.5 + 1.6 * i / 9) for i in range(10)]], 0.06))
    write_gltf(folder / "tail2.gltf", tube([root, (0.0, 0.5, -0.75), (0.0, 0.42, -1.05), (0.0, 0.4, -1.3)], 0.06))
    write_gltf(folder / "tail3.gltf", ellipsoid((0.0, 0.58, -0.55), (0.13, 0.13, 0.13), 14, 10))

    balls = ellipsoid((-0.05, 0.3, -0.47), (0.055,) * 3, 12, 8).add(ellipsoid((0.05, 0.3, -0.47), (0.055,) * 3, 12, 8))
    write_gltf(folder / "balls.gltf", balls)
    eyes = ellipsoid((-0.1, 0.05, 0.19), (0.065,) * 3, 14, 10).add(ellipsoid((0.1, 0.05, 0.19), (0.065,) * 3, 14, 10))
    write_gltf(folder / "eyes.gltf", eyes)
    write_gltf(folder / "truffe.gltf", ellipsoid((0.0, -0.04, 0.235), (0.045, 0.032, 0.03), 12, 8))
    brows = ellipsoid((-0.1, 0.14, 0.19), (0.06, 0.015, 0.02), 10, 6).add(
        ellipsoid((0.1, 0.14, 0.19), (0.06, 0.015, 0.02), 10, 6))
    write_gltf(folder / "surcils.gltf", brows)


# ---------------------------------------------------------------- textures

def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with y = 0 at the top row."""
    rows = b""
    for y in range(height):
        rows += b"\0" + bytes(c for x in range(width) for c in pixel(x, y))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def grey(value):
    g = max(0, min(255, int(value * 255)))
    return (g, g, g, 255)


def spots(rng, count, rmin, rmax, w, h):
    return [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(rmin, rmax)) for _ in range(count)]


def wrapped(dx, w):
    dx = abs(dx) % w
    return min(dx, w - dx)


def pattern_textures(folder):
    w, h = 128, 64
    rng = random.Random(4)
    dalmatian = spots(rng, 40, 2.5, 4.5, w, h)
    rice = spots(rng, 160, 0.9, 1.4, w, h)
    leopard = spots(rng, 30, 3.5, 5.5, w, h)
    cow = spots(rng, 9, 9, 15, w, h)
    cells = spots(rng, 24, 0, 0, w, h)

    def near(points, x, y):
        return min(math.hypot(wrapped(x - px, w), y - py) - r for px, py, r in points)

    def giraffe(x, y):
        d = sorted(math.hypot(wrapped(x - px, w), y - py) for px, py, _ in cells)
        return 1.0 if d[1] - d[0] > 2.5 else 0.0

    shapes = [
        lambda x, y: 0.0,                                                          # NONE
        lambda x, y: 1.0 if math.sin(2 * math.pi * x / w * 10) > 0.35 else 0.0,     # RAYURES
        lambda x, y: 1.0 if near(dalmatian, x, y) < 0 else 0.0,                     # DALMATIEN
        lambda x, y: 1.0 if near(rice, x, y) < 0 else 0.0,                          # RIZ
        lambda x, y: 1.0 if -1.6 < near(leopard, x, y) < 0 else 0.0,               # LEOPARD
        giraffe,                                                                    # GIRAFE
        lambda x, y: 1.0 if near(cow, x, y) < 0 else 0.0,                           # VACHE
        lambda x, y: 1.0 if math.sin(2 * math.pi * x / w * 7 + 1.8 * math.sin(y / h * 9)) > 0 else 0.0,  # ZEBRE
        lambda x, y: 1.0 if (int(x // 8) + int(y // 8)) % 2 else 0.0,               # SQUARE
    ]
    for i, fn in enumerate(shapes):
        write_png(folder / "shapes" / f"shape{i}.png", w, h, lambda x, y, fn=fn: grey(fn(x, y)))

    zw, zh = 64, 64
    blobs = spots(random.Random(9), 7, 7, 12, zw, zh)
    # Rows are written top first: v = 1 - y / height.
    zones = [
        lambda u, v: 1.0,                                                # NONE: everywhere
        lambda u, v: 1.0 if v > 0.45 else 0.0,                           # the back
        lambda u, v: 1.0 if v < 0.6 else 0.0,                            # the belly and sides
        lambda u, v: 1.0 if u < 0.5 else 0.0,                            # one side
        lambda u, v: 1.0 if 0.3 < v < 0.75 else 0.0,                     # a band around
        lambda u, v: 1.0 if 0.25 < u < 0.75 else 0.0,                    # the front half
        lambda u, v: 1.0 if min(math.hypot(wrapped(u * zw - x, zw), v * zh - y) - r for x, y, r in blobs) < 0 else 0.0,
        lambda u, v: 1.0 if u + v < 1.0 else 0.0,                        # a diagonal half
    ]
    for i, fn in enumerate(zones):
        write_png(folder / "zones" / f"zone{i}.png", zw, zh,
                  lambda x, y, fn=fn: grey(fn((x + 0.5) / zw, 1.0 - (y + 0.5) / zh)))


def icon_textures(folder):
    s = 64

    def disc(x, y, cx, cy, r):
        return math.hypot(x - cx, y - cy) <= r

    def cat(x, y):
        inside = disc(x, y, 32, 36, 20) or (abs(x - 18) < 30 - y and y > 6 and x < 30 and y < 26) or (
            abs(x - 46) < 30 - y and y > 6 and x > 34 and y < 26)
        if not inside:
            return (0, 0, 0, 0)
        if disc(x, y, 24, 34, 3) or disc(x, y, 40, 34, 3):
            return (40, 40, 40, 255)
        return (255, 255, 255, 255)

    def carrot(x, y):
        if y < 18 and abs(x - 32) < 10 - y * 0.3:
            return (60, 170, 60, 255)
        half = (58 - y) * 0.28
        return (240, 130, 40, 255) if 16 <= y <= 58 and abs(x - 32) < half else (0, 0, 0, 0)

    def candy(x, y):
        # A round sweet with a pink and white swirl, its wrapper twisted on both sides.
        d = math.hypot(x - 32, y - 32)
        if d <= 15:
            turn = (math.atan2(y - 32, x - 32) + d / 6) % (math.pi / 2)
            return (240, 80, 150, 255) if turn < math.pi / 4 else (255, 240, 245, 255)
        if abs(y - 32) < (abs(x - 32) - 13) * 0.9 and 16 < abs(x - 32) < 30:
            return (250, 200, 60, 255)
        return (0, 0, 0, 0)

    def ring(x, y):
        d = math.hypot(x - 31.5, y - 31.5)
        return (255, 255, 255, 255) if 26 <= d <= 31 else (0, 0, 0, 0)

    def bubble(colour):
        def fn(x, y):
            if disc(x, y, 32, 28, 24) or disc(x, y, 14, 56, 5) or disc(x, y, 8, 62, 2.5):
                return colour if disc(x, y, 32, 28, 10) else (255, 255, 255, 235)
            return (0, 0, 0, 0)
        return fn

    write_png(folder / "cat.png", s, s, cat)
    write_png(folder / "carrot.png", s, s, carrot)
    write_png(folder / "candy.png", s, s, candy)
    write_png(folder / "ring.png", s, s, ring)
    colours = [(230, 120, 40), (90, 90, 200), (230, 80, 160), (80, 200, 90), (120, 120, 120), (250, 90, 200),
               (230, 40, 60), (130, 180, 60), (120, 60, 200), (90, 200, 230), (250, 250, 250)]
    for i, c in enumerate(colours):
        write_png(folder / "bubbles" / f"bubble{i}.png", s, s, bubble(c + (255,)))

    def caravan(colours):
        def fn(x, y):
            if 14 <= y <= 34 and (10 <= x <= 26 or 38 <= x <= 54):
                return (250, 235, 170, 255)
            return colours[(x // 8) % len(colours)] + (255,)
        return fn

    write_png(folder / "caravan_family.png", s, s, caravan([(220, 60, 60), (250, 245, 235)]))
    write_png(folder / "caravan_adult.png", s, s, caravan([(60, 90, 170), (200, 210, 230)]))


if __name__ == "__main__":
    cat_models(CONTENT / "models" / "cat")
    pattern_textures(CONTENT / "textures" / "garden")
    icon_textures(CONTENT / "textures" / "garden" / "icons")
    print("wrote the Garden's meshes and textures into", CONTENT)
