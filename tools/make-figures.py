#!/usr/bin/env python3
"""Writes the articulated figures of the crowd: the fans' animated bodies and
ragdolls and the onlooker. One place holds the figure's sizes, so an animated
body and its ragdoll line up part for part. The root components of the animated
bodies and the onlooker (animator graphs, controllers) are kept from the files.

Run from the repository root: tools/make-figures.py
"""
import json
import os

SKIN = "#F2C9A8"
TROUSERS = "#4A4F63"

# name, parent, local position, mesh, colour key, ragdoll collider, mass, joint limits (lowX, highX, Y, Z)
PARTS = [
    ("Hips", None, [0, 0.95, 0], "figure.pelvis", "trousers",
     {"type": "CapsuleCollider", "center": [0, 0.25, 0], "radius": 0.25, "height": 0.85}, 1.0, None),
    ("Spine", "Hips", [0, 0.25, 0], "figure.torso", "shirt", None, None, None),
    ("Head", "Spine", [0, 0.33, 0], None, "skin",
     {"type": "SphereCollider", "center": [0, 0.15, 0], "radius": 0.15}, 0.15, (-40, 40, 45, 30)),
    ("ArmL", "Spine", [-0.33, 0.32, 0], "figure.upperarm", "shirt",
     {"type": "CapsuleCollider", "center": [0, -0.18, 0], "radius": 0.08, "height": 0.36}, 0.08, (-90, 90, 40, 80)),
    ("ForearmL", "ArmL", [0, -0.36, 0], "figure.forearm", "skin",
     {"type": "CapsuleCollider", "center": [0, -0.18, 0], "radius": 0.07, "height": 0.36}, 0.06, (-130, 0, 10, 10)),
    ("ArmR", "Spine", [0.33, 0.32, 0], "figure.upperarm", "shirt",
     {"type": "CapsuleCollider", "center": [0, -0.18, 0], "radius": 0.08, "height": 0.36}, 0.08, (-90, 90, 40, 80)),
    ("ForearmR", "ArmR", [0, -0.36, 0], "figure.forearm", "skin",
     {"type": "CapsuleCollider", "center": [0, -0.18, 0], "radius": 0.07, "height": 0.36}, 0.06, (-130, 0, 10, 10)),
    ("LegL", "Hips", [-0.13, 0, 0], "figure.thigh", "trousers",
     {"type": "CapsuleCollider", "center": [0, -0.235, 0], "radius": 0.11, "height": 0.47}, 0.12, (-90, 40, 20, 40)),
    ("ShinL", "LegL", [0, -0.47, 0], "figure.shin", "trousers",
     {"type": "CapsuleCollider", "center": [0, -0.235, 0], "radius": 0.1, "height": 0.47}, 0.1, (0, 130, 10, 10)),
    ("LegR", "Hips", [0.13, 0, 0], "figure.thigh", "trousers",
     {"type": "CapsuleCollider", "center": [0, -0.235, 0], "radius": 0.11, "height": 0.47}, 0.12, (-90, 40, 20, 40)),
    ("ShinR", "LegR", [0, -0.47, 0], "figure.shin", "trousers",
     {"type": "CapsuleCollider", "center": [0, -0.235, 0], "radius": 0.1, "height": 0.47}, 0.1, (0, 130, 10, 10)),
]
BODIES = [p[0] for p in PARTS if p[6] is not None]

# Garment slots: the bone that wears them, where on it, and the item list (mesh,
# colour), None for "nothing". The last item of a list is never drawn.
GARMENTS = [
    ("Hair", "Head", [0, 0.15, 0], [("garment.hair.short", "#4A3020"), ("garment.hair.long", "#E0C068"),
                                    ("garment.hair.bun", "#1E1E1E"), ("garment.hat", "#C0392B"),
                                    ("garment.hair.short", "#A0522D"), None]),
    ("Jacket", "Spine", [0, 0, 0], [("garment.jacket", "#2C3E50"), None, ("garment.jacket", "#7F4F24"), None,
                                    ("garment.jacket", "#556B2F"), None]),
    ("Shirt", "Spine", [0, 0, 0], [None, ("garment.shirt", "#F1C40F"), ("garment.shirt", "#FFFFFF"),
                                   ("garment.shirt", "#27AE60"), ("garment.shirt", "#E84393"), None]),
    ("Pant", "Hips", [0, 0, 0], [("garment.trousers", "#1F3A5F"), ("garment.trousers", "#6B4F3A"),
                                 ("garment.trousers", "#2E2E2E"), ("garment.trousers", "#7A7D84"), None]),
    ("Skirt", "Hips", [0, 0, 0], [None, None, ("garment.skirt", "#8E44AD"), None, ("garment.skirt", "#E67E22"), None]),
]


def renderer(mesh, color):
    return [
        {"type": "MeshFilter", "fields": {"mesh": mesh}},
        {"type": "MeshRenderer", "fields": {"material": {"color": color}, "castShadows": True}},
    ]


def body_part(name, position, mesh, color, collider, mass, limits, parent_body, prefix, physics):
    obj = {"id": prefix + name, "name": name, "transform": {"position": position}, "components": [], "children": []}
    if mesh:
        obj["components"] += renderer(mesh, color)
    if name == "Head":  # the head's mesh sits above the neck joint
        obj["children"].append({"name": "HeadMesh", "transform": {"position": [0, 0.15, 0]},
                                "components": renderer("figure.head", color)})
    if physics and collider:
        fields = {"mass": mass, "drag": 0.1, "angularDrag": 0.5}
        if physics == "kinematic":
            fields.update({"isKinematic": True, "useGravity": False})
        obj["components"].append({"type": "Rigidbody", "fields": fields})
        shape = {k: v for k, v in collider.items() if k != "type"}
        obj["components"].append({"type": collider["type"], "fields": shape})
        if limits:
            low, high, y, z = limits
            obj["components"].append({"type": "ConfigurableJoint", "fields": {
                "connectedBody": {"ref": prefix + parent_body, "component": "Rigidbody"},
                "angularXMotion": "Limited", "angularYMotion": "Limited", "angularZMotion": "Limited",
                "lowAngularXLimit": low, "highAngularXLimit": high, "angularYLimit": y, "angularZLimit": z,
                "angularDrive": {"maximumForce": 0, "maximumSpeed": 40}}})
    return obj


def figure(colors, prefix, physics, layer=None):
    """The figure's Hips with everything below it; `physics` is None, "dynamic" or "kinematic"."""
    made = {}
    nearest_body = {}
    root = None
    for name, parent, pos, mesh, color_key, collider, mass, limits in PARTS:
        body_parent = parent
        while body_parent and body_parent not in BODIES:
            body_parent = next(p[1] for p in PARTS if p[0] == body_parent)
        obj = body_part(name, pos, mesh, colors[color_key], collider, mass, limits, body_parent, prefix, physics)
        if layer:
            obj["layer"] = layer
        made[name] = obj
        if parent:
            made[parent]["children"].append(obj)
        else:
            root = obj
    selectors = []
    for garment, bone, pos, items in GARMENTS:
        refs = []
        for i, item in enumerate(items):
            if item is None:
                refs.append(None)
                continue
            mesh, color = item
            gid = f"{prefix}{garment}{i}"
            made[bone]["children"].append({"id": gid, "name": f"{garment}{i}", "active": False,
                                           "transform": {"position": pos}, "components": renderer(mesh, color)})
            refs.append({"ref": gid})
        selectors.append({"type": "ClothingSelector", "id": prefix + garment + "Selector",
                          "fields": {"garment": garment, "index": -1, "items": refs}})
    for obj in made.values():
        if not obj["children"]:
            del obj["children"]
        if not obj["components"]:
            del obj["components"]
    return root, selectors


def dress(root, selectors, prefix, at_start):
    """The clothing selectors and the randomizer on the root; with `at_start` a binding dresses it on its first frame."""
    comps = [c for c in root["components"] if c["type"] not in ("ClothingSelector", "RandomizeClothesController", "SceneBinding")]
    comps += selectors
    comps.append({"type": "RandomizeClothesController", "id": prefix + "clothes", "fields": {
        g.lower(): {"ref": prefix + g + "Selector"}
        for g in ("Hair", "Jacket", "Shirt", "Pant", "Skirt")}})
    if at_start:
        comps.append({"type": "SceneBinding", "id": prefix + "binding", "fields": {
            "onStart": [{"target": {"ref": prefix + "clothes", "component": "RandomizeClothesController"},
                         "method": "Randomize"}]}})
    root["components"] = comps


def colours(shirt):
    return {"shirt": shirt, "skin": SKIN, "trousers": TROUSERS}


def load(path):
    with open(path) as f:
        return json.load(f)


def save(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def animated(path, shirt):
    data = load(path)
    body, selectors = figure(colours(shirt), "", None)
    # Other children of the root (the threat ring under a fan's feet) are authored in the file.
    kept = [c for c in data["root"].get("children", []) if c.get("name") != body["name"]]
    data["root"]["children"] = [body] + kept
    data["root"]["id"] = "body"
    dress(data["root"], selectors, "", at_start=True)
    save(path, data)


def ragdoll(path, name, shirt):
    prefix = "r"
    body, selectors = figure(colours(shirt), prefix, "dynamic", layer="Default")
    data = {"root": {"name": name, "components": [{"type": "RagdollData", "fields": {
        "Head": {"ref": prefix + "Head"}, "Torso": {"ref": prefix + "Hips"}}}],
        # The ragdoll is placed at the fan's root, half a metre above its feet.
        "children": [{"name": "Figure", "transform": {"position": [0, -0.5, 0]}, "children": [body]}]}}
    # Dressed by the fan like the body it replaces, so no binding of its own.
    dress(data["root"], selectors, prefix, at_start=False)
    save(path, data)


def onlooker(path, shirt, knockable, base=None):
    """An onlooker; a knockable one has kinematic bodies and goes ragdoll when something flies into it."""
    data = load(base or path)
    data["root"]["name"] = os.path.basename(path).split(".")[0]
    prefix = "o"
    body, selectors = figure(colours(shirt), prefix, "kinematic" if knockable else None)
    data["root"]["children"] = [body]
    root_id = data["root"]["id"]
    comps = [c for c in data["root"]["components"] if c["type"] not in ("CustomRagdoll", "BoxCollider")]
    data["root"]["components"] = comps
    dress(data["root"], selectors, prefix, at_start=True)
    if knockable:
        # Only the torso is pushed: the same push on a forearm a tenth of its weight would fling it off.
        comps = data["root"]["components"]
        comps.append({"type": "CustomRagdoll", "id": prefix + "ragdoll", "fields": {
            "rigidBodiesComponents": [{"ref": prefix + b, "component": "Rigidbody"} for b in BODIES],
            "exceptionRigidPush": [{"ref": prefix + b, "component": "Rigidbody"} for b in BODIES if b != "Hips"],
            "animatorToTurn": {"ref": root_id, "component": "Animator"},
            "forceToPunch": 3, "forceToPunchUp": 2}})
        # Walls round the onlooker: something flying fast through one knocks it down. Walls, not
        # one box, so that no trigger overlaps the onlooker's own bodies: a trigger inside a body costs a
        # penetration test every step.
        for center, size in (([0, 0.9, 0.6], [1.3, 1.8, 0.2]), ([0, 0.9, -0.6], [1.3, 1.8, 0.2]),
                             ([0.6, 0.9, 0], [0.2, 1.8, 1.0]), ([-0.6, 0.9, 0], [0.2, 1.8, 1.0])):
            comps.append({"type": "BoxCollider", "fields": {"isTrigger": True, "center": center, "size": size}})
        binding = next(c for c in comps if c["type"] == "SceneBinding")
        binding["fields"].update({
            "onContact": [{"target": {"ref": prefix + "ragdoll", "component": "CustomRagdoll"},
                           "method": "TurnToKinematic(false)"}],
            "contactTag": "", "minContactSpeed": 3, "contactOnce": True})
    save(path, data)


if __name__ == "__main__":
    t = "content/templates/"
    animated(t + "fans/FanBodyA.template.json", "#D9534F")
    animated(t + "fans/FanBodyB.template.json", "#3A7BD5")
    ragdoll(t + "fans/FanRagdollA.template.json", "FanRagdollA", "#D9534F")
    ragdoll(t + "fans/FanRagdollB.template.json", "FanRagdollB", "#3A7BD5")
    # The street's many onlookers only stand by; the knockable ones (kinematic bodies, a ragdoll
    # switch) stand in front, where flying fans and pieces reach them.
    onlooker(t + "onlookers/Onlooker.template.json", "#8E7CC3", knockable=False)
    onlooker(t + "onlookers/KnockableOnlooker.template.json", "#8E7CC3", knockable=True, base=t + "onlookers/Onlooker.template.json")
