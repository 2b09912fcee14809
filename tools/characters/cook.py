"""The zombie cook: template Prefab/Cashier/Cashier and its body controller anim/Cashier."""

import math

from rig import (BONE, CREAM, DIRT, FAT, GOLD, GOLD_RIM, INK, MEAT, MEAT_DARK, METAL_LIGHT,
                 METAL_SHINE, RED_HINT, SKIN, SKIN_DARK, SLATE, STAR, WHITE, WOOD, WOOD_DARK,
                 WOOD_LIGHT, EMBER, EMBER_LIGHT, Rig, add, cycle, mesh, node, on_sphere, rotate,
                 wave)
import effects
import parts

# Body layout (player-local, feet on y = 0, facing +z).
BODY_PIVOT = [0, 0.2, 0]  # hips: squash and stretch scale from here
HEAD_PIVOT = [0, 0.72, 0]  # neck, body-local
HEAD_CENTRE = [0, 0.27, 0]  # head-local
HEAD_RADIUS = 0.32
SHOULDER_L = [-0.31, 0.58, 0.0]  # body-local
SHOULDER_R = [0.31, 0.58, 0.0]
ARM_LENGTH = 0.3  # shoulder to the centre of the hand
ITEMS_POS = [0, 0.5, 0.34]  # body-local: between the hands of the carry pose
HIP_L = [-0.13, 0.24, 0]
HIP_R = [0.13, 0.24, 0]

ARM_REST_L = [0, 0, -10]
ARM_REST_R = [0, 0, 10]
CARRY_L = [-70, 25, -10]
CARRY_R = [-70, -25, 10]


def build_leg(name, pivot):
    return node(name, pivot, children=[
        mesh("leg", "capsule", SLATE, [0, -0.1, 0], [0.17, 0.3, 0.17]),
        mesh("shoe", "rounded_box", INK, [0, -0.19, 0.03], [0.18, 0.1, 0.25]),
    ])


def build_arm(name, pivot, rest, extra=None):
    children = [
        mesh("sleeve", "capsule", WHITE, [0, -0.1, 0], [0.18, 0.3, 0.18]),
        mesh("cuff", "cylinder", CREAM, [0, -0.21, 0], [0.17, 0.05, 0.17]),
        mesh("hand", "sphere", SKIN_DARK, [0, -ARM_LENGTH, 0], [0.16, 0.16, 0.16]),
    ]
    if extra:
        children += extra
    return node(name, pivot, rest, children=children)


def build_head():
    c, r = HEAD_CENTRE, HEAD_RADIUS
    kids = [mesh("skull", "sphere", SKIN, c, [0.68, 0.64, 0.64])]
    # Darker skin spots, ears and a stitched scar: zombie, but friendly.
    for i, (d, size) in enumerate([((-0.75, 0.35, 0.45), 0.11), ((0.8, -0.05, 0.45), 0.08),
                                   ((-0.3, 0.8, -0.5), 0.12)]):
        p, rot = on_sphere(c, r - 0.01, d)
        kids.append(mesh(f"spot{i}", "sphere", SKIN_DARK, p, [size, size, 0.04], rot))
    for side in (-1, 1):
        kids.append(mesh("ear" + ("L" if side < 0 else "R"), "sphere", SKIN_DARK,
                         [side * 0.33, 0.25, 0], [0.08, 0.15, 0.1]))
    scar_pos, scar_rot = on_sphere(c, r, (0.45, 0.55, 0.7), 0.004)
    scar = node("scar", scar_pos, scar_rot, children=[
        mesh("line", "box", INK, [0, 0, 0], [0.17, 0.018, 0.012], [0, 0, -25]),
    ] + [mesh(f"stitch{k}", "box", INK, rotate([0, 0, -25], [x, 0, 0]), [0.014, 0.06, 0.012],
              [0, 0, -25]) for k, x in enumerate((-0.05, 0.0, 0.05))])
    kids.append(scar)
    # Mouth: a crooked grin with one tooth.
    kids.append(mesh("mouth", "box", INK, [0.02, 0.15, 0.3], [0.14, 0.026, 0.02], [0, 8, -7]))
    kids.append(mesh("tooth", "box", WHITE, [0.055, 0.133, 0.302], [0.035, 0.032, 0.012],
                     [0, 8, -7]))
    kids.append(parts.eyes_node(c, spacing=0.11, height=0.03, radius=r, size=0.1))
    # Chef hat, tilted a little: a band and a puffy top.
    hat = node("hat", [0, 0.5, 0], [0, 0, -7], children=[
        mesh("band", "cylinder", WHITE, [0, 0.06, 0], [0.5, 0.15, 0.48]),
        mesh("bandLine", "cylinder", CREAM, [0, 0.0, 0], [0.51, 0.03, 0.49]),
        mesh("puffL", "sphere", WHITE, [-0.14, 0.2, 0.03], [0.28, 0.26, 0.28]),
        mesh("puffR", "sphere", WHITE, [0.14, 0.2, 0.03], [0.28, 0.26, 0.28]),
        mesh("puffB", "sphere", WHITE, [0, 0.2, -0.1], [0.3, 0.28, 0.3]),
        mesh("puffTop", "sphere", WHITE, [0, 0.27, 0], [0.36, 0.3, 0.36]),
    ])
    kids.append(hat)
    return node("head", HEAD_PIVOT, comps=[{"type": "Eyes"}], children=kids)


def build_apron():
    kids = [
        mesh("skirt", "cylinder", WOOD, [0, 0.11, 0], [0.64, 0.3, 0.6]),
        mesh("skirtHem", "cylinder", WOOD_DARK, [0, -0.035, 0], [0.65, 0.03, 0.61]),
        mesh("bib", "rounded_box", WOOD, [0, 0.37, 0.245], [0.3, 0.25, 0.08]),
        mesh("patch", "rounded_box", WOOD_LIGHT, [0.15, 0.09, 0.268], [0.13, 0.11, 0.03],
             [0, 27, 0]),
    ]
    # Stitches: a running seam along the top of the skirt, a cross-stitched patch and a line
    # down the bib.
    for k, ang in enumerate(range(-60, 61, 20)):
        a = math.radians(ang)
        p = [0.322 * math.sin(a), 0.225, 0.302 * math.cos(a)]
        kids.append(mesh(f"seam{k}", "box", CREAM, p, [0.045, 0.016, 0.012], [0, ang, 0]))
    for k, (dx, dy) in enumerate([(-0.045, 0.04), (0.045, 0.04), (-0.045, -0.04), (0.045, -0.04)]):
        p = add([0.15, 0.09, 0.268], rotate([0, 27, 0], [dx, dy, 0.018]))
        kids.append(mesh(f"cross{k}a", "box", CREAM, p, [0.035, 0.01, 0.01], [0, 27, 45]))
        kids.append(mesh(f"cross{k}b", "box", CREAM, p, [0.035, 0.01, 0.01], [0, 27, -45]))
    for k, y in enumerate((0.3, 0.37, 0.44)):
        kids.append(mesh(f"bibStitch{k}", "box", CREAM, [-0.08, y, 0.287], [0.012, 0.04, 0.01]))
    return node("apron", children=kids)


def build_items():
    knife = node("Knife", active=False, children=[
        mesh("handle", "cylinder", WOOD_DARK, [0, 0, 0.0], [0.055, 0.12, 0.055], [90, 0, 0]),
        mesh("blade", "box", METAL_LIGHT, [0, -0.05, -0.17], [0.03, 0.15, 0.24]),
        mesh("edge", "box", METAL_SHINE, [0, -0.12, -0.17], [0.035, 0.03, 0.24]),
        mesh("rivet", "sphere", METAL_SHINE, [0, -0.02, -0.1], [0.04, 0.04, 0.04]),
    ])
    box = parts.steak_box("SteakBox", [0, 0, 0.02], active=False)
    products = [parts.raw_product(k + 1, active=False) for k in range(8)]
    return node("items", ITEMS_POS, children=[knife, box] + products)


def build_seasoning():
    # A pepper shaker held in the left fist; its cap points out of the fist's back (local -z),
    # so it pours when the arm is raised forward.
    return node("seasoning", [0, -ARM_LENGTH, 0], active=False, children=[
        mesh("body", "cylinder", EMBER, [0, 0, -0.06], [0.1, 0.16, 0.1], [90, 0, 0]),
        mesh("band", "cylinder", WHITE, [0, 0, -0.06], [0.105, 0.03, 0.105], [90, 0, 0]),
        mesh("cap", "sphere", METAL_LIGHT, [0, 0, -0.15], [0.1, 0.1, 0.07]),
    ])


def build_progress_bar():
    fill = node("fill", comps=[{"type": "Image", "sprite": "Atlas/UI/bar_fill",
                                "imageType": "Filled", "fillMethod": "Horizontal",
                                "fillAmount": 0.6, "raycastTarget": False}],
                rect={"sizeDelta": [184, 30]})
    fillbg = node("fillbg", comps=[{"type": "Image", "sprite": "Atlas/UI/bar_bg",
                                    "imageType": "Sliced", "raycastTarget": False}],
                  rect={"sizeDelta": [200, 48]}, children=[fill])
    gain = node("txtGain", comps=[{"type": "Text", "text": "+12", "fontSize": 44, "bold": True,
                                   "alignment": "MiddleCenter", "color": GOLD,
                                   "raycastTarget": False}],
                rect={"anchoredPosition": [0, 58], "sizeDelta": [260, 60]})
    return node("Progress bar", [0, 2.2, 0], scale=[0.005, 0.005, 0.005], active=False,
                comps=[{"type": "Canvas", "renderMode": "WorldSpace"}],
                rect={"sizeDelta": [260, 120]}, children=[fillbg, gain])


def build_template():
    body = node("body", BODY_PIVOT, children=[
        mesh("torso", "capsule", WHITE, [0, 0.35, 0], [0.6, 0.74, 0.55], shadow=0.42),
        mesh("collar", "cylinder", CREAM, [0, 0.68, 0], [0.34, 0.06, 0.32]),
        build_apron(),
        mesh("button1", "sphere", CREAM, [0.16, 0.55, 0.215], [0.04, 0.04, 0.03]),
        mesh("button2", "sphere", CREAM, [-0.16, 0.55, 0.215], [0.04, 0.04, 0.03]),
        build_head(),
        build_arm("armL", SHOULDER_L, ARM_REST_L, [build_seasoning()]),
        build_arm("armR", SHOULDER_R, ARM_REST_R),
        build_items(),
    ])
    rig = node("rig", children=[build_leg("legL", HIP_L), build_leg("legR", HIP_R), body])
    birth = node("birthFx", children=[
        effects.birth_dirt("dirt"),
        effects.birth_soul("soul"),
    ])
    player = node("player", comps=[{"type": "Animator", "controller": "anim/Cashier"},
                                   {"type": "AnimEvent"}], children=[rig, birth])
    waiter = node("waiter", children=[player, build_progress_bar(), effects.sleep_zzz("sleep")])
    items = "waiter/player/rig/body/items"
    return node("Cashier", comps=[
        {"type": "CashierView", "itemsParent": items,
         "seasoningTr": "waiter/player/rig/body/armL/seasoning",
         "animEye": "waiter/player/rig/body/head/eyes"},
        {"type": "NavMeshAgent", "speed": 1.25, "angularSpeed": 720, "radius": 0.28,
         "stoppingDistance": 0, "updateRotation": False},
    ], children=[waiter])


# --- animation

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
    r.slot("items", "rig/body/items", "position", ITEMS_POS)
    r.slot("knifePos", "rig/body/items/Knife", "position", knife_at(ARM_REST_R)[0])
    r.slot("knifeRot", "rig/body/items/Knife", "rotation", ARM_REST_R)
    # The birth's dirt and soul are switched on by the birth and left to play out.
    r.slot("dirt", "birthFx/dirt", "active", False, shared=False)
    r.slot("soul", "birthFx/soul", "active", False, shared=False)
    return r


def knife_at(arm_rot):
    """The knife's place (items-local) and rotation when the right hand is at `arm_rot`."""
    hand = add(SHOULDER_R, rotate(arm_rot, [0, -ARM_LENGTH, 0]))
    return [hand[i] - ITEMS_POS[i] for i in range(3)], list(arm_rot)


def lerp_keys(keys, t):
    if t <= keys[0][0]:
        return list(keys[0][1])
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            return [v0[i] + (v1[i] - v0[i]) * f for i in range(3)]
    return list(keys[-1][1])


def knife_keys(arm_keys, length, step=0.025):
    """Knife keys that follow the right hand through `arm_keys` (sampled densely, so the
    knife stays in the fist between the arm's keys)."""
    pos, rot = [], []
    n = int(round(length / step))
    for i in range(n + 1):
        t = length * i / n
        p, r = knife_at(lerp_keys(arm_keys, t))
        pos.append((t, p))
        rot.append((t, r))
    return pos, rot


def walk_keys(length, carry):
    s = 8

    def leg(sign):
        return cycle(length, s, lambda p: [sign * -30 * math.sin(2 * math.pi * p), 0, 0])

    keys = {
        "legL": leg(1),
        "legR": leg(-1),
        "bodyPos": cycle(length, s, lambda p: [0, 0.2 + 0.035 * (1 + math.cos(4 * math.pi * p)) / 2,
                                               0]),
        "bodyRot": cycle(length, s, lambda p: [7, wave(p, 5), wave(p, 4 if not carry else 2)]),
        "bodyScale": cycle(length, s, lambda p: [1 + 0.02 * (1 - math.cos(4 * math.pi * p)) / 2,
                                                 1 - 0.03 * (1 - math.cos(4 * math.pi * p)) / 2,
                                                 1 + 0.02 * (1 - math.cos(4 * math.pi * p)) / 2]),
        "head": cycle(length, s, lambda p: [-4, wave(p, -4), wave(p, -5)]),
    }
    if carry:
        keys["armL"] = cycle(length, s, lambda p: [CARRY_L[0] + wave(p, 3, 0.25, 0), CARRY_L[1],
                                                   CARRY_L[2]])
        keys["armR"] = cycle(length, s, lambda p: [CARRY_R[0] + wave(p, 3, 0.25, 0), CARRY_R[1],
                                                   CARRY_R[2]])
        keys["items"] = cycle(length, s, lambda p: add(ITEMS_POS, [0, 0.012 * math.cos(
            4 * math.pi * p), 0]))
    else:
        keys["armL"] = cycle(length, s, lambda p: [wave(p, 28), 0, -12])
        keys["armR"] = cycle(length, s, lambda p: [wave(p, -28), 0, 12])
    return keys


def idle_keys(length):
    s = 8
    return {
        "bodyScale": cycle(length, s, lambda p: [1 - 0.012 * math.sin(2 * math.pi * p),
                                                 1 + 0.028 * math.sin(2 * math.pi * p),
                                                 1 - 0.012 * math.sin(2 * math.pi * p)]),
        "armL": cycle(length, s, lambda p: [wave(p, 4, 0.1), 0, -10 + wave(p, -3)]),
        "armR": cycle(length, s, lambda p: [wave(p, 4, 0.1), 0, 10 + wave(p, 3)]),
        "head": cycle(length, s, lambda p: [wave(p, 2, 0.2), 0, wave(p, 3, 0.35)]),
    }


def build_clips():
    r = make_rig()
    clips = []

    # Idle: breathing and a slow sway.
    clips.append(r.clip("idle", 1.25, idle_keys(1.25), loop=True))

    # Looking around, then a scratch under the hat.
    clips.append(r.clip("idle_look", 1.25, {
        "head": [(0, [0, 0, 0]), (0.25, [-5, 35, 4]), (0.55, [-5, 35, 4]), (0.85, [-5, -35, -4]),
                 (1.05, [-5, -35, -4]), (1.25, [0, 0, 0])],
        "bodyRot": [(0, [0, 0, 0]), (0.25, [0, 6, 0]), (0.55, [0, 6, 0]), (0.85, [0, -6, 0]),
                    (1.25, [0, 0, 0])],
        "armR": [(0, ARM_REST_R), (0.3, ARM_REST_R), (0.55, [-150, -30, 40]),
                 (0.7, [-160, -30, 30]), (0.85, [-150, -30, 40]), (1.25, ARM_REST_R)],
    }))

    # Talking with a customer or handing a box over: a friendly wave and nods.
    clips.append(r.clip("talk", 1.25, {
        "armR": [(0, ARM_REST_R), (0.2, [-110, -10, 35]), (0.4, [-120, -10, 10]),
                 (0.6, [-110, -10, 35]), (0.8, [-120, -10, 10]), (1.0, [-100, -10, 25]),
                 (1.25, ARM_REST_R)],
        "armL": [(0, ARM_REST_L), (0.4, [-35, 20, -15]), (0.9, [-35, 20, -15]),
                 (1.25, ARM_REST_L)],
        "head": cycle(1.25, 10, lambda p: [wave(p * 3, 7), 0, 6]),
        "bodyScale": cycle(1.25, 10, lambda p: [1, 1 + 0.03 * abs(math.sin(3 * math.pi * p)), 1]),
    }))

    # Dozing on its feet (the sleep particles and closed eyes come from the worker).
    clips.append(r.clip("sleep", 2.4, {
        "head": cycle(2.4, 8, lambda p: [26 + wave(p, 3), 0, 10]),
        "bodyRot": cycle(2.4, 8, lambda p: [9 + wave(p, 1.5), 0, 3]),
        "bodyScale": cycle(2.4, 8, lambda p: [1 + 0.015 * math.sin(2 * math.pi * p),
                                              0.95 + 0.025 * math.sin(2 * math.pi * p),
                                              1 + 0.015 * math.sin(2 * math.pi * p)]),
        "armL": cycle(2.4, 8, lambda p: [-6, 0, -4 + wave(p, -2)]),
        "armR": cycle(2.4, 8, lambda p: [-6, 0, 4 + wave(p, 2)]),
    }, loop=True))

    clips.append(r.clip("walk", 0.5, walk_keys(0.5, carry=False), loop=True))
    clips.append(r.clip("carry", 0.5, walk_keys(0.5, carry=True), loop=True))
    idle = idle_keys(1.0)
    idle["armL"] = cycle(1.0, 8, lambda p: [CARRY_L[0] + wave(p, 2), CARRY_L[1], CARRY_L[2]])
    idle["armR"] = cycle(1.0, 8, lambda p: [CARRY_R[0] + wave(p, 2), CARRY_R[1], CARRY_R[2]])
    idle["items"] = cycle(1.0, 8, lambda p: add(ITEMS_POS, [0, 0.01 * math.sin(2 * math.pi * p),
                                                           0]))
    clips.append(r.clip("carry_idle", 1.0, idle, loop=True))

    # Cutting: raise the cleaver, chop ("Cut" at the impact), rebound. One chop per clip.
    chop = 0.46
    arm = [(0, [-80, -15, 10]), (0.3, [-165, -15, 10]), (0.38, [-155, -15, 10]),
           (chop, [-88, -15, 10]), (0.52, [-78, -15, 10]), (0.75, [-80, -15, 10])]
    kpos, krot = knife_keys(arm, 0.75)
    clips.append(r.clip("cut", 0.75, {
        "armR": arm,
        "armL": [(0, [-55, 25, -10]), (chop, [-52, 25, -10]), (0.55, [-58, 25, -10]),
                 (0.75, [-55, 25, -10])],
        "bodyRot": [(0, [6, -6, 0]), (0.3, [0, -8, 2]), (chop, [12, -6, 0]), (0.75, [6, -6, 0])],
        "bodyScale": [(0, [1, 1, 1]), (0.3, [0.98, 1.04, 0.98]), (chop, [1.07, 0.92, 1.07]),
                      (0.56, [0.98, 1.03, 0.98]), (0.66, [1, 1, 1]), (0.75, [1, 1, 1])],
        "head": [(0, [8, 0, 0]), (0.3, [-6, 0, 0]), (chop + 0.04, [14, 0, 0]), (0.75, [8, 0, 0])],
        "knifePos": kpos,
        "knifeRot": krot,
    }, loop=True, events=[(chop, "Cut")]))

    # Cooking: shaking the pepper over the pan, then flipping ("bovines grill").
    s = 16
    clips.append(r.clip("cook", 1.0, {
        "armL": cycle(1.0, s, lambda p: [-145 + wave(p * 4, 14), 15, -10]),
        "armR": cycle(1.0, s, lambda p: [-55 + wave(p, 5), -20, 10]),
        "bodyRot": cycle(1.0, s, lambda p: [6, 0, wave(p, 4)]),
        "bodyScale": cycle(1.0, s, lambda p: [1, 1 + 0.02 * math.sin(4 * math.pi * p), 1]),
        "head": cycle(1.0, s, lambda p: [10, -12, wave(p, 4, 0.25)]),
    }, loop=True))
    clips.append(r.clip("bovines grill", 1.0, {
        "armR": [(0, [-50, -20, 10]), (0.2, [-115, -20, 10]), (0.3, [-60, -20, 10]),
                 (0.5, [-50, -20, 10]), (0.7, [-115, -20, 10]), (0.8, [-60, -20, 10]),
                 (1.0, [-50, -20, 10])],
        "armL": [(0, [-20, 0, -40]), (1.0, [-20, 0, -40])],
        "bodyScale": [(0, [1, 1, 1]), (0.2, [0.97, 1.05, 0.97]), (0.3, [1.05, 0.94, 1.05]),
                      (0.4, [1, 1, 1]), (0.7, [0.97, 1.05, 0.97]), (0.8, [1.05, 0.94, 1.05]),
                      (0.9, [1, 1, 1]), (1.0, [1, 1, 1])],
        "head": [(0, [12, 0, 0]), (0.25, [-4, 0, 0]), (0.4, [12, 0, 0]), (0.75, [-4, 0, 0]),
                 (0.9, [12, 0, 0]), (1.0, [12, 0, 0])],
        "bodyRot": [(0, [6, 0, 0]), (1.0, [6, 0, 0])],
    }, loop=True))

    # The grave birth: reaching up out of the soil, hauling out, a squashy landing. Dirt bursts
    # as the hands break the ground ("DigOut"), wisps of soul as the body pops out ("CarryOut"),
    # "CarryEnd" on landing. The worker has no job while it is being born, so these events
    # never touch a table point or a customer.
    up_l, up_r = [-172, 0, -14], [-172, 0, 14]
    clips.append(r.clip("born", 1.0, {
        "rig": [(0, [0, -1.75, 0]), (0.12, [0, -1.5, 0]), (0.32, [0, -0.9, 0]),
                (0.5, [0, 0.14, 0]), (0.62, [0, 0, 0]), (1.0, [0, 0, 0])],
        "bodyScale": [(0, [0.95, 1.08, 0.95]), (0.32, [0.95, 1.08, 0.95]),
                      (0.5, [0.88, 1.16, 0.88]), (0.62, [1.14, 0.84, 1.14]),
                      (0.76, [0.96, 1.05, 0.96]), (0.88, [1.01, 0.99, 1.01]), (1.0, [1, 1, 1])],
        "armL": [(0, up_l), (0.1, [-160, 0, -20]), (0.2, up_l), (0.32, [-160, 0, -20]),
                 (0.5, [-130, 0, -30]), (0.62, [-40, 0, -60]), (0.8, [-10, 0, -20]),
                 (1.0, ARM_REST_L)],
        "armR": [(0, up_r), (0.1, [-172, 0, 20]), (0.2, up_r), (0.32, [-160, 0, 20]),
                 (0.5, [-130, 0, 30]), (0.62, [-40, 0, 60]), (0.8, [-10, 0, 20]),
                 (1.0, ARM_REST_R)],
        "head": [(0, [-20, 0, 0]), (0.32, [-15, 0, 8]), (0.5, [-18, 0, -6]), (0.62, [10, 0, 0]),
                 (0.8, [-6, 0, 0]), (1.0, [0, 0, 0])],
        "legL": [(0, [0, 0, 0]), (0.45, [-25, 0, 0]), (0.55, [10, 0, 0]), (0.62, [0, 0, 0])],
        "legR": [(0, [0, 0, 0]), (0.45, [15, 0, 0]), (0.55, [-20, 0, 0]), (0.62, [0, 0, 0])],
        "dirt": [(0, False), (0.08, True)],
        "soul": [(0, False), (0.48, True)],
    }, events=[(0.08, "DigOut"), (0.5, "CarryOut"), (0.9, "CarryEnd")]))
    return clips


def build_controller():
    walk_speed = "WalkSpeed"
    work_speed = "WorkSpeed"

    def cond(p, mode="If"):
        return {"parameter": p, "mode": mode}

    stop = [cond("Walk", "IfNot"), cond("Carry", "IfNot"), cond("Cutting", "IfNot"),
            cond("Cooking", "IfNot")]
    return {
        "name": "Cashier",
        "parameters": [
            {"name": "Walk", "type": "bool"},
            {"name": "Carry", "type": "bool"},
            {"name": "Cutting", "type": "bool"},
            {"name": "Cooking", "type": "bool"},
            {"name": "WalkSpeed", "type": "float", "default": 1},
            {"name": "WorkSpeed", "type": "float", "default": 1},
        ],
        "clips": build_clips(),
        "defaultState": "Born",
        "states": [
            {"name": "Born", "clip": "born"},
            {"name": "Idle", "clip": "idle", "loop": True},
            {"name": "IdleAfterTalk", "clip": "idle", "loop": True},
            {"name": "IdleLook", "clip": "idle_look"},
            {"name": "Sleep", "clip": "sleep", "loop": True},
            {"name": "Talk", "clip": "talk"},
            {"name": "Walk", "clip": "walk", "speedParameter": walk_speed},
            {"name": "CarryWalk", "clip": "carry", "speedParameter": walk_speed},
            {"name": "CarryIdle", "clip": "carry_idle"},
            {"name": "Cut", "clip": "cut", "speedParameter": work_speed},
            {"name": "Cook", "clip": "cook", "speedParameter": work_speed},
            {"name": "Grill", "clip": "bovines grill", "speedParameter": work_speed},
        ],
        "transitions": [
            # What the worker is doing decides, from any state (checked first).
            {"from": "Any", "to": "Cut", "duration": 0.08, "conditions": [cond("Cutting")]},
            {"from": "Any", "to": "CarryWalk", "duration": 0.1,
             "conditions": [cond("Walk"), cond("Carry"), cond("Cutting", "IfNot"),
                            cond("Cooking", "IfNot")]},
            {"from": "Any", "to": "Walk", "duration": 0.1,
             "conditions": [cond("Walk"), cond("Carry", "IfNot"), cond("Cutting", "IfNot"),
                            cond("Cooking", "IfNot")]},
            {"from": "Any", "to": "CarryIdle", "duration": 0.12,
             "conditions": [cond("Carry"), cond("Walk", "IfNot"), cond("Cutting", "IfNot"),
                            cond("Cooking", "IfNot")]},
            # Cooking alternates between two clips, so it is entered from every other state
            # rather than from any state (which would cut the pair short).
        ] + [
            {"from": st, "to": "Cook", "duration": 0.12,
             "conditions": [cond("Cooking"), cond("Cutting", "IfNot")]}
            for st in ("Born", "Idle", "IdleAfterTalk", "IdleLook", "Sleep", "Talk", "Walk",
                       "CarryWalk", "CarryIdle", "Cut")
        ] + [
            # Born: climbs out, then stands.
            {"from": "Born", "to": "Idle", "exitTime": 1, "duration": 0.1},
            # A walk ends with a word (an order taken, a box handed over, home reached).
            {"from": "Walk", "to": "Talk", "duration": 0.12, "conditions": stop},
            {"from": "CarryWalk", "to": "Talk", "duration": 0.12, "conditions": stop},
            {"from": "Talk", "to": "IdleAfterTalk", "exitTime": 1, "duration": 0.15},
            # Idle variants and dozing off after about 3 s of standing at the default speed.
            {"from": "Idle", "to": "IdleLook", "exitTime": 2, "duration": 0.15},
            {"from": "IdleAfterTalk", "to": "IdleLook", "exitTime": 1, "duration": 0.15},
            {"from": "IdleLook", "to": "Sleep", "exitTime": 1, "duration": 0.3},
            # Work ends.
            {"from": "Cut", "to": "Idle", "duration": 0.12, "conditions": stop},
            {"from": "Cook", "to": "Grill", "exitTime": 1, "duration": 0.1},
            {"from": "Grill", "to": "Cook", "exitTime": 1, "duration": 0.1},
            {"from": "Cook", "to": "Idle", "duration": 0.12, "conditions": stop},
            {"from": "Grill", "to": "Idle", "duration": 0.12, "conditions": stop},
            {"from": "CarryIdle", "to": "Idle", "duration": 0.12, "conditions": stop},
        ],
    }
