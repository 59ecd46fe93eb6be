#!/usr/bin/env python3
"""Draws the delete icon of the deletable tag chips: "x-myTag", 14 x 14 points at
2x, into the resources folder.

Our own drawing: a white disc with a salmon cross (the chip's own colour, so
the cross reads as cut out of the disc), supersampled for smooth edges and
written as RGBA PNG with the standard library only (pngsketch.py). Run it again after a
change:
    python3 resources/drawings/delete-tag-icon.py
"""
import math
import os

from pngsketch import write_rgba_png

SIZE = 28          # pixels (14 pt at 2x)
SUPERSAMPLE = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DISC = (255, 255, 255)
CROSS = (0xF4, 0xA1, 0x9A)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def sample(x, y):
    """(disc coverage, cross coverage) of one sub-sample point."""
    c = SIZE / 2
    radius = SIZE / 2 - 0.5
    if math.hypot(x - c, y - c) > radius:
        return 0, 0
    arm = SIZE * 0.2
    half_stroke = SIZE * 0.06
    on_cross = (segment_distance(x, y, c - arm, c - arm, c + arm, c + arm) <= half_stroke
                or segment_distance(x, y, c - arm, c + arm, c + arm, c - arm) <= half_stroke)
    return 1, 1 if on_cross else 0


def write_png(path):
    n = SUPERSAMPLE
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            disc = cross = 0
            for sy in range(n):
                for sx in range(n):
                    d, k = sample(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    disc += d
                    cross += k
            alpha = disc / (n * n)
            if alpha <= 0:
                row.append((0, 0, 0, 0))
                continue
            mix = cross / disc
            rgb = [DISC[i] * (1 - mix) + CROSS[i] * mix for i in range(3)]
            row.append((round(rgb[0]), round(rgb[1]), round(rgb[2]), round(alpha * 255)))
        rows.append(b"".join(bytes(pixel) for pixel in row))
    write_rgba_png(path, SIZE, SIZE, rows)

if __name__ == "__main__":
    write_png(os.path.join(OUT, "x-myTag@2x.png"))
