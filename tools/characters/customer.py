"""Customers: the template Prefab/Customer/Customer, which carries all four looks (the game
shows one per customer), and the body controller anim/Customer."""

import math

from rig import (CREAM, INK, SHIRTS, SLATE, WHITE, Rig, add, cycle, mesh, node, on_sphere,
                 wave)
import parts

BODY_PIVOT = [0, 0.18, 0]
HEAD_PIVOT = [0, 0.6, 0]
HEAD_CENTRE = [0, 0.24, 0]
HEAD_RADIUS = 0.27
SHOULDER_L = [-0.26, 0.48, 0]
SHOULDER_R = [0.26, 0.48, 0]
ARM_LENGTH = 0.25
HIP_L = [-0.11, 0.22, 0]
HIP_R = [0.11, 0.22, 0]
ARM_REST_L = [0, 0, -8]
ARM_REST_R = [0, 0, 8]
PRODUCTS = 8

LOOKS = [
    # name, shirt, skin, hair colour, hair style, trousers, accent; "look_<n>" in the template
    ("Customer", SHIRTS[0], "#F1C7A5", "#E0607E", "cap", SLATE, WHITE),
    ("Customer_2", SHIRTS[1], "#C68B59", "#3A2A24", "bun", "#3B3F58", "#FFD447"),
    ("Customer_3", SHIRTS[2], "#EDB98F", "#C8602E", "spiky", "#4D535E", "#7A4B27"),
    ("Customer_4", SHIRTS[3], "#8D5A3B", "#C27A4E", "bob", "#3B3F58", "#D7FAFF"),
]


def darker(hex_rgb, f=0.78):
    v = int(hex_rgb[1:7], 16)
    r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
    return "#{:02X}{:02X}{:02X}".format(int(r * f), int(g * f), int(b * f))


def hair(style, colour, accent):
    c, r = HEAD_CENTRE, HEAD_RADIUS
    top = [c[0], c[1] + 0.07, c[2] - 0.03]
    if style == "cap":
        return [
            mesh("capDome", "sphere", colour, [0, c[1] + 0.1, -0.01], [0.58, 0.4, 0.58]),
            mesh("capBrim", "cylinder", darker(colour), [0, c[1] + 0.13, 0.2], [0.4, 0.035, 0.3],
                 [-8, 0, 0]),
            mesh("capButton", "sphere", accent, [0, c[1] + 0.3, 0], [0.06, 0.05, 0.06]),
            mesh("hairBack", "sphere", "#6B4A32", [0, c[1] - 0.02, -0.1], [0.5, 0.36, 0.4]),
        ]
    if style == "bun":
        return [
            mesh("hairCap", "sphere", colour, top, [0.6, 0.5, 0.58]),
            mesh("bun", "sphere", colour, [0, c[1] + 0.3, -0.08], [0.24, 0.22, 0.24]),
            mesh("scrunchie", "cylinder", accent, [0, c[1] + 0.21, -0.06], [0.16, 0.05, 0.16]),
        ]
    if style == "spiky":
        kids = [mesh("hairCap", "sphere", colour, top, [0.59, 0.48, 0.58])]
        for k, (x, z, tilt) in enumerate([(-0.12, 0.06, -25), (0, 0.1, 0), (0.12, 0.06, 25),
                                          (-0.08, -0.1, -15), (0.08, -0.1, 15)]):
            kids.append(mesh(f"spike{k}", "cone", colour, [x, c[1] + 0.27, z], [0.14, 0.18, 0.14],
                             [-10 if z > 0 else 10, 0, -tilt]))
        return kids
    # bob with glasses
    return [
        mesh("hairCap", "sphere", colour, [0, c[1] + 0.03, -0.03], [0.62, 0.56, 0.6]),
        mesh("bobL", "rounded_box", colour, [-0.24, c[1] - 0.06, -0.02], [0.12, 0.3, 0.4]),
        mesh("bobR", "rounded_box", colour, [0.24, c[1] - 0.06, -0.02], [0.12, 0.3, 0.4]),
        mesh("glassL", "cylinder", accent, [-0.09, c[1] + 0.03, 0.265], [0.13, 0.015, 0.11],
             [90, 0, 0]),
        mesh("glassR", "cylinder", accent, [0.09, c[1] + 0.03, 0.265], [0.13, 0.015, 0.11],
             [90, 0, 0]),
        mesh("bridge", "box", INK, [0, c[1] + 0.04, 0.27], [0.06, 0.015, 0.015]),
    ]


def look_group(index, children):
    """The parts of one look under one moving bone: "look_<n>" (from 1), only the first
    shown in the template; the game shows one look per customer it sends in."""
    return node(f"look_{index + 1}", children=children, active=index == 0)


def build_head(looks):
    c, r = HEAD_CENTRE, HEAD_RADIUS
    kids = [parts.eyes_node(c, spacing=0.09, height=0.03, radius=r, size=0.085)]
    for side in (-1, 1):
        p, rot = on_sphere(c, r - 0.008, (side * 0.55, -0.25, 0.8))
        kids.append(mesh("cheek" + ("L" if side < 0 else "R"), "sphere", "#EE8F8F", p,
                         [0.08, 0.05, 0.02], rot))
    # A small smile: a flat bar with turned-up ends.
    kids.append(mesh("smile", "box", INK, [0, 0.14, 0.262], [0.07, 0.02, 0.015]))
    kids.append(mesh("smileL", "box", INK, [-0.045, 0.15, 0.258], [0.035, 0.02, 0.015],
                     [0, -10, -35]))
    kids.append(mesh("smileR", "box", INK, [0.045, 0.15, 0.258], [0.035, 0.02, 0.015],
                     [0, 10, 35]))
    for i, (_, _, skin, hair_colour, style, _, accent) in enumerate(looks):
        own = [mesh("skull", "sphere", skin, c, [0.56, 0.54, 0.54])]
        for side in (-1, 1):
            own.append(mesh("ear" + ("L" if side < 0 else "R"), "sphere", darker(skin, 0.92),
                            [side * 0.27, 0.22, 0], [0.07, 0.11, 0.08]))
        kids.append(look_group(i, own + hair(style, hair_colour, accent)))
    return node("head", HEAD_PIVOT, comps=[{"type": "Eyes"}], children=kids)


def build_arm(name, pivot, rest, looks, extra=None):
    kids = [look_group(i, [
        mesh("sleeve", "capsule", shirt, [0, -0.08, 0], [0.15, 0.24, 0.15]),
        mesh("hand", "sphere", skin, [0, -ARM_LENGTH, 0], [0.13, 0.13, 0.13]),
    ]) for i, (_, shirt, skin, *_rest) in enumerate(looks)]
    if extra:
        kids += extra
    return node(name, pivot, rest, children=kids)


def build_bubble():
    icon = node("icon", comps=[{"type": "Image", "sprite": "Atlas/UI/product_sausage",
                                "preserveAspect": True, "raycastTarget": False}],
                rect={"anchoredPosition": [0, 8], "sizeDelta": [84, 84]})
    tip = node("tip", comps=[{"type": "Image", "sprite": "Atlas/UI/bubble_order",
                              "raycastTarget": False}],
               rect={"sizeDelta": [136, 136]}, children=[icon])
    return node("UI", [0, 1.68, 0], scale=[0.0048] * 3,
                comps=[{"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 2}],
                rect={"sizeDelta": [136, 136]}, children=[tip])


def build_template(looks=LOOKS):
    """The one customer template, "Customer", carrying every look of LOOKS."""
    bag = node("bag", [0, -ARM_LENGTH - 0.02, 0.02],
               children=[parts.takeaway_bag(k + 1, active=False) for k in range(PRODUCTS)])
    shirts = [look_group(i, [
        mesh("torso", "capsule", shirt, [0, 0.3, 0], [0.5, 0.62, 0.44], shadow=0.36),
        mesh("hem", "cylinder", darker(shirt), [0, 0.07, 0], [0.5, 0.05, 0.45]),
        mesh("pocket", "rounded_box", darker(shirt, 0.88), [0.1, 0.38, 0.205],
             [0.1, 0.09, 0.03]),
    ]) for i, (_, shirt, *_rest) in enumerate(looks)]
    body = node("body", BODY_PIVOT, children=shirts + [
        mesh("collar", "cylinder", CREAM, [0, 0.57, 0.0], [0.28, 0.05, 0.26]),
        build_head(looks),
        build_arm("armL", SHOULDER_L, ARM_REST_L, looks),
        build_arm("armR", SHOULDER_R, ARM_REST_R, looks, [bag]),
    ])
    legs = [node(n, hip, children=[look_group(i, [
        mesh("leg", "capsule", trousers, [0, -0.09, 0], [0.15, 0.28, 0.15]),
    ]) for i, (_, _, _, _, _, trousers, _) in enumerate(looks)] + [
        mesh("shoe", "rounded_box", INK, [0, -0.18, 0.03], [0.15, 0.08, 0.22]),
    ]) for n, hip in (("legL", HIP_L), ("legR", HIP_R))]
    player = node("player", comps=[{"type": "Animator", "controller": "anim/Customer"}],
                  children=[node("rig", children=legs + [body])])
    customer = node("customer", children=[player, build_bubble()])
    items = [f"customer/player/rig/body/armR/bag/Item_{k + 1}" for k in range(PRODUCTS)]
    return node("Customer", comps=[{"type": "CustomerView", "itemList": items,
                                    "animEye": "customer/player/rig/body/head/eyes"}],
                children=[customer])


def make_rig():
    r = Rig()
    r.slot("rig", "rig", "position", [0, 0, 0])
    r.slot("bodyPos", "rig/body", "position", BODY_PIVOT)
    r.slot("bodyRot", "rig/body", "rotation", [0, 0, 0])
    r.slot("bodyScale", "rig/body", "scale", [1, 1, 1])
    r.slot("head", "rig/body/head", "rotation", [0, 0, 0])
    r.slot("armL", "rig/body/armL", "rotation", ARM_REST_L)
    r.slot("armR", "rig/body/armR", "rotation", ARM_REST_R)
    r.slot("legL", "rig/legL", "rotation", [0, 0, 0])
    r.slot("legR", "rig/legR", "rotation", [0, 0, 0])
    return r


def walk(length, bounce, arm_amp, head_tilt=0.0):
    s = 8
    return {
        "legL": cycle(length, s, lambda p: [-32 * math.sin(2 * math.pi * p), 0, 0]),
        "legR": cycle(length, s, lambda p: [32 * math.sin(2 * math.pi * p), 0, 0]),
        "armL": cycle(length, s, lambda p: [wave(p, arm_amp), 0, -10]),
        "armR": cycle(length, s, lambda p: [wave(p, -arm_amp), 0, 10]),
        "bodyPos": cycle(length, s, lambda p: add(BODY_PIVOT, [0, bounce * (1 + math.cos(
            4 * math.pi * p)) / 2, 0])),
        "bodyRot": cycle(length, s, lambda p: [4, wave(p, 6), wave(p, 3)]),
        "bodyScale": cycle(length, s, lambda p: [1, 1 - 0.025 * (1 - math.cos(4 * math.pi * p)) / 2,
                                                 1]),
        "head": cycle(length, s, lambda p: [-3, wave(p, -4), head_tilt + wave(p, -3)]),
    }


def build_clips():
    r = make_rig()
    s = 8
    breathe = {
        "bodyScale": cycle(1.2, s, lambda p: [1 - 0.01 * math.sin(2 * math.pi * p),
                                              1 + 0.025 * math.sin(2 * math.pi * p),
                                              1 - 0.01 * math.sin(2 * math.pi * p)]),
        "armL": cycle(1.2, s, lambda p: [wave(p, 3, 0.1), 0, -8]),
        "armR": cycle(1.2, s, lambda p: [wave(p, 3, 0.1), 0, 8]),
        "head": cycle(1.2, s, lambda p: [0, 0, wave(p, 3, 0.3)]),
    }
    look = dict(breathe)
    look["head"] = [(0, [0, 0, 0]), (0.25, [-6, 30, 0]), (0.55, [-6, 30, 0]), (0.85, [-6, -30, 0]),
                    (1.0, [-6, -30, 0]), (1.2, [0, 0, 0])]
    tap = dict(breathe)
    tap["legR"] = cycle(1.2, 12, lambda p: [-12 * max(0.0, math.sin(2 * math.pi * 4 * p)), 0, 0])
    tap["armL"] = [(0, ARM_REST_L), (0.2, [-15, 0, -45]), (1.0, [-15, 0, -45]), (1.2, ARM_REST_L)]
    tap["armR"] = [(0, ARM_REST_R), (0.2, [-15, 0, 45]), (1.0, [-15, 0, 45]), (1.2, ARM_REST_R)]
    tap["head"] = cycle(1.2, 12, lambda p: [-8, 0, wave(p * 2, 6)])
    clips = [
        r.clip("idle", 1.2, breathe, loop=True),
        r.clip("idle_look", 1.2, look),
        r.clip("idle_tap", 1.2, tap),
        r.clip("walk", 0.6, walk(0.6, 0.03, 26), loop=True),
        # Ordering: nodding, pointing and a little bounce.
        r.clip("talk", 0.8, {
            "armR": cycle(0.8, s, lambda p: [-75 + wave(p, 18), -15, 20]),
            "armL": cycle(0.8, s, lambda p: [-20, 0, -12]),
            "head": cycle(0.8, s, lambda p: [wave(p * 2, 8), 0, 5]),
            "bodyScale": cycle(0.8, s, lambda p: [1, 1 + 0.03 * abs(math.sin(2 * math.pi * p)),
                                                  1]),
        }, loop=True),
        # Served: a hop for joy with the bag held up.
        r.clip("happy", 0.5, {
            "rig": [(0, [0, 0, 0]), (0.2, [0, 0.16, 0]), (0.38, [0, 0, 0]), (0.5, [0, 0, 0])],
            "bodyScale": [(0, [1.1, 0.88, 1.1]), (0.12, [0.92, 1.1, 0.92]), (0.3, [1, 1, 1]),
                          (0.38, [1.12, 0.86, 1.12]), (0.5, [1.1, 0.88, 1.1])],
            "armL": [(0, [-20, 0, -60]), (0.2, [-20, 0, -140]), (0.4, [-20, 0, -60]),
                     (0.5, [-20, 0, -60])],
            "armR": [(0, [-40, 0, 40]), (0.2, [-150, 0, 20]), (0.4, [-40, 0, 40]),
                     (0.5, [-40, 0, 40])],
            "head": [(0, [8, 0, 0]), (0.2, [-15, 0, 0]), (0.5, [8, 0, 0])],
            "legL": [(0, [0, 0, 0]), (0.2, [-20, 0, 0]), (0.38, [0, 0, 0])],
            "legR": [(0, [0, 0, 0]), (0.2, [15, 0, 0]), (0.38, [0, 0, 0])],
        }, loop=True),
        # Leaving with the bag: a bouncy, happy walk.
        r.clip("leave", 0.6, walk(0.6, 0.07, 34, head_tilt=6), loop=True),
    ]
    return clips


def build_controller():
    def cond(p, mode="If"):
        return {"parameter": p, "mode": mode}

    return {
        "name": "Customer",
        "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Talking", "type": "bool"},
                       {"name": "Carry", "type": "bool"}],
        "clips": build_clips(),
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "idle", "loop": True},
            {"name": "IdleLook", "clip": "idle_look"},
            {"name": "IdleTap", "clip": "idle_tap"},
            {"name": "Walk", "clip": "walk"},
            {"name": "Talk", "clip": "talk"},
            {"name": "Happy", "clip": "happy"},
            {"name": "Leave", "clip": "leave"},
        ],
        "transitions": [
            {"from": "Any", "to": "Leave", "duration": 0.1,
             "conditions": [cond("Walk"), cond("Carry")]},
            {"from": "Any", "to": "Walk", "duration": 0.1,
             "conditions": [cond("Walk"), cond("Carry", "IfNot")]},
            {"from": "Any", "to": "Happy", "duration": 0.08,
             "conditions": [cond("Carry"), cond("Walk", "IfNot")]},
            {"from": "Any", "to": "Talk", "duration": 0.12,
             "conditions": [cond("Talking"), cond("Walk", "IfNot"), cond("Carry", "IfNot")]},
            {"from": "Walk", "to": "Idle", "duration": 0.12, "conditions": [cond("Walk", "IfNot")]},
            {"from": "Talk", "to": "Idle", "duration": 0.15,
             "conditions": [cond("Talking", "IfNot")]},
            {"from": "Happy", "to": "Idle", "duration": 0.12,
             "conditions": [cond("Carry", "IfNot")]},
            {"from": "Leave", "to": "Idle", "duration": 0.12,
             "conditions": [cond("Walk", "IfNot"), cond("Carry", "IfNot")]},
            # Waiting: idle variants in turn.
            {"from": "Idle", "to": "IdleLook", "exitTime": 2, "duration": 0.15},
            {"from": "IdleLook", "to": "IdleTap", "exitTime": 1, "duration": 0.15},
            {"from": "IdleTap", "to": "Idle", "exitTime": 1, "duration": 0.15},
        ],
    }


def eyes_controller():
    """Eye looks by the int "idleNum": 0 (and 1) open, 2 blink, 3 look left, 4 look right,
    5 look up, 6 happy squint, 7 wide, 8 double blink, 9 look down, 10 sleepy, 11 wink,
    12 closed. Values 2 to 7 (what customers draw) are all open, friendly looks."""
    r = Rig()
    r.slot("eye", "eye", "position", [0, 0, 0])
    r.slot("L", "eye/eyeL", "scale", [1, 1, 1])
    r.slot("R", "eye/eyeR", "scale", [1, 1, 1])
    one = [1, 1, 1]
    shut = [1.1, 0.12, 1]

    def hold(v):
        return [(0, v)]

    looks = [
        ("eyes_open", 0, {}),
        ("eyes_blink", 2, {"L": [(0, one), (0.07, shut), (0.16, one)],
                           "R": [(0, one), (0.07, shut), (0.16, one)]}),
        ("eyes_left", 3, {"eye": [(0, [0, 0, 0]), (0.12, [-0.035, 0, 0])]}),
        ("eyes_right", 4, {"eye": [(0, [0, 0, 0]), (0.12, [0.035, 0, 0])]}),
        ("eyes_up", 5, {"eye": [(0, [0, 0, 0]), (0.12, [0, 0.025, 0])]}),
        ("eyes_happy", 6, {"L": [(0, one), (0.1, [1.15, 0.35, 1])],
                           "R": [(0, one), (0.1, [1.15, 0.35, 1])],
                           "eye": [(0, [0, 0, 0]), (0.1, [0, 0.008, 0])]}),
        ("eyes_wide", 7, {"L": [(0, one), (0.1, [1.25, 1.25, 1])],
                          "R": [(0, one), (0.1, [1.25, 1.25, 1])]}),
        ("eyes_double_blink", 8, {"L": [(0, one), (0.06, shut), (0.13, one), (0.22, shut),
                                        (0.3, one)],
                                  "R": [(0, one), (0.06, shut), (0.13, one), (0.22, shut),
                                        (0.3, one)]}),
        ("eyes_down", 9, {"eye": [(0, [0, 0, 0]), (0.12, [-0.015, -0.022, 0])]}),
        ("eyes_sleepy", 10, {"L": [(0, one), (0.2, [1.05, 0.45, 1])],
                             "R": [(0, one), (0.2, [1.05, 0.45, 1])],
                             "eye": [(0, [0, 0, 0]), (0.2, [0, -0.01, 0])]}),
        ("eyes_wink", 11, {"L": [(0, one), (0.08, shut)], "R": hold(one)}),
        ("eyes_closed", 12, {"L": [(0, one), (0.1, shut)], "R": [(0, one), (0.1, shut)],
                             "eye": [(0, [0, 0, 0]), (0.1, [0, -0.012, 0])]}),
    ]
    clips, states, transitions = [], [], []
    for clip_name, value, keys in looks:
        state = "Look" + str(value)
        clips.append(r.clip(clip_name, 0.5, keys))
        states.append({"name": state, "clip": clip_name})
        values = [0, 1] if value == 0 else [value]
        for v in values:
            transitions.append({"from": "Any", "to": state, "conditions": [
                {"parameter": "idleNum", "mode": "Equals", "threshold": v}]})
    return {"name": "Eyes", "parameters": [{"name": "idleNum", "type": "int"}], "clips": clips,
            "defaultState": "Look0", "states": states, "transitions": transitions}
