#!/usr/bin/env python3
"""Draws the navigation pictures, at 2x, into the resources folder:

- "arrow", 12 x 20 points: the back button of every pushed screen, a white
  chevron pointing left, read over the red navigation bar.

Our own drawing, two rounded bars meeting at the left. Run it again after a
change:
    python3 resources/drawings/navigation-pictures.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, paint, polygon, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)


def stroke(x0, y0, x1, y1, width):
    """A bar from (x0, y0) to (x1, y1) with round ends."""
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    body = polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    return union(body, circle(x0, y0, width / 2), circle(x1, y1, width / 2))


def arrow():
    w, h = 12 * SCALE, 20 * SCALE
    thickness = 2.4 * SCALE
    tip = (2.5 * SCALE, h / 2)
    top = (w - 2.5 * SCALE, 2.5 * SCALE)
    bottom = (w - 2.5 * SCALE, h - 2.5 * SCALE)
    shape = union(stroke(*tip, *top, thickness), stroke(*tip, *bottom, thickness))
    paint(os.path.join(OUT, "arrow@2x.png"), w, h, [(shape, WHITE, 1.0)])


if __name__ == "__main__":
    arrow()
