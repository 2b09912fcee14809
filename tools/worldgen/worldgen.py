#!/usr/bin/env python3
"""Writes the restaurant's scene templates under content/Prefab/ from the tables in
content/refdata: one world per row of world.txt (one station per grill line of product.txt,
as many counter points and worker places as upgrade.txt allows), the cooking tables, the
products and the small pooled props.

    python3 tools/worldgen/worldgen.py            # writes content/Prefab/...

Layout of every world (the camera looks along +z, so +z is the top of the screen):
customers come in at the top left, queue along the counter near the top, leave at the top
right; the stations stand in rows of two below the counter, each row with a walking lane
on its upper side; the graves of the cooks are the bottom row."""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

from parts import (box, collider, cone, cyl, node, obstacle, particles, plane, rbox,  # noqa
                   shade, sphere, string_lights, surface, capsule)
import props  # noqa: E402
import station as st  # noqa: E402
from themes import THEMES  # noqa: E402

# --- layout constants (world units) ------------------------------------------------------------
MODULE_X = 2.75          # station centres at x = -2.75 and +2.75
ROW_Z0, ROW_DZ = 2.4, 2.4
CUSTOMER_Z = 5.6         # the counter line where customers stand
COUNTER_Z, COUNTER_D, COUNTER_HALF = 4.78, 0.7, 4.4
SPAWN = (-5.1, 0.0, 7.6)
END = (5.1, 0.0, 7.6)
FLOOR_HALF_X = 5.9
FLOOR_TOP = 8.6
CAMERA_PITCH = 54.0
CAMERA_DISTANCE = 23.5
POINT_SPACING = 0.75     # the game spaces customers this far apart along "points"


def read_table(name):
    path = os.path.join(ROOT, "content", "refdata", name + ".txt")
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    cols = lines[1].split("\t")
    rows = []
    for line in lines[2:]:
        if "\t" not in line:
            continue
        cells = line.split("\t")
        rows.append({c: (cells[i] if i < len(cells) else "") for i, c in enumerate(cols)})
    return rows


def world_facts():
    worlds = read_table("world")
    products = read_table("product")
    upgrades = read_table("upgrade")
    facts = []
    for w in worlds:
        wid = int(w["Index"])
        lines = sorted((p for p in products if int(p["WorldID"]) == wid),
                       key=lambda p: int(p["ProductID"]))
        cooks = 1 + sum(int(float(u["Profit"] or 0)) for u in upgrades
                        if int(u["WorldID"]) == wid and u["UpgradeType"] == "Cashier")
        guests = 1 + sum(int(float(u["Profit"] or 0)) for u in upgrades
                         if int(u["WorldID"]) == wid and u["UpgradeType"] == "Customer")
        facts.append({"id": wid, "prefab": w["Prefab"], "lines": [p["Name"] for p in lines],
                      "cooks": cooks, "guests": guests})
    return facts


def row_z(r):
    return ROW_Z0 - ROW_DZ * r


def world(f):
    theme = THEMES[f["id"]]
    n_lines = len(f["lines"])
    rows = (n_lines + 1) // 2
    last_z = row_z(rows - 1)
    grave_z = last_z - 1.95
    floor_bottom = grave_z - 1.35
    depth = FLOOR_TOP - floor_bottom
    mid_z = (FLOOR_TOP + floor_bottom) / 2

    # Stations: line i in row i // 2, left first.
    stations = []
    for i, name in enumerate(f["lines"]):
        x = -MODULE_X if i % 2 == 0 else MODULE_X
        stations.append(st.station(i + 1, (x, 0, row_z(i // 2)), theme, name, CAMERA_PITCH))
    production = node("ProductionArea", children=[node("Productions", children=stations)])

    customer = node("CustomerArea", children=[
        node("Spawn", pos=SPAWN),
        node("End", pos=END),
        node("points", pos=(0, 0, CUSTOMER_Z)),
    ])

    cooks = f["cooks"]
    half = (cooks - 1) / 2
    cashier = node("CashierArea", children=[
        node("layout", pos=(0, 0, grave_z), children=[
            node("start", pos=(-half, 0, 0)),
            node("end", pos=(half, 0, 0)),
        ])])

    target_z = 1.0
    pz = -CAMERA_DISTANCE * math.cos(math.radians(CAMERA_PITCH))
    py = CAMERA_DISTANCE * math.sin(math.radians(CAMERA_PITCH))
    camera = node("CameraView", children=[
        node("Root", children=[
            node("Camera", pos=(0, py, target_z + pz), rot=(CAMERA_PITCH, 0, 0), comps=[{
                "type": "Camera", "fieldOfView": 33, "nearClipPlane": 0.5,
                "farClipPlane": 200, "backgroundColor": theme["sky"], "isMainCamera": True}])]),
        node("min", pos=(-2.0, 0, floor_bottom + 4.5 - target_z)),
        node("max", pos=(2.0, 0, FLOOR_TOP - 4.0 - target_z)),
    ])

    ground = node("Ground", pos=(0, 0, mid_z),
                  comps=[surface((FLOOR_HALF_X * 2, 0, depth))],
                  children=floor(theme, FLOOR_HALF_X * 2, depth))

    decor = node("Decor", children=theme["decor"]({
        "half_x": FLOOR_HALF_X, "top": FLOOR_TOP, "bottom": floor_bottom, "mid_z": mid_z,
        "depth": depth, "rows": rows, "row_z": row_z, "grave_z": grave_z, "cooks": cooks,
        "odd": n_lines % 2 == 1, "last_z": last_z, "module_x": MODULE_X}))

    counter = build_counter(theme)
    graves = build_graves(theme, cooks, grave_z)

    return node(f["prefab"], comps=[collider((FLOOR_HALF_X * 2 + 6, 0.1, depth + 6),
                                             (0, -0.05, mid_z))],
                children=[ground, counter, graves, decor, production, customer, cashier,
                          camera])


def floor(theme, w, d):
    """The floor plate: a raised rounded slab with two-tone tiles or planks."""
    kids = [rbox("plot", theme["plot"], (0, -0.35, 0), (w + 2.6, 0.6, d + 2.6)),
            rbox("slab", theme["floor_edge"], (0, -0.12, 0), (w + 0.5, 0.24, d + 0.5))]
    c1, c2 = theme["floor"]
    kind = theme["floor_kind"]
    if kind == "planks":
        n = int(w / 0.6)
        pw = w / n
        for i in range(n):
            kids.append(box("plank%d" % i, c1 if i % 2 == 0 else c2,
                            (-w / 2 + pw * (i + 0.5), 0.0, 0), (pw - 0.04, 0.02, d)))
    elif kind == "slabs":
        # Big flagstones over dark grout, alternately a shade apart.
        nx, nz = int(round(w / 1.5)), int(round(d / 1.5))
        tx, tz = w / nx, d / nz
        kids.append(box("grout", shade(c2, -0.35), (0, -0.005, 0), (w, 0.02, d)))
        for i in range(nx):
            for j in range(nz):
                kids.append(box("s%d_%d" % (i, j), c1 if (i * 3 + j) % 2 else c2,
                                (-w / 2 + tx * (i + 0.5), 0.0, -d / 2 + tz * (j + 0.5)),
                                (tx - 0.07, 0.02, tz - 0.07)))
    else:
        tile = 1.2 if kind == "tiles" else 1.0
        nx, nz = int(round(w / tile)), int(round(d / tile))
        tx, tz = w / nx, d / nz
        kids.append(box("tiles", c1, (0, -0.005, 0), (w, 0.02, d)))
        for i in range(nx):
            for j in range(nz):
                if (i + j) % 2 == 1:
                    kids.append(box("t%d_%d" % (i, j), c2,
                                    (-w / 2 + tx * (i + 0.5), 0.0, -d / 2 + tz * (j + 0.5)),
                                    (tx - 0.03, 0.02, tz - 0.03)))
    return kids


def build_counter(theme):
    top, body = theme["counter_top"], theme["counter_body"]
    L = COUNTER_HALF * 2
    kids = [rbox("body", body, (0, 0.42, 0), (L, 0.84, COUNTER_D)),
            rbox("top", top, (0, 0.88, 0), (L + 0.12, 0.09, COUNTER_D + 0.14)),
            box("kick", shade(body, -0.3), (0, 0.06, 0.33), (L - 0.1, 0.12, 0.06))]
    for i in range(9):
        x = -L / 2 + 0.5 + i * (L - 1) / 8
        kids.append(box("panel%d" % i, shade(body, 0.12), (x, 0.45, COUNTER_D / 2 + 0.005),
                        (0.7, 0.5, 0.02)))
    # Napkin holders and condiments along the top.
    for i, x in enumerate((-3.3, -1.1, 1.1, 3.3)):
        kids.append(cyl("ketchup%d" % i, "#E0503A", (x, 1.03, 0.05), 0.1, 0.2))
        kids.append(cyl("mustard%d" % i, "#F2C94C", (x + 0.16, 1.03, 0.05), 0.1, 0.2))
    kids += theme["counter_extra"](L)
    return node("Counter", pos=(0, 0, COUNTER_Z),
                comps=[obstacle((L, 1.0, COUNTER_D), (0, 0.5, 0))], children=kids)


def build_graves(theme, cooks, grave_z):
    """One headstone behind each cook's place, on the camera's side of it."""
    stone = theme["stone"]
    kids = []
    half = (cooks - 1) / 2
    for i in range(cooks):
        x = -half + i
        shape = i % 3
        g = [rbox("stone", stone, (0, 0.3, 0), (0.46, 0.6, 0.12))]
        if shape == 0:
            g.append(cyl("round", stone, (0, 0.6, 0), 0.46, 0.12, rot=(90, 0, 0)))
        elif shape == 1:
            g.append(box("crossV", shade(stone, 0.1), (0, 0.78, 0), (0.1, 0.36, 0.1)))
            g.append(box("crossH", shade(stone, 0.1), (0, 0.82, 0), (0.3, 0.09, 0.1)))
        else:
            g.append(rbox("cap", shade(stone, 0.12), (0, 0.63, 0), (0.54, 0.08, 0.16)))
        g.append(box("rip", shade(stone, -0.35), (0, 0.36, -0.065), (0.22, 0.05, 0.01)))
        g.append(sphere("grass", theme["grass_tuft"], (0.22, 0.05, -0.06), [0.16, 0.1, 0.12]))
        kids.append(node("grave_%d" % (i + 1), pos=(x, 0, grave_z - 0.62),
                         comps=[obstacle((0.46, 1.0, 0.14), (0, 0.5, 0))], children=g))
    dirt = plane("yard", theme["yard"], (0, 0.012, grave_z - 0.2), cooks + 0.9, 1.6)
    for i, sx in enumerate((-1, 1)):
        # Lanterns at the yard's ends, clear of the places and the walk to them.
        kids.append(node("lantern%d" % i, pos=(sx * (half + 0.95), 0, grave_z - 0.55), children=[
            cyl("post", theme["wood_dark"], (0, 0.45, 0), 0.08, 0.9),
            rbox("cage", shade(theme["wood_dark"], -0.2), (0, 1.0, 0), (0.26, 0.28, 0.26)),
            sphere("flame", "#FFC24B", (0, 1.0, 0), [0.17, 0.2, 0.17]),
            node("glow", pos=(0, 1.0, 0), comps=[particles(
                playOnAwake=True, looping=True, duration=2.0, maxParticles=3,
                startLifetime=[1.5, 2.0], startSpeed=[0, 0], startSize=[0.8, 1.0],
                startColor="#FFC24B44", startColorB="#FF7A3033", rateOverTime=1.5,
                shape="Point", lifetimeColorEnd="#FFFFFF00", additive=True, seed=71)])]))
        for j in range(3):
            kids.append(sphere("tuft%d_%d" % (i, j), theme["grass_tuft"],
                               (sx * (half + 0.3 - 0.35 * j), 0.04, grave_z + 0.35 - 0.4 * j),
                               [0.18, 0.1, 0.14]))
    return node("Graveyard", children=[dirt] + kids)


def write(path, obj):
    full = os.path.join(ROOT, "content", "Prefab", path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, separators=(",", ":"))
        f.write("\n")


def main():
    facts = world_facts()
    for f in facts:
        write("World/" + f["prefab"], world(f))
        write("Table/Table_%d" % f["id"], st.table(f["id"], THEMES[f["id"]]))
    for pid in range(1, max(len(f["lines"]) for f in facts) + 1):
        write("Product/Product_%d" % pid, props.product(pid))
    write("box", props.product_box())
    write("SteakBox", props.steak_box())
    write("Production_lock", props.production_lock())
    write("Box_Cashier", props.box_cashier())
    write("GuideTip", props.guide_tip())


if __name__ == "__main__":
    main()
