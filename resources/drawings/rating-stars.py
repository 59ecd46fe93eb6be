#!/usr/bin/env python3
"""Draws the rating stars the star-rating widget shows: "rate-4" (a full star)
and "rate-0" (an empty one), 20 x 20 points at 2x, into the resources folder.

Our own drawing: a five-pointed star, supersampled for smooth edges, written
as RGBA PNG with the standard library only. Run it again after a change:
    python3 resources/drawings/rating-stars.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import polygon, write_rgba_png  # noqa: E402

SIZE = 40          # pixels (20 pt at 2x)
SUPERSAMPLE = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def star_polygon(cx, cy, outer, inner):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def coverage(points):
    inside = polygon(points)
    cells = []
    n = SUPERSAMPLE
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            count = 0
            for sy in range(n):
                for sx in range(n):
                    if inside(px + (sx + 0.5) / n, py + (sy + 0.5) / n):
                        count += 1
            row.append(count / (n * n))
        cells.append(row)
    return cells


def write_png(path, fill, stroke):
    c = SIZE / 2
    outer = star_polygon(c, c + 1, SIZE * 0.48, SIZE * 0.2)
    inner = star_polygon(c, c + 1, SIZE * 0.48 - 3, SIZE * 0.2 - 1.5)
    cover_outer = coverage(outer)
    cover_inner = coverage(inner)
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            body = cover_inner[y][x]
            rim = max(0.0, cover_outer[y][x] - body)
            alpha = body + rim
            if alpha <= 0:
                row += bytes((0, 0, 0, 0))
                continue
            rgb = [(fill[k] * body + stroke[k] * rim) / alpha for k in range(3)]
            row += bytes((round(rgb[0]), round(rgb[1]), round(rgb[2]), round(alpha * 255)))
        rows.append(row)
    write_rgba_png(path, SIZE, SIZE, rows)


if __name__ == "__main__":
    write_png(os.path.join(OUT, "rate-4@2x.png"), fill=(255, 180, 0), stroke=(230, 140, 0))
    write_png(os.path.join(OUT, "rate-0@2x.png"), fill=(236, 236, 236), stroke=(190, 190, 190))
