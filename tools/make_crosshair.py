#!/usr/bin/env python3
"""Writes assets/textures/crosshair.png: the HUD crosshair, a ring with four ticks and a centre dot.

Run from anywhere: python3 tools/make_crosshair.py
Pure standard library and no randomness, so the file is the same byte for byte on every run.
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 64


def coverage(d, radius, half_width):
    """How much of a pixel at distance d lies on a stroke of the given radius (anti-aliased)."""
    return max(0.0, min(1.0, half_width + 0.5 - abs(d - radius)))


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2.0
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    a = coverage(d, 17.0, 1.2)                      # the ring
    a = max(a, coverage(d, 0.0, 2.0))               # the centre dot
    # Four ticks from just outside the ring toward the edge, two pixels wide.
    for ox, oy in ((dx, dy), (dy, dx)):
        if 20.0 <= abs(ox) <= 29.0:
            a = max(a, max(0.0, min(1.0, 1.5 - abs(oy))))
    # White with a dark rim, so it reads on sky and on ground alike.
    rim = max(coverage(d, 17.0, 2.4), coverage(d, 0.0, 3.2))
    alpha = max(a, 0.55 * rim)
    shade = 255 if alpha <= 0 else int(round(255 * a / alpha))
    return (shade, shade, shade, int(round(255 * alpha)))


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
out = os.path.join(ROOT, "assets", "textures", "crosshair.png")
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "wb") as f:
    f.write(png(SIZE, SIZE, rows))
