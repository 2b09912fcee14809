"""Small helpers for writing scene templates and animation clips as JSON.

Templates are trees of objects; every visible part is an object with a MeshRenderer naming one
of the engine's unit primitives (box, rounded_box, cylinder, cone, sphere, capsule, plane),
sized by the object's scale. A capsule at scale 1 is 0.5 wide and 1 tall; every other
primitive is 1 across.
"""

import json
import math
import os

# ART.md palette and a few shades of it.
NIGHT = "#1E2235"
INK = "#2E2A3A"
SKIN = "#8FCB6B"
SKIN_DARK = "#6FA64F"
SKIN_DEEP = "#5C8C40"
WHITE = "#F7F7F2"
CREAM = "#FFF6E5"
WOOD = "#A0673A"
WOOD_DARK = "#7A4B27"
WOOD_LIGHT = "#C98B55"
METAL = "#5B6270"
METAL_LIGHT = "#8A93A3"
METAL_SHINE = "#C9D0DA"
EMBER = "#FF7A30"
EMBER_LIGHT = "#FFC24B"
GOLD = "#FFD447"
GOLD_RIM = "#E8A317"
SHIRTS = ["#4FA3E0", "#E0607E", "#F2C94C", "#9B7FE6"]
RED_HINT = "#FF4D4D"
STAR = "#D7FAFF"
SLATE = "#4D535E"
GREY = "#8086A9"
DIRT = "#5A4636"
DIRT_LIGHT = "#7A604A"
MEAT = "#D9606A"
MEAT_DARK = "#B2434F"
FAT = "#F4D9C6"
BONE = "#F2E8D5"

# Capsule primitives are 0.5 wide at scale 1.
CAPSULE_WIDTH = 0.5


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, rect=None):
    n = {"name": name}
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        n["position"] = [round(v, 4) for v in pos]
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        n["rotation"] = [round(v, 3) for v in rot]
    if scale is not None and any(abs(v - 1) > 1e-9 for v in scale):
        n["scale"] = [round(v, 4) for v in scale]
    if not active:
        n["active"] = False
    if rect is not None:
        n["rect"] = rect
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(name, kind, color, pos, size, rot=None, shadow=0.0, children=None, active=True):
    """A visible part: `size` is the part's full extent on each axis (capsules: width, height,
    depth like every other kind)."""
    scale = list(size)
    if kind == "capsule":
        scale = [size[0] / CAPSULE_WIDTH, size[1], size[2] / CAPSULE_WIDTH]
    comp = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if shadow > 0:
        comp["blobShadow"] = round(shadow / max(scale[0], 1e-6), 4)
    return node(name, pos, rot, scale, [comp], children, active)


def surface_euler(normal):
    """Euler angles (degrees, applied z, x, y) that turn local +z onto `normal`."""
    nx, ny, nz = normal
    length = math.sqrt(nx * nx + ny * ny + nz * nz)
    nx, ny, nz = nx / length, ny / length, nz / length
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, ny))))
    yaw = math.degrees(math.atan2(nx, nz))
    return [pitch, yaw, 0.0]


def on_sphere(centre, radius, direction, lift=0.0):
    """A point on a sphere surface along `direction`, and the rotation facing out of it."""
    dx, dy, dz = direction
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    d = (dx / length, dy / length, dz / length)
    r = radius + lift
    pos = [centre[0] + d[0] * r, centre[1] + d[1] * r, centre[2] + d[2] * r]
    return pos, surface_euler(d)


# --- rotations (the engine's Euler order: z first, then x, then y)


def _rx(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def euler_matrix(deg):
    x, y, z = (math.radians(v) for v in deg)
    return _mul(_ry(y), _mul(_rx(x), _rz(z)))


def rotate(deg, v):
    m = euler_matrix(deg)
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


# --- clips


class Rig:
    """The animated slots of one character: (path, property) -> rest value. Every clip keys
    every slot (at rest unless the clip moves it), so no clip leaves a pose behind for the next
    and cross-fades blend whole poses."""

    def __init__(self):
        self.slots = {}
        self.order = []
        self.own = set()

    def slot(self, key, path, prop, rest, shared=True):
        """`shared` slots are keyed by every clip; the others only by the clips that move
        them (effects switched on by one clip and left to play out)."""
        self.slots[key] = (path, prop, rest)
        self.order.append(key)
        if not shared:
            self.own.add(key)

    def clip(self, name, length, keys, loop=False, events=None):
        tracks = []
        for key in self.order:
            path, prop, rest = self.slots[key]
            ks = keys.get(key)
            if ks is None and key in self.own:
                continue
            if ks is None:
                ks = [(0, rest)]
            out = []
            for t, value in ks:
                if prop == "active":
                    out.append([round(t, 4), bool(value)])
                else:
                    out.append([round(t, 4)] + [round(v, 4) for v in value])
            tracks.append({"path": path, "property": prop, "keys": out})
        unknown = set(keys) - set(self.slots)
        if unknown:
            raise ValueError(f"clip {name}: unknown slots {sorted(unknown)}")
        c = {"name": name, "length": length, "loop": loop, "tracks": tracks}
        if events:
            c["events"] = [{"time": round(t, 4), "name": n} for t, n in events]
        return c


def cycle(length, samples, fn):
    """Keys [(t, value)] sampling fn(phase 0..1) at `samples` even steps, closing the loop."""
    return [(length * i / samples, fn(i / samples)) for i in range(samples + 1)]


def wave(phase, amp, offset=0.0, base=0.0):
    return base + amp * math.sin(2 * math.pi * (phase + offset))


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def write_json(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    return path
