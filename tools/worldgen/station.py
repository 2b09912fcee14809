"""A grill station: the carcass on its spit over the grill (shown once the line is bought),
its base, the ember effect, the upgrade arrow, the panel and four table points in a row,
two on each side of the grill. Also the cooking tables (Table_<world>) that the game puts on
the table points."""

from parts import (animator, box, capsule, collider, cone, cyl, node, obstacle, particles,
                   plane, rbox, shade, sphere)
from props import (BONE, EMBER, EMBER_HOT, FAT, GOLD, MEAT, MEAT_DARK, METAL, METAL_LIGHT,
                   station_panel)

# Table points, in the order they unlock: right of the grill, left, far right, far left.
TABLE_X = [0.95, -0.95, 1.7, -1.7]
TABLE_SIZE = (0.7, 0.7)
GRILL_SIZE = (1.2, 0.9)
CARCASS_PIECES = 4


def _carcass_style(name):
    """Colours and piece shape of the raw goods on the spit, by product name."""
    n = name.lower()
    if "corn" in n:
        return ("corn", "#F2C94C", "#6FA64F")
    if "pepper" in n:
        return ("pepper", "#E0503A", "#6FA64F")
    if "mushroom" in n:
        return ("mushroom", "#E8D7B8", "#A0673A")
    if "fish" in n:
        return ("fish", "#7FA8C9", "#4F7296")
    if "shrimp" in n or "lobster" in n:
        return ("shell", "#F07A5A", "#C43A2A")
    if "sausage" in n or "hot dog" in n:
        return ("sausage", "#C8654A", "#8E3B32")
    if "chicken" in n:
        return ("poultry", "#F0C090", "#D49A6A")
    return ("meat", MEAT, FAT)


def _piece(kind, c1, c2, x, i):
    y = 0
    if kind == "corn":
        return [capsule("cob%d" % i, c1, (x, y, 0), 0.11, 0.36, rot=(90, 0, 0)),
                cone("husk%d" % i, c2, (x, y, -0.2), 0.2, 0.14, rot=(-90, 0, 0))]
    if kind == "pepper":
        return [sphere("pep%d" % i, c1 if i % 2 == 0 else "#6FA64F", (x, y, 0), [0.22, 0.26, 0.22]),
                cyl("stem%d" % i, "#4E7A36", (x, y + 0.15, 0), 0.04, 0.06)]
    if kind == "mushroom":
        return [sphere("cap%d" % i, c2, (x, y + 0.05, 0), [0.24, 0.14, 0.24]),
                cyl("stalk%d" % i, c1, (x, y - 0.05, 0), 0.09, 0.12)]
    if kind == "fish":
        return [sphere("fish%d" % i, c1, (x, y, 0), [0.14, 0.2, 0.42]),
                cone("fin%d" % i, c2, (x, y, -0.26), 0.16, 0.12, rot=(-90, 0, 0))]
    if kind == "shell":
        return [capsule("tail%d" % i, c1, (x, y, 0), 0.09, 0.3, rot=(90, 0, 0)),
                box("band%d" % i, c2, (x, y + 0.02, 0.02), (0.14, 0.1, 0.04))]
    if kind == "sausage":
        return [capsule("link%d" % i, c1, (x, y, 0), 0.08, 0.4, rot=(90, 0, 0))]
    if kind == "poultry":
        return [sphere("leg%d" % i, c1, (x, y, 0), [0.22, 0.24, 0.3]),
                cyl("bone%d" % i, BONE, (x, y + 0.16, 0), 0.05, 0.12)]
    # A roast: overlapping rounded chunks read as one joint that shrinks cut by cut.
    return [sphere("chunk%d" % i, c1, (x, y, 0), [0.27, 0.3, 0.36]),
            sphere("fat%d" % i, c2, (x, y + 0.12, 0.0), [0.16, 0.07, 0.22]),
            sphere("crust%d" % i, MEAT_DARK, (x, y - 0.05, -0.08), [0.2, 0.16, 0.18])]


def _carcass(product_name):
    kind, c1, c2 = _carcass_style(product_name)
    models = []
    # Model k holds CARCASS_PIECES - k pieces: each cut takes one piece off the spit.
    for k in range(CARCASS_PIECES):
        n = CARCASS_PIECES - k
        kids = []
        for i in range(n):
            x = (i - (CARCASS_PIECES - 1) / 2) * 0.21
            kids += _piece(kind, c1, c2, x, i)
        if kind == "meat":
            end = (n - 1 - (CARCASS_PIECES - 1) / 2) * 0.21 + 0.16
            kids.append(cyl("bone", BONE, (end, 0, 0), 0.07, 0.16, rot=(0, 0, 90)))
            kids.append(sphere("knob", BONE, (end + 0.09, 0, 0), 0.11))
        models.append(node("model_%d" % k, children=kids, active=(k == 0)))
    return node("animal", pos=(0, 0.98, 0), children=models)


def _grill(theme, product_name):
    t = theme
    body = t["grill_body"]
    kids = [
        rbox("firebox", body, (0, 0.42, 0), (1.05, 0.36, 0.7)),
        box("embers", EMBER, (0, 0.61, 0), (0.92, 0.03, 0.58)),
        box("glowA", EMBER_HOT, (-0.2, 0.625, 0.05), (0.3, 0.02, 0.25)),
        box("glowB", EMBER_HOT, (0.25, 0.625, -0.1), (0.25, 0.02, 0.2)),
        box("rim", shade(body, 0.15), (0, 0.625, 0.33), (1.02, 0.05, 0.05)),
        box("rimB", shade(body, 0.15), (0, 0.625, -0.33), (1.02, 0.05, 0.05)),
    ]
    for i in range(7):
        kids.append(box("bar%d" % i, METAL_LIGHT, (-0.42 + i * 0.14, 0.65, 0), (0.03, 0.025, 0.64)))
    for sx in (-1, 1):
        kids.append(cyl("post%d" % (sx + 1), METAL, (sx * 0.5, 0.82, 0), 0.06, 0.4))
        kids.append(sphere("postCap%d" % (sx + 1), t["grill_trim"], (sx * 0.5, 1.03, 0), 0.1))
    kids.append(cyl("spit", METAL_LIGHT, (0, 0.98, 0), 0.035, 1.12, rot=(0, 0, 90)))
    kids.append(cyl("crank", t["grill_trim"], (0.6, 0.98, 0), 0.12, 0.04, rot=(0, 0, 90)))
    kids.append(_carcass(product_name))
    for sx in (-1, 1):
        for sz in (-1, 1):
            kids.append(cyl("leg%d%d" % (sx + 1, sz + 1), METAL, (sx * 0.42, 0.12, sz * 0.26),
                            0.07, 0.24))
    return node("grill", comps=[animator("anim/Grill")], children=kids)


def _fx():
    return node("fx", pos=(0, 0.7, 0), active=False, children=[
        node("embers", comps=[particles(
            playOnAwake=True, looping=True, duration=1.0, maxParticles=24,
            startLifetime=[0.7, 1.2], startSpeed=[0.5, 0.9], startSize=[0.05, 0.1],
            startColor="#FFC24BFF", startColorB="#FF7A30FF", rateOverTime=14, shape="Box",
            shapeBox=[0.8, 0.05, 0.5], sizeOverLifetime=[1, 0.2],
            lifetimeColorEnd="#FF7A3000", additive=True, velocity=[0, 0.2, 0], seed=21)]),
        node("smoke", pos=(0, 0.5, 0), comps=[particles(
            playOnAwake=True, looping=True, duration=2.0, maxParticles=12,
            startLifetime=[1.2, 1.8], startSpeed=[0.3, 0.5], startSize=[0.25, 0.4],
            startColor="#C8CCD855", startColorB="#9AA0B044", rateOverTime=5, shape="Cone",
            shapeAngle=12, shapeRadius=0.3, sizeOverLifetime=[0.6, 1.8],
            lifetimeColorEnd="#FFFFFF00", seed=22)]),
    ])


def _upgrade_arrow():
    green, dark = "#4CC26A", "#3A9E53"
    arrow = node("arrow", comps=[animator("anim/Bob")], children=[
        cone("head", green, (0, 0.25, 0), 0.42, 0.3),
        cone("headRim", dark, (0, 0.24, 0.03), 0.46, 0.28),
        box("shaft", green, (0, 0.0, 0), (0.16, 0.26, 0.16)),
    ])
    return node("upgrade", pos=(0.0, 1.75, -0.1), active=False, children=[arrow])


def _base(theme):
    t = theme
    kids = [rbox("slab", t["station_base"], (0, 0.04, 0), (GRILL_SIZE[0] + 0.1, 0.08,
                                                        GRILL_SIZE[1] + 0.1)),
            rbox("plate", shade(t["station_base"], -0.2), (0, 0.09, 0.0),
                 (GRILL_SIZE[0] - 0.2, 0.03, GRILL_SIZE[1] - 0.2)),
            box("trim", t["station_trim"], (0, 0.06, -GRILL_SIZE[1] / 2 - 0.04),
                (GRILL_SIZE[0] + 0.06, 0.06, 0.04))]
    # A little signpost on the base that reads even while the grill is still locked.
    kids.append(cyl("signPost", t["wood_dark"], (-0.55, 0.35, -0.38), 0.05, 0.6))
    kids.append(rbox("sign", t["sign"], (-0.55, 0.68, -0.38), (0.3, 0.2, 0.05), rot=(0, 0, 8)))
    return node("Base", comps=[obstacle((GRILL_SIZE[0], 1.0, GRILL_SIZE[1]), (0, 0.5, 0))],
                children=kids)


def _table_point(i, theme):
    x = TABLE_X[i]
    mat = rbox("mat", theme["mat"], (0, 0.012, 0), (TABLE_SIZE[0] - 0.04, 0.024,
                                                   TABLE_SIZE[1] - 0.04))
    return node("point_%d" % (i + 1), pos=(x, 0, 0),
                comps=[obstacle((TABLE_SIZE[0], 1.0, TABLE_SIZE[1]), (0, 0.5, 0))],
                children=[mat])


def station(index, pos, theme, product_name, pitch):
    grill_parent = node("Station", children=[
        node("Root", children=[node("grill", children=[])]),  # replaced below
        _base(theme),
    ])
    grill_parent["children"][0]["children"] = [_grill(theme, product_name), _fx(),
                                               _upgrade_arrow()]
    model = node("Model", children=[grill_parent])
    points = node("Root", children=[_table_point(i, theme) for i in range(len(TABLE_X))])
    return node("Production_%d" % index, pos=pos,
                comps=[collider((GRILL_SIZE[0] + 0.2, 1.4, GRILL_SIZE[1] + 0.2), (0, 0.7, 0))],
                children=[station_panel(pitch), model, points])


# --- cooking tables ---------------------------------------------------------------------------

def table(world_id, theme):
    t = theme
    top = t["table_top"]
    w, d = TABLE_SIZE
    kids = [rbox("top", top, (0, 0.62, 0), (w, 0.1, d)),
            rbox("skirt", shade(top, -0.25), (0, 0.5, 0), (w - 0.08, 0.16, d - 0.08))]
    for sx in (-1, 1):
        for sz in (-1, 1):
            kids.append(box("leg%d%d" % (sx + 1, sz + 1), shade(top, -0.35),
                            (sx * (w / 2 - 0.08), 0.22, sz * (d / 2 - 0.08)), (0.07, 0.44, 0.07)))
    kids += [rbox("plate", METAL, (0, 0.69, 0), (0.46, 0.04, 0.4)),
             box("coals", EMBER, (0, 0.715, 0), (0.4, 0.012, 0.34)),
             box("grate", METAL_LIGHT, (0, 0.725, 0), (0.42, 0.01, 0.36))]
    kids += t["table_extra"]()
    kids += [node("ItemParent", pos=(0, 0.735, 0)),
             node("fx_dirty", pos=(0, 0.1, -0.1), comps=[particles(
                 playOnAwake=False, looping=False, duration=0.6, maxParticles=16,
                 startLifetime=[0.4, 0.7], startSpeed=[0.6, 1.2], startSize=[0.08, 0.16],
                 startColor="#8A6A4AFF", startColorB="#6B4A2EFF", rateOverTime=0,
                 burstTimes=[0.0], burstCounts=[12], gravityModifier=0.25, shape="Cone",
                 shapeAngle=45, shapeRadius=0.2, sizeOverLifetime=[1, 0.4],
                 lifetimeColorEnd="#6B4A2E00", seed=31)]),
             node("fx_Soul", pos=(0, 0.8, 0), comps=[particles(
                 playOnAwake=False, looping=False, duration=1.0, maxParticles=20,
                 startLifetime=[0.8, 1.2], startSpeed=[0.5, 0.9], startSize=[0.1, 0.18],
                 startColor="#8FCB6BDD", startColorB="#D7FAFFCC", rateOverTime=0,
                 burstTimes=[0.0, 0.2], burstCounts=[10, 6], shape="Cone", shapeAngle=25,
                 shapeRadius=0.25, sizeOverLifetime=[1, 0.2], lifetimeColorEnd="#FFFFFF00",
                 additive=True, seed=32)])]
    return node("Table_%d" % world_id, children=kids)
