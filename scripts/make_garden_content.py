#!/usr/bin/env python3
"""Writes the Garden's content into content/: the kit's registry record
"Interface", sprites, materials, animators, the cat, fish, tomb, splash and
item-tile templates and the scene "Garden". The meshes and pictures it names
come from make_garden_models.py. Run it again after changing the Garden here;
its files are checked in.

    python3 scripts/make_garden_content.py [content-folder]
"""

import json
import sys
from pathlib import Path

CONTENT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content"


def write(relative, value):
    path = CONTENT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=2) + "\n")


# ---------------------------------------------------------------- helpers

def obj(name, components=(), children=(), **keys):
    o = {"name": name}
    o.update(keys)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def mesh(name, shape, material, **keys):
    return obj(name, [comp("MeshRenderer", mesh=shape, material=material)], **keys)


def skinned(name, shape, material, **keys):
    return obj(name, [comp("SkinnedMeshRenderer", mesh=shape, material=material)], **keys)


def rect(amin, amax, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return comp("RectNode", anchors={"min": list(amin), "max": list(amax)}, pivot=list(pivot),
                anchoredPosition=list(pos), sizeOffset=list(size))


def fill():
    return rect((0, 0), (1, 1))


def label(name, text, size=18, colour=(1, 1, 1, 1), align="MiddleCenter", placement=None, **keys):
    return obj(name, [placement or fill(),
                      comp("Text", text=text, fontSize=size, color=list(colour), alignment=align,
                           pointerTarget=False)], **keys)


def key(t, value):
    return {"time": t, "value": list(value)}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [key(t, v) for t, v in keys]}


def clip(name, length, curves, loop=True):
    return {"name": name, "length": length, "loop": loop, "curves": curves}


# ---------------------------------------------------------------- assets

def materials():
    lit = lambda colour, **more: {"shader": "Lit", "colors": {"_Color": colour}, **more}
    m = {
        "coat": {"shader": "Coat", "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_BaseRatio": 0.5}},
        "eyes": {"shader": "Coat", "colors": {"_Color": [0.06, 0.05, 0.05, 1], "_FresnelColor": [0, 0, 0, 1]}},
        "truffe": lit([0.92, 0.5, 0.7, 1]),
        "surcils": lit([0.15, 0.12, 0.12, 1]),
        "coat2d": {"shader": "UI", "colors": {"_Color": [1, 1, 1, 1]}},
        "carrot2d": {"shader": "UI", "colors": {"_Color": [1, 0.85, 0.7, 1]}},
        "selection": {"shader": "Unlit", "colors": {"_Color": [1, 0.85, 0.2, 1]}},
        "grass": lit([0.42, 0.66, 0.32, 1]),
        "path": lit([0.78, 0.7, 0.52, 1]),
        "water": lit([0.2, 0.5, 0.85, 1], floats={"_Glossiness": 0.9}),
        "stone": lit([0.62, 0.62, 0.64, 1]),
        "fish_good": lit([1, 0.55, 0.15, 1]),
        "fish_bad": lit([0.35, 0.2, 0.45, 1]),
        "fin": lit([0.95, 0.9, 0.85, 1]),
        "splash": {"shader": "Particle", "colors": {"_Color": [0.75, 0.9, 1, 0.9]}},
        "cow": lit([0.96, 0.95, 0.92, 1]),
        "cow_spot": lit([0.12, 0.1, 0.1, 1]),
        "cow_nose": lit([0.95, 0.65, 0.7, 1]),
        "caravan": {"shader": "Lit", "colors": {"_Color": [1, 1, 1, 1]},
                    "textures": {"_MainTex": {"texture": "garden/icons/caravan_adult"}}},
        "wood": lit([0.55, 0.36, 0.2, 1]),
        "dark": lit([0.18, 0.18, 0.2, 1]),
        "red": lit([0.86, 0.22, 0.2, 1]),
        "yellow": lit([0.98, 0.82, 0.25, 1]),
        "blue": lit([0.3, 0.5, 0.9, 1]),
        "white": lit([0.95, 0.95, 0.95, 1]),
        "pink": lit([0.95, 0.6, 0.75, 1]),
        "lamp": {"shader": "Lit", "colors": {"_Color": [1, 0.95, 0.7, 1], "_EmissionColor": [0.6, 0.5, 0.2, 1]},
                 "keywords": ["_EMISSION"]},
        "tomb": lit([0.55, 0.55, 0.58, 1]),
    }
    for name, value in m.items():
        write(f"materials/garden/{name}.json", value)


def sprites():
    for name in ["cat", "carrot", "candy", "ring"]:
        write(f"records/garden/icons/{name}.json", {"type": "Sprite", "fields": {"texture": f"garden/icons/{name}"}})
    for i in range(11):
        write(f"records/garden/bubbles/bubble{i}.json",
              {"type": "Sprite", "fields": {"texture": f"garden/icons/bubbles/bubble{i}"}})


def cat_animator():
    head = (0, 0.78, 0.46)
    tails = (0, 0.55, -0.45)
    rest = [curve("Body", "position", [(0, (0, 0, 0))]), curve("Head", "position", [(0, head)])]

    def swing(path, axis, amount, length, base=(0, 0, 0)):
        a = [0, 0, 0]
        a[axis] = amount
        lo = [base[k] - a[k] for k in range(3)]
        hi = [base[k] + a[k] for k in range(3)]
        return curve(path, "rotation", [(0, lo), (length / 2, hi), (length, lo)])

    clips = [
        clip("Idle", 2, rest + [swing("Head", 0, 6, 2), swing("Tails", 1, 12, 2)]),
        clip("Walk2", 0.6, [curve("Body", "position", [(0, (0, 0, 0)), (0.3, (0, 0.06, 0)), (0.6, (0, 0, 0))]),
                            curve("Head", "position", [(0, head), (0.3, (0, 0.83, 0.47)), (0.6, head)]),
                            swing("Legs", 0, 10, 0.6), swing("Tails", 1, 25, 0.6)]),
        clip("SEDUCTION", 1, rest + [swing("Body", 2, 8, 1), swing("Tails", 1, 35, 1),
                                     curve("Head", "rotation", [(0, (0, 0, 15)), (1, (0, 0, 15))])]),
        clip("Cat_Hug_1", 1, rest + [curve("Body", "scale", [(0, (1, 1, 1)), (0.5, (1.08, 1.08, 1.08)), (1, (1, 1, 1))]),
                                     curve("Head", "rotation", [(0, (0, 0, -20)), (1, (0, 0, -20))])]),
        clip("Cat_Eat", 0.5, [curve("Head", "position", [(0, (0, 0.6, 0.56)), (0.5, (0, 0.6, 0.56))]),
                              swing("Head", 0, 18, 0.5, (30, 0, 0))]),
        clip("grab", 0.8, rest + [swing("Legs", 0, 25, 0.4), swing("Body", 2, 10, 0.8),
                                  curve("Tails", "rotation", [(0, (40, 0, 0)), (0.8, (40, 0, 0))])]),
        clip("SLEEP", 3, [curve("Body", "position", [(0, (0, -0.16, 0))]),
                          curve("Body", "scale", [(0, (1.1, 0.74, 1)), (1.5, (1.1, 0.8, 1)), (3, (1.1, 0.74, 1))]),
                          curve("Legs", "scale", [(0, (1, 0.35, 1))]),
                          curve("Head", "position", [(0, (0, 0.42, 0.5))]),
                          curve("Head", "rotation", [(0, (25, 0, 10))]),
                          curve("Tails", "rotation", [(0, (0, 70, 0))])]),
        clip("SHIT", 1, [curve("Body", "position", [(0, (0, -0.1, 0))]), curve("Body", "rotation", [(0, (-15, 0, 0))]),
                         curve("Head", "position", [(0, head)]), curve("Tails", "rotation", [(0, (-50, 0, 0))])]),
        clip("VOMI", 0.6, [curve("Head", "position", [(0, head), (0.3, (0, 0.68, 0.62)), (0.6, head)]),
                           swing("Head", 0, 15, 0.6, (15, 0, 0)),
                           curve("Body", "scale", [(0, (1, 1, 1)), (0.3, (1.06, 0.94, 1)), (0.6, (1, 1, 1))])]),
        clip("Sit", 1, [curve("Body", "rotation", [(0, (-30, 0, 0))]), curve("Body", "position", [(0, (0, 0.1, -0.05))]),
                        curve("Head", "position", [(0, (0, 0.98, 0.38))]), curve("Legs", "rotation", [(0, (-15, 0, 0))])]),
        clip("Sit2", 1, [curve("Body", "rotation", [(0, (-30, 0, 0))]), curve("Body", "position", [(0, (0, 0.1, -0.05))]),
                         curve("Head", "position", [(0, (0, 0.98, 0.38))]), curve("Head", "rotation", [(0, (0, 40, 0))]),
                         curve("Legs", "rotation", [(0, (-15, 0, 0))])]),
        clip("FORCE", 0.5, rest + [curve("Body", "scale", [(0, (1, 1, 1)), (0.25, (1.15, 1.15, 1.15)), (0.5, (1, 1, 1))])]),
        clip("SHOTTARGET", 0.6, rest + [swing("Head", 1, 30, 0.6)]),
        clip("BUZZIDLE", 0.2, rest + [swing("Body", 1, 6, 0.2)]),
        clip("BEAUTY", 1, rest + [swing("Head", 2, 20, 1), swing("Body", 2, 5, 1)]),
        clip("GAME", 0.8, [curve("Body", "position", [(0, (0, 0, 0)), (0.4, (0, 0.3, 0)), (0.8, (0, 0, 0))]),
                           curve("Head", "position", [(0, head), (0.4, (0, 1.08, 0.46)), (0.8, head)]),
                           swing("Tails", 0, 30, 0.8)]),
        clip("READ", 2, rest + [swing("Head", 1, 15, 2, (20, 0, 0))]),
        clip("ANGE", 1.5, [curve("Body", "position", [(0, (0, 0.2, 0)), (0.75, (0, 0.35, 0)), (1.5, (0, 0.2, 0))]),
                           curve("Head", "position", [(0, (0, 0.98, 0.46)), (0.75, (0, 1.13, 0.46)), (1.5, (0, 0.98, 0.46))]),
                           curve("Tails", "rotation", [(0, (-40, 0, 0))])]),
        clip("POSE_1", 1, rest + [curve("Head", "rotation", [(0, (0, 45, 0))]), swing("Tails", 1, 30, 1)]),
        clip("POSE_2", 1, [curve("Body", "rotation", [(0, (-45, 0, 0))]), curve("Body", "position", [(0, (0, 0.2, 0))]),
                           curve("Head", "position", [(0, (0, 1.12, 0.3))])]),
        clip("POSE_3", 1, rest + [curve("Head", "rotation", [(0, (0, 0, 0)), (0.5, (0, 180, 0)), (1, (0, 360, 0))])]),
        clip("MUTATION", 1, rest + [curve("Body", "scale", [(0, (1, 1, 1)), (0.33, (1.3, 0.7, 1.3)),
                                                           (0.66, (0.8, 1.3, 0.8)), (1, (1, 1, 1))])]),
        clip("DEAD", 0.5, [curve("Body", "rotation", [(0, (0, 0, 0)), (0.5, (0, 0, 90))]),
                           curve("Body", "position", [(0, (0, 0, 0)), (0.5, (0.2, -0.2, 0))]),
                           curve("Legs", "rotation", [(0, (0, 0, 0)), (0.5, (0, 0, 90))]),
                           curve("Head", "position", [(0, head), (0.5, (0.35, 0.32, 0.46))]),
                           curve("Head", "rotation", [(0, (0, 0, 0)), (0.5, (0, 0, 90))])], loop=False),
    ]
    # Each clip starts from the rest pose of the nodes it leaves alone.
    write("animators/garden/cat.json", {"clips": clips, "states": [{"name": c["name"], "clip": c["name"]} for c in clips],
                                        "defaultState": "Idle"})
    del tails


def cow_animator():
    write("animators/garden/cow.json", {
        "parameters": [{"name": "move", "type": "bool", "default": False}],
        "clips": [
            clip("Graze", 3, [curve("Head", "rotation", [(0, (0, 0, 0)), (1.5, (35, 0, 0)), (3, (0, 0, 0))])]),
            clip("Walk", 0.8, [curve("Legs", "rotation", [(0, (12, 0, 0)), (0.4, (-12, 0, 0)), (0.8, (12, 0, 0))]),
                               curve("Head", "rotation", [(0, (0, -8, 0)), (0.4, (0, 8, 0)), (0.8, (0, -8, 0))])]),
        ],
        "states": [{"name": "Graze", "clip": "Graze"}, {"name": "Walk", "clip": "Walk"}],
        "defaultState": "Graze",
        "transitions": [
            {"from": "Graze", "to": "Walk", "conditions": [{"parameter": "move", "mode": "if"}], "duration": 0.2,
             "fixedDuration": True},
            {"from": "Walk", "to": "Graze", "conditions": [{"parameter": "move", "mode": "ifNot"}], "duration": 0.2,
             "fixedDuration": True},
        ]})


def fish_animator():
    write("animators/garden/fish.json", {
        "parameters": [{"name": "JumpSpeedMultiplier", "type": "float", "default": 1}],
        "clips": [
            clip("Swim", 0.5, [curve("Body/Tail", "rotation", [(0, (0, -25, 0)), (0.25, (0, 25, 0)), (0.5, (0, -25, 0))]),
                               curve("Body", "rotation", [(0, (0, 0, 0))])]),
            clip("Jump", 1, [curve("Body", "rotation", [(0, (-50, 0, 0)), (0.5, (0, 0, 0)), (1, (50, 0, 0))]),
                             curve("Body/Tail", "rotation", [(0, (0, -40, 0)), (0.25, (0, 40, 0)), (0.5, (0, -40, 0)),
                                                             (0.75, (0, 40, 0)), (1, (0, -40, 0))])], loop=False),
        ],
        "states": [{"name": "Swim", "clip": "Swim"}, {"name": "Jump", "clip": "Jump", "speedParameter": "JumpSpeedMultiplier"}],
        "defaultState": "Swim",
        "transitions": [{"from": "Jump", "to": "Swim", "hasExitTime": True, "exitTime": 1, "duration": 0.1,
                         "fixedDuration": True}]})


# ---------------------------------------------------------------- templates

def button(name, text, pos, size, colour, calls=(), active=True, extra=()):
    components = [rect((0.5, 0.5), (0.5, 0.5), pos=pos, size=size), comp("Image", color=list(colour))]
    if calls:
        components.append(comp("Button", onClick={"calls": list(calls)}))
    components += list(extra)
    o = obj(name, components, [label("Label", text, 20)])
    if not active:
        o["active"] = False
    return o


def action_bar():
    me = "Bar:MenuBar"
    faces = "Bar:BarFaceSwitch"
    dark = (0.1, 0.12, 0.2, 0.88)
    green, blue, grey = (0.25, 0.6, 0.35, 1), (0.25, 0.45, 0.8, 1), (0.4, 0.4, 0.46, 1)
    unavailable = (0.3, 0.3, 0.34, 0.7)
    actions = obj("Actions", [fill(), comp("Image", color=list(dark))], [
        label("Title", "Actions", 22, (1, 0.9, 0.5, 1), placement=rect((0, 1), (1, 1), (0.5, 1), (0, -6), (0, 30))),
        # Food: a long press feeds the cat; its picture fills while held.
        obj("Food", [rect((0.5, 0.5), (0.5, 0.5), pos=(-140, 25), size=(120, 60)),
                     comp("Image", color=list(green), type="Filled", fillMethod="Horizontal", fillOrigin=0),
                     comp("ButtonLongPress", holdTime=1.0,
                          onClick={"calls": [f"{me}.OnClickFood", f"{faces}.FoodNeedsHold"]},
                          onLongPress={"calls": [f"{me}.OnClickFoodLongPress", f"{faces}.Feed"]})],
            [label("Label", "Food (hold)", 18), label("Count", "3", 16, (1, 1, 0.6, 1), "LowerRight")]),
        button("Candy", "Candy", (0, 25), (120, 60), blue, [f"{me}.SelectCandy", f"{faces}.ShowCandy"]),
        button("Consumables", "Items", (140, 25), (120, 60), blue, [f"{me}.SelectConsumable", f"{faces}.ShowConsumables"]),
        button("Sleep", "Sleep", (-140, -50), (120, 60), grey, [f"{me}.OnClickSleep", f"{faces}.ShowActions"]),
        button("Alarm", "Alarm", (0, -50), (120, 60), (0.75, 0.45, 0.2, 1), [f"{me}.OnClickAlarm", f"{faces}.Wake"]),
        # Nothing to sell or keep in a hutch here: dimmed, and a tap says so.
        button("Sell", "Sell", (140, -50), (120, 60), unavailable, [f"{me}.OnClickSell", f"{faces}.SellUnavailable"]),
        button("Hutch", "Hutch", (140, -50), (120, 60), unavailable, [f"{me}.OnClickHutch", f"{faces}.HutchUnavailable"]),
        label("Notice", "", 18, (1, 0.85, 0.6, 1), placement=rect((0, 0), (1, 0), (0.5, 0), (0, 4), (0, 26)),
              active=False),
    ])
    items = obj("Items", [fill(), comp("Image", color=list(dark))], [
        label("Title", "Items", 22, (1, 0.9, 0.5, 1), placement=rect((0, 1), (1, 1), (0.5, 1), (0, -6), (0, 30))),
        obj("Content", [rect((0, 0), (1, 1), pos=(0, 10), size=(-20, -104)),
                        comp("GridLayout", cellSize=[64, 64], spacing=[8, 8], constraint="FixedColumnCount",
                             constraintCount=5, childAlignment="UpperCenter")]),
        button("Back", "Back", (0, -89), (120, 60), grey, [f"{me}.Back"]),
    ], active=False)
    return obj("Bar", [
        rect((0.5, 0.5), (0.5, 0.5), size=(440, 240)),
        comp("Canvas", placement="World"),
        comp("MenuBar", actionsSub="Bar/Actions", itemsSub="Bar/Items", itemsContent="Bar/Items/Content",
             foodButton="Bar/Actions/Food", candyButton="Bar/Actions/Candy",
             consumablesButton="Bar/Actions/Consumables", alarmButton="Bar/Actions/Alarm",
             sellButton="Bar/Actions/Sell", hutchButton="Bar/Actions/Hutch", sleepButton="Bar/Actions/Sleep",
             textNbCarrots="Bar/Actions/Food/Count", itemUIPrefab="garden/item_tile"),
        comp("Billboard"),
        comp("BarOnScreen", pointsPerUnit=0.75, margin=8, frontDepth=2.0, catMiddle=0.55),
        comp("BarFaceSwitch", bar="Bar", notice="Bar/Actions/Notice:Text"),
    ], [actions, items], position=[0, 2.0, 0], scale=[0.0065, 0.0065, 0.0065], active=False)


def cat_template():
    part = lambda name, shape, material, **k: skinned(name, f"cat/{shape}", f"garden/{material}", **k)
    tails = [part(f"Tail{i}", f"tail{i}", "coat", position=[0, -0.55, 0.45]) for i in range(4)]
    model = obj("Model", [comp("Animator", controller="garden/cat")], [
        part("Body", "body", "coat"),
        part("Legs", "legs", "coat"),
        obj("Head", [], [part("Skull", "head", "coat"), part("Eyes", "eyes", "eyes"),
                         part("Truffe", "truffe", "truffe"), part("Surcils", "surcils", "surcils")],
            position=[0, 0.78, 0.46]),
        part("Balls", "balls", "coat"),
        obj("Tails", [], tails, position=[0, 0.55, -0.45]),
    ])
    selection = mesh("Selection", "cylinder", "garden/selection", position=[0, 0.01, 0], scale=[1.25, 0.005, 1.6],
                     active=False)
    t = obj("Cat", [
        comp("CatModel", tombPrefab="garden/tomb", model="Model", animator="Model:Animator",
             skinnedMeshBody="Model/Body", skinnedMeshHead="Model/Head/Skull", skinnedMeshLegs="Model/Legs",
             skinnedMeshBalls="Model/Balls", skinnedMeshTails=[f"Model/Tails/Tail{i}" for i in range(4)],
             skinnedMeshEyes="Model/Head/Eyes", skinnedMeshTruffe="Model/Head/Truffe",
             skinnedMeshSurcils="Model/Head/Surcils", Tails=[f"Model/Tails/Tail{i}" for i in range(4)],
             Testiboules="Model/Balls", selection="Selection", menuBar="Bar"),
        comp("SphereCollider", center=[0, 0.55, 0.05], radius=0.45),
    ], [model, selection, action_bar()])
    write("templates/garden/cat.json", t)


def other_templates():
    write("templates/garden/tomb.json", obj("Tomb", [], [
        mesh("Stone", "cube", "garden/tomb", position=[0, -1.25, 0], scale=[0.55, 0.7, 0.16]),
        mesh("Cross", "cube", "garden/dark", position=[0, -1.2, -0.09], scale=[0.08, 0.35, 0.02]),
        mesh("Arm", "cube", "garden/dark", position=[0, -1.1, -0.09], scale=[0.25, 0.07, 0.02]),
        mesh("Mound", "sphere", "garden/path", position=[0, -1.6, 0.35], scale=[0.7, 0.2, 0.8]),
    ]))
    write("templates/garden/splash.json", obj("Splash", [
        comp("ParticleSystem", material="garden/splash",
             main={"duration": 0.3, "loop": False, "startLifetime": {"constantMin": 0.4, "constantMax": 0.7},
                   "startSpeed": {"constantMin": 1.5, "constantMax": 2.5}, "startSize": {"constantMin": 0.08, "constantMax": 0.16},
                   "gravityModifier": 0.6, "playOnAwake": True},
             emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": 24}]},
             shape={"shapeType": "Hemisphere", "radius": 0.2}),
    ]))
    for kind, material in [("good", "fish_good"), ("bad", "fish_bad")]:
        write(f"templates/garden/fish_{kind}.json", obj(f"Fish ({kind})", [
            comp("Fish", fishSettings="garden/fish", fishCollider=".:SphereCollider", animator=".:Animator"),
            comp("SphereCollider", radius=0.45),
            comp("Animator", controller="garden/fish"),
        ], [obj("Body", [], [
            mesh("Belly", "sphere", f"garden/{material}", scale=[0.36, 0.3, 0.7]),
            mesh("Fin", "cube", "garden/fin", position=[0, 0.16, -0.02], scale=[0.03, 0.14, 0.25]),
            mesh("EyeL", "sphere", "garden/dark", position=[-0.13, 0.05, 0.22], scale=[0.07, 0.07, 0.07]),
            mesh("EyeR", "sphere", "garden/dark", position=[0.13, 0.05, 0.22], scale=[0.07, 0.07, 0.07]),
            obj("Tail", [], [mesh("Blade", "cube", f"garden/{material}", position=[0, 0, -0.12],
                                  rotation=[45, 0, 0], scale=[0.03, 0.2, 0.2])], position=[0, 0, -0.33]),
        ])]))
    write("templates/garden/item_tile.json", obj("Tile", [
        rect((0.5, 0.5), (0.5, 0.5), size=(64, 64)),
        comp("Image", sprite="garden/icons/ring", color=[1, 0.9, 0.5, 1]),
        comp("ItemUI", nbText="Count:Text", imageIcon="Icon:Image", imageCircle=".:Image"),
    ], [
        obj("Icon", [rect((0, 0), (1, 1), size=(-14, -14)), comp("Image", pointerTarget=False)]),
        label("Count", "1", 16, (1, 1, 1, 1), "LowerRight"),
    ]))


def records():
    write("records/Interface.json", {"type": "Interface", "fields": {
        "shapeTextureList": [f"garden/shapes/shape{i}" for i in range(9)],
        "zoneTextureList": [f"garden/zones/zone{i}" for i in range(8)],
        "bulleList": [f"garden/bubbles/bubble{i}" for i in range(11)],
        "rabbitIcon": "garden/icons/cat",
        "carrotIcon": "garden/icons/carrot",
        "candyIcon": "garden/icons/candy",
        "rabbitMaterial": "garden/coat",
        "rabbit2DMaterial": "garden/coat2d",
        "carrotMaterial": "garden/carrot2d",
        "catPrefab": "garden/cat",
    }})
    write("records/garden/fish.json", {"type": "FishSettings", "fields": {
        "jumpProximity": 0.8, "swimSpeed": 0.8, "turnSpeed": 3, "jumpHeight": 1.6, "fxHeight": 0.15, "jumpCooldown": 1.5,
        "minSwimTime": 4, "maxSwimTime": 7, "timeToFullSize": 2, "timeToDisappear": 2.5,
        "jumpFXPrefab": "garden/splash", "landFXPrefab": "garden/splash"}})


# ---------------------------------------------------------------- the scene

def cow():
    legs = [mesh(f"Leg{i}", "cylinder", "garden/cow", position=[x, 0.3, z], scale=[0.14, 0.3, 0.14])
            for i, (x, z) in enumerate([(-0.28, -0.5), (0.28, -0.5), (-0.28, 0.5), (0.28, 0.5)])]
    model = obj("CowModel", [comp("Animator", controller="garden/cow")], [
        mesh("Trunk", "cube", "garden/cow", position=[0, 0.85, 0], scale=[0.8, 0.6, 1.5]),
        mesh("Spot1", "cube", "garden/cow_spot", position=[0.41, 0.9, 0.2], scale=[0.02, 0.35, 0.45]),
        mesh("Spot2", "cube", "garden/cow_spot", position=[-0.41, 0.8, -0.3], scale=[0.02, 0.3, 0.5]),
        mesh("Spot3", "cube", "garden/cow_spot", position=[0, 1.16, 0.3], scale=[0.4, 0.02, 0.4]),
        obj("Head", [], [
            mesh("Skull", "cube", "garden/cow", scale=[0.5, 0.45, 0.55]),
            mesh("Nose", "cube", "garden/cow_nose", position=[0, -0.1, -0.3], scale=[0.42, 0.25, 0.12]),
            mesh("HornL", "cylinder", "garden/white", position=[-0.22, 0.3, 0], rotation=[0, 0, 30], scale=[0.05, 0.12, 0.05]),
            mesh("HornR", "cylinder", "garden/white", position=[0.22, 0.3, 0], rotation=[0, 0, -30], scale=[0.05, 0.12, 0.05]),
        ], position=[0, 1.05, -0.95]),
        obj("Legs", [], legs),
        mesh("Tail", "cylinder", "garden/cow", position=[0, 0.8, 0.8], rotation=[20, 0, 0], scale=[0.04, 0.3, 0.04]),
    ])
    stag = obj("StagModel", [], [mesh("Trunk", "cube", "garden/wood", position=[0, 0.85, 0], scale=[0.7, 0.6, 1.4])],
               active=False)
    return [
        obj("Cow Zone A", [], position=[-2.6, 0, 5.4]),
        obj("Cow Zone B", [], position=[2.2, 0, 7.0]),
        obj("Cow", [comp("Cow", PointZone0="Cow Zone A", PointZone1="Cow Zone B", animator="Cow/CowModel:Animator",
                         cowModel="Cow/CowModel", stagModel="Cow/StagModel", axeX=[1, 0.5, 0.25])],
            [model, stag], position=[0, 0, 6.2]),
    ]


def spinners():
    blades = [mesh(f"Blade{i}", "cube", "garden/white", rotation=[0, 0, 90 * i], position=[0, 0, 0],
                   scale=[0.16, 2.2, 0.04]) for i in range(2)]
    windmill = obj("Windmill", [], [
        mesh("Tower", "cylinder", "garden/red", position=[0, 1.5, 0], scale=[0.5, 1.5, 0.5]),
        mesh("Roof", "sphere", "garden/dark", position=[0, 3.0, 0], scale=[0.7, 0.5, 0.7]),
        obj("Hub", [comp("rotate", speed=90, ForwardZ=True)], blades + [mesh("Axle", "sphere", "garden/yellow", scale=[0.25] * 3)],
            position=[0, 2.7, -0.45]),
    ], position=[-5.2, 0, 5.8])
    vane = obj("Weather Vane", [], [
        mesh("Pole", "cylinder", "garden/dark", position=[0, 0.9, 0], scale=[0.06, 0.9, 0.06]),
        obj("Arrow", [comp("rotate", speed=60, ForwardY=True)], [
            mesh("Shaft", "cube", "garden/yellow", scale=[0.08, 0.08, 1.0]),
            mesh("Head", "cube", "garden/red", position=[0, 0, 0.5], rotation=[0, 45, 0], scale=[0.25, 0.08, 0.25]),
        ], position=[0, 1.85, 0]),
    ], position=[6.8, 0, 2.5])
    # Forwards and backwards about y cancel; the flower only turns about z.
    flower = obj("Pinwheel", [], [
        mesh("Stem", "cylinder", "garden/wood", position=[0, 0.6, 0], scale=[0.05, 0.6, 0.05]),
        obj("Petals", [comp("rotate", speed=120, ForwardZ=True, ForwardY=True, ReverseY=True)], [
            mesh(f"Petal{i}", "cube", ["garden/pink", "garden/yellow", "garden/blue", "garden/white"][i],
                 rotation=[0, 0, 45 * i], scale=[0.12, 0.7, 0.03]) for i in range(4)
        ] + [mesh("Heart", "sphere", "garden/yellow", scale=[0.15] * 3)], position=[0, 1.25, -0.05]),
    ], position=[-1.8, 0, -2.4])
    return [windmill, vane, flower]


def decoration():
    def piece(name, kind, position, parts, colour):
        return obj(name, [comp("Set", type=kind, group="FARM", sprite="garden/icons/cat", color=colour)], parts,
                   position=position)
    return [obj("Farm Set", [], [
        piece("Ground", "GROUND", [0, 0, 0], [mesh("Tiles", "cube", "garden/path", position=[0, 0.02, 0], scale=[3.2, 0.04, 3.2])],
              [0.78, 0.7, 0.52, 1]),
        piece("Carpet", "CARPET", [0.2, 0, 0.2], [mesh("Rug", "cube", "garden/red", position=[0, 0.05, 0], scale=[1.4, 0.02, 1.0])],
              [0.86, 0.22, 0.2, 1]),
        piece("Bed", "BED", [-0.9, 0, 0.8], [
            mesh("Frame", "cube", "garden/wood", position=[0, 0.2, 0], scale=[1.0, 0.3, 0.7]),
            mesh("Cushion", "cube", "garden/blue", position=[0, 0.4, 0], scale=[0.9, 0.12, 0.6])], [0.3, 0.5, 0.9, 1]),
        piece("Lamp", "LAMP", [1.1, 0, 1.1], [
            mesh("Foot", "cylinder", "garden/dark", position=[0, 0.5, 0], scale=[0.05, 0.5, 0.05]),
            mesh("Shade", "sphere", "garden/lamp", position=[0, 1.05, 0], scale=[0.4, 0.3, 0.4])], [1, 0.95, 0.7, 1]),
        piece("Dresser", "DRESSER", [1.1, 0, -0.9], [
            mesh("Chest", "cube", "garden/wood", position=[0, 0.4, 0], scale=[0.8, 0.8, 0.45]),
            mesh("Knob", "sphere", "garden/yellow", position=[0, 0.5, -0.24], scale=[0.08] * 3)], [0.55, 0.36, 0.2, 1]),
        piece("Wall", "WALL", [0, 0, 1.55], [mesh("Boards", "cube", "garden/white", position=[0, 0.6, 0], scale=[3.2, 1.2, 0.1])],
              [0.95, 0.95, 0.95, 1]),
        piece("Frame", "FRAME1", [-0.6, 0, 1.48], [
            mesh("Border", "cube", "garden/wood", position=[0, 0.75, 0], scale=[0.6, 0.45, 0.04]),
            mesh("Picture", "cube", "garden/yellow", position=[0, 0.75, -0.02], scale=[0.48, 0.33, 0.02])], [0.98, 0.82, 0.25, 1]),
    ], position=[-6.6, 0, 0.6], rotation=[0, 20, 0])]


def caravan():
    wheels = [mesh(f"Wheel{i}", "cylinder", "garden/dark", position=[x, 0.35, z], rotation=[0, 0, 90], scale=[0.7, 0.08, 0.7])
              for i, (x, z) in enumerate([(-0.95, -0.7), (0.95, -0.7), (-0.95, 0.7), (0.95, 0.7)])]
    return obj("Caravan", [comp("Roulotte", model="Caravan/Model", material="garden/caravan",
                                textureFamily="garden/icons/caravan_family", textureAdult="garden/icons/caravan_adult",
                                startPosition="Caravan", endPosition="Caravan")], [
        obj("Model", [], [
            mesh("Box", "cube", "garden/caravan", position=[0, 1.2, 0], scale=[1.8, 1.3, 2.6]),
            mesh("Roof", "cylinder", "garden/white", position=[0, 1.85, 0], rotation=[90, 0, 0], scale=[0.95, 1.35, 0.35]),
            mesh("Shaft", "cube", "garden/wood", position=[0, 0.5, -1.8], scale=[0.15, 0.1, 1.2]),
            mesh("Step", "cube", "garden/wood", position=[0.0, 0.35, 1.45], scale=[0.6, 0.08, 0.3]),
        ] + wheels),
    ], position=[4.6, 0, 6.2], rotation=[0, -25, 0])


def garden_scene():
    hud = obj("Canvas HUD", [fill(), comp("Canvas", drawOrder=1, scaling="ScaleToScreen",
                                          designSize=[1280, 720], matchWidthOrHeight=0.5)], [
        label("Title", "Garden", 34, (1, 1, 1, 1), "UpperLeft",
              placement=rect((0, 1), (0, 1), (0, 1), (24, -16), (400, 44))),
        label("Hint", "Tap a cat to open its bar; tap a fish while it leaps to catch it", 18, (1, 1, 1, 0.9), "UpperLeft",
              placement=rect((0, 1), (0, 1), (0, 1), (26, -60), (600, 50))),
        label("Catch", "No fish caught yet", 22, (1, 0.95, 0.6, 1), "UpperRight",
              placement=rect((1, 1), (1, 1), (1, 1), (-24, -20), (520, 34))),
    ])
    objects = [
        obj("Main Camera", [comp("Camera", fieldOfView=55, clearColor=[0.55, 0.78, 0.95, 1])], tag="MainCamera",
            position=[-0.3, 6.9, -6.0], rotation=[46, 0, 0]),
        mesh("Ground", "plane", "garden/grass", scale=[2.2, 1, 1.8], position=[0, 0, 3]),
        mesh("Path", "cube", "garden/path", position=[-1.0, 0.005, 4.1], scale=[11, 0.01, 0.9]),
        # The fish swim to points of a rectangle well inside the water (x 1.9 to 6.1, z -1.45 to
        # 2.05): a turning fish swings wide of its target, and a leap carries it half a unit on.
        obj("Pond", [comp("FishSpawner", goodFishPrefab="garden/fish_good", badFishPrefab="garden/fish_bad",
                          minX=3.0, maxX=5.0, minZ=-0.5, maxZ=1.1, waterSurfaceHeight=0.06, maxFish=5)], [
            mesh("Rim", "cylinder", "garden/stone", position=[4, 0.02, 0.3], scale=[4.6, 0.02, 3.9]),
            mesh("Water", "cylinder", "garden/water", position=[4, 0.04, 0.3], scale=[4.2, 0.02, 3.5]),
        ]),
        obj("Garden", [comp("GardenCats", families=2, strays=3, areaMin=[-3.4, -1.6], areaMax=[1.6, 2.8], selectOnStart=2,
                                  barsBelow="Canvas HUD/Hint:RectNode")]),
        obj("Tap Input", [comp("PointerInput"), comp("GardenTapInput", catchLabel="Canvas HUD/Catch:Text")]),
        caravan(),
        hud,
    ] + cow() + spinners() + decoration()
    write("scenes/Garden.json", {"objects": objects})


if __name__ == "__main__":
    materials()
    sprites()
    cat_animator()
    cow_animator()
    fish_animator()
    cat_template()
    other_templates()
    records()
    garden_scene()
    print("wrote the Garden's content into", CONTENT)
