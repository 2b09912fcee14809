"""The small templates the restaurant takes from the pool: products, boxes, crates, the grave
crate, the tutorial pointer and the station panel."""

from parts import (animator, box, capsule, collider, cone, cyl, node, particles, rbox, shade,
                   sphere)

GOLD, GOLD_RIM = "#FFD447", "#E8A317"
WOOD, WOOD_DARK = "#A0673A", "#7A4B27"
EMBER, EMBER_HOT = "#FF7A30", "#FFC24B"
METAL, METAL_LIGHT = "#5B6270", "#8A93A3"
CREAM, OUTLINE = "#FFF6E5", "#2E2A3A"
RED = "#E0607E"
MEAT, MEAT_DARK, FAT, BONE = "#C8554A", "#8E3B32", "#F2D0B8", "#F3E9D2"
GRILLED, GRILLED_DARK = "#B5653A", "#7E3E22"


# --- cooked products (Product_<id>), one look per product id shared by every world ---------

def _grill_marks(w, y, d, n=3):
    return [box("mark%d" % i, GRILLED_DARK, ((i - (n - 1) / 2) * w / n, y, 0), (0.025, 0.012, d))
            for i in range(n)]


def _product_sausage():
    return [capsule("link", "#B85A3C", (0, 0.07, 0), 0.075, 0.38, rot=(0, 0, 90)),
            box("mark0", GRILLED_DARK, (-0.06, 0.14, 0), (0.02, 0.01, 0.1)),
            box("mark1", GRILLED_DARK, (0.06, 0.14, 0), (0.02, 0.01, 0.1))]


def _product_patty():
    return [cyl("patty", "#8A4A2C", (0, 0.04, 0), 0.3, 0.08),
            cyl("cheese", GOLD, (0, 0.085, 0), 0.27, 0.02, rot=(0, 45, 0))] + \
        _grill_marks(0.22, 0.1, 0.18)


def _product_drumstick():
    return [sphere("meat", GRILLED, (0.04, 0.09, 0), [0.26, 0.17, 0.19]),
            cyl("bone", BONE, (-0.14, 0.08, 0), 0.045, 0.14, rot=(0, 0, 90)),
            sphere("knob", BONE, (-0.22, 0.08, 0), 0.07)]


def _product_ribs():
    kids = [rbox("rack", "#A2482E", (0, 0.05, 0), (0.36, 0.09, 0.2))]
    kids += [cyl("bone%d" % i, BONE, ((i - 1.5) * 0.09, 0.06, -0.13), 0.035, 0.08,
                 rot=(90, 0, 0)) for i in range(4)]
    return kids + _grill_marks(0.3, 0.1, 0.16, 4)


def _product_steak():
    return [rbox("steak", "#8A4A2C", (0, 0.04, 0), (0.34, 0.08, 0.24)),
            rbox("fat", FAT, (0.12, 0.045, -0.09), (0.1, 0.07, 0.06))] + \
        _grill_marks(0.26, 0.085, 0.18)


def _product_brisket():
    return [rbox("slab", "#7A3522", (0, 0.06, 0), (0.36, 0.12, 0.22)),
            box("bark", "#4A2216", (0, 0.125, 0), (0.34, 0.01, 0.2)),
            box("slice", "#C46A4E", (0.19, 0.055, 0), (0.03, 0.1, 0.2))]


def _product_lobster():
    return [capsule("tail", "#E0503A", (0, 0.07, 0), 0.09, 0.32, rot=(0, 0, 90)),
            cone("fan", "#C43A2A", (-0.2, 0.07, 0), 0.16, 0.1, rot=(0, 0, 90)),
            box("butter", GOLD, (0.05, 0.13, 0), (0.08, 0.03, 0.06))]


def _product_tomahawk():
    return [rbox("steak", "#80402A", (0.05, 0.045, 0), (0.3, 0.09, 0.26)),
            cyl("bone", BONE, (-0.2, 0.05, 0), 0.05, 0.2, rot=(0, 0, 90)),
            rbox("fat", FAT, (0.16, 0.05, 0.08), (0.08, 0.08, 0.08))] + \
        _grill_marks(0.22, 0.095, 0.2)


PRODUCT_LOOKS = [_product_sausage, _product_patty, _product_drumstick, _product_ribs,
                 _product_steak, _product_brisket, _product_lobster, _product_tomahawk]


def product(pid):
    look = PRODUCT_LOOKS[(pid - 1) % len(PRODUCT_LOOKS)]
    # The product's first child carries its animator: "Cooking" makes it sizzle.
    model = node("model", comps=[animator("anim/ProductCook")], children=look())
    steam = node("steam", pos=(0, 0.15, 0), comps=[particles(
        playOnAwake=True, looping=True, duration=1.0, maxParticles=8,
        startLifetime=[0.6, 0.9], startSpeed=[0.25, 0.4], startSize=[0.08, 0.14],
        startColor="#FFFFFF55", startColorB="#FFF6E544", rateOverTime=6, shape="Cone",
        shapeAngle=10, shapeRadius=0.08, sizeOverLifetime=[0.6, 1.6],
        lifetimeColorEnd="#FFFFFF00", seed=3)])
    return node("Product_%d" % pid, children=[model, steam])


# --- boxes -----------------------------------------------------------------------------------

def _takeaway(name):
    kraft = shade(WOOD, 0.35)
    return node(name, children=[
        rbox("base", kraft, (0, 0.08, 0), (0.36, 0.16, 0.28)),
        rbox("lid", shade(kraft, 0.12), (0, 0.175, 0), (0.38, 0.05, 0.3)),
        box("band", RED, (0, 0.1, 0), (0.37, 0.05, 0.29)),
        cyl("sticker", GOLD, (0, 0.205, 0), 0.12, 0.01),
        box("steak", MEAT_DARK, (0, 0.212, 0), (0.07, 0.01, 0.045)),
    ])


def product_box():
    return _takeaway("box")


def steak_box():
    return _takeaway("SteakBox")


# --- crates ----------------------------------------------------------------------------------

def production_lock():
    s = 0.72
    kids = [rbox("crate", WOOD, (0, s / 2, 0), (s, s, s))]
    for i, y in enumerate((0.08, s - 0.08)):
        kids.append(box("rimF%d" % i, WOOD_DARK, (0, y, -s / 2 - 0.005), (s + 0.02, 0.09, 0.03)))
        kids.append(box("rimS%d" % i, WOOD_DARK, (s / 2 + 0.005, y, 0), (0.03, 0.09, s + 0.02)))
    kids.append(box("slatF", WOOD_DARK, (0, s / 2, -s / 2 - 0.01), (0.08, s - 0.1, 0.03),
                    rot=(0, 0, 45)))
    kids.append(box("slatS", WOOD_DARK, (s / 2 + 0.01, s / 2, 0), (0.03, s - 0.1, 0.08),
                    rot=(45, 0, 0)))
    kids += [rbox("lock", GOLD, (0, s * 0.45, -s / 2 - 0.05), (0.2, 0.18, 0.07)),
             box("keyhole", OUTLINE, (0, s * 0.43, -s / 2 - 0.09), (0.04, 0.07, 0.01)),
             cyl("shackle", GOLD_RIM, (0, s * 0.58, -s / 2 - 0.05), 0.14, 0.04,
                 rot=(90, 0, 0)),
             node("sparkle", pos=(0, s + 0.1, 0), comps=[particles(
                 playOnAwake=True, looping=True, duration=1.0, maxParticles=10,
                 startLifetime=[0.6, 1.0], startSpeed=[0.3, 0.6], startSize=[0.07, 0.12],
                 startColor="#FFD447CC", startColorB="#FFF6E5AA", rateOverTime=8,
                 shape="Sphere", shapeRadius=0.35, lifetimeColorEnd="#FFFFFF00",
                 additive=True, seed=11)])]
    return node("Production_lock", comps=[collider((0.95, 0.95, 0.95), (0, s / 2, 0))],
                children=[node("crate", comps=[animator("anim/Bob")], children=kids)])


def box_cashier():
    dirt, dirt_dark = "#6B4A2E", "#4E3420"
    kids = [sphere("mound", dirt, (0, 0.05, 0.05), [0.62, 0.22, 0.72]),
            sphere("clod0", dirt_dark, (0.28, 0.08, -0.25), 0.16),
            sphere("clod1", dirt_dark, (-0.3, 0.06, -0.2), 0.12),
            box("crossV", WOOD, (0, 0.36, 0.28), (0.09, 0.6, 0.07), rot=(-8, 0, 4)),
            box("crossH", WOOD, (0, 0.5, 0.28), (0.36, 0.09, 0.07), rot=(-8, 0, 4)),
            cyl("shovel", WOOD_DARK, (0.38, 0.38, -0.05), 0.045, 0.7, rot=(0, 0, -18)),
            rbox("blade", METAL_LIGHT, (0.27, 0.06, -0.05), (0.16, 0.2, 0.04), rot=(0, 0, -18)),
            sphere("hand", "#8FCB6B", (-0.12, 0.2, -0.18), [0.14, 0.12, 0.1]),
            node("souls", pos=(0, 0.3, 0), comps=[particles(
                playOnAwake=True, looping=True, duration=1.5, maxParticles=10,
                startLifetime=[0.8, 1.3], startSpeed=[0.25, 0.5], startSize=[0.1, 0.16],
                startColor="#8FCB6BAA", startColorB="#D7FAFF99", rateOverTime=5,
                shape="Cone", shapeAngle=20, shapeRadius=0.25, sizeOverLifetime=[1, 0.3],
                lifetimeColorEnd="#FFFFFF00", additive=True, seed=5)])]
    return node("Box_Cashier", comps=[collider((0.9, 1.0, 1.0), (0, 0.45, 0.1))],
                children=[node("grave", comps=[animator("anim/Pulse")], children=kids)])


def guide_tip():
    # Turned to face the camera by the game: local -y points down the screen to the target.
    arrow = node("arrow", comps=[animator("anim/Bob")], children=[
        cone("tip", GOLD, (0, 0.28, 0), 0.8, 0.56, rot=(180, 0, 0)),
        cone("tipRim", GOLD_RIM, (0, 0.29, 0.05), 0.88, 0.54, rot=(180, 0, 0)),
        rbox("shaft", GOLD, (0, 0.78, 0), (0.36, 0.5, 0.2)),
        rbox("shaftRim", GOLD_RIM, (0, 0.78, 0.05), (0.42, 0.54, 0.16)),
    ])
    ring = node("ring", comps=[particles(
        playOnAwake=True, looping=True, duration=1.0, maxParticles=12,
        startLifetime=[0.5, 0.8], startSpeed=[0.6, 0.9], startSize=[0.1, 0.16],
        startColor="#FFD447CC", startColorB="#FFFFFFAA", rateOverTime=12, shape="Cone",
        shapeAngle=80, shapeRadius=0.1, lifetimeColorEnd="#FFFFFF00", additive=True,
        seed=9)])
    # The tip floats a little above the point it shows.
    return node("GuideTip", children=[node("lift", pos=(0, 0.6, 0), children=[arrow]), ring])


# --- the station's panel anchor ("uiUpgradeGrave") ------------------------------------------

def station_panel(pitch):
    """An empty anchor above the station, tilted to face the camera: the interface clones its
    own panel part (content/ui/Prefab/uiUpgradeGrave) into it, so the panel has one source."""
    return node("uiUpgradeGrave", pos=(0, 2.3, -0.3), rot=(pitch, 0, 0))
