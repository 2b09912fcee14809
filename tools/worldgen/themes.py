"""The five worlds' looks: colours of the floor, counter, stations and tables, and the
decoration around the restaurant (fences, trees, lamps, string lights, landmarks). Decoration
stands off the walking floor, so it never changes the navigation mesh."""

from parts import (box, capsule, cone, cyl, node, particles, plane, rbox, shade, sphere,
                   string_lights)

WOOD, WOOD_DARK = "#A0673A", "#7A4B27"
EMBER, EMBER_HOT = "#FF7A30", "#FFC24B"
GOLD, GOLD_RIM = "#FFD447", "#E8A317"
METAL, METAL_LIGHT = "#5B6270", "#8A93A3"
CREAM, OUTLINE = "#FFF6E5", "#2E2A3A"
SKIN, SKIN_DARK = "#8FCB6B", "#6FA64F"
BLUE, PINK, YELLOW, PURPLE = "#4FA3E0", "#E0607E", "#F2C94C", "#9B7FE6"
BULBS = [EMBER_HOT, "#FFE08A", EMBER_HOT, "#FFB36B"]


# --- shared decoration pieces ---------------------------------------------------------------

def flame(name, pos, size=0.1):
    return node(name, pos=pos, children=[
        sphere("glow", EMBER_HOT, (0, 0, 0), [size, size * 1.6, size]),
        sphere("core", "#FFF1C2", (0, -size * 0.15, 0), [size * 0.5, size * 0.8, size * 0.5])])


def lamp_post(name, pos, pole, lamp=EMBER_HOT, h=2.6):
    return node(name, pos=pos, children=[
        cyl("pole", pole, (0, h / 2, 0), 0.12, h),
        cyl("foot", shade(pole, -0.2), (0, 0.08, 0), 0.3, 0.16),
        rbox("cage", shade(pole, -0.1), (0, h + 0.18, 0), (0.34, 0.36, 0.34)),
        sphere("lamp", lamp, (0, h + 0.18, 0), [0.26, 0.3, 0.26]),
        cone("hat", shade(pole, -0.2), (0, h + 0.46, 0), 0.44, 0.22),
        node("glow", pos=(0, h + 0.18, 0), comps=[particles(
            playOnAwake=True, looping=True, duration=2.0, maxParticles=4, startLifetime=[1.5, 2],
            startSpeed=[0, 0], startSize=[1.1, 1.3], startColor="#FFC24B44",
            startColorB="#FF7A3033", rateOverTime=2, shape="Point",
            sizeOverLifetime=[0.9, 1.05], lifetimeColorEnd="#FFFFFF00", additive=True,
            seed=41)]),
    ])


def light_poles(ctx, pole, bulbs=BULBS, height=3.2):
    """Poles along both sides with garlands zig-zagging across the restaurant."""
    hx = ctx["half_x"] + 0.35
    kids = []
    zs = []
    z = ctx["top"] - 1.2
    while z > ctx["bottom"] + 0.8:
        zs.append(z)
        z -= 3.4
    for i, z in enumerate(zs):
        for sx in (-1, 1):
            kids.append(node("pole%d_%d" % (i, sx + 1), pos=(sx * hx, 0, z), children=[
                cyl("pole", pole, (0, height / 2, 0), 0.1, height),
                sphere("knob", shade(pole, 0.2), (0, height + 0.05, 0), 0.14)]))
    for i in range(len(zs)):
        z = zs[i]
        kids.append(string_lights("garland%d" % i, (-hx, height, z), (hx, height, z), 0.5, 14,
                                  bulbs))
        if i + 1 < len(zs):
            kids.append(string_lights("side%dL" % i, (-hx, height, z), (-hx, height, zs[i + 1]),
                                      0.35, 6, bulbs, glow=False))
            kids.append(string_lights("side%dR" % i, (hx, height, z), (hx, height, zs[i + 1]),
                                      0.35, 6, bulbs, glow=False))
    return kids


def fence(name, x0, z0, x1, z1, post, rail, spacing=0.7, h=0.7):
    length = ((x1 - x0) ** 2 + (z1 - z0) ** 2) ** 0.5
    n = max(1, int(length / spacing))
    kids = []
    import math
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    for i in range(n + 1):
        t = i / n
        kids.append(box("post%d" % i, post, (x0 + (x1 - x0) * t, h / 2, z0 + (z1 - z0) * t),
                        (0.12, h, 0.12)))
        kids.append(cone("tip%d" % i, post, (x0 + (x1 - x0) * t, h + 0.08, z0 + (z1 - z0) * t),
                         0.16, 0.16))
    for j, y in enumerate((h * 0.35, h * 0.75)):
        kids.append(box("rail%d" % j, rail, ((x0 + x1) / 2, y, (z0 + z1) / 2),
                        (0.06, 0.08, length), rot=(0, yaw, 0)))
    return node(name, children=kids)


def arch(name, pos, post, beam, sign, label_color, z_span=1.8, h=2.5):
    """An entrance gate spanning the customers' lane along z."""
    zc = z_span / 2
    return node(name, pos=pos, children=[
        rbox("postA", post, (0, h / 2, -zc), (0.3, h, 0.3)),
        rbox("postB", post, (0, h / 2, zc), (0.3, h, 0.3)),
        rbox("beam", beam, (0, h + 0.1, 0), (0.4, 0.3, z_span + 0.5)),
        rbox("sign", sign, (0, h + 0.55, 0), (0.16, 0.6, 1.5)),
        box("signText", label_color, (0.09, h + 0.55, 0), (0.02, 0.18, 1.0)),
        flame("torchA", (0, h + 0.4, -zc - 0.05), 0.14),
        flame("torchB", (0, h + 0.4, zc + 0.05), 0.14),
    ])


def dead_tree(name, pos, bark, scale=1.0):
    s = scale
    return node(name, pos=pos, children=[
        cyl("trunk", bark, (0, 0.9 * s, 0), 0.28 * s, 1.8 * s),
        cyl("branchA", bark, (0.35 * s, 1.6 * s, 0), 0.12 * s, 0.9 * s, rot=(0, 0, -50)),
        cyl("branchB", bark, (-0.3 * s, 1.85 * s, 0.1 * s), 0.1 * s, 0.8 * s, rot=(20, 0, 45)),
        cyl("branchC", bark, (0.1 * s, 2.0 * s, -0.25 * s), 0.08 * s, 0.6 * s, rot=(-40, 0, 0)),
        sphere("roots", shade(bark, -0.2), (0, 0.05, 0), [0.6 * s, 0.15, 0.6 * s]),
    ])


def pine(name, pos, green, scale=1.0):
    s = scale
    return node(name, pos=pos, children=[
        cyl("trunk", WOOD_DARK, (0, 0.3 * s, 0), 0.2 * s, 0.6 * s),
        cone("low", green, (0, 0.9 * s, 0), 1.3 * s, 1.0 * s),
        cone("mid", shade(green, 0.1), (0, 1.45 * s, 0), 1.0 * s, 0.9 * s),
        cone("top", shade(green, 0.2), (0, 1.95 * s, 0), 0.65 * s, 0.8 * s),
    ])


def pumpkin(name, pos, s=1.0):
    return node(name, pos=pos, children=[
        sphere("body", EMBER, (0, 0.16 * s, 0), [0.42 * s, 0.32 * s, 0.42 * s]),
        sphere("lobe", shade(EMBER, -0.12), (0, 0.16 * s, 0), [0.3 * s, 0.34 * s, 0.46 * s]),
        cyl("stem", SKIN_DARK, (0, 0.35 * s, 0), 0.06 * s, 0.1 * s),
        box("eyeL", "#3A1E10", (-0.08 * s, 0.2 * s, -0.205 * s), (0.07 * s, 0.06 * s, 0.02)),
        box("eyeR", "#3A1E10", (0.08 * s, 0.2 * s, -0.205 * s), (0.07 * s, 0.06 * s, 0.02)),
        box("mouth", EMBER_HOT, (0, 0.1 * s, -0.205 * s), (0.16 * s, 0.04 * s, 0.02)),
    ])


def barrel(name, pos, wood=WOOD, band=METAL):
    return node(name, pos=pos, children=[
        cyl("body", wood, (0, 0.4, 0), 0.6, 0.8),
        cyl("bulge", shade(wood, 0.08), (0, 0.4, 0), 0.66, 0.4),
        cyl("bandTop", band, (0, 0.7, 0), 0.63, 0.06),
        cyl("bandLow", band, (0, 0.1, 0), 0.63, 0.06),
        cyl("lid", shade(wood, -0.15), (0, 0.81, 0), 0.54, 0.02),
    ])


def crate(name, pos, wood=WOOD, s=0.6, rot=0):
    return node(name, pos=pos, rot=(0, rot, 0), children=[
        box("crate", wood, (0, s / 2, 0), (s, s, s)),
        box("slatA", WOOD_DARK, (0, s / 2, -s / 2 - 0.01), (s * 0.95, 0.07, 0.02), rot=(0, 0, 40)),
        box("slatB", WOOD_DARK, (0, s - 0.04, 0), (s + 0.02, 0.06, s + 0.02)),
    ])


def bench(name, pos, wood=WOOD, rot=0):
    return node(name, pos=pos, rot=(0, rot, 0), children=[
        rbox("seat", wood, (0, 0.42, 0), (1.4, 0.08, 0.42)),
        rbox("back", shade(wood, -0.1), (0, 0.75, 0.2), (1.4, 0.4, 0.06)),
        box("legA", WOOD_DARK, (-0.55, 0.2, 0), (0.08, 0.4, 0.36)),
        box("legB", WOOD_DARK, (0.55, 0.2, 0), (0.08, 0.4, 0.36)),
    ])


def candle(name, pos, wax=CREAM, h=0.3):
    return node(name, pos=pos, children=[
        cyl("wax", wax, (0, h / 2, 0), 0.1, h),
        flame("flame", (0, h + 0.06, 0), 0.07)])


def moon(pos, d=3.0, color="#FFF6E5"):
    return node("Moon", pos=pos, children=[
        sphere("moon", color, (0, 0, 0), d),
        sphere("crater", shade(color, -0.12), (-d * 0.2, d * 0.15, -d * 0.38), d * 0.25),
        sphere("crater2", shade(color, -0.1), (d * 0.18, -d * 0.2, -d * 0.4), d * 0.18),
        node("halo", comps=[particles(
            playOnAwake=True, looping=True, duration=3, maxParticles=3, startLifetime=[3, 3],
            startSpeed=[0, 0], startSize=[d * 1.9, d * 2.1], startColor="#FFF6E522",
            startColorB="#D7FAFF22", rateOverTime=1, shape="Point",
            lifetimeColorEnd="#FFFFFF00", sizeOverLifetime=[1, 1.05], additive=True, seed=2)]),
    ])


def stars(ctx, n=24, y=(6, 9), color="#D7FAFF"):
    import random
    rnd = random.Random(ctx["rows"] * 31 + n)
    kids = []
    for i in range(n):
        x = rnd.uniform(-ctx["half_x"] - 6, ctx["half_x"] + 6)
        z = ctx["top"] + rnd.uniform(4, 10)
        kids.append(sphere("star%d" % i, color, (x, rnd.uniform(*y), z), rnd.uniform(0.08, 0.16)))
    return node("Stars", children=kids)


def bushes(name, spots, green):
    return node(name, children=[
        sphere("bush%d" % i, shade(green, 0.08 * (i % 3)), (x, 0.25 * s, z), [0.8 * s, 0.6 * s,
                                                                           0.8 * s])
        for i, (x, z, s) in enumerate(spots)])


def side_spots(ctx, step=2.6, offset=0.0):
    z = ctx["top"] - 2.5 - offset
    out = []
    while z > ctx["bottom"] + 0.5:
        out.append(z)
        z -= step
    return out


# --- world 100: Graveside Grill ----------------------------------------------------------------

def decor_100(ctx):
    hx, top, bottom = ctx["half_x"], ctx["top"], ctx["bottom"]
    grass = "#3E5A3A"
    kids = light_poles(ctx, WOOD_DARK)
    kids.append(fence("fenceL", -hx - 0.7, bottom - 0.6, -hx - 0.7, top - 2.6, CREAM,
                      shade(CREAM, -0.15)))
    kids.append(fence("fenceR", hx + 0.7, bottom - 0.6, hx + 0.7, top - 2.6, CREAM,
                      shade(CREAM, -0.15)))
    kids.append(fence("fenceB", -hx - 0.7, bottom - 0.6, hx + 0.7, bottom - 0.6, "#8086A9",
                      shade("#8086A9", -0.25), spacing=0.55, h=0.9))
    kids.append(arch("entrance", (-hx - 0.7, 0, 7.6), WOOD_DARK, WOOD, "#FFF6E5", EMBER))
    kids.append(arch("exit", (hx + 0.7, 0, 7.6), WOOD_DARK, WOOD, "#FFF6E5", SKIN_DARK))
    for i, z in enumerate(side_spots(ctx, 3.1)):
        kids.append(dead_tree("treeL%d" % i, (-hx - 1.6, 0, z), "#5A4632", 0.9 + 0.15 * (i % 2)))
        kids.append(pumpkin("pumpkinR%d" % i, (hx + 1.3, 0, z - 1.0), 1.0 + 0.3 * (i % 2)))
        kids.append(lamp_post("lampR%d" % i, (hx + 1.5, 0, z + 0.6), WOOD_DARK))
    for i, z in enumerate(side_spots(ctx, 3.1, 1.5)):
        kids.append(pumpkin("pumpkinL%d" % i, (-hx - 1.2, 0, z), 0.8))
    kids.append(bushes("hedgeTop", [(x, top + 1.3, 0.9 + 0.2 * (i % 2))
                                    for i, x in enumerate(range(-7, 8, 2))], grass))
    kids.append(dead_tree("bigTree", (-4.5, 0, top + 2.6), "#5A4632", 1.4))
    kids.append(pine("pineA", (4.8, 0, top + 2.8), "#2F4A3A", 1.5))
    kids.append(pine("pineB", (6.6, 0, top + 1.8), "#2F4A3A", 1.1))
    kids.append(moon((5.5, 9.0, top + 9.0), 3.0))
    kids.append(stars(ctx))
    # A cauldron of "house sauce" by the kitchen and benches for the queue.
    kids.append(bench("benchA", (-2.6, 0, top + 0.55), WOOD))
    kids.append(bench("benchB", (2.6, 0, top + 0.55), WOOD))
    if ctx["odd"]:
        kids.append(cauldron((ctx["module_x"], 0, ctx["last_z"])))
    return kids


def cauldron(pos):
    return node("Cauldron", pos=pos, comps=[{"type": "NavMeshObstacle", "center": [0, 0.5, 0],
                                             "size": [1.2, 1, 1.2]}], children=[
        sphere("pot", "#2E2A3A", (0, 0.5, 0), [1.1, 0.9, 1.1]),
        cyl("rim", METAL, (0, 0.9, 0), 0.95, 0.08),
        cyl("brew", SKIN, (0, 0.9, 0), 0.85, 0.06),
        box("logA", WOOD_DARK, (0, 0.08, 0), (1.1, 0.14, 0.16), rot=(0, 30, 0)),
        box("logB", WOOD_DARK, (0, 0.08, 0), (1.1, 0.14, 0.16), rot=(0, -30, 0)),
        flame("fire", (0, 0.12, -0.35), 0.22),
        node("bubbles", pos=(0, 0.95, 0), comps=[particles(
            playOnAwake=True, looping=True, duration=1, maxParticles=12,
            startLifetime=[0.6, 1.0], startSpeed=[0.2, 0.4], startSize=[0.1, 0.18],
            startColor="#8FCB6BCC", startColorB="#C9F2A6AA", rateOverTime=8, shape="Box",
            shapeBox=[0.6, 0.02, 0.6], lifetimeColorEnd="#FFFFFF00", seed=44)]),
    ])


def counter_100(L):
    return [cyl("jar%d" % i, "#C9F2A6", (x, 1.05, -0.1), 0.16, 0.24) for i, x in
            enumerate((-2.2, 0.0, 2.2))] + []


def table_extra_100():
    return [cyl("saltA", CREAM, (0.29, 0.72, 0.26), 0.06, 0.1)]


# --- world 101: Crypt Steakhouse -------------------------------------------------------------

def pillar(name, pos, stone, h=3.0):
    return node(name, pos=pos, children=[
        rbox("base", shade(stone, -0.1), (0, 0.15, 0), (0.7, 0.3, 0.7)),
        cyl("shaft", stone, (0, h / 2, 0), 0.5, h),
        rbox("capital", shade(stone, 0.1), (0, h + 0.1, 0), (0.72, 0.22, 0.72)),
        candle("candle", (0, h + 0.21, 0), CREAM, 0.22),
    ])


def coffin(name, pos, rot=0):
    return node(name, pos=pos, rot=(0, rot, 0), children=[
        rbox("box", "#5A3A2A", (0, 0.25, 0), (0.7, 0.5, 1.7)),
        rbox("lid", "#6B4632", (0, 0.52, 0), (0.74, 0.08, 1.74)),
        box("crossV", GOLD, (0, 0.57, 0.15), (0.08, 0.02, 0.6)),
        box("crossH", GOLD, (0, 0.57, 0.3), (0.36, 0.02, 0.08)),
    ])


def decor_101(ctx):
    hx, top, bottom = ctx["half_x"], ctx["top"], ctx["bottom"]
    stone = "#6B6F8A"
    kids = light_poles(ctx, "#4A4E66", bulbs=[EMBER_HOT, "#C9B6FF", EMBER_HOT, "#FFE08A"],
                       height=3.4)
    # Crypt walls on both sides with arches of pillars.
    for sx, tag in ((-1, "L"), (1, "R")):
        kids.append(rbox("wall" + tag, "#3A3D52", (sx * (hx + 1.3), 1.2, (top + bottom) / 2 - 1.0),
                         (0.8, 2.4, top - bottom - 2.0)))
        kids.append(rbox("wallCap" + tag, "#4A4E66", (sx * (hx + 1.3), 2.45,
                                                    (top + bottom) / 2 - 1.0),
                         (1.0, 0.15, top - bottom - 1.8)))
        for i, z in enumerate(side_spots(ctx, 2.8)):
            kids.append(pillar("pillar%s%d" % (tag, i), (sx * (hx + 0.7), 0, z), stone))
            kids.append(node("banner%s%d" % (tag, i), pos=(sx * (hx + 0.88), 1.7, z - 1.4),
                             children=[box("cloth", PURPLE, (0, 0, 0), (0.04, 1.1, 0.6)),
                                       box("stripe", GOLD, (sx * -0.025, 0, 0),
                                           (0.02, 0.9, 0.12))]))
        for i, z in enumerate(side_spots(ctx, 3.3, 1.2)):
            kids.append(coffin("coffin%s%d" % (tag, i), (sx * (hx + 0.5), 0, z), 8 * sx))
    kids.append(rbox("backWall", "#3A3D52", (0, 1.5, top + 1.6), (2 * hx + 3.4, 3.0, 0.8)))
    for i, x in enumerate((-4.5, -1.5, 1.5, 4.5)):
        kids.append(node("window%d" % i, pos=(x, 1.8, top + 1.19), children=[
            rbox("frame", "#4A4E66", (0, 0, 0), (1.1, 1.6, 0.1)),
            box("glass", "#9B7FE6", (0, -0.05, -0.04), (0.8, 1.2, 0.04)),
            cyl("arch", "#9B7FE6", (0, 0.55, -0.04), 0.8, 0.04, rot=(90, 0, 0)),
            box("bar", "#4A4E66", (0, 0, -0.07), (0.06, 1.4, 0.02))]))
    kids.append(rbox("frontWall", "#3A3D52", (0, 0.3, bottom - 0.8), (2 * hx + 3.4, 0.6, 0.5)))
    for i, x in enumerate(range(-5, 6, 2)):
        kids.append(candle("floorCandle%d" % i, (x, 0.6, bottom - 0.8), CREAM, 0.2 + 0.1 * (i % 2)))
    for i, x in enumerate((-4.8, -1.6, 1.6, 4.8)):
        kids.append(coffin("topCoffin%d" % i, (x, 0, top + 0.7), 90 + 6 * i))
        kids.append(candle("topCandle%d" % i, (x + 0.9, 0, top + 0.5), CREAM, 0.5))
    kids.append(arch("entrance", (-hx - 0.7, 0, 7.6), stone, "#4A4E66", PURPLE, GOLD))
    kids.append(arch("exit", (hx + 0.7, 0, 7.6), stone, "#4A4E66", PURPLE, GOLD))
    kids.append(stars(ctx, 16, color="#C9B6FF"))
    if ctx["odd"]:
        kids.append(cauldron((ctx["module_x"], 0, ctx["last_z"])))
    return kids


def counter_101(L):
    return [candle("cc%d" % i, (x, 0.92, -0.15), CREAM, 0.18 + 0.06 * (i % 2))
            for i, x in enumerate((-3.8, -2.6, 2.6, 3.8))] + [
        sphere("skull", CREAM, (0, 1.06, 0), [0.3, 0.28, 0.3]),
        box("skullEyeL", OUTLINE, (-0.06, 1.08, -0.15), (0.06, 0.06, 0.02)),
        box("skullEyeR", OUTLINE, (0.06, 1.08, -0.15), (0.06, 0.06, 0.02))]


def table_extra_101():
    return [candle("candle", (0.28, 0.67, 0.26), CREAM, 0.14)]


# --- world 102: Moonlit Ranch ----------------------------------------------------------------

def hay(name, pos, rot=0):
    return node(name, pos=pos, rot=(0, rot, 0), children=[
        rbox("bale", YELLOW, (0, 0.3, 0), (1.1, 0.6, 0.7)),
        box("band1", WOOD_DARK, (-0.3, 0.3, 0), (0.04, 0.62, 0.72)),
        box("band2", WOOD_DARK, (0.3, 0.3, 0), (0.04, 0.62, 0.72))])


def cactus(name, pos, s=1.0):
    g = SKIN_DARK
    return node(name, pos=pos, children=[
        capsule("trunk", g, (0, 0.8 * s, 0), 0.22 * s, 1.6 * s),
        capsule("armL", g, (-0.3 * s, 1.0 * s, 0), 0.12 * s, 0.6 * s),
        capsule("armR", g, (0.3 * s, 1.25 * s, 0), 0.12 * s, 0.5 * s),
        box("armLJ", g, (-0.18 * s, 0.8 * s, 0), (0.25 * s, 0.16 * s, 0.16 * s)),
        box("armRJ", g, (0.18 * s, 1.05 * s, 0), (0.25 * s, 0.16 * s, 0.16 * s)),
        sphere("flower", PINK, (0, 1.62 * s, 0), 0.16 * s)])


def windmill(pos):
    return node("Windmill", pos=pos, children=[
        cyl("legA", METAL, (-0.5, 2.0, 0), 0.12, 4.0, rot=(0, 0, -7)),
        cyl("legB", METAL, (0.5, 2.0, 0), 0.12, 4.0, rot=(0, 0, 7)),
        box("hub", METAL_LIGHT, (0, 4.1, -0.1), (0.4, 0.4, 0.5)),
    ] + [box("blade%d" % i, CREAM, (0, 4.1, -0.4), (0.22, 2.2, 0.04), rot=(0, 0, i * 45))
         for i in range(4)] + [
        box("tail", METAL_LIGHT, (0, 4.1, 0.6), (0.05, 0.5, 1.0))])


def decor_102(ctx):
    hx, top, bottom = ctx["half_x"], ctx["top"], ctx["bottom"]
    kids = light_poles(ctx, WOOD_DARK)
    sand = "#8A6A4A"
    kids.append(fence("fenceL", -hx - 0.7, bottom - 0.6, -hx - 0.7, top - 2.6, WOOD, WOOD,
                      spacing=1.2, h=0.9))
    kids.append(fence("fenceR", hx + 0.7, bottom - 0.6, hx + 0.7, top - 2.6, WOOD, WOOD,
                      spacing=1.2, h=0.9))
    kids.append(fence("fenceB", -hx - 0.7, bottom - 0.6, hx + 0.7, bottom - 0.6, WOOD, WOOD,
                      spacing=1.2, h=0.9))
    kids.append(arch("entrance", (-hx - 0.7, 0, 7.6), WOOD_DARK, WOOD, CREAM, "#C8554A"))
    kids.append(arch("exit", (hx + 0.7, 0, 7.6), WOOD_DARK, WOOD, CREAM, "#C8554A"))
    for i, z in enumerate(side_spots(ctx, 3.0)):
        kids.append(hay("hayL%d" % i, (-hx - 1.6, 0, z), 80))
        kids.append(cactus("cactusR%d" % i, (hx + 1.6, 0, z + 0.5), 1.0 + 0.2 * (i % 2)))
        kids.append(barrel("barrelR%d" % i, (hx + 1.4, 0, z - 1.0)))
    for i, z in enumerate(side_spots(ctx, 3.0, 1.5)):
        kids.append(lamp_post("lampL%d" % i, (-hx - 1.3, 0, z), WOOD_DARK))
    kids.append(windmill((-5.2, 0, top + 1.8)))
    kids.append(node("Barn", pos=(3.8, 0, top + 2.0), children=[
        box("walls", "#A8433A", (0, 1.2, 0), (4.0, 2.4, 2.4)),
        box("roofA", "#6E2C26", (0, 2.75, -0.6), (4.3, 0.12, 1.6), rot=(-35, 0, 0)),
        box("roofB", "#6E2C26", (0, 2.75, 0.6), (4.3, 0.12, 1.6), rot=(35, 0, 0)),
        box("door", CREAM, (0, 0.9, -1.21), (1.4, 1.8, 0.04)),
        box("doorX1", "#A8433A", (0, 0.9, -1.24), (0.12, 1.9, 0.02), rot=(0, 0, 38)),
        box("doorX2", "#A8433A", (0, 0.9, -1.24), (0.12, 1.9, 0.02), rot=(0, 0, -38))]))
    kids.append(moon((-1.5, 10.0, top + 11.0), 4.5, "#FFF1C2"))
    kids.append(stars(ctx, 30))
    for i, x in enumerate((-2.8, -1.7, 1.7)):
        kids.append(hay("hayTop%d" % i, (x, 0, top + 0.9), 10 * i))
    kids.append(cactus("cactusTop", (0.6, 0, top + 1.3), 1.1))
    kids.append(node("Trough", pos=(-0.6, 0, top + 0.8), children=[
        rbox("trough", WOOD, (0, 0.25, 0), (2.0, 0.5, 0.6)),
        box("water", BLUE, (0, 0.46, 0), (1.8, 0.04, 0.44))]))
    if ctx["odd"]:
        kids.append(node("HayStack", pos=(ctx["module_x"], 0, ctx["last_z"]),
                         comps=[{"type": "NavMeshObstacle", "center": [0, 0.5, 0],
                                 "size": [1.6, 1, 0.9]}],
                         children=[hay("a", (-0.4, 0, 0)), hay("b", (0.4, 0, 0)),
                                   hay("c", (0, 0.6, 0), 10)]))
    return kids


def counter_102(L):
    return [node("saddle", pos=(-3.6, 0.93, 0), children=[
        rbox("seat", "#7A3E22", (0, 0.08, 0), (0.5, 0.16, 0.36)),
        cyl("horn", "#5A2E18", (0.2, 0.2, 0), 0.08, 0.16)]),
        node("horseshoe", pos=(3.4, 1.2, 0.1), children=[
            cyl("shoe", METAL_LIGHT, (0, 0, 0), 0.4, 0.06, rot=(90, 0, 0)),
            cyl("hole", "#A0673A", (0, -0.04, -0.01), 0.24, 0.06, rot=(90, 0, 0))]),]


def table_extra_102():
    return [cyl("pepperMill", WOOD_DARK, (0.28, 0.73, 0.26), 0.07, 0.14)]


# --- world 103: Haunted Harbor ---------------------------------------------------------------

def boat(pos, hull, rot=0):
    return node("Boat", pos=pos, rot=(0, rot, 0), children=[
        rbox("hull", hull, (0, -0.1, 0), (1.6, 0.6, 3.6)),
        rbox("deck", WOOD, (0, 0.2, 0), (1.3, 0.06, 3.2)),
        cyl("mast", WOOD_DARK, (0, 1.6, 0.2), 0.12, 3.0),
        box("sail", CREAM, (0, 1.9, 0.6), (0.04, 1.8, 1.1)),
        node("lantern", pos=(0, 0.5, -1.4), children=[
            sphere("lamp", EMBER_HOT, (0, 0, 0), 0.24)])])


def lighthouse(pos):
    kids = []
    for i in range(5):
        kids.append(cyl("band%d" % i, CREAM if i % 2 == 0 else PINK, (0, 0.5 + i, 0),
                        1.4 - i * 0.12, 1.0))
    kids += [cyl("gallery", METAL, (0, 5.1, 0), 1.2, 0.15),
             cyl("lamp", EMBER_HOT, (0, 5.5, 0), 0.7, 0.7),
             cone("roof", "#C8554A", (0, 6.15, 0), 1.0, 0.6),
             node("beam", pos=(0, 5.5, 0), comps=[particles(
                 playOnAwake=True, looping=True, duration=2, maxParticles=4,
                 startLifetime=[2, 2], startSpeed=[0, 0], startSize=[2.2, 2.6],
                 startColor="#FFC24B44", startColorB="#FFF6E533", rateOverTime=2, shape="Point",
                 lifetimeColorEnd="#FFFFFF00", additive=True, seed=51)])]
    return node("Lighthouse", pos=pos, children=kids)


def decor_103(ctx):
    hx, top, bottom = ctx["half_x"], ctx["top"], ctx["bottom"]
    kids = light_poles(ctx, WOOD_DARK, bulbs=[EMBER_HOT, "#A6E4FF", EMBER_HOT, "#FFE08A"])
    kids.append(plane("sea", "#23456A", (0, -0.06, (top + bottom) / 2), 60, top - bottom + 40))
    # Mooring posts with a rope rail along the pier's sides.
    for sx, tag in ((-1, "L"), (1, "R")):
        zs = side_spots(ctx, 1.8, -1.0)
        for i, z in enumerate(zs):
            kids.append(node("bollard%s%d" % (tag, i), pos=(sx * (hx + 0.55), 0, z), children=[
                cyl("post", WOOD_DARK, (0, 0.45, 0), 0.3, 0.9),
                cyl("cap", METAL, (0, 0.92, 0), 0.34, 0.06)]))
        kids.append(box("rope" + tag, "#D9C08A", (sx * (hx + 0.55), 0.75, (zs[0] + zs[-1]) / 2),
                        (0.05, 0.05, zs[0] - zs[-1])))
    for i in range(14):
        x = -8 + (i * 5.3) % 16
        z = top + 0.8 + (i * 1.7) % 4.0
        kids.append(box("wave%d" % i, "#4F7FA8", (x, -0.04, z), (1.2, 0.02, 0.08)))
    for i in range(10):
        sx = -1 if i % 2 else 1
        z = bottom + 1.0 + i * (top - bottom) / 10
        kids.append(box("sideWave%d" % i, "#4F7FA8", (sx * (hx + 1.0 + (i % 3) * 0.4), -0.04, z),
                        (0.08, 0.02, 1.0)))
    kids.append(boat((-2.6, -0.25, top + 2.4), "#C8554A", 80))
    kids.append(boat((-hx - 3.0, -0.2, 0.5), "#4F7296", 8))
    for i, x in enumerate((-5.4, -3.6, -1.8, 0.0, 1.8, 3.6, 5.4)):
        kids.append(node("topPost%d" % i, pos=(x, 0, top + 0.35), children=[
            cyl("post", WOOD_DARK, (0, 0.4, 0), 0.26, 0.8),
            cyl("cap", METAL, (0, 0.82, 0), 0.3, 0.05)]))
    kids.append(box("topRope", "#D9C08A", (0, 0.68, top + 0.35), (10.8, 0.05, 0.05)))
    kids.append(boat((hx + 3.2, -0.2, -3.5), "#C8554A", -12))
    kids.append(lighthouse((3.2, -0.3, top + 3.2)))
    for i, (x, z) in enumerate(((-hx - 1.2, top - 3.0), (-hx - 1.1, top - 3.7),
                                (hx + 1.2, bottom + 1.0))):
        kids.append(crate("crate%d" % i, (x, 0, z), WOOD, 0.6, 15 * i))
    for i, z in enumerate(side_spots(ctx, 4.0, 1.0)):
        kids.append(barrel("barrelL%d" % i, (-hx - 1.3, 0, z), "#7A5A3A"))
        kids.append(lamp_post("lampR%d" % i, (hx + 1.3, 0, z + 1.2), "#3A4A5A",
                              lamp="#A6E4FF"))
    kids.append(node("Net", pos=(-3.2, 0.02, bottom - 0.2), children=[
        plane("net", "#6B7A8A", (0, 0, 0), 1.8, 1.0),
        sphere("floatA", EMBER, (-0.7, 0.08, 0.3), 0.18),
        sphere("floatB", EMBER, (0.6, 0.08, -0.2), 0.18)]))
    kids.append(node("Fog", pos=(0, 0.3, (top + bottom) / 2), comps=[particles(
        playOnAwake=True, looping=True, duration=6, maxParticles=24, startLifetime=[5, 7],
        startSpeed=[0, 0.05], startSize=[2.5, 3.5], startColor="#B8C4D822",
        startColorB="#D7FAFF18", rateOverTime=4, shape="Box",
        shapeBox=[2 * hx + 8, 0.2, top - bottom + 6], velocity=[0.15, 0, 0],
        lifetimeColorStart="#FFFFFF00", lifetimeColorEnd="#FFFFFF00", seed=52)]))
    kids.append(moon((-6, 9, top + 9), 3.2, "#E8F4FF"))
    kids.append(stars(ctx, 20))
    if ctx["odd"]:
        kids.append(node("FishCrates", pos=(ctx["module_x"], 0, ctx["last_z"]),
                         comps=[{"type": "NavMeshObstacle", "center": [0, 0.5, 0],
                                 "size": [1.6, 1, 0.9]}],
                         children=[crate("a", (-0.45, 0, 0), WOOD, 0.65, 5),
                                   crate("b", (0.4, 0, 0.05), WOOD, 0.6, -10),
                                   crate("c", (0, 0.62, 0), "#8A6A4A", 0.5, 20),
                                   sphere("fish", "#7FA8C9", (0, 1.2, 0), [0.2, 0.16, 0.4])]))
    return kids


def counter_103(L):
    return [node("anchor", pos=(-3.5, 1.1, 0.1), children=[
        cyl("shank", METAL, (0, 0, 0), 0.08, 0.5),
        cyl("stock", METAL, (0, 0.22, 0), 0.06, 0.36, rot=(0, 0, 90)),
        cyl("arms", METAL, (0, -0.22, 0), 0.4, 0.08, rot=(90, 0, 0))]),
        node("buoy", pos=(3.5, 1.1, 0.05), children=[
            cyl("ring", PINK, (0, 0, 0), 0.46, 0.12, rot=(90, 0, 0)),
            cyl("hole", "#A0673A", (0, 0, 0.0), 0.2, 0.14, rot=(90, 0, 0))]),]


def table_extra_103():
    return [sphere("lemon", YELLOW, (0.28, 0.7, 0.26), [0.1, 0.08, 0.08])]


# --- world 104: Vampire Gala -----------------------------------------------------------------

def candelabra(name, pos, h=1.6):
    kids = [cyl("foot", GOLD_RIM, (0, 0.06, 0), 0.4, 0.12),
            cyl("stem", GOLD, (0, h / 2, 0), 0.08, h),
            box("arms", GOLD, (0, h, 0), (0.7, 0.06, 0.06))]
    for i, x in enumerate((-0.33, 0, 0.33)):
        kids.append(candle("c%d" % i, (x, h + 0.03 + (0.08 if x == 0 else 0), 0), CREAM, 0.22))
    return node(name, pos=pos, children=kids)


def chandelier(name, pos):
    kids = [cyl("chain", GOLD_RIM, (0, 0.8, 0), 0.04, 1.6),
            cyl("ring", GOLD, (0, 0, 0), 1.4, 0.08),
            sphere("gem", "#C9B6FF", (0, -0.2, 0), [0.24, 0.34, 0.24])]
    for i in range(6):
        import math
        a = math.radians(i * 60)
        kids.append(candle("c%d" % i, (0.65 * math.cos(a), 0.04, 0.65 * math.sin(a)), CREAM,
                           0.16))
    kids.append(node("glow", comps=[particles(
        playOnAwake=True, looping=True, duration=2, maxParticles=4, startLifetime=[2, 2],
        startSpeed=[0, 0], startSize=[2.2, 2.6], startColor="#FFC24B33", startColorB="#FFD44722",
        rateOverTime=2, shape="Point", lifetimeColorEnd="#FFFFFF00", additive=True, seed=61)]))
    return node(name, pos=pos, children=kids)


def decor_104(ctx):
    hx, top, bottom = ctx["half_x"], ctx["top"], ctx["bottom"]
    wall, trim = "#3A2E4A", "#4E3E66"
    kids = light_poles(ctx, GOLD_RIM, bulbs=[EMBER_HOT, "#FFE08A", "#FFB3C6", EMBER_HOT],
                       height=3.4)
    for sx, tag in ((-1, "L"), (1, "R")):
        kids.append(rbox("wall" + tag, wall, (sx * (hx + 1.4), 1.6, (top + bottom) / 2 - 0.8),
                         (0.8, 3.2, top - bottom - 1.6)))
        for i, z in enumerate(side_spots(ctx, 2.6)):
            kids.append(node("drape%s%d" % (tag, i), pos=(sx * (hx + 0.95), 1.9, z), children=[
                box("cloth", "#8E2F4A", (0, 0, 0), (0.06, 2.4, 0.9)),
                box("tie", GOLD, (sx * -0.04, -0.2, 0), (0.03, 0.12, 0.95)),
                rbox("pelmet", PURPLE, (0, 1.25, 0), (0.14, 0.24, 1.1))]))
            kids.append(candelabra("candelabra%s%d" % (tag, i), (sx * (hx + 0.55), 0, z - 1.3)))
        for i, z in enumerate(side_spots(ctx, 5.2, 1.3)):
            kids.append(node("bat%s%d" % (tag, i), pos=(sx * (hx + 0.9), 3.3, z), children=[
                sphere("body", OUTLINE, (0, 0, 0), [0.2, 0.18, 0.16]),
                box("wingL", OUTLINE, (-0.2, 0.04, 0), (0.3, 0.04, 0.16), rot=(0, 0, 20)),
                box("wingR", OUTLINE, (0.2, 0.04, 0), (0.3, 0.04, 0.16), rot=(0, 0, -20)),
                sphere("eyes", EMBER_HOT, (0, 0.02, -0.08), [0.1, 0.03, 0.02])]))
    kids.append(rbox("backWall", wall, (0, 2.0, top + 1.7), (2 * hx + 3.6, 4.0, 0.8)))
    for i, x in enumerate((-4.2, 0.0, 4.2)):
        kids.append(node("window%d" % i, pos=(x, 2.3, top + 1.29), children=[
            rbox("frame", trim, (0, 0, 0), (1.5, 2.2, 0.1)),
            box("glass", "#E0607E", (0, -0.1, -0.04), (1.1, 1.7, 0.04)),
            cyl("arch", "#E0607E", (0, 0.75, -0.04), 1.1, 0.04, rot=(90, 0, 0)),
            box("bar", trim, (0, 0, -0.07), (0.07, 2.0, 0.02)),
            box("barH", trim, (0, 0.1, -0.07), (1.2, 0.07, 0.02))]))
    kids.append(box("carpet", "#8E2F4A", (0, 0.015, (top + bottom) / 2), (1.3, 0.012,
                                                                        top - bottom - 0.4)))
    kids.append(box("carpetTrimL", GOLD, (-0.68, 0.016, (top + bottom) / 2),
                    (0.06, 0.012, top - bottom - 0.4)))
    kids.append(box("carpetTrimR", GOLD, (0.68, 0.016, (top + bottom) / 2),
                    (0.06, 0.012, top - bottom - 0.4)))
    for i, x in enumerate((-4.6, -2.3, 2.3, 4.6)):
        kids.append(candelabra("topCandelabra%d" % i, (x, 0, top + 0.6), 1.3))
    kids.append(node("Organ", pos=(0, 0, top + 1.2), children=[
        rbox("case", "#3A2030", (0, 1.0, 0.2), (2.6, 2.0, 0.5))] + [
        cyl("pipe%d" % k, GOLD if k % 2 else GOLD_RIM, (-1.05 + k * 0.3, 2.0 + 0.35 * (k % 4 == 0), 0),
            0.2, 1.6 + 0.25 * ((k * 7) % 3)) for k in range(8)]))
    kids.append(rbox("frontWall", wall, (0, 0.35, bottom - 0.8), (2 * hx + 3.6, 0.7, 0.5)))
    for i, x in enumerate(range(-5, 6, 2)):
        kids.append(sphere("rose%d" % i, PINK, (x, 0.8, bottom - 0.8), [0.3, 0.24, 0.3]))
    kids.append(arch("entrance", (-hx - 0.7, 0, 7.6), trim, GOLD_RIM, "#8E2F4A", GOLD))
    kids.append(arch("exit", (hx + 0.7, 0, 7.6), trim, GOLD_RIM, "#8E2F4A", GOLD))
    kids.append(moon((5.5, 9.5, top + 9.0), 3.0, "#FFD9E0"))
    return kids


def counter_104(L):
    kids = [candelabra("counterCandelabra%d" % i, (x, 0.92, 0.0), 0.5)
            for i, x in enumerate((-3.2, 3.2))]
    for i, x in enumerate((-1.6, -0.8, 0.8, 1.6)):
        kids.append(node("glass%d" % i, pos=(x, 0.93, -0.12), children=[
            cyl("foot", CREAM, (0, 0.01, 0), 0.1, 0.02),
            cyl("stem", CREAM, (0, 0.08, 0), 0.03, 0.14),
            cone("cup", "#8E2F4A", (0, 0.2, 0), 0.14, 0.12, rot=(180, 0, 0))]))
    kids.append(box("cloth", CREAM, (0, 0.935, 0.0), (L - 0.3, 0.01, 0.7)))
    return kids


def table_extra_104():
    return [cyl("goblet", GOLD, (0.28, 0.73, 0.26), 0.08, 0.12)]


THEMES = {
    100: {"sky": "#1E2235", "plot": "#2F4A3A", "floor_edge": "#5B6270",
          "floor": ("#3B3F58", "#454A66"), "floor_kind": "tiles",
          "counter_top": "#A0673A", "counter_body": "#7A4B27", "counter_extra": counter_100,
          "grill_body": "#5B6270", "grill_trim": EMBER, "station_base": "#6B6F8A",
          "station_trim": "#6B6F8A", "wood_dark": WOOD_DARK, "sign": CREAM, "mat": "#2E3248",
          "table_top": WOOD, "table_extra": table_extra_100, "stone": "#8086A9",
          "grass_tuft": SKIN_DARK, "yard": "#4E3A2A", "decor": decor_100},
    101: {"sky": "#191B2C", "plot": "#2A2C40", "floor_edge": "#4A4E66",
          "floor": ("#5A5468", "#4E4860"), "floor_kind": "slabs",
          "counter_top": "#8086A9", "counter_body": "#5A3A2A", "counter_extra": counter_101,
          "grill_body": "#3A3D52", "grill_trim": PURPLE, "station_base": "#5B6270",
          "station_trim": PURPLE, "wood_dark": "#5A3A2A", "sign": "#C9B6FF", "mat": "#2E3046",
          "table_top": "#6B6F8A", "table_extra": table_extra_101, "stone": "#6B6F8A",
          "grass_tuft": PURPLE, "yard": "#34364A", "decor": decor_101},
    102: {"sky": "#22213A", "plot": "#6B4A2E", "floor_edge": "#7A4B27",
          "floor": ("#8A5A32", "#7A4B27"), "floor_kind": "planks",
          "counter_top": "#C08850", "counter_body": "#8A5A32", "counter_extra": counter_102,
          "grill_body": "#4A4E5A", "grill_trim": "#C8554A", "station_base": "#9A7A52",
          "station_trim": "#C08850", "wood_dark": WOOD_DARK, "sign": YELLOW, "mat": "#5E3A1E",
          "table_top": "#C08850", "table_extra": table_extra_102, "stone": "#A89A80",
          "grass_tuft": YELLOW, "yard": "#5A3E26", "decor": decor_102},
    103: {"sky": "#18243A", "plot": "#23456A", "floor_edge": "#5A4030",
          "floor": ("#8A7560", "#7A6652"), "floor_kind": "planks",
          "counter_top": "#A0673A", "counter_body": "#3E5A7A", "counter_extra": counter_103,
          "grill_body": "#3E4A5A", "grill_trim": BLUE, "station_base": "#4F7296",
          "station_trim": "#7FA8C9", "wood_dark": "#5A4030", "sign": BLUE, "mat": "#4A3422",
          "table_top": "#8A6A4A", "table_extra": table_extra_103, "stone": "#7F93A8",
          "grass_tuft": "#6FA6A0", "yard": "#4A3A2A", "decor": decor_103},
    104: {"sky": "#1C1428", "plot": "#2A2036", "floor_edge": "#4E3E66",
          "floor": ("#9C8CB4", "#4A3A5E"), "floor_kind": "checker",
          "counter_top": GOLD_RIM, "counter_body": "#5A2440", "counter_extra": counter_104,
          "grill_body": "#2E2A3A", "grill_trim": GOLD, "station_base": "#4E3E66",
          "station_trim": GOLD_RIM, "wood_dark": "#3A2030", "sign": GOLD, "mat": "#5A2440",
          "table_top": "#5A2440", "table_extra": table_extra_104, "stone": "#9A8AB0",
          "grass_tuft": PINK, "yard": "#3A2A40", "decor": decor_104},
}
