#!/usr/bin/env python3
"""Writes the on-screen button faces under assets/textures/ui/: jump, crouch, sprint and pause.

Run from anywhere: python3 tools/make_button_icons.py [output folder, assets/textures/ui by default]
(it takes a few minutes: every pixel is sampled 16 times in plain Python)
Each face is a translucent rounded square with a white pictogram (and a word where the button is
large enough), outlined in dark so it reads over sky and ground alike. The button's Image colour
tints the whole face. Pure Python (zlib only), so the files come out byte for byte the same.
"""
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 256
SUB = 4  # samples per pixel along each axis

# A 5 x 7 block font, only the letters the faces use (rows top to bottom).
FONT = {
    "J": ["00111", "00010", "00010", "00010", "10010", "10010", "01100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
}


def rounded_square(x, y, inset, radius):
    """Inside a square inset from the edges with rounded corners (coordinates 0..1, y down)."""
    lo, hi = inset, 1.0 - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and lo <= x <= hi and lo <= y <= hi


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def text(word, top, height):
    """Block letters centred horizontally, `height` tall starting at `top`."""
    cell = height / 7.0
    width = (len(word) * 6 - 1) * cell
    left = 0.5 - width / 2.0
    cells = []
    for n, ch in enumerate(word):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x0 = left + (n * 6 + col) * cell
                    y0 = top + row * cell
                    cells.append((x0, y0, x0 + cell, y0 + cell))

    def inside(x, y):
        if y < top or y > top + height or x < left or x > left + width:
            return False
        return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in cells)
    return inside


def arrow(up, top, bottom):
    head = (bottom - top) * 0.55
    if up:
        tri = polygon([(0.5, top), (0.78, top + head), (0.22, top + head)])
        stem = rect(0.41, top + head - 0.01, 0.59, bottom)
    else:
        tri = polygon([(0.5, bottom), (0.78, bottom - head), (0.22, bottom - head)])
        stem = rect(0.41, top, 0.59, bottom - head + 0.01)
    return union(tri, stem)


def chevrons(top, bottom):
    mid = (top + bottom) / 2.0
    h = (bottom - top) / 2.0
    w = 0.13

    def one(x0):
        return polygon([(x0, top), (x0 + w, top), (x0 + w + h * 0.8, mid), (x0 + w, bottom), (x0, bottom),
                        (x0 + h * 0.8, mid)])
    return union(one(0.22), one(0.46))


FACES = {
    "jump": union(arrow(True, 0.14, 0.60), text("JUMP", 0.69, 0.16)),
    "crouch": union(arrow(False, 0.14, 0.60), text("CROUCH", 0.70, 0.13)),
    "sprint": union(chevrons(0.18, 0.58), text("SPRINT", 0.70, 0.13)),
    "pause": union(rect(0.30, 0.22, 0.43, 0.78), rect(0.57, 0.22, 0.70, 0.78)),
}


def coverage(shape, px, py, grow):
    """Share of the pixel's samples inside the shape (grown by `grow` for the outline)."""
    n = 0
    for sy in range(SUB):
        for sx in range(SUB):
            x = (px + (sx + 0.5) / SUB) / SIZE
            y = (py + (sy + 0.5) / SUB) / SIZE
            if grow:
                hit = any(shape(x + dx, y + dy) for dx, dy in grow)
            else:
                hit = shape(x, y)
            n += hit
    return n / (SUB * SUB)


def render(glyph):
    o = 0.022  # outline width
    ring = [(dx * o, dy * o) for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1),
                                             (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))]
    body = lambda x, y: rounded_square(x, y, 0.02, 0.16)
    border = lambda x, y: body(x, y) and not rounded_square(x, y, 0.05, 0.13)
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            # Layers bottom to top: translucent face, its rim, the glyph's dark outline, the glyph.
            r = g = b = 0.0
            a = 0.0

            def over(cr, cg, cb, ca):
                nonlocal r, g, b, a
                out = ca + a * (1.0 - ca)
                if out > 0.0:
                    r = (cr * ca + r * a * (1.0 - ca)) / out
                    g = (cg * ca + g * a * (1.0 - ca)) / out
                    b = (cb * ca + b * a * (1.0 - ca)) / out
                a = out

            face = coverage(body, px, py, None)
            if face:
                over(1.0, 1.0, 1.0, 0.32 * face)
                over(1.0, 1.0, 1.0, 0.85 * coverage(border, px, py, None))
                dark = coverage(glyph, px, py, ring)
                if dark:
                    over(0.05, 0.06, 0.1, 0.75 * dark)
                    over(1.0, 1.0, 1.0, coverage(glyph, px, py, None))
            row += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "textures", "ui")
os.makedirs(out, exist_ok=True)
for name, glyph in FACES.items():
    write_png(os.path.join(out, "button_%s.png" % name), render(glyph))
    print("wrote %s" % os.path.join(out, "button_%s.png" % name))
