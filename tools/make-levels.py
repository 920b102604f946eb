#!/usr/bin/env python3
"""Writes the game's level scenes from the short level files in tools/levels/.

    tools/make-levels.py          # writes content/scenes/levels/*.scene.json and content/build.json
    tools/make-levels.py --check  # exits 1 when a written file is not what the level files give

A level file (tools/levels/LevelNN.json) holds only what makes the level itself: its look, its
length, its fans, spawn triggers, props and onlookers. The street around it (road, kerbs,
pavements, buildings, lamps, trees, railings, water, the finish) comes from the look, built from
the street pieces in content/templates/street/. The same file always gives the same scene.
"""
import argparse
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVELS = ROOT / "tools" / "levels"
CONTENT = ROOT / "content"
OUT = CONTENT / "scenes" / "levels"

STREET = "templates/street/"
ESCORT = "templates/escort/"
FANS = "templates/fans/"
PROPS = "templates/props/"
ONLOOKERS = "templates/onlookers/"

# Each look: colours of the pieces, which pieces line the route, and the lighting.
THEMES = {
    "downtown": {
        "road": "#4F5561", "lane": "#F4F4F4", "kerb": "#E6E1D6", "pavement": "#CFC8BA", "ground": "#7BC86C",
        "buildings": ["#A7C4D9", "#E8C39E", "#D9A7A7", "#B8D9A7", "#E0E0E0", "#C7B8E0"],
        "lampPole": "#3A3F47", "lampHead": "#FFF3C4", "lampEvery": 12, "cones": 8,
        "sides": "buildings", "onlookers": ["#FF8FC8", "#6FB6FF", "#FFD34D", "#8BE08B", "#FF9F5A"],
    },
    "evening": {
        "road": "#2E3140", "lane": "#C9C2A0", "kerb": "#6E6A78", "pavement": "#54505E", "ground": "#2F4A3A",
        "buildings": ["#3C3F5C", "#4A3F5C", "#5C4A4A", "#3F4F5C", "#2F3648"],
        "windows": "#FFD98A",
        "lampPole": "#1E2028", "lampHead": "#FFE2A0", "lampGlow": "#FFC66A", "lampEvery": 8, "cones": 4,
        "sides": "buildings", "onlookers": ["#C86FA8", "#5F8FD0", "#D0B04D", "#6FB07F", "#D07F4A"],
        "lighting": {"ambientSky": "#6A5A8C", "ambientGround": "#2A2430", "ambientIntensity": 0.42,
                     "fog": True, "fogColor": "#40324F", "fogStart": 25, "fogEnd": 120},
        "backdrop": "#40324F",
    },
    "park": {
        "road": "#C9B48A", "lane": None, "kerb": "#8FAF6A", "pavement": "#7DBF5E", "ground": "#6DB85A",
        "trunk": "#7A5234", "crowns": ["#4E9A45", "#5DAE4B", "#3F8A3F", "#7BBF4F"],
        "lampPole": "#2F4A3A", "lampHead": "#F6F0D0", "lampEvery": 16, "cones": 0,
        "sides": "park", "onlookers": ["#FF8FC8", "#FFFFFF", "#FFD34D", "#6FB6FF", "#B58FFF"],
        "lighting": {"ambientSky": "#A8D0F0", "ambientGround": "#5A7A40", "ambientIntensity": 0.6,
                     "fog": True, "fogColor": "#CFE8F5", "fogStart": 45, "fogEnd": 150},
    },
    "bridge": {
        "road": "#5A5E66", "lane": "#FFD34D", "kerb": "#BDB6A8", "pavement": "#A39C8E", "ground": "#2F7FB8",
        "railing": "#E8E2D4", "skyline": ["#8FA6BF", "#7F96AF", "#9FB0C4"],
        "lampPole": "#4A4F58", "lampHead": "#FFF3C4", "lampEvery": 10, "cones": 6,
        "sides": "bridge", "onlookers": ["#FF6F6F", "#6FB6FF", "#FFD34D", "#FFFFFF", "#8BE08B"],
        "lighting": {"ambientSky": "#B0D4F0", "ambientGround": "#3A6A8A", "ambientIntensity": 0.6,
                     "fog": True, "fogColor": "#BFDDF2", "fogStart": 50, "fogEnd": 170},
    },
    "market": {
        "road": "#8C7B6B", "lane": None, "kerb": "#BFAE96", "pavement": "#D8C7A8", "ground": "#9C8B6F",
        "buildings": ["#E8B88A", "#D99A7A", "#F0D8A8", "#C9A88A", "#E8C8B8"],
        "awnings": ["#E04848", "#3F8FD0", "#F0B030", "#4FB060", "#E07AB0"],
        "lampPole": "#3A3F47", "lampHead": "#FFF3C4", "lampEvery": 14, "cones": 0,
        "sides": "market", "onlookers": ["#FF8FC8", "#6FB6FF", "#FFD34D", "#8BE08B", "#FF9F5A"],
        "lighting": {"ambientSky": "#F0D8B0", "ambientGround": "#7A6040", "ambientIntensity": 0.6,
                     "fog": True, "fogColor": "#F2E2C8", "fogStart": 40, "fogEnd": 140},
    },
}
DAYLIGHT = {"ambientSky": "#9EB3D1", "ambientGround": "#6B6157", "ambientIntensity": 0.55,
            "fog": True, "fogColor": "#B8D6F2", "fogStart": 40, "fogEnd": 140}

# How far a released fan starts from the point where the VIP sets it off.
TRIGGER_FROM = {"left": (-4.5, 3.0), "right": (4.5, 3.0), "both": (4.5, 3.0), "ahead": (1.5, 10.0),
                "behind": (2.5, -6.0)}
# The distance between the centres of two lengths of velvet rope across the road.
ROPE_SPAN = 3.7


def r3(v):
    return [round(float(c), 3) for c in v]


def color(c, **more):
    m = {"color": c}
    m.update(more)
    return m


def paint(path, c, **more):
    return {"path": path, "component": "MeshRenderer", "field": "material", "value": color(c, **more)}


def piece(template, name, pos, scale=None, rot=None, overrides=None, **extra):
    o = {"template": STREET + template + ".template.json", "name": name, "transform": {"position": r3(pos)}}
    if scale is not None:
        o["transform"]["scale"] = r3(scale)
    if rot is not None:
        o["transform"]["rotation"] = r3(rot)
    if overrides:
        o["overrides"] = overrides
    o.update(extra)
    return o


class Level:
    def __init__(self, number, plan):
        self.number = number
        self.plan = plan
        self.theme = THEMES[plan["theme"]]
        self.length = float(plan["length"])
        self.rng = random.Random(plan.get("seed", number))
        self.objects = []
        self.counts = {"fans": 0, "triggers": 0, "props": 0, "ropes": 0}

    def add(self, o):
        self.objects.append(o)

    # The street: the same for every level of a look, stretched to the level's length.
    def street(self):
        t, L = self.theme, self.length
        mid, span = L / 2 - 10, L + 60
        self.add(piece("Strip", "Ground", [0, -0.02, mid], [14, 1, span / 10], overrides=[paint("", t["ground"])]))
        self.add(piece("Strip", "Road", [0, 0, mid], [1.2, 1, span / 10], overrides=[paint("", t["road"])]))
        if t["lane"]:
            for z in range(-8, int(L) + 20, 4):
                self.add(piece("Block", "LaneMark", [0, 0.01, z], [0.18, 0.02, 1.8], overrides=[paint("", t["lane"])]))
        for side in (-1, 1):
            self.add(piece("Block", "Kerb", [side * 6.05, 0.08, mid], [0.3, 0.16, span], overrides=[paint("", t["kerb"])]))
            self.add(piece("Block", "Pavement", [side * 7.6, 0.06, mid], [3, 0.12, span],
                           overrides=[paint("", t["pavement"])]))
            for z in range(3, int(L), t["lampEvery"]):
                head = color(t["lampHead"], emission=t["lampGlow"]) if "lampGlow" in t else color(t["lampHead"])
                self.add(piece("Lamp", "Lamp", [side * 6.5, 0, z],
                               overrides=[paint("Pole", t["lampPole"]),
                                          {"path": "Head", "component": "MeshRenderer", "field": "material",
                                           "value": head}]))
            getattr(self, "sides_" + t["sides"])(side)
        for _ in range(t["cones"]):
            x = self.rng.choice([-1, 1]) * self.rng.uniform(4.8, 5.6)
            self.add(piece("Cone", "TrafficCone", [x, 0, self.rng.uniform(4, L - 4)]))
        if "backdrop" in t:
            far = L + 140
            for pos, scale in (([0, 40, far], [500, 200, 1]), ([0, 40, -120], [500, 200, 1]),
                               ([-110, 40, L / 2], [1, 200, far * 2]), ([110, 40, L / 2], [1, 200, far * 2])):
                self.add(piece("Backdrop", "Sky", pos, scale, overrides=[paint("", t["backdrop"], unlit=True)]))

    def sides_buildings(self, side):
        t, z = self.theme, -12.0
        while z < self.length + 30:
            depth = self.rng.uniform(5, 8.5)
            h = self.rng.uniform(3, 16)
            x = side * (12.2 + self.rng.uniform(0, 1.5))
            c = self.rng.choice(t["buildings"])
            over = [paint("Body", c)]
            self.add(piece("Building", "Building", [x, 0, z + depth / 2], [6, h, depth], overrides=over))
            if "windows" in t:
                for wz in (z + depth * 0.3, z + depth * 0.7):
                    for wy in range(2, int(h) - 1, 3):
                        if self.rng.random() < 0.55:
                            self.add(piece("Block", "Window", [x - side * 3.02, wy, wz], [0.05, 1.0, 0.9],
                                           overrides=[paint("", t["windows"], emission="#8A6A30")]))
            z += depth + self.rng.uniform(0.3, 1.2)

    def sides_park(self, side):
        t, z = self.theme, -10.0
        while z < self.length + 30:
            x = side * self.rng.uniform(10, 16)
            s = self.rng.uniform(0.8, 1.4)
            self.add(piece("Tree", "Tree", [x, 0, z], [s, s, s],
                           overrides=[paint("Trunk", t["trunk"]), paint("Crown", self.rng.choice(t["crowns"]))]))
            z += self.rng.uniform(3.5, 6.5)
        for z in range(6, int(self.length), 14):
            self.add(piece("Bench", "Bench", [side * 9.3, 0, z], rot=[0, 90 * side, 0]))
            self.add(piece("Block", "Hedge", [side * 11, 0.45, z + 7], [0.9, 0.9, 5], overrides=[paint("", "#3F7F3A")]))

    def sides_bridge(self, side):
        t = self.theme
        for z in range(-10, int(self.length) + 30, 4):
            self.add(piece("Railing", "Railing", [side * 9.2, 0, z],
                           overrides=[paint("Post", t["railing"]), paint("Rail", t["railing"])]))
        for z in range(-10, int(self.length) + 60, 9):
            h = self.rng.uniform(10, 40)
            self.add(piece("Building", "Skyline", [side * self.rng.uniform(45, 70), 0, z + 60],
                           [8, h, 8], overrides=[paint("Body", self.rng.choice(t["skyline"]))]))

    def sides_market(self, side):
        t, z = self.theme, 2.0
        while z < self.length - 2:
            self.add(piece("Stall", "Stall", [side * 9.6, 0, z], rot=[0, 90 * side, 0],
                           overrides=[paint("Awning", self.rng.choice(t["awnings"]))]))
            z += self.rng.uniform(4, 6)
        self.sides_buildings(side)

    # The play: fans, spawn triggers, props, onlookers, ropes.
    def fans(self):
        s = self.plan
        spots = [tuple(p) for p in s.get("waitingAt", [])]
        w = s.get("waiting")
        if w:
            start, end = w.get("from", 10), w.get("to", self.length - 6)
            n = w["count"]
            sides = {"both": None, "left": -1, "right": 1}[w.get("sides", "both")]
            for i in range(n):
                z = start + (end - start) * (i + 0.5) / n + self.rng.uniform(-1.5, 1.5)
                side = sides if sides else (self.rng.choice([-1, 1]))
                spots.append((side * self.rng.uniform(3.2, 4.2), z))
        for x, z in spots:
            self.add({"template": FANS + "Fan.template.json", "name": "WaitingFan",
                      "transform": {"position": r3([x, 0.5, z])},
                      "overrides": [{"component": "FanController", "field": "IsStartRun", "value": False},
                                    {"component": "Rigidbody", "field": "isKinematic", "value": True}]})
            self.counts["fans"] += 1
        for trig in s.get("triggers", []):
            z = trig["z"]
            if "at" in trig:
                spawns = [tuple(trig["at"])]
            else:
                dx, dz = TRIGGER_FROM[trig["from"]]
                n = trig.get("count", 1)
                if trig["from"] == "both":
                    # A pincer: one fan from each kerb at the same moment.
                    spawns = [(side * 4.5, z + 3.0 + i * 1.3) for i in range(n) for side in (-1, 1)]
                elif trig["from"] in ("left", "right"):
                    spawns = [(dx, z + dz + i * 1.3) for i in range(n)]
                elif n > 1:
                    spawns = [((i - (n - 1) / 2) * 2.4, z + dz) for i in range(n)]
                else:
                    spawns = [(dx * self.rng.choice([-1, 1]), z + dz)]
            for x, sz in spawns:
                # The box lies across the road at z; the fan appears where the trigger object stands.
                self.add({"name": "FanTrigger", "tag": "FanTrigger", "transform": {"position": r3([x, 0.5, sz])},
                          "components": [{"type": "BoxCollider",
                                          "fields": {"isTrigger": True, "center": r3([-x, 0, z - sz]),
                                                     "size": [12, 2, 1]}},
                                         {"type": "FanTriggerController"}]})
                self.counts["triggers"] += 1
                self.counts["fans"] += 1

    def props(self):
        s, L = self.plan, self.length
        kinds = ["Crate", "Barrel"]
        placed = [tuple(p) for p in s.get("propsAt", [])]
        for i in range(s.get("props", 0)):
            side = self.rng.choice([-1, 1])
            placed.append((kinds[i % 2], side * self.rng.uniform(3.6, 4.4), self.rng.uniform(6, L - 6)))
        coins = s.get("coinProps", 0)
        for i, (kind, x, z) in enumerate(placed):
            o = {"template": PROPS + kind + ".template.json", "name": kind, "transform": {"position": r3([x, 0.5, z])}}
            if i < coins:
                o["components"] = [{"type": "CoinSpawner", "fields": {"CoinsEmount": 5}}]
                o["name"] = kind + "WithCoins"
            self.add(o)
            self.counts["props"] += 1
        for c in s.get("clusters", []):
            # Six props in two rows: a fan punched into them starts the multiplier.
            x0 = {"left": -5.6, "right": 3.4}[c["side"]] if "x" not in c else c["x"]
            for j in range(2):
                for i in range(3):
                    kind = kinds[(i + j) % 2]
                    self.add({"template": PROPS + kind + ".template.json", "name": kind,
                              "transform": {"position": r3([x0 + i * 1.1, 0.5, c["z"] + j * 1.1])}})
                    self.counts["props"] += 1

    def onlookers(self):
        t = self.theme
        for _ in range(self.plan.get("onlookers", 20)):
            side = self.rng.choice([-1, 1])
            self.add({"template": ONLOOKERS + "Onlooker.template.json", "name": "Onlooker",
                      "transform": {"position": r3([side * self.rng.uniform(6.8, 8.8), 0, self.rng.uniform(3, self.length - 3)]),
                                    "rotation": [0, -90 * side, 0]},
                      "overrides": [paint("Hips", self.rng.choice(t["onlookers"]))]})

    # The street's moving pieces: ropes across the road, signs on lamps, onlookers who can be knocked down.
    def ropes(self):
        for rope in self.plan.get("ropes", []):
            spans = rope.get("spans", 3)
            if spans not in (1, 3):
                # An even count puts a stanchion on the VIP's line; more than three is wider than the road.
                sys.exit(f"Level{self.number:02d}: a rope has 1 or 3 spans, not {spans}")
            for i in range(spans):
                self.add(piece("VelvetRope", "VelvetRope", [(i - (spans - 1) / 2) * ROPE_SPAN, 0, rope["z"]]))
                self.counts["ropes"] += 1

    def signs(self):
        lamps = range(3, int(self.length), self.theme["lampEvery"])
        for sign in self.plan.get("signs", []):
            z, side = sign["z"], {"left": -1, "right": 1}[sign["side"]]
            if z not in lamps:
                sys.exit(f"Level{self.number:02d}: a sign hangs from a lamp; this look's lamps stand at z = "
                         + ", ".join(str(l) for l in lamps))
            # The bracket points from the lamp over the road.
            self.add(piece("HangingSign", "StreetSign", [side * 6.5, 3, z], rot=[0, 0 if side < 0 else 180, 0]))

    def kerbside(self):
        for key, template in (("placards", "OnlookerWithSign"), ("knockable", "KnockableOnlooker")):
            for x, z in self.plan.get(key, []):
                if abs(x) < 6.2:
                    sys.exit(f"Level{self.number:02d}: {key} at x={x} would stand on the road (|x| >= 6.2)")
                self.add({"template": ONLOOKERS + template + ".template.json", "name": template,
                          "transform": {"position": r3([x, 0, z]), "rotation": r3([0, 90 if x < 0 else -90, 0])}})

    def finish(self):
        L = self.length
        self.add({"name": "GroundCollider", "transform": {"position": r3([0, -0.5, L / 2])},
                  "components": [{"type": "BoxCollider", "fields": {"size": r3([60, 1, L + 80])}}]})
        self.add(piece("FinishArch", "FinishArch", [0, 0, L]))
        self.add({"template": ESCORT + "Car.template.json", "name": "Car", "transform": {"position": r3([-2.5, 0, L + 3])}})
        self.add({"id": "finish", "name": "Finish", "tag": "Finish", "transform": {"position": r3([0, 1, L])},
                  "components": [{"type": "BoxCollider",
                                  "fields": {"isTrigger": True, "center": [0, 0.5, 0], "size": [12, 3, 0.5]}}]})

    def scene(self):
        self.add({"template": ESCORT + "VIP.template.json", "id": "vip", "name": "VIP", "transform": {"position": [0, 0, 0]}})
        gx, gz = self.plan.get("guardAt", [1.2, -1.2])
        self.add({"template": ESCORT + "Guard.template.json", "id": "guard", "name": "Guard",
                  "transform": {"position": r3([gx, 0, gz])}})
        self.street()
        self.props()
        self.onlookers()
        self.fans()
        self.signs()
        self.kerbside()
        self.ropes()
        self.finish()
        lighting = dict(DAYLIGHT)
        lighting.update(self.theme.get("lighting", {}))
        name = f'{self.plan.get("title") or "Level"} ({self.plan["theme"]})'
        root = {"id": "level", "name": name, "components": [
            {"type": "LevelController", "fields": {"Finish": {"ref": "finish", "component": "Transform"},
                                                    "Guard": {"ref": "guard", "component": "Transform"},
                                                    "VIP": {"ref": "vip", "component": "Transform"}}},
            {"type": "SceneLighting", "fields": lighting}],
            "children": self.objects}
        return root


def render(root):
    # One object a line: short to read in a diff, and stable.
    head = {k: v for k, v in root.items() if k != "children"}
    lines = ['{"objects": [', json.dumps(head)[:-1] + ', "children": [']
    children = [json.dumps(c, separators=(", ", ": ")) for c in root["children"]]
    lines.append(",\n".join(children))
    lines.append("]}]}")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="only compare, write nothing")
    args = ap.parse_args()
    files = sorted(LEVELS.glob("Level*.json"))
    outputs = {}
    scenes = ["scenes/Main.scene.json"]
    for f in files:
        number = int(f.stem[len("Level"):])
        level = Level(number, json.loads(f.read_text()))
        outputs[OUT / f"{f.stem}.scene.json"] = render(level.scene())
        scenes.append(f"scenes/levels/{f.stem}.scene.json")
    build = json.loads((CONTENT / "build.json").read_text())
    build["scenes"] = scenes
    outputs[CONTENT / "build.json"] = json.dumps(build, indent=2) + "\n"
    stale = [p for p, text in outputs.items() if not p.exists() or p.read_text() != text]
    if args.check:
        for p in stale:
            print(f"{p.relative_to(ROOT)}: not what tools/make-levels.py writes", file=sys.stderr)
        return 1 if stale else 0
    for p in stale:
        p.write_text(outputs[p])
        print(f"wrote {p.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
