#!/usr/bin/env python3
"""Draws the drop-down menu's pictures, at 2x, into the resources folder:

- "ico_make", 16 x 12 points: the check mark beside the chosen row of a
  drop-down menu, a tick in the theme red drawn with two round-ended bars.

Our own drawing. Run it again after a change:
    python3 resources/drawings/menu-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import paint, stroke, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
THEME_RED = (234, 67, 53)


def check_mark():
    w, h = 16 * SCALE, 12 * SCALE
    thickness = 2.2 * SCALE
    start = (2.2 * SCALE, 6.2 * SCALE)
    corner = (6.2 * SCALE, 10 * SCALE)
    end = (13.8 * SCALE, 2 * SCALE)
    shape = union(stroke(*start, *corner, thickness), stroke(*corner, *end, thickness))
    paint(os.path.join(OUT, "ico_make@2x.png"), w, h, [(shape, THEME_RED, 1.0)])


if __name__ == "__main__":
    check_mark()
