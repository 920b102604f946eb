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
    for obj in made.values():
        if not obj["children"]:
            del obj["children"]
        if not obj["components"]:
            del obj["components"]
    return root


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
    data["root"]["children"] = [figure(colours(shirt), "", None)]
    save(path, data)


def ragdoll(path, name, shirt):
    prefix = "r"
    body = figure(colours(shirt), prefix, "dynamic", layer="Default")
    data = {"root": {"name": name, "components": [{"type": "RagdollData", "fields": {
        "Head": {"ref": prefix + "Head"}, "Torso": {"ref": prefix + "Hips"}}}],
        # The ragdoll is placed at the fan's root, half a metre above its feet.
        "children": [{"name": "Figure", "transform": {"position": [0, -0.5, 0]}, "children": [body]}]}}
    save(path, data)


def onlooker(path, shirt):
    data = load(path)
    prefix = "o"
    data["root"]["children"] = [figure(colours(shirt), prefix, "kinematic")]
    comps = [c for c in data["root"]["components"] if c["type"] != "CustomRagdoll"]
    comps.append({"type": "CustomRagdoll", "fields": {
        "rigidBodiesComponents": [{"ref": prefix + b, "component": "Rigidbody"} for b in BODIES],
        "animatorToTurn": {"ref": data["root"]["id"], "component": "Animator"}}})
    data["root"]["components"] = comps
    save(path, data)


if __name__ == "__main__":
    t = "content/templates/"
    animated(t + "actors2/FanBodyA.template.json", "#D9534F")
    animated(t + "actors2/FanBodyB.template.json", "#3A7BD5")
    ragdoll(t + "actors2/FanRagdollA.template.json", "FanRagdollA", "#D9534F")
    ragdoll(t + "actors2/FanRagdollB.template.json", "FanRagdollB", "#3A7BD5")
    onlooker(t + "crowd/Onlooker.template.json", "#8E7CC3")
