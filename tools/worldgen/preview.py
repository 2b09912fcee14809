#!/usr/bin/env python3
"""Builds "full play" stills of the worlds for looking at them with gg-prefab-view: a copy of
the content root where Prefab/Preview/<World> is the world with what the game adds while it
runs put in place by hand (cooking tables on the unlocked table points, products and boxes on
them, a crate on a newly reached point, cooks at work, customers at the counter and on their
way, a fresh grave).

    python3 tools/worldgen/preview.py /tmp/gg-preview [--characters OTHER_CONTENT_ROOT]
    build/debug/gg-prefab-view Preview/World_100 --content /tmp/gg-preview --time 1 \\
        --window 540x960 --screenshot world_100.png

Characters come from content/Prefab/Cashier and Customer when they exist; without them the
stills show the restaurant alone."""

import copy
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")


EXTRA = []  # further content roots to take characters from (--characters DIR)


def load(path):
    for root in [CONTENT] + EXTRA:
        full = os.path.join(root, "Prefab", path + ".json")
        if os.path.exists(full):
            with open(full, encoding="utf-8") as f:
                return json.load(f)
    return None


def find(n, path):
    for part in path.split("/"):
        n = next((c for c in n.get("children", []) if c["name"] == part), None)
        if n is None:
            return None
    return n


def strip(n, names):
    """Drops the children called `names` (floating displays the game shows only on demand)."""
    n["children"] = [strip(c, names) for c in n.get("children", []) if c["name"] not in names]
    return n


def placed(tpl, name, pos, rot=None):
    n = strip(copy.deepcopy(tpl), ("UI", "Progress bar"))
    n["name"] = name
    n["position"] = list(pos)
    if rot is not None:
        n["rotation"] = list(rot)
    return n


def add(parent, child):
    parent.setdefault("children", []).append(child)


def show(n, on=True):
    if on:
        n.pop("active", None)
    else:
        n["active"] = False


def preview(world_id, prefab, stations_unlocked):
    w = load("World/" + prefab)
    table = load("Table/Table_%d" % world_id)
    crate = load("Production_lock")
    grave = load("Box_Cashier")
    box = load("box")
    cook = load("Cashier/Cashier")
    guest = load("Customer/Customer")
    guests = [load("Customer/Customer_%d" % i) or guest for i in (2, 3, 4)]
    products = [load("Product/Product_%d" % i) for i in range(1, 9)]

    stations = find(w, "ProductionArea/Productions")["children"]
    cooks_at = []
    for i, stn in enumerate(stations):
        unlocked = i < stations_unlocked
        grill_root = find(stn, "Model")["children"][0]
        grill = find(grill_root, "Root/grill")
        fx = find(grill_root, "Root/fx")
        show(fx, unlocked)
        show(grill, unlocked)
        if not unlocked:
            if i == stations_unlocked:
                show(find(grill_root, "Root/upgrade"), True)
            continue
        points = find(stn, "Root")["children"]
        n_tables = max(1, 4 - i)
        for k, p in enumerate(points):
            if k < n_tables:
                t = placed(table, "Table", (0, 0, 0))
                item = find(t, "ItemParent")
                if k % 3 == 0:
                    add(item, placed(products[i % 8], "Product", (0, 0, 0)))
                elif k % 3 == 1:
                    add(item, placed(box, "box", (0, 0, 0)))
                add(p, t)
            elif k == n_tables and i == 0:
                add(p, placed(crate, "crate", (0, 0, 0)))
        sx, sz = stn["position"][0], stn["position"][2]
        cooks_at.append((sx + 0.3, sz + 1.0, 180))
        if n_tables > 1:
            cooks_at.append((sx + points[0]["position"][0], sz + 0.75, 180))

    extra = {"name": "PreviewAgents", "children": []}
    if cook:
        for j, (x, z, yaw) in enumerate(cooks_at[:6]):
            add(extra, placed(cook, "cook%d" % j, (x, 0, z), (0, yaw, 0)))
        add(extra, placed(cook, "cookOrder", (-0.75, 0, 4.1), (0, 0, 0)))
    if guest:
        for j, x in enumerate((-1.5, -0.75, 0, 0.75, 1.5)):
            add(extra, placed(guests[j % 3], "guest%d" % j, (x, 0, 5.6), (0, 180, 0)))
        add(extra, placed(guests[1], "guestIn", (-4.0, 0, 7.6), (0, 90, 0)))
        add(extra, placed(guests[2], "guestOut", (3.6, 0, 7.6), (0, 90, 0)))
    layout = find(w, "CashierArea/layout")
    lz = layout["position"][2]
    sx = find(layout, "start")["position"][0]
    add(extra, placed(grave, "grave", (sx + 3, 0, lz)))
    if cook:
        add(extra, placed(cook, "cookHome", (sx, 0, lz), (0, 180, 0)))
    add(w, extra)
    w["name"] = prefab
    return w


def main():
    args = sys.argv[1:]
    if "--characters" in args:
        i = args.index("--characters")
        EXTRA.append(args[i + 1])
        del args[i:i + 2]
    out = args[0] if args else "/tmp/gg-preview"
    if os.path.exists(out):
        shutil.rmtree(out)
    shutil.copytree(CONTENT, out)
    # The characters' animators and effects come along with them.
    for extra in EXTRA:
        for sub in ("anim", "Prefab/Particle"):
            src = os.path.join(extra, sub)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(out, sub), dirs_exist_ok=True)
    sys.path.insert(0, HERE)
    from worldgen import world_facts
    os.makedirs(os.path.join(out, "Prefab", "Preview"), exist_ok=True)
    for f in world_facts():
        w = preview(f["id"], f["prefab"], len(f["lines"]) - 1)
        with open(os.path.join(out, "Prefab", "Preview", f["prefab"] + ".json"), "w") as fh:
            json.dump(w, fh, separators=(",", ":"))


if __name__ == "__main__":
    main()
