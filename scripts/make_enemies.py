#!/usr/bin/env python3
"""Writes the enemy kinds: records/enemies/*.json (stats), templates/enemies/*.json
(looks) and materials/enemies/*.json. A kind's shape and colour say its gesture:

  Tap     green and round, a yellow target on its back      blob, shell
  Cut     orange and tall, a white slash across it           runner, dasher
  Circle  purple and wide, a ring drawn on the ground round  brute, ogre

Run from anywhere; the files are written the same way every time
(json.dumps(..., indent=2))."""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# name: (gesture, label, size, speed, health, score, body colour)
KINDS = {
    "blob": ("Tap", "Blob", 1.1, 1.0, 1, 10, (0.35, 0.85, 0.35)),
    "shell": ("Tap", "Shell", 1.3, 0.8, 2, 25, (0.16, 0.55, 0.25)),
    "runner": ("Cut", "Runner", 1.0, 1.7, 1, 20, (0.98, 0.5, 0.12)),
    "dasher": ("Cut", "Dasher", 0.9, 2.4, 1, 30, (0.92, 0.28, 0.08)),
    "brute": ("Circle", "Brute", 1.4, 0.7, 2, 40, (0.62, 0.36, 0.9)),
    "ogre": ("Circle", "Ogre", 1.6, 0.55, 3, 70, (0.42, 0.2, 0.7)),
}

ACCENTS = {"target": (1.0, 0.86, 0.15), "slash": (1.0, 1.0, 1.0), "eye": (1.0, 1.0, 1.0), "pupil": (0.08, 0.08, 0.1)}


def write(path, data):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def material(name, colour, shader="Lit"):
    write(f"materials/enemies/{name}.json", {"shader": shader, "colors": {"_Color": list(colour) + [1]}})


def mesh(name, mesh_name, mat, position=(0, 0, 0), scale=(1, 1, 1), rotation=None):
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh_name, "material": f"enemies/{mat}"}}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def eyes(y, z, spread=0.18):
    out = []
    for side, x in (("Left", -spread), ("Right", spread)):
        out.append(mesh(f"Eye {side}", "sphere", "eye", (x, y, z), (0.2, 0.2, 0.1)))
        out.append(mesh(f"Pupil {side}", "sphere", "pupil", (x, y, z + 0.05), (0.09, 0.09, 0.05)))
    return out


def body(gesture, kind):
    """The Body child (bobbed by the animator at local height 0.5) and what it carries."""
    if gesture == "Tap":
        parts = [mesh("Shape", "sphere", kind, (0, 0, 0), (1, 1, 1)),
                 mesh("Target", "cylinder", "target", (0, 0.47, 0), (0.5, 0.02, 0.5)),
                 mesh("Target Eye", "cylinder", kind, (0, 0.48, 0), (0.24, 0.02, 0.24))]
        parts += eyes(0.1, 0.44)
    elif gesture == "Cut":
        # The slash lies across the top, where the camera above sees it, and across the front.
        parts = [mesh("Shape", "capsule", kind, (0, 0.15, 0), (0.62, 0.65, 0.62)),
                 mesh("Slash", "cube", "slash", (0, 0.79, 0), (0.42, 0.03, 0.08), (0, -40, 0)),
                 mesh("Slash Cut", "cube", "slash", (0, 0.2, 0.31), (0.5, 0.06, 0.03), (0, 0, -35))]
        parts += eyes(0.3, 0.3, 0.14)
    else:
        parts = [mesh("Shape", "cylinder", kind, (0, -0.05, 0), (1.0, 0.45, 1.0)),
                 mesh("Lid", "sphere", kind, (0, 0.4, 0), (0.9, 0.3, 0.9))]
        parts += eyes(0.15, 0.47, 0.2)
    return {"name": "Body", "position": [0, 0.5, 0], "children": parts}


def ring(colour):
    """A loop on the ground round the enemy: draw this around me."""
    n = 40
    points = [[round(0.85 * math.cos(2 * math.pi * i / n), 4), 0.06, round(0.85 * math.sin(2 * math.pi * i / n), 4)]
              for i in range(n)]
    return {"name": "Ring", "components": [{"type": "LineRenderer", "fields": {
        "useWorldSpace": False, "loop": True, "startWidth": 0.09, "endWidth": 0.09,
        "startColor": list(colour) + [1], "endColor": list(colour) + [1],
        "material": "enemies/ring", "positions": points}}]}


def star_hit(colour):
    """The kill burst: a puff in the enemy's own colour round a few white sparks."""
    def burst(name, colour, count, speed, size, lifetime):
        return {"name": name, "components": [{"type": "ParticleSystem", "fields": {
            "main": {"duration": 0.5, "loop": False, "startLifetime": {"constantMin": lifetime[0], "constantMax": lifetime[1]},
                     "startSpeed": {"constantMin": speed[0], "constantMax": speed[1]},
                     "startSize": {"constantMin": size[0], "constantMax": size[1]},
                     "startColor": list(colour) + [1], "gravityModifier": 0.6},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
            "shape": {"shapeType": "Sphere", "radius": 0.3},
            "material": "field/spark"}}]}
    bright = tuple(round(min(1.0, c * 1.15 + 0.08), 3) for c in colour)
    root = burst("Star hit", bright, 16, (2.5, 4.0), (0.3, 0.5), (0.35, 0.55))
    root["active"] = False
    root["position"] = [0, 0.8, 0]
    root["children"] = [burst("Sparks", (1.0, 1.0, 0.9), 8, (3.5, 5.0), (0.12, 0.2), (0.25, 0.4))]
    return root


# Soft and flat on the ground, so the enemy stands on the field rather than floating over it.
SHADOW = {"name": "Shadow", "position": [0, 0.02, 0], "scale": [0.85, 1, 0.85], "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "field/shadow", "material": "field/shadow"}}]}

SWEAT_HIT = {"name": "Sweat hit", "position": [0, 1.1, 0], "components": [{"type": "ParticleSystem", "fields": {
    "main": {"duration": 0.4, "loop": False, "playOnAwake": False, "startLifetime": {"constantMin": 0.3, "constantMax": 0.4},
             "startSpeed": {"constantMin": 1, "constantMax": 1.5}, "startSize": {"constantMin": 0.08, "constantMax": 0.12},
             "startColor": [0.6, 0.85, 1, 1], "gravityModifier": 1},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 6}]}}}]}


def template(kind, gesture, label, colour):
    children = [SHADOW, body(gesture, kind), star_hit(colour), SWEAT_HIT]
    if gesture == "Circle":
        children.insert(2, ring((0.95, 0.85, 1.0)))
    return {"name": label, "tag": "Enemy", "layer": 8, "components": [
        {"type": "Enemy", "fields": {"enemyStats": f"enemies/{kind}", "capturePattern": gesture,
                                     "hitSound": "enemy_hit", "deathSound": "enemy_destroyed"}},
        # A little larger than the body: a finger need not land dead centre.
        {"type": "SphereCollider", "fields": {"center": [0, 0.5, 0], "radius": 0.6}},
        {"type": "Outline", "enabled": False, "fields": {"outlineColor": [1, 0.15, 0.1, 1], "outlineWidth": 4}},
        {"type": "Animator", "fields": {"controller": "enemy"}}], "children": children}


def main():
    for name, colour in ACCENTS.items():
        material(name, colour, "Unlit")
    write("materials/enemies/ring.json", {"shader": "Unlit", "colors": {"_Color": [1, 1, 1, 1]}})
    for kind, (gesture, label, size, speed, health, score, colour) in KINDS.items():
        material(kind, colour)
        write(f"records/enemies/{kind}.json", {"type": "EnemyStats", "fields": {
            "scoreValue": score, "size": size, "name": label, "speed": speed, "health": health}})
        write(f"templates/enemies/{kind}.json", template(kind, gesture, label, colour))


if __name__ == "__main__":
    main()
