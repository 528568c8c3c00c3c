#!/usr/bin/env python3
"""Writes the trail skins: records/skins/*.json with their prices, a preview
icon for each (textures/skins/<name>.png: the trail's stroke from its head
colour to its tail colour) and one for the built-in skin (textures/skins/
default.png), and the "Light" skin's own material
(materials/trails/light.json) with its glowing texture (textures/trails/
light.png). The trail skin manager turns the material's "_EMISSION" on for
"Light" and squeezes its texture to (1, 0.3). Standard library only; the same
bytes on every run."""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ICON = 96
DEFAULT_TRAIL_WIDTH = 0.05

# name: (price, head colour, tail colour (its alpha fades), width, own material)
# Widths are relative to the built-in skin's trail (DEFAULT_TRAIL_WIDTH world
# units on the cursor plane, about 20 px high on a 720-pixel screen).
SKINS = {
    "mint": ("Mint", 1, (0.35, 1.0, 0.7, 1), (0.85, 1.0, 0.5, 0), 1.0, None),
    "ember": ("Ember", 2, (1, 0.45, 0.1, 1), (1, 0.9, 0.2, 0), 1.2, None),
    "ocean": ("Ocean", 3, (0.1, 0.6, 1, 1), (0.2, 1, 0.9, 0), 1.0, None),
    "rose": ("Rose", 4, (1, 0.35, 0.6, 1), (1, 0.75, 0.85, 0), 1.1, None),
    "light": ("Light", 5, (1, 1, 0.8, 1), (1, 1, 1, 0), 1.5, "trails/light"),
    "aurora": ("Aurora", 8, (0.45, 0.3, 1, 1), (0.2, 1, 0.6, 0), 1.4, None),
}


def write_json(path, data):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def write_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0.0, min(1.0, v))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# The stroke: an S from the lower left (tail) to the upper right (head).
STROKE = [(14 + 68 * t, 74 - 52 * t + 14 * math.sin(t * 2 * math.pi)) for t in (i / 40 for i in range(41))]


def nearest_on_stroke(x, y):
    best = (1e9, 0.0)
    for i, (a, b) in enumerate(zip(STROKE, STROKE[1:])):
        vx, vy = b[0] - a[0], b[1] - a[1]
        t = clamp(((x - a[0]) * vx + (y - a[1]) * vy) / (vx * vx + vy * vy))
        d = math.hypot(x - a[0] - t * vx, y - a[1] - t * vy)
        if d < best[0]:
            best = (d, (i + t) / (len(STROKE) - 1))
    return best


def icon(head, tail, width, glow):
    background = (0.1, 0.12, 0.2)

    def pixel(x, y):
        cx, cy = x + 0.5, y + 0.5
        # A rounded tile.
        qx, qy = abs(cx - ICON / 2) - ICON / 2 + 14, abs(cy - ICON / 2) - ICON / 2 + 14
        tile = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - 12
        alpha = clamp(0.5 - tile)
        colour = background
        d, along = nearest_on_stroke(cx, cy)
        half = (3 + 6 * along) * width
        tint = mix(tail[:3], head[:3], along)
        fade = tail[3] + (head[3] - tail[3]) * along
        if glow:
            colour = mix(colour, tint, clamp(fade * math.exp(-max(d - half, 0) / 6) * 0.8))
        cover = clamp(half + 0.5 - d) * clamp(0.25 + fade)
        colour = mix(colour, tint, cover)
        if glow:
            colour = mix(colour, (1, 1, 1), clamp(half * 0.5 + 0.5 - d) * fade)
        return tuple(round(255 * clamp(c)) for c in colour) + (round(255 * alpha),)

    return pixel


def light_texture(x, y):
    # Bright along the middle of the ribbon, soft to its edges, with a faint
    # sparkle along its length (the trail squeezes it to 0.3 lengthwise).
    v = (y + 0.5) / 32
    core = math.exp(-((v - 0.5) / 0.18) ** 2)
    sparkle = 0.8 + 0.2 * math.cos((x + 0.5) / 128 * 2 * math.pi * 8)
    a = clamp(core * sparkle)
    return (255, 250, 225, round(255 * a))


def main():
    for key, (name, price, head, tail, width, material) in SKINS.items():
        fields = {"skinName": name, "skinStartColor": list(head), "skinEndColor": list(tail), "trailWidth": round(DEFAULT_TRAIL_WIDTH * width, 4),
                  "previewIcon": f"skins/{key}", "price": price}
        if material:
            fields["customTrailMaterial"] = material
        write_json(f"records/skins/{key}.json", {"type": "SkinScheme", "fields": fields})
        write_png(f"textures/skins/{key}.png", ICON, ICON, icon(head, tail, width, material is not None))
    # The game's built-in skin has no record; the customisation panel shows this picture of its white trail.
    write_png("textures/skins/default.png", ICON, ICON, icon((1, 1, 1, 1), (1, 1, 1, 0), 1.0, False))
    write_png("textures/trails/light.png", 128, 32, light_texture)
    write_json("materials/trails/light.json", {
        "shader": "Trail",
        "colors": {"_Color": [1, 0.97, 0.85, 1], "_EmissionColor": [1, 0.9, 0.6, 1]},
        "textures": {"_MainTex": {"texture": "trails/light", "scale": [1, 1], "offset": [0, 0]}}})


if __name__ == "__main__":
    main()
