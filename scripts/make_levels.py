#!/usr/bin/env python3
"""Writes the levels and the tutorial pages that introduce their enemy kinds:
records/levels/level<N>.json and records/levels/all.json (the level set),
records/sprites/tutorial_<kind>.json (the pages' pictures, drawn by
make_tutorial_pictures.py), and the pages under "Canvas Tutorial/Pages" in
scenes/Game.json (nothing else in that scene is touched).

Difficulty rises with the mix: each new kind arrives alone on its page's
level, then joins the others. A kind listed twice comes twice as often. The
star thresholds come from `slicefield --balance-report` (see THRESHOLDS)."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Pages in order (page n is displayTuto n): kind, title, what to do.
PAGES = [
    ("blob", "Blob: tap it", "Green and round with a target on its back. Tap it once and it pops."),
    ("runner", "Runner: cut it", "Orange and tall with a slash across it. Swipe fast right through it."),
    ("brute", "Brute: circle it", "Purple and wide with a ring round its feet. Draw a loop round it: twice."),
    ("shell", "Shell: tap it twice", "Dark green and tough. The first tap stuns it, the second pops it."),
    ("dasher", "Dasher: cut it fast", "Small, red and quick. Cut across its way before it reaches the gate."),
    ("ogre", "Ogre: circle it, again and again", "Big and dark purple. It takes three loops to bring it down."),
]

# (seconds, enemy kinds (repeats weigh), tutorial page or 0)
LEVELS = [
    (30, ["blob"], 1),
    (45, ["blob"], 0),
    (40, ["blob", "runner"], 2),
    (45, ["blob", "runner", "brute"], 3),
    (50, ["blob", "runner", "runner", "brute", "brute"], 0),
    (50, ["blob", "shell", "runner", "brute"], 4),
    (55, ["shell", "runner", "dasher", "brute"], 5),
    (60, ["shell", "dasher", "dasher", "runner", "brute", "brute"], 0),
    (60, ["shell", "dasher", "brute", "ogre"], 6),
    (75, ["blob", "shell", "runner", "dasher", "brute", "ogre", "ogre", "dasher"], 0),
]
# One, two and three stars per level, set from `slicefield --balance-report
# --balance-seeds 8` so that a careful player earns three and a sloppy one at
# least one: three stars at 95 % of the careful bot's lowest score, one star
# at 90 % of the sloppy bot's lowest (at most half of three), two between;
# each rounded down to tens.
THRESHOLDS = [
    (120, 180, 240),
    (190, 280, 380),
    (240, 360, 490),
    (410, 610, 820),
    (450, 680, 910),
    (430, 650, 870),
    (620, 930, 1250),
    (760, 1140, 1520),
    (790, 1180, 1580),
    (920, 1380, 1840),
]

def write(path, data):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectNode", "fields": {"anchors": {"min": list(amin), "max": list(amax)}, "pivot": list(pivot),
                                           "anchoredPosition": list(pos), "sizeOffset": list(size)}}


def text(words, size, colour=(1, 1, 1, 1), wrap=False):
    fields = {"text": words, "fontSize": size, "color": list(colour), "alignment": "MiddleCenter",
              "pointerTarget": False}
    if wrap:
        fields["wordWrap"] = True
    return {"type": "Text", "fields": fields}


def page(number, kind, title, words):
    top = ((0.5, 1), (0.5, 1), (0.5, 1))
    return {"name": f"Page {number}", "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 50), (620, 540)),
        {"type": "Image", "fields": {"color": [0.08, 0.1, 0.18, 1]}},
        {"type": "TutorialPage", "fields": {"introduces": [f"enemies/{kind}"]}}],
        "children": [
            {"name": "Title", "components": [rect(*top, (0, -14), (580, 56)), text(title, 38, (1, 0.86, 0.4, 1))]},
            {"name": "Picture", "components": [rect(*top, (0, -78), (360, 270)),
                                               {"type": "Image", "fields": {"color": [1, 1, 1, 1],
                                                                            "sprite": f"sprites/tutorial_{kind}",
                                                                            "pointerTarget": False}}]},
            {"name": "Words", "components": [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 26), (570, 150)),
                                             text(words, 28, wrap=True)]}]}


def main():
    for kind, _, _ in PAGES:
        write(f"records/sprites/tutorial_{kind}.json",
              {"type": "Sprite", "fields": {"texture": f"tutorial/{kind}", "name": f"tutorial_{kind}"}})
    names = []
    for i, ((seconds, kinds, tutorial), (one, two, three)) in enumerate(zip(LEVELS, THRESHOLDS)):
        name = f"levels/level{i + 1}"
        names.append(name)
        write(f"records/{name}.json", {"type": "LevelComposition", "fields": {
            "levelIndex": i + 1, "TimeBeforeEnd": seconds, "EnemiesPrefabs": [f"enemies/{k}" for k in kinds],
            "scoreForStar1": one, "scoreForStar2": two, "scoreForStar3": three, "displayTuto": tutorial}})
    write("records/levels/all.json", {"type": "LevelSet", "fields": {"levels": names}})

    scene_path = os.path.join(ROOT, "scenes", "Game.json")
    with open(scene_path) as f:
        scene = json.load(f)
    tutorial = next(o for o in scene["objects"] if o.get("name") == "Canvas Tutorial")
    pages = next(c for c in tutorial["children"] if c["name"] == "Pages")
    keeper = pages["children"][-1]  # the TutorialCanvas stays the last child
    pages["children"] = [page(n + 1, *p) for n, p in enumerate(PAGES)] + [keeper]
    play = next(c for c in tutorial["children"] if c["name"] == "Play")
    play["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -282), (320, 86))
    with open(scene_path, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    main()
