#!/usr/bin/env python3
"""Writes the level's surroundings: the painted ground (grass round a worn
dirt arena), the two gates, the hills and the sky behind them, as meshes whose
colours are in their vertices (content/models/field/*.gltf, unlit materials
content/materials/field/*.json), the blob shadow under the enemies and the
soft dot of their kill bursts (content/textures/field/*.png), and the
objects "Ground", "Hills", "Sky" and "Gates" of scenes/Game.json (nothing
else in that scene is touched).

Light and shade are painted into the vertex colours, so the field draws with
the unlit program and no texture: on a software rasteriser a pixel of it
costs what a flat fill costs. Standard library only; the same bytes on every
run."""

import base64
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# The arena the enemies cross (x across, z away from the camera) and where the
# ground ends at the foot of the hills; beyond it is sky.
ARENA_X, ARENA_Z = 7.0, 3.75
HORIZON_Z = 9.0
GROUND_X, GROUND_NEAR = 40.0, -40.0

GRASS = (0.33, 0.55, 0.27)
GRASS_LIGHT = (0.45, 0.66, 0.3)
GRASS_DARK = (0.24, 0.44, 0.22)
DIRT = (0.6, 0.48, 0.32)
DIRT_DARK = (0.5, 0.38, 0.25)
RIM = (0.42, 0.34, 0.24)
STONE = (0.62, 0.6, 0.56)
STONE_DARK = (0.42, 0.4, 0.38)
TUNNEL = (0.07, 0.06, 0.06)
WOOD = (0.4, 0.26, 0.15)
SKY_LOW = (0.56, 0.74, 0.9)
SKY_HIGH = (0.28, 0.48, 0.8)


def hash01(ix, iz, seed):
    """A value in [0, 1) for a lattice point, the same on every machine."""
    h = (ix * 374761393 + iz * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(1 << 24)


def noise(x, z, scale, seed):
    """Smooth value noise in [0, 1] with features about `scale` apart."""
    x, z = x / scale, z / scale
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a = hash01(ix, iz, seed) + (hash01(ix + 1, iz, seed) - hash01(ix, iz, seed)) * fx
    b = hash01(ix, iz + 1, seed) + (hash01(ix + 1, iz + 1, seed) - hash01(ix, iz + 1, seed)) * fx
    return a + (b - a) * fz


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, k):
    return tuple(min(1.0, v * k) for v in c)


class Mesh:
    def __init__(self):
        self.positions, self.colors, self.indices = [], [], []

    def vertex(self, p, c, alpha=1.0):
        self.positions.append(tuple(float(v) for v in p))
        self.colors.append(tuple(max(0, min(255, round(v * 255))) for v in (*c, alpha)))
        return len(self.positions) - 1

    def quad(self, a, b, c, d):
        """Corners in clockwise order as seen from the side that shows."""
        self.indices += [a, b, c, a, c, d]

    def box(self, lo, hi, color, faces="tnsew"):
        """An axis-aligned box; each face painted as the light falls on it.
        faces: t top, n far (+z), s near (-z), e +x, w -x (no bottom)."""
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        sides = {
            "t": (1.0, [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)]),
            "s": (0.78, [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)]),
            "n": (0.6, [(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)]),
            "e": (0.7, [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)]),
            "w": (0.7, [(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)]),
        }
        for key in faces:
            k, corners = sides[key]
            # A little darker at the foot of each wall: the ground's bounce.
            ids = [self.vertex(p, shade(color, k * (0.85 if p[1] == y0 and key != "t" else 1.0))) for p in corners]
            self.quad(*ids)


def grass_color(x, z):
    blotch = noise(x, z, 2.6, 1)
    fine = noise(x, z, 1.1, 2)
    grass = mix(GRASS_DARK, GRASS_LIGHT, 0.2 + 0.65 * blotch + 0.45 * (fine - 0.5))
    # Haze towards the horizon.
    return mix(grass, (0.42, 0.58, 0.42), (z - 5.0) / (HORIZON_Z - 5.0) * 0.6)


def dirt_color(x, z):
    fine = noise(x, z, 0.4, 2)
    dirt = mix(DIRT_DARK, DIRT, 0.3 + 0.6 * noise(x, z, 1.1, 4) + 0.5 * (fine - 0.5))
    # Worn tracks from gate to gate, a little darker.
    dirt = mix(dirt, DIRT_DARK, 0.45 * max(0.0, 1.0 - abs(math.sin(z * 1.3 + 0.8 * noise(x, z, 3, 5))) * 2.5))
    # Darker towards the kerb, where nobody walks.
    edge = min(ARENA_X - abs(x), ARENA_Z - abs(z))
    return mix(RIM, dirt, 0.4 + edge / 0.8)


def axis(lo, hi, near_lo, near_hi, fine, coarse):
    """Grid lines from lo to hi: `fine` apart inside [near_lo, near_hi], `coarse` outside."""
    lines = {lo, hi, near_lo, near_hi}
    lines |= {round(near_lo + k * fine, 4) for k in range(int((near_hi - near_lo) / fine) + 1)}
    lines |= {round(lo + k * coarse, 4) for k in range(int((hi - lo) / coarse) + 1)
              if not near_lo < lo + k * coarse < near_hi}
    return sorted(v for v in lines if lo <= v <= hi)


def grid(m, xs, zs, y, color, hidden=lambda x0, z0, x1, z1: False):
    """A grid of quads over the lines xs and zs; cells `hidden` says are
    covered from every view are left out (their pixels would be drawn only
    to be drawn over)."""
    index = {}

    def corner(i, j):
        if (i, j) not in index:
            index[i, j] = m.vertex((xs[i], y, zs[j]), color(xs[i], zs[j]))
        return index[i, j]

    for j in range(len(zs) - 1):
        for i in range(len(xs) - 1):
            if hidden(xs[i], zs[j], xs[i + 1], zs[j + 1]):
                continue
            m.quad(corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j))


def under_arena(x0, z0, x1, z1):
    """A grass cell wholly under the arena's dirt."""
    return -ARENA_X <= x0 and x1 <= ARENA_X and -ARENA_Z <= z0 and z1 <= ARENA_Z


def ground():
    """The arena's dirt with a kerb of stones round it, so its edge is sharp,
    and the grass a little below, round it and under its edge. Listed nearest
    the camera first (the dirt lies above the grass), and without the grass
    the dirt covers: on a software rasteriser each layer under another costs
    its pixels again."""
    m = Mesh()
    grid(m, axis(-ARENA_X, ARENA_X, -ARENA_X, ARENA_X, 0.5, 1), axis(-ARENA_Z, ARENA_Z, -ARENA_Z, ARENA_Z, 0.5, 1),
         0.01, dirt_color)
    k = 0
    for side in (-1, 1):
        # Stones along the near and far edges, between the gates.
        x = -ARENA_X + 0.9
        while x < ARENA_X - 0.9:
            w = 0.35 + 0.25 * hash01(k, side, 11)
            c = shade(STONE, 0.8 + 0.25 * hash01(k, 2, 11))
            z0 = side * ARENA_Z
            m.box((x, 0.0, min(z0, z0 + side * 0.22)), (min(x + w, ARENA_X - 0.9), 0.06 + 0.03 * hash01(k, 3, 11),
                                                        max(z0, z0 + side * 0.22)), c, "tns")
            x += w + 0.04
            k += 1
    grid(m, axis(-GROUND_X, GROUND_X, -12.0, 12.0, 1.0, 4.0), axis(GROUND_NEAR, HORIZON_Z, -14.0, HORIZON_Z, 1.0, 4.0),
         0.0, grass_color, under_arena)
    return m


def hills():
    """Two rows of rolling hills with a few round trees, standing on the ground's far edge."""
    m = Mesh()
    for i in range(-24, 25):
        x = i * 1.3 + 0.6 * (hash01(i, 0, 9) - 0.5)
        if hash01(i, 1, 9) < 0.45:
            continue
        r = 0.35 + 0.3 * hash01(i, 2, 9)
        cx, cy, cz = x, 0.5 + r, HORIZON_Z - 0.15
        ring = [(cx + r * math.cos(2 * math.pi * k / 8), cy + r * math.sin(2 * math.pi * k / 8)) for k in range(8)]
        top = m.vertex((cx, cy, cz - 0.01), (0.22, 0.42, 0.2))
        for k in range(8):
            (ax, ay), (bx, by) = ring[k], ring[(k + 1) % 8]
            ca = shade((0.2, 0.4, 0.2), 0.75 + 0.35 * math.sin(2 * math.pi * k / 8))
            cb = shade((0.2, 0.4, 0.2), 0.75 + 0.35 * math.sin(2 * math.pi * (k + 1) / 8))
            m.indices += [top, m.vertex((bx, by, cz), cb), m.vertex((ax, ay, cz), ca)]
        trunk = [m.vertex(p, WOOD) for p in ((cx - 0.06, 0, cz), (cx - 0.06, cy - r, cz), (cx + 0.06, cy - r, cz), (cx + 0.06, 0, cz))]
        m.quad(*trunk)
    # Nearest first: the trees, the near row, the far row.
    for z, height, color, seed in ((HORIZON_Z, 0.9, (0.3, 0.5, 0.3), 8), (HORIZON_Z + 0.6, 1.6, (0.36, 0.5, 0.52), 7)):
        xs = [-50.0 + 2.0 * i for i in range(51)]
        for a, b in zip(xs, xs[1:]):
            ha = height * (0.45 + 0.55 * noise(a, 0, 6.0, seed))
            hb = height * (0.45 + 0.55 * noise(b, 0, 6.0, seed))
            ids = [m.vertex((a, -0.05, z), shade(color, 0.8)), m.vertex((a, ha, z), color),
                   m.vertex((b, hb, z), color), m.vertex((b, -0.05, z), shade(color, 0.8))]
            m.quad(*ids)
    return m


def sky():
    """A wall behind the hills, pale at the horizon and deeper blue higher up."""
    m = Mesh()
    heights = [-1.0, 0.5, 2.0, 5.0, 12.0, 30.0, 80.0]
    rows = []
    for y in heights:
        t = min(1.0, max(0.0, (y - 0.5) / 12.0)) ** 0.6
        c = mix(SKY_LOW, SKY_HIGH, t)
        rows.append([m.vertex((x, y, HORIZON_Z + 1.2), c) for x in (-80.0, 80.0)])
    for lo, hi in zip(rows, rows[1:]):
        m.quad(lo[0], hi[0], hi[1], lo[1])
    return m


def gate():
    """The left gate, its opening towards +x; the right one is its mirror.
    A dark tunnel under a stone lintel with a wooden beam and portcullis
    teeth, between two towers with merlons. Parts are listed nearest the
    camera first, so what they hide is never shaded."""
    m = Mesh()
    x0, x1 = -0.9, 0.9
    half = 3.25

    def tower(side):
        za, zb = sorted((side * half, side * (half + 1.25)))
        for (ma, mb) in ((x1 - 0.35, x1 + 0.1), (x0 - 0.1, x0 + 0.35)):
            for (na, nb) in ((za, za + 0.4), (zb - 0.4, zb)):
                m.box((ma, 2.3, na), (mb, 2.6, nb), shade(STONE, 1.05), "tnsew")
        # A darker band at the tower's foot.
        m.box((x1 + 0.1, 0.0, za), (x1 + 0.11, 0.35, zb), STONE_DARK, "e")
        m.box((x0 - 0.1, 0.0, za), (x1 + 0.1, 2.3, zb), STONE, "tnsew")

    tower(-1)
    # Portcullis teeth and the beam they hang from, in front of the lintel.
    for k in range(13):
        z = -half + 0.25 + k * (2 * half - 0.5) / 12
        m.box((x1 - 0.01, 0.7, z - 0.04), (x1 + 0.04, 1.02, z + 0.04), shade(WOOD, 0.8), "tse")
    m.box((x1 - 0.02, 1.02, -half), (x1 + 0.06, 1.25, half), WOOD, "tse")
    # A walk along the lintel's top behind merlons, and courses of stone on its face.
    for k in range(7):
        z = -half + 0.3 + k * (2 * half - 0.6) / 6
        m.box((x1 - 0.28, 1.85, z - 0.22), (x1, 2.1, z + 0.22), STONE, "tnsew")
    for y in (1.45, 1.65):
        m.box((x1, y - 0.015, -half), (x1 + 0.005, y + 0.015, half), STONE_DARK, "e")
    m.box((x0, 1.25, -half), (x1, 1.85, half), shade(STONE, 0.82), "tse")
    tower(1)
    # The tunnel in the dark, behind all of it: its back wall and floor.
    m.box((x0, 0.0, -half), (x0 + 0.05, 1.25, half), TUNNEL, "e")
    m.box((x0, 0.0, -half), (x1 - 0.05, 0.02, half), TUNNEL, "t")
    return m


def disc(rings=3, segments=16):
    """A unit disc on the ground whose alpha falls from the centre to the rim: the blob shadow."""
    m = Mesh()
    centre = m.vertex((0, 0, 0), (1, 1, 1), 1.0)
    prev = None
    for r in range(1, rings + 1):
        radius = r / rings
        alpha = (1.0 - radius * radius) ** 0.7 if r < rings else 0.0
        ring = [m.vertex((radius * math.cos(2 * math.pi * k / segments), 0, radius * math.sin(2 * math.pi * k / segments)),
                         (1, 1, 1), alpha) for k in range(segments)]
        for k in range(segments):
            a, b = ring[k], ring[(k + 1) % segments]
            if prev is None:
                m.indices += [centre, b, a]
            else:
                pa, pb = prev[k], prev[(k + 1) % segments]
                m.quad(pa, pb, b, a)
        prev = ring
    return m


def write_gltf(name, mesh):
    blobs, views, accessors = [], [], []

    def add(values, fmt, kind, component, normalized=False, bounds=False):
        data = b"".join(struct.pack(fmt, *v) if isinstance(v, tuple) else struct.pack(fmt, v) for v in values)
        while len(data) % 4:
            data += b"\0"
        views.append({"buffer": 0, "byteOffset": sum(len(b) for b in blobs), "byteLength": len(data)})
        blobs.append(data)
        accessor = {"bufferView": len(views) - 1, "componentType": component, "count": len(values), "type": kind}
        if normalized:
            accessor["normalized"] = True
        if bounds:
            accessor["min"] = [min(v[k] for v in values) for k in range(3)]
            accessor["max"] = [max(v[k] for v in values) for k in range(3)]
        accessors.append(accessor)
        return len(accessors) - 1

    position = add(mesh.positions, "<3f", "VEC3", 5126, bounds=True)
    color = add(mesh.colors, "<4B", "VEC4", 5121, normalized=True)
    indices = add(mesh.indices, "<H", "SCALAR", 5123)
    data = b"".join(blobs)
    doc = {
        "asset": {"version": "2.0", "generator": "scripts/make_field.py"},
        "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": accessors,
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": position, "COLOR_0": color}, "indices": indices}]}],
    }
    path = os.path.join(ROOT, "models", "field", name + ".gltf")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(doc, separators=(",", ":")) + "\n")


def write_png(name, size, alpha_at):
    """A white picture whose alpha is alpha_at(distance from the centre, 0..1 at the edge)."""
    raw = b""
    for y in range(size):
        raw += b"\0"
        for x in range(size):
            d = math.hypot((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
            raw += bytes((255, 255, 255, max(0, min(255, round(255 * alpha_at(d))))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    path = os.path.join(ROOT, "textures", "field", name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_json(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def renderer(name, mesh, material, **node):
    return {"name": name, **node,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": f"field/{mesh}", "material": f"field/{material}"}}]}


SCENE_OBJECTS = [
    renderer("Ground", "ground", "painted"),
    renderer("Hills", "hills", "painted"),
    renderer("Sky", "sky", "painted"),
    {"name": "Gates", "children": [
        renderer("Gate Left", "gate", "painted", position=[-7.9, 0, 0]),
        renderer("Gate Right", "gate", "painted", position=[7.9, 0, 0], scale=[-1, 1, 1]),
    ]},
]


def update_scene():
    """Puts the field's objects in place of the ones of the same names, in their order."""
    path = os.path.join(ROOT, "scenes", "Game.json")
    with open(path) as f:
        scene = json.load(f)
    names = {o["name"] for o in SCENE_OBJECTS}
    objects = scene["objects"]
    at = next(i for i, o in enumerate(objects) if o.get("name") in names | {"Path"})
    rest = [o for o in objects if o.get("name") not in names | {"Path"}]
    scene["objects"] = rest[:at] + SCENE_OBJECTS + rest[at:]
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


def main():
    write_gltf("ground", ground())
    write_gltf("hills", hills())
    write_gltf("sky", sky())
    write_gltf("gate", gate())
    write_gltf("shadow", disc())
    write_json("materials/field/painted.json", {"shader": "Unlit", "colors": {"_Color": [1, 1, 1, 1]}})
    # Alpha below 1 puts the shadow with the blended things, drawn over the ground.
    write_json("materials/field/shadow.json", {"shader": "Unlit", "colors": {"_Color": [0.04, 0.06, 0.02, 0.6]}})
    write_png("spark", 32, lambda d: max(0.0, 1.0 - d) ** 1.2)
    write_json("materials/field/spark.json", {"shader": "Particle", "colors": {"_Color": [1, 1, 1, 1]},
                                              "textures": {"_MainTex": {"texture": "field/spark"}}})
    update_scene()


if __name__ == "__main__":
    main()
