"""Particle effects: the characters' own (birth dirt and soul, sleep) and the pooled effect
templates under Prefab/Particle/ (FxEarn, FxFly, FX_gold, RoundSmoke, fx_dirty, fx_Soul)."""

from rig import (DIRT, DIRT_LIGHT, GOLD, GOLD_RIM, STAR, WHITE, Rig, node)


def particles(**fields):
    ps = {"type": "ParticleSystem"}
    ps.update(fields)
    return ps


def rgba(hex_rgb, alpha):
    return hex_rgb + f"{int(round(alpha * 255)):02X}"


def dirt_system(play_on_awake, seed):
    """Clods of grave soil thrown up and falling back."""
    return particles(playOnAwake=play_on_awake, looping=False, duration=0.3, maxParticles=40,
                     startLifetime=[0.45, 0.7], startSpeed=[2.0, 3.0], startSize=[0.08, 0.15],
                     startColor=DIRT, startColorB=DIRT_LIGHT, gravityModifier=0.8,
                     rateOverTime=0, burstTimes=[0, 0.12], burstCounts=[18, 10], shape="Cone",
                     shapeAngle=45, shapeRadius=0.3, sizeOverLifetime=[1, 0.4],
                     simulationSpace="World", seed=seed)


def soul_system(play_on_awake, seed, count=9):
    """Pale wisps of soul curling upwards and fading."""
    return particles(playOnAwake=play_on_awake, looping=False, duration=0.4, maxParticles=32,
                     startLifetime=[0.7, 1.0], startSpeed=[0.4, 0.8], startSize=[0.2, 0.32],
                     startColor=rgba(STAR, 0.85), startColorB=rgba("#B8F0C8", 0.85),
                     velocity=[0, 0.5, 0], rateOverTime=0, burstTimes=[0, 0.15, 0.3],
                     burstCounts=[count // 3 + count % 3, count // 3, count // 3], shape="Sphere",
                     shapeRadius=0.3, sizeOverLifetime=[0.6, 1.5],
                     lifetimeColorEnd=[1, 1, 1, 0], additive=True, seed=seed)


def birth_dirt(name):
    return node(name, [0, 0.05, 0.05], active=False, comps=[dirt_system(True, 11)])


def birth_soul(name):
    return node(name, [0, 0.5, 0], active=False, comps=[soul_system(True, 12)])


def sleep_zzz(name):
    """Sleepy bubbles drifting up from the head while a cook dozes."""
    return node(name, [0.22, 1.7, 0.1], active=False, comps=[particles(
        playOnAwake=True, looping=True, duration=2, maxParticles=12, startLifetime=[1.6, 2.0],
        startSpeed=[0.15, 0.3], startSize=[0.07, 0.1], startColor=rgba(STAR, 0.95),
        startColorB=rgba("#B9C6FF", 0.95), velocity=[0.18, 0.22, 0], rateOverTime=1.6,
        shape="Cone", shapeAngle=10, shapeRadius=0.04, sizeOverLifetime=[0.8, 2.4],
        lifetimeColorEnd=[1, 1, 1, 0], seed=13)])


# --- pooled effect templates


def fx_gold():
    """The pay burst at the hand-over (1 s at scale 0.29): coins popping up and out, with
    sparkles. Sized for scale 1."""
    coins = particles(playOnAwake=True, looping=False, duration=0.2, maxParticles=24,
                      startLifetime=[0.5, 0.75], startSpeed=[4.5, 7.0], startSize=[0.8, 1.1],
                      startRotation=[0, 360], startColor=WHITE, gravityModifier=1.6,
                      rateOverTime=0, burstTimes=[0], burstCounts=[12], shape="Cone",
                      shapeAngle=40, shapeRadius=0.3, sizeOverLifetime=[1, 0.6],
                      sprite="coin", seed=21)
    sparkles = particles(playOnAwake=True, looping=False, duration=0.2, maxParticles=24,
                         startLifetime=[0.35, 0.6], startSpeed=[3, 6], startSize=[0.6, 1.0],
                         startColor=rgba(GOLD, 1), startColorB=rgba("#FFF3B0", 1),
                         rateOverTime=0, burstTimes=[0, 0.1], burstCounts=[10, 6],
                         shape="Sphere", shapeRadius=0.4, sizeOverLifetime=[1, 0],
                         lifetimeColorEnd=[1, 1, 1, 0], additive=True, sprite="icon_sparkle",
                         seed=22)
    return node("FX_gold", comps=[coins], children=[node("sparkle", comps=[sparkles])])


def round_smoke():
    """A round puff of smoke (1 s, scale 0.4 for a box, 0.8 for a crate). Sized for scale 1."""
    puff = particles(playOnAwake=True, looping=False, duration=0.2, maxParticles=32,
                     startLifetime=[0.55, 0.85], startSpeed=[1.4, 2.4], startSize=[0.9, 1.3],
                     startColor=rgba("#F4F1EA", 0.7), startColorB=rgba("#C9C3D6", 0.7),
                     velocity=[0, 0.8, 0], rateOverTime=0, burstTimes=[0], burstCounts=[16],
                     shape="Box", shapeBox=[1.0, 0.15, 1.0], shapeAngle=0,
                     sizeOverLifetime=[0.8, 1.8], lifetimeColorEnd=[1, 1, 1, 0], seed=31)
    core = particles(playOnAwake=True, looping=False, duration=0.1, maxParticles=8,
                     startLifetime=[0.4, 0.6], startSpeed=[0.2, 0.5], startSize=[1.4, 1.8],
                     startColor=rgba("#FFFFFF", 0.55), rateOverTime=0, burstTimes=[0],
                     burstCounts=[4], shape="Sphere", shapeRadius=0.15,
                     sizeOverLifetime=[0.6, 1.4], lifetimeColorEnd=[1, 1, 1, 0], seed=32)
    return node("RoundSmoke", comps=[puff], children=[node("core", comps=[core])])


def fx_dirty():
    """Soil kicked up at a table (played by the table's "fx_dirty" when asked)."""
    return node("fx_dirty", comps=[dirt_system(False, 41)])


def fx_soul():
    """Souls rising around a table when its station gains a level ("fx_Soul")."""
    return node("fx_Soul", comps=[soul_system(False, 42, count=15)])


# --- floating income text


def fx_earn():
    """The income text: "Canvas/Root/Text" with the coin "Canvas/Root/Text/Image" on its left;
    it pops in, rises and shrinks away within its 2 seconds."""
    image = node("Image", comps=[{"type": "Image", "sprite": "Atlas/UI/coin",
                                  "raycastTarget": False}],
                 rect={"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                       "anchoredPosition": [-48, 0], "sizeDelta": [84, 84]})
    text = node("Text", comps=[{"type": "Text", "text": "12", "fontSize": 76, "bold": True,
                                "richText": True, "alignment": "MiddleLeft", "color": GOLD,
                                "raycastTarget": False}],
                rect={"anchoredPosition": [60, 0], "sizeDelta": [300, 110]},
                children=[image])
    root = node("Root", rect={"sizeDelta": [420, 120]}, children=[text])
    canvas = node("Canvas", [0, 0.3, 0], scale=[0.0075] * 3,
                  comps=[{"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 5}],
                  rect={"sizeDelta": [420, 120]}, children=[root])
    return node("FxEarn", comps=[{"type": "Animator", "controller": "anim/FxEarn"}],
                children=[canvas])


def fx_earn_controller():
    r = Rig()
    r.slot("pos", "Canvas", "position", [0, 0.3, 0])
    r.slot("scale", "Canvas", "scale", [0.0075] * 3)
    s = 0.0075
    clip = r.clip("earn_rise", 2.0, {
        "pos": [(0, [0, 0.2, 0]), (0.25, [0, 0.5, 0]), (0.8, [0, 0.8, 0]), (1.6, [0, 1.0, 0]),
                (2.0, [0, 1.1, 0])],
        "scale": [(0, [s * 0.3] * 3), (0.14, [s * 1.25] * 3), (0.26, [s] * 3), (1.65, [s] * 3),
                  (1.95, [0, 0, 0])],
    })
    return {"name": "FxEarn", "parameters": [], "clips": [clip], "defaultState": "Rise",
            "states": [{"name": "Rise", "clip": "earn_rise"}], "transitions": []}


# --- flying coin of the coin burst (lives in the interface's system canvas)


def fx_fly():
    glow = node("glow", comps=[{"type": "Image", "sprite": "Atlas/UI/soft_circle",
                                "color": rgba(GOLD, 0.55), "raycastTarget": False}],
                rect={"sizeDelta": [140, 140]})
    icon = node("imgIcon", comps=[{"type": "Image", "sprite": "Atlas/UI/Coin05",
                                   "preserveAspect": True, "raycastTarget": False}],
                rect={"sizeDelta": [96, 96]})
    return node("FxFly", comps=[{"type": "Animator", "controller": "anim/FxFly"}],
                rect={"sizeDelta": [96, 96]}, children=[glow, icon])


def fx_fly_controller():
    r = Rig()
    r.slot("icon", "imgIcon", "scale", [1, 1, 1])
    r.slot("glow", "glow", "scale", [1, 1, 1])
    clip = r.clip("coin_spin", 0.6, {
        "icon": [(0, [1, 1, 1]), (0.15, [0.25, 1.05, 1]), (0.3, [1, 1, 1]),
                 (0.45, [0.25, 1.05, 1]), (0.6, [1, 1, 1])],
        "glow": [(0, [0.9, 0.9, 1]), (0.3, [1.15, 1.15, 1]), (0.6, [0.9, 0.9, 1])],
    }, loop=True)
    return {"name": "FxFly", "parameters": [], "clips": [clip], "defaultState": "Spin",
            "states": [{"name": "Spin", "clip": "coin_spin"}], "transitions": []}
