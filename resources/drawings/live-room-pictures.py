#!/usr/bin/env python3
"""Draws the pictures of the live room's viewer screen, at 2x, into the
resources folder:

- "multiply", 25 x 25 points: the close button of the clean page, a white
  cross on a dark translucent disc, so it reads over any video.

Our own drawing, made of a circle and two rotated bars. Run it again after a
change:
    python3 resources/drawings/live-room-pictures.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, paint, polygon, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)
DARK = (20, 20, 26)


def bar(cx, cy, length, thickness, degrees):
    """A rectangle centred on (cx, cy), turned by `degrees`."""
    a = math.radians(degrees)
    ux, uy = math.cos(a) * length / 2, math.sin(a) * length / 2
    vx, vy = -math.sin(a) * thickness / 2, math.cos(a) * thickness / 2
    return polygon([(cx - ux - vx, cy - uy - vy), (cx + ux - vx, cy + uy - vy),
                    (cx + ux + vx, cy + uy + vy), (cx - ux + vx, cy - uy + vy)])


def multiply():
    side = 25 * SCALE
    c = side / 2
    cross = union(bar(c, c, side * 0.5, side * 0.09, 45), bar(c, c, side * 0.5, side * 0.09, -45))
    paint(os.path.join(OUT, "multiply@2x.png"), side, side, [
        (circle(c, c, side / 2 - 0.5), DARK, 0.45),
        (cross, WHITE, 1.0),
    ])


if __name__ == "__main__":
    multiply()
