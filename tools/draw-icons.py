#!/usr/bin/env python3
"""Draws the interface icons of content/textures: the settings gear, the sound
and vibration toggles (on and off) and the tutorial hand.

White shapes on transparency (the images tint them), 128x128 RGBA, edges
smoothed by 4x4 supersampling. Only the standard library: run it again after
changing a shape and commit the PNGs.

    python3 tools/draw-icons.py [OUTPUT_DIR]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4


def write_png(path, pixels):
    """pixels: rows (top first) of (r, g, b, a) tuples of ints 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def render(inside, color=(255, 255, 255)):
    """inside(x, y) -> bool for x, y in [0, 1], y up."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = 1 - (py + (sy + 0.5) / SAMPLES) / SIZE
                    hits += inside(x, y)
            a = round(255 * hits / (SAMPLES * SAMPLES))
            row.append((*color, a))
        rows.append(row)
    return rows


# ---- shapes (all take a point and answer whether it is inside) -------------


def rounded_rect(x, y, cx, cy, hw, hh, r):
    dx = max(abs(x - cx) - (hw - r), 0)
    dy = max(abs(y - cy) - (hh - r), 0)
    return dx * dx + dy * dy <= r * r and abs(x - cx) <= hw and abs(y - cy) <= hh


def capsule(x, y, ax, ay, bx, by, r):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    dx, dy = x - (ax + vx * t), y - (ay + vy * t)
    return dx * dx + dy * dy <= r * r


def arc(x, y, cx, cy, radius, width, half_angle):
    d = math.hypot(x - cx, y - cy)
    angle = math.atan2(y - cy, x - cx)
    return abs(d - radius) <= width / 2 and abs(angle) <= half_angle


def polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def slash(x, y):
    return capsule(x, y, 0.16, 0.84, 0.84, 0.16, 0.055)


def slash_gap(x, y):
    # A clear margin around the slash, so it reads against the shape under it.
    return capsule(x, y, 0.16, 0.84, 0.84, 0.16, 0.105)


# ---- icons -----------------------------------------------------------------


def speaker(x, y):
    body = rounded_rect(x, y, 0.25, 0.5, 0.09, 0.12, 0.03)
    cone = polygon(x, y, [(0.28, 0.38), (0.28, 0.62), (0.50, 0.80), (0.50, 0.20)])
    return body or cone


def sound_on(x, y):
    waves = arc(x, y, 0.50, 0.5, 0.17, 0.065, 0.85) or arc(x, y, 0.50, 0.5, 0.31, 0.065, 0.85)
    return speaker(x, y) or waves


def sound_off(x, y):
    cross = capsule(x, y, 0.62, 0.38, 0.86, 0.62, 0.045) or capsule(x, y, 0.62, 0.62, 0.86, 0.38, 0.045)
    return speaker(x, y) or cross


def phone(x, y):
    outline = rounded_rect(x, y, 0.5, 0.5, 0.17, 0.30, 0.06) and not rounded_rect(x, y, 0.5, 0.5, 0.115, 0.245, 0.03)
    button = capsule(x, y, 0.47, 0.27, 0.53, 0.27, 0.018)
    return outline or button


def buzz(x, y):
    # Two zigzag strokes on each side: the phone shaking.
    strokes = []
    for side in (-1, 1):
        for offset in (0.24, 0.34):
            sx = 0.5 + side * offset
            pts = [(sx, 0.66), (sx + side * 0.035, 0.58), (sx - side * 0.0, 0.50), (sx + side * 0.035, 0.42), (sx, 0.34)]
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                strokes.append((ax, ay, bx, by))
    return any(capsule(x, y, ax, ay, bx, by, 0.022) for ax, ay, bx, by in strokes[:4] + strokes[4:])


def vibration_on(x, y):
    return phone(x, y) or buzz(x, y)


def vibration_off(x, y):
    return (phone(x, y) and not slash_gap(x, y)) or slash(x, y)


def gear(x, y):
    cx, cy = 0.5, 0.5
    d = math.hypot(x - cx, y - cy)
    angle = math.atan2(y - cy, x - cx)
    teeth = 8
    local = (angle * teeth / (2 * math.pi)) % 1.0
    tooth = 0.25 < local < 0.75
    outer = 0.40 if tooth else 0.31
    return 0.13 < d <= outer


def hand(x, y):
    # A pointing hand seen from the back: the index finger up, the fist below,
    # the thumb at the side. The tip of the finger is the touch point.
    finger = capsule(x, y, 0.44, 0.54, 0.44, 0.86, 0.075)
    fist = rounded_rect(x, y, 0.54, 0.38, 0.20, 0.20, 0.09)
    knuckles = [capsule(x, y, cx, 0.52, cx, 0.44, 0.062) for cx in (0.58, 0.68)]
    thumb = capsule(x, y, 0.33, 0.42, 0.25, 0.54, 0.06)
    wrist = rounded_rect(x, y, 0.56, 0.14, 0.15, 0.08, 0.03)
    return finger or fist or any(knuckles) or thumb or wrist


def hand_outlined():
    """The hand in white with a dark outline, so it shows on any background."""
    rows = []
    grow = 0.03
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            fill = edge = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = 1 - (py + (sy + 0.5) / SAMPLES) / SIZE
                    if hand(x, y):
                        fill += 1
                    elif any(hand(x + dx * grow, y + dy * grow) for dx, dy in
                             ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))):
                        edge += 1
            n = SAMPLES * SAMPLES
            a = (fill + edge) / n
            if a == 0:
                row.append((0, 0, 0, 0))
                continue
            shade = fill / (fill + edge)
            c = round(40 + (255 - 40) * shade)
            row.append((c, c, c, round(255 * a)))
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "textures")
    icons = {
        "settings.png": render(gear),
        "sound_on.png": render(sound_on),
        "sound_off.png": render(sound_off),
        "vibration_on.png": render(vibration_on),
        "vibration_off.png": render(vibration_off),
        "hand.png": hand_outlined(),
    }
    for name, pixels in icons.items():
        write_png(os.path.join(out, name), pixels)
        print("wrote", os.path.join(out, name))


if __name__ == "__main__":
    main()
