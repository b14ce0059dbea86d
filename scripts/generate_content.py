#!/usr/bin/env python3
"""Writes the rocket catalog, the booster catalog and the eight level scenes under data/.

The numbers follow the rules in data/README.md; change a rule here and re-run, then run the
battlefield content tests (they include the balance simulation). gamesettings.json and
version.txt are written by hand and not touched.
"""
import argparse, json, math, colorsys, re, os

# The economy's numbers in one place; see data/README.md for what each rule is for. A balance
# experiment can override any of them without editing this file:
#   generate_content.py --out /tmp/variant --set damage_growth=2.5
ECONOMY = {
    "level0_price": 450,       # the buy button's first rocket; the tutorial needs 9000 left after it
    "price_base": 750,         # start price of level n >= 1: price_base times the growth of
    "price_growth": [[1, 2.9], [6, 2.5], [10, 2.3], [18, 2.5]],  # every level up to n,
                               # [from level, growth] in segments
    "damage_base": 40,         # damage of level n: damage_base * damage_growth ** n
    "damage_growth": 2.2,
    "castle_hp": [80000, 320000, 1200000, 4500000, 17000000, 65000000, 250000000, 1e15],
}

ap = argparse.ArgumentParser(description="Writes the rocket and booster catalogs and the level scenes.")
ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
ap.add_argument("--set", action="append", default=[], metavar="NAME=JSON",
                help="override one economy number (a JSON value)")
args = ap.parse_args()
for item in args.set:
    name, _, value = item.partition("=")
    if name not in ECONOMY:
        ap.error(f"no economy number named {name!r} (known: {', '.join(ECONOMY)})")
    ECONOMY[name] = json.loads(value)
OUT = args.out
os.makedirs(OUT, exist_ok=True)

def sig(x, n):
    if x == 0: return 0
    d = math.floor(math.log10(abs(x)))
    f = 10 ** (d - n + 1)
    v = round(x / f) * f
    return int(v) if v >= 1 else v

def hexc(r, g, b, a=None):
    s = "#%02X%02X%02X" % tuple(max(0, min(255, round(c * 255))) for c in (r, g, b))
    if a is not None: s += "%02X" % round(a * 255)
    return s

def hsv(h, s, v, a=None):
    return hexc(*colorsys.hsv_to_rgb((h % 360) / 360.0, s, v), a)

def dump(obj):
    """JSON with small objects and arrays kept on one line, so a table row reads as one line."""
    def inline(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    def render(v, indent):
        pad = "  " * indent
        flat = inline(v)
        if not isinstance(v, (dict, list)) or len(flat) <= 132:
            return flat
        inner = "  " * (indent + 1)
        if isinstance(v, dict):
            items = [f"{inner}{json.dumps(k)}: {render(x, indent + 1)}" for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        items = [inner + render(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return render(obj, 0) + "\n"

# ---------------------------------------------------------------- rockets
names = [
    ("Sparkler", "A tallow-dipped spark on a stick. Cheap, cheerful, and it does sting."),
    ("Firecracker", "Two sparklers taped together and a lot more attitude."),
    ("Bottle Rocket", "Whistles all the way to the wall, then says hello loudly."),
    ("Whistler", "You hear it long before the castle does."),
    ("Skylark", "Climbs like a songbird, lands like an anvil."),
    ("Comet", "Leaves a bright tail and a darker crater."),
    ("Meteor", "Falls at the castle with the confidence of a rock from the sky."),
    ("Kestrel", "Hovers for a heartbeat, then dives without mercy."),
    ("Falcon", "Fast, sharp-eyed and never misses a tower."),
    ("Harrier", "Harasses battlements until they give up."),
    ("Thunderbolt", "Brings its own weather: a short, very loud storm."),
    ("Tempest", "A swirling charge that rattles every stone."),
    ("Cyclone", "Spins as it flies and drills as it lands."),
    ("Typhoon", "An ocean of force packed into one hull."),
    ("Nova", "Burns as bright as a newborn star for one glorious second."),
    ("Pulsar", "Beats against the walls in rapid, crushing waves."),
    ("Quasar", "Shines from the far side of the sky and hits from this one."),
    ("Nebula", "A cloud of sparks that collapses onto its target."),
    ("Aurora", "Paints the sky green and the castle black."),
    ("Eclipse", "Blots out the sun, then the gatehouse."),
    ("Solstice", "The longest day for any castle it visits."),
    ("Zenith", "Launched from the highest point of the craft."),
    ("Titan", "So big the launch pad needs a moment to recover."),
    ("Colossus", "Walls do not stop it; they only slow down the echo."),
    ("Leviathan", "Rises out of the smoke like something from the deep."),
    ("Behemoth", "Heavy enough to bend the arc it flies on."),
    ("Starforge", "Hammered out of a falling star on an anvil of light."),
    ("Sunspear", "A lance of daylight thrown straight at the keep."),
    ("Worldbreaker", "Castles have been known to surrender at the sight of it."),
    ("Beacon Prime", "The last light of the tallow beacon. Nothing stands after it."),
]
N = len(names)
nose_by_tier = ["Cone", "Sphere", "Capsule", "Cone", "Capsule", "Cone"]
def growth_at(segments, level):
    g = segments[0][1]
    for start, value in segments:
        if level >= start: g = value
    return g

def price_factor(n):
    f = 1.0
    for k in range(1, n + 1): f *= growth_at(ECONOMY["price_growth"], k)
    return f

rockets = []
for i, (name, desc) in enumerate(names):
    tier = i // 5
    hue = (i * 137.508 + 10) % 360
    start = ECONOMY["level0_price"] if i == 0 else sig(ECONOMY["price_base"] * price_factor(i), 2)
    damage = sig(ECONOMY["damage_base"] * ECONOMY["damage_growth"] ** i, 3)
    crystals = round(6 + 2.5 * i + 0.12 * i * i)
    look = {
        "bodyColor": hsv(hue, 0.55 + 0.04 * tier, 0.93),
        "stripeColor": hsv(hue + 180, 0.25, 0.98) if tier < 3 else hsv(hue + 40, 0.85, 0.95),
        "noseColor": hsv(hue + 180, 0.7, 0.85),
        "finColor": hsv(hue, 0.7, 0.55),
        "flameColor": hsv(35 - 8 * tier if tier < 4 else 200 + 20 * (tier - 4), 0.8, 1.0),
        "emissionColor": hsv(hue, 0.8, 0.0 if tier < 4 else 0.12 + 0.06 * (i - 20) / 2),
        "bodyLength": round(1.0 + 0.04 * i, 2),
        "bodyRadius": round(0.22 + 0.008 * i, 3),
        "noseLength": round(0.35 + 0.012 * i, 3),
        "noseShape": nose_by_tier[tier],
        "finCount": 3 + i // 8,
        "finSize": round(0.3 + 0.01 * i, 2),
        "stripeCount": 1 + i % 3,
        "boosterCount": 0 if tier < 2 else (2 if tier < 4 else 4),
    }
    rockets.append({"id": i, "name": name, "startPrice": start, "damage": damage, "desc": desc,
                    "priceLevel": 0, "CrystalPrice": crystals, "look": look})
open(f"{OUT}/RocketGameData.json", "w").write(dump({"RocketList": rockets}))

# ---------------------------------------------------------------- boosters
laser = [(0, 0, 0), (1, 50, 1000), (2, 120, 8000), (3, 300, 30000), (4, 650, 100000)]
rocket = [(0, 0, 0)] + [(n, 8 * n, sig(3000 * 1.55 ** (n - 1), 3)) for n in range(1, 31)]
earning = [(0, 0, 0)] + [(n, 10 * n, sig(2500 * 1.55 ** (n - 1), 3)) for n in range(1, 31)]
def rows(t): return [{"m_level": l, "m_multiplier": m, "m_price": p} for l, m, p in t]
boosters = {"BoosterList": [
    {"m_type": "Laser", "m_descLevel0": "Tap the castle to fire a laser at it.",
     "m_desc": "Laser damage per tap on the castle.", "m_minMultiplier": 1, "m_levelData": rows(laser)},
    {"m_type": "Rocket", "m_descLevel0": "",
     "m_desc": "Extra damage for every rocket hit.", "m_minMultiplier": 0, "m_levelData": rows(rocket)},
    {"m_type": "Earning", "m_descLevel0": "",
     "m_desc": "Extra coins from the launch pads while you are away.", "m_minMultiplier": 0,
     "m_levelData": rows(earning)},
]}
open(f"{OUT}/BoosterGameData.json", "w").write(dump(boosters))

# ---------------------------------------------------------------- castles
DRUM_RADIUS = 60.0
def part(shape, pos, scale, c1, c2=None, rot=None, emission=None):
    p = {"shape": shape, "position": [round(v, 2) for v in pos]}
    if rot: p["rotation"] = [round(v, 1) for v in rot]
    p["scale"] = [round(v, 2) for v in scale]
    p["color1"] = c1
    if c2: p["color2"] = c2
    if emission: p["emission"] = emission
    return p

def castle_phase(w, h, towers, wall, wall_dark, roof, trim, stage, stages, beacon):
    """A keep with a curtain wall and corner towers, worn down a little more at every stage."""
    wear = stage / max(stages - 1, 1)          # 0 fresh .. 1 last stand
    parts = []
    kh = h * (1.0 - 0.55 * wear)                # keep height
    kw = w * 0.42
    parts.append(part("Box", (0, kh / 2, 0), (kw, kh, kw), wall, wall_dark))
    if stage == 0:
        parts.append(part("Cone", (0, kh + h * 0.14, 0), (kw * 1.25, h * 0.28, kw * 1.25), roof))
        if beacon:
            parts.append(part("Sphere", (0, kh + h * 0.33, 0), (kw * 0.35,) * 3, beacon, emission=beacon))
    elif stage < stages - 1:
        for sx in (-1, 1):   # broken battlements on the keep
            parts.append(part("Box", (sx * kw * 0.3, kh + 0.6, 0), (kw * 0.25, 1.2, kw * 0.9), trim))
    # curtain wall, lower as it wears
    wh = h * 0.38 * (1.0 - 0.5 * wear)
    for side in range(4):
        if stage > 0 and side == (stage % 4):   # a breach opens per stage
            continue
        ang = side * 90
        dx, dz = [(0, 1), (1, 0), (0, -1), (-1, 0)][side]
        pos = (dx * w / 2, wh / 2, dz * w / 2)
        scale = (w if dz else 1.4, wh, w if dx else 1.4)
        parts.append(part("Box", pos, scale, wall, wall_dark))
    # corner towers
    corners = [(-1, 1), (1, 1), (1, -1), (-1, -1), (0, 1), (0, -1)][:towers]
    alive = max(1, len(corners) - stage)
    for k, (cx, cz) in enumerate(corners[:alive]):
        th = h * (0.62 - 0.25 * wear)
        tr = max(w * 0.16, 2.0)
        parts.append(part("Cylinder", (cx * w / 2, th / 2, cz * w / 2), (tr, th, tr), wall, wall_dark))
        if stage == 0 or (stage == 1 and k % 2 == 0):
            parts.append(part("Cone", (cx * w / 2, th + tr * 0.5, cz * w / 2), (tr * 1.3, tr, tr * 1.3), roof))
    # rubble grows with wear
    for k in range(stage * 2):
        a = k * 2.4
        r = w * 0.32
        size = 1.2 + 0.4 * (k % 3)
        parts.append(part("Box", (math.cos(a) * r, size / 2, -(w * 0.5 + 1.5 + (k % 2) * 1.2)),
                          (size * 1.4, size, size), trim, rot=(0, k * 37 % 90, k * 23 % 30)))
    return parts

monument_kinds = {
    "obelisk": lambda c, a, e: [part("Box", (0, 1, 0), (6, 2, 6), a),
                                part("Box", (0, 9, 0), (2.6, 14, 2.6), c),
                                part("Cone", (0, 17, 0), (2.8, 2, 2.8), a)],
    "beacon": lambda c, a, e: [part("Cylinder", (0, 1.5, 0), (5, 3, 5), a),
                               part("Cylinder", (0, 8, 0), (1.6, 10, 1.6), c),
                               part("Torus", (0, 13.5, 0), (5, 5, 5), a),
                               part("Sphere", (0, 15, 0), (3, 3, 3), e, emission=e)],
    "pillar": lambda c, a, e: [part("Box", (0, 1, 0), (7, 2, 7), a),
                               part("Cylinder", (0, 9, 0), (3, 14, 3), c),
                               part("Box", (0, 16.5, 0), (5, 1, 5), a),
                               part("Sphere", (0, 18.5, 0), (3, 3, 3), e, emission=e)],
    "arch": lambda c, a, e: [part("Box", (-4, 6, 0), (2.5, 12, 2.5), c),
                             part("Box", (4, 6, 0), (2.5, 12, 2.5), c),
                             part("Box", (0, 13, 0), (11, 2.5, 3), a),
                             part("Sphere", (0, 15.5, 0), (2.4, 2.4, 2.4), e, emission=e)],
    "statue": lambda c, a, e: [part("Box", (0, 1.5, 0), (6, 3, 6), a),
                               part("Capsule", (0, 8, 0), (3.2, 9, 3.2), c),
                               part("Sphere", (0, 13.5, 0), (2.8, 2.8, 2.8), c),
                               part("Cone", (0, 16, 0), (2.2, 2.5, 2.2), e, emission=e)],
}

def scaled(parts, f):
    for p in parts:
        p["position"] = [round(v * f, 2) for v in p["position"]]
        p["scale"] = [round(v * f, 2) for v in p["scale"]]
    return parts

castles = [
    # name, total HP, phases, width, height, towers, wall, wall_dark, roof, trim, beacon, monument,
    # platform color1, color2, emission, explosion
    ("Candlewick Keep", None, 3, 9, 24, 2, "#EFE2C0", "#BFA97A", "#C2452D", "#8C7A55", "#FFD36B",
     "beacon", "#F7D98B", "#B8894A", "#201405", "#FFB347"),
    ("Hearthstone Hold", None, 3, 40, 30, 4, "#A7A29A", "#6E6A64", "#D9692B", "#5A5650", "#FF9A3C",
     "obelisk", "#D9B48C", "#8A6446", "#1A0D04", "#FF8A33"),
    ("Frostmere Citadel", None, 4, 42, 34, 4, "#DDEEFF", "#8FB4D9", "#3E78B8", "#A9C6E4", "#9FE8FF",
     "pillar", "#BFE3FF", "#5B8DC0", "#06121F", "#BDEBFF"),
    ("Emberfall Fortress", None, 4, 44, 36, 4, "#4A3F3D", "#241C1B", "#B8321E", "#6B5A55", "#FF5A1F",
     "statue", "#E07048", "#5A2418", "#2A0800", "#FF4D1A"),
    ("Verdant Bastion", None, 4, 46, 38, 6, "#9DB07A", "#5E7146", "#3F7A3A", "#6F7F57", "#C6FF7A",
     "arch", "#A8D68A", "#4E7A3A", "#0A1A04", "#D9FF8A"),
    ("Sandspire Palace", None, 5, 48, 42, 6, "#E8CF9A", "#B8925A", "#D9A22B", "#A07E4A", "#FFE58A",
     "obelisk", "#F2D49A", "#B07E3E", "#1F1403", "#FFD166"),
    ("Amethyst Spire", None, 5, 50, 46, 6, "#B79AD9", "#6C4E96", "#4E2A7A", "#8E76B0", "#E3B8FF",
     "pillar", "#C9A8F0", "#5E3E92", "#1A0A2A", "#E0A8FF"),
    ("Obsidian Throne", None, 5, 52, 50, 6, "#2E2B33", "#121015", "#C9A23A", "#4A4652", "#FFD84A",
     "statue", "#8C7A4A", "#1E1A14", "#2A2005", "#FFC83A"),
]

# The first castle is narrow on purpose (rockets spread only ±5 on it) and would read as a toy
# from the board; its model is drawn larger than its layout, which leaves its collider, its
# camera target and the rockets' aim as they are.
MODEL_SCALE = {0: 1.4}

os.makedirs(f"{OUT}/scenes", exist_ok=True)
for n, (name, _, nph, w, h, towers, wall, dark, roof, trim, beacon, mon, p1, p2, pe, ex) in enumerate(castles):
    total = ECONOMY["castle_hp"][n]
    weights = [1 + 0.35 * j for j in range(nph)]
    hps = [sig(total * wt / sum(weights), 2) for wt in weights]
    phases = []
    for s in range(nph):
        phases.append({"maxHP": hps[s],
                       "parts": castle_phase(w, h, towers, wall, dark, roof, trim, s, nph, beacon)})
    castle = {"type": "Castle", "name": name, "phases": phases,
              "monument": scaled(monument_kinds[mon](wall, trim, beacon), min(max(w / 20.0, 0.8), 2.0)),
              "color1": p1, "color2": p2, "emissionColor": pe, "explosionColor": ex}
    if n in MODEL_SCALE:
        castle["modelScale"] = MODEL_SCALE[n]
    top = h * 1.45
    ground = w + 24
    scene = {"objects": [{
        "name": "CylinderBase", "layer": "Building", "active": True,
        "position": [0, -15, 125], "rotation": [0, 0, 0], "scale": [1, 1, 1],
        "components": [{"type": "BoxCollider", "center": [0, DRUM_RADIUS - 3, 0],
                        "size": [ground, 6, ground], "isTrigger": False}],
        "children": [{
            "name": "Building", "layer": "Building", "active": True,
            "position": [0, DRUM_RADIUS, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
            "components": [castle,
                           {"type": "BoxCollider", "center": [0, round(top / 2, 2), 0],
                            "size": [w + 4, round(top, 2), w + 4], "isTrigger": False}],
            "children": [{"name": "CameraTarget", "layer": "Building", "active": True,
                          "position": [0, round(h * 0.5, 2), 0], "rotation": [0, 0, 0],
                          "scale": [1, 1, 1]}]}]}]}
    open(f"{OUT}/scenes/Level{n}.json", "w").write(dump(scene))
    print(f"Level{n}: {name}, phases {hps}, total {sum(hps)}")
