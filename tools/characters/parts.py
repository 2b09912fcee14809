"""Parts shared by the characters: eyes, the carried products, the steak box, the bags."""

import math

from rig import (BONE, CREAM, EMBER, EMBER_LIGHT, FAT, GOLD, GOLD_RIM, INK, MEAT, MEAT_DARK,
                 METAL_LIGHT, RED_HINT, SKIN_DARK, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT, mesh, node,
                 surface_euler)


def eyes_node(centre, spacing, height, radius, size):
    """"eyes" (the eye animator) > "eye" (moved to look around) > "eyeL", "eyeR" (scaled to
    blink), each a dark oval dot with a small shine, sitting on the head's front."""
    y = centre[1] + height
    eyes = []
    for side, name in ((-1, "eyeL"), (1, "eyeR")):
        x = side * spacing
        z = centre[2] + math.sqrt(max(radius * radius - x * x - height * height, 0.0)) - 0.012
        rot = surface_euler((x, height, z - centre[2]))
        eyes.append(node(name, [x, y, z], children=[
            mesh("dot", "sphere", INK, [0, 0, 0], [size, size * 1.25, size * 0.5], rot),
            mesh("shine", "sphere", WHITE, [size * 0.2, size * 0.3, size * 0.2],
                 [size * 0.35, size * 0.35, size * 0.2], rot),
        ]))
    return node("eyes", comps=[{"type": "Animator", "controller": "anim/Eyes"}],
                children=[node("eye", children=eyes)])


def steak_box(name, pos, active=True):
    """The takeaway box a cook carries to the customer: kraft board, a red band, a gold seal."""
    return node(name, pos, active=active, children=[
        mesh("box", "rounded_box", WOOD_LIGHT, [0, 0, 0], [0.4, 0.2, 0.3]),
        mesh("lid", "rounded_box", "#DDA36B", [0, 0.1, 0], [0.42, 0.05, 0.32]),
        mesh("band", "box", RED_HINT, [0, 0.02, 0], [0.08, 0.23, 0.33]),
        mesh("seal", "cylinder", GOLD, [0, 0.13, 0.0], [0.11, 0.03, 0.11]),
        mesh("sealRim", "cylinder", GOLD_RIM, [0, 0.12, 0.0], [0.13, 0.02, 0.13]),
    ])


def raw_product(product_id, active=True):
    """The raw cut a cook carries from the station to the table for product id `product_id`
    (1 to 8): a sausage, a patty, a drumstick, a steak, ribs, a skewer, a fish, a tomahawk."""
    name = f"Product_{product_id}"
    k = product_id
    if k == 1:
        kids = [mesh("link", "capsule", MEAT, [0, 0, 0], [0.12, 0.36, 0.12], [0, 0, 90]),
                mesh("link2", "capsule", MEAT_DARK, [0.08, 0.02, 0.1], [0.1, 0.3, 0.1],
                     [0, 20, 90])]
    elif k == 2:
        kids = [mesh("patty", "cylinder", MEAT, [0, 0, 0], [0.3, 0.08, 0.3]),
                mesh("patty2", "cylinder", MEAT_DARK, [0, 0.08, 0], [0.28, 0.07, 0.28])]
    elif k == 3:
        kids = [mesh("meat", "sphere", MEAT, [0, 0, 0.04], [0.22, 0.2, 0.26]),
                mesh("bone", "cylinder", BONE, [0, 0, -0.13], [0.05, 0.16, 0.05], [90, 0, 0]),
                mesh("knob", "sphere", BONE, [0, 0, -0.22], [0.08, 0.08, 0.08])]
    elif k == 4:
        kids = [mesh("steak", "rounded_box", MEAT, [0, 0, 0], [0.36, 0.07, 0.26]),
                mesh("fat", "rounded_box", FAT, [0, 0.0, -0.12], [0.34, 0.075, 0.04]),
                mesh("marble", "box", FAT, [0.04, 0.037, 0.02], [0.12, 0.004, 0.02], [0, 30, 0])]
    elif k == 5:
        kids = [mesh("ribs", "rounded_box", MEAT_DARK, [0, 0, 0], [0.38, 0.08, 0.22])]
        kids += [mesh(f"bone{i}", "cylinder", BONE, [-0.12 + 0.08 * i, 0.0, 0.0],
                      [0.035, 0.3, 0.035], [90, 0, 0]) for i in range(4)]
    elif k == 6:
        kids = [mesh("stick", "cylinder", WOOD_LIGHT, [0, 0, 0], [0.025, 0.46, 0.025], [0, 0, 90])]
        kids += [mesh(f"cube{i}", "rounded_box", MEAT if i % 2 == 0 else EMBER_LIGHT,
                      [-0.12 + 0.08 * i, 0, 0], [0.07, 0.07, 0.07]) for i in range(4)]
    elif k == 7:
        kids = [mesh("fish", "sphere", "#8FB6D9", [0, 0, 0], [0.34, 0.14, 0.12]),
                mesh("belly", "sphere", CREAM, [0, -0.03, 0], [0.28, 0.08, 0.1]),
                mesh("tail", "cone", "#6F95B8", [0.2, 0, 0], [0.12, 0.14, 0.05], [0, 0, -90]),
                mesh("eye", "sphere", INK, [-0.12, 0.02, 0.05], [0.025, 0.025, 0.02])]
    else:
        kids = [mesh("steak", "rounded_box", MEAT, [0.04, 0, 0], [0.28, 0.09, 0.26]),
                mesh("fat", "rounded_box", FAT, [0.04, 0, -0.12], [0.26, 0.095, 0.04]),
                mesh("bone", "cylinder", BONE, [-0.2, 0, 0], [0.05, 0.28, 0.05], [0, 0, 90])]
    return node(name, [0, 0.02, 0.04], active=active, children=kids)


def takeaway_bag(product_id, active=True):
    """The bag a served customer walks away with; item k stands for product id k + 1. Every
    bag is a paper bag with a coloured sticker of its product."""
    stickers = [RED_HINT, EMBER, GOLD, "#4CC26A", "#4FA3E0", "#9B7FE6", "#E0607E", WOOD]
    colour = stickers[(product_id - 1) % len(stickers)]
    return node(f"Item_{product_id}", active=active, children=[
        mesh("bag", "rounded_box", WOOD_LIGHT, [0, -0.13, 0], [0.22, 0.24, 0.14]),
        mesh("fold", "box", "#DDA36B", [0, 0.0, 0], [0.23, 0.04, 0.15]),
        mesh("handleL", "box", WOOD_DARK, [-0.06, 0.04, 0], [0.015, 0.08, 0.015]),
        mesh("handleR", "box", WOOD_DARK, [0.06, 0.04, 0], [0.015, 0.08, 0.015]),
        mesh("handleTop", "box", WOOD_DARK, [0, 0.08, 0], [0.135, 0.015, 0.015]),
        mesh("sticker", "cylinder", colour, [0, -0.13, 0.072], [0.09, 0.012, 0.09], [90, 0, 0]),
    ])
