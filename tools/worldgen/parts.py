"""Small builders for scene-template JSON: objects, mesh parts and the engine components the
world templates use. Every mesh part is a leaf object whose scale is the part's size, so
group objects stay unscaled and child placements read in world units."""

import math


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None):
    n = {"name": name}
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        n["position"] = [r(v) for v in pos]
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        n["rotation"] = [r(v) for v in rot]
    if scale is not None:
        n["scale"] = [r(v) for v in scale]
    if active is False:
        n["active"] = False
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def r(v):
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def mesh(kind, color, shadow=0.0):
    c = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if shadow > 0:
        c["blobShadow"] = r(shadow)
    return c


def part(name, kind, color, pos, size, rot=None, shadow=0.0):
    """One primitive: `size` is its full extent (x, y, z) in world units."""
    return node(name, pos=pos, rot=rot, scale=size, comps=[mesh(kind, color, shadow)])


def box(name, color, pos, size, rot=None):
    return part(name, "box", color, pos, size, rot)


def rbox(name, color, pos, size, rot=None):
    return part(name, "rounded_box", color, pos, size, rot)


def cyl(name, color, pos, diameter, height, rot=None):
    return part(name, "cylinder", color, pos, [diameter, height, diameter], rot)


def cone(name, color, pos, diameter, height, rot=None):
    return part(name, "cone", color, pos, [diameter, height, diameter], rot)


def sphere(name, color, pos, diameter, rot=None):
    d = diameter if isinstance(diameter, (list, tuple)) else [diameter] * 3
    return part(name, "sphere", color, pos, d, rot)


def capsule(name, color, pos, diameter, height, rot=None):
    # The unit capsule is 0.5 across and 1 high.
    return part(name, "capsule", color, pos, [diameter * 2, height, diameter * 2], rot)


def plane(name, color, pos, size_x, size_z, rot=None):
    return part(name, "plane", color, pos, [size_x, 1, size_z], rot)


def surface(size, center=(0, 0, 0)):
    return {"type": "NavMeshSurface", "center": [r(v) for v in center], "size": [r(v) for v in size]}


def obstacle(size, center=(0, 0, 0)):
    return {"type": "NavMeshObstacle", "center": [r(v) for v in center],
            "size": [r(v) for v in size]}


def collider(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "center": [r(v) for v in center], "size": [r(v) for v in size]}


def animator(controller):
    return {"type": "Animator", "controller": controller}


def particles(**fields):
    c = {"type": "ParticleSystem"}
    for k, v in fields.items():
        c[k] = v
    return c


def shade(hex_color, f):
    """Lightens (f > 0) towards white or darkens (f < 0) towards black by |f|."""
    h = hex_color.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if f >= 0:
        rgb = [round(c + (255 - c) * f) for c in rgb]
    else:
        rgb = [round(c * (1 + f)) for c in rgb]
    return "#%02X%02X%02X" % tuple(max(0, min(255, c)) for c in rgb)


def string_lights(name, start, end, sag, count, colors, wire="#2E2A3A", glow=True):
    """A garland from `start` to `end` sagging by `sag`: bulbs on a thin wire of short
    segments, with a soft additive glow around the bulbs."""
    kids = []
    sx, sy, sz = start
    ex, ey, ez = end
    segs = max(count, 2)
    pts = []
    for i in range(segs + 1):
        t = i / segs
        x = sx + (ex - sx) * t
        z = sz + (ez - sz) * t
        y = sy + (ey - sy) * t - sag * 4 * t * (1 - t)
        pts.append((x, y, z))
    for i in range(segs):
        a, b = pts[i], pts[i + 1]
        mx, my, mz = [(a[k] + b[k]) / 2 for k in range(3)]
        dx, dy, dz = [b[k] - a[k] for k in range(3)]
        length = math.sqrt(dx * dx + dy * dy + dz * dz)
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        kids.append(box("wire%d" % i, wire, (mx, my, mz), (0.03, 0.03, length),
                        rot=(pitch, yaw, 0)))
    for i in range(count):
        t = (i + 0.5) / count
        x = sx + (ex - sx) * t
        z = sz + (ez - sz) * t
        y = sy + (ey - sy) * t - sag * 4 * t * (1 - t) - 0.09
        kids.append(sphere("bulb%d" % i, colors[i % len(colors)], (x, y, z), [0.13, 0.17, 0.13]))
    comps = []
    if glow:
        # The glow is a still cloud of soft dots along the garland.
        length = math.dist(start, end)
        yaw = math.degrees(math.atan2(ex - sx, ez - sz))
        kids.append(node("glow", pos=((sx + ex) / 2, (sy + ey) / 2 - sag * 0.7, (sz + ez) / 2),
                         rot=(0, yaw, 0), comps=[particles(
                             playOnAwake=True, looping=True, duration=2.0,
                             maxParticles=max(8, count * 2),
                             startLifetime=[1.2, 2.0], startSpeed=[0, 0], startSize=[0.35, 0.55],
                             startColor="#FFC24B66", startColorB="#FF7A3055",
                             rateOverTime=count * 1.2, shape="Box",
                             shapeBox=[0.05, sag * 0.6 + 0.05, length * 0.9],
                             sizeOverLifetime=[0.6, 1.0], lifetimeColorStart="#FFFFFF",
                             lifetimeColorEnd="#FFFFFF00", additive=True,
                             simulationSpace="Local", seed=7)]))
    return node(name, children=kids, comps=comps)
