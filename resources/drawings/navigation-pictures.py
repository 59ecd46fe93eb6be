#!/usr/bin/env python3
"""Draws the navigation pictures, at 2x, into the resources folder:

- "arrow", 12 x 20 points: the back button of every pushed screen, a white
  chevron pointing left, read over the red navigation bar.

Our own drawing, two rounded bars meeting at the left. Run it again after a
change:
    python3 resources/drawings/navigation-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import paint, stroke, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)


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
