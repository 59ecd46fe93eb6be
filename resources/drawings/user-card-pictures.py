#!/usr/bin/env python3
"""Draws the gender marks of the room's user card and the app's stand-in avatar, at
2x, into the resources folder:

- "man-red", 14 x 14 points: a red disc with a white ring and an arrow to the
  upper right;
- "woman-red", 14 x 14 points: the same disc with a ring over a small cross;
- "defaultManIcon", 60 x 60 points: the avatar shown until a user's picture has
  loaded (or when there is none): a light grey disc with a white head and
  shoulders.

Our own drawing, made of discs, rings and bars. Run it again after a change:
    python3 resources/drawings/user-card-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, female_sign, male_sign, minus, paint, rect, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
SIDE = 14 * SCALE
RED = (234, 67, 53)
WHITE = (255, 255, 255)


def man():
    c = SIDE / 2
    mark = male_sign(c)
    paint(os.path.join(OUT, "man-red@2x.png"), SIDE, SIDE, [
        (circle(c, c, c - 0.5), RED, 1.0),
        (mark, WHITE, 1.0),
    ])


def woman():
    c = SIDE / 2
    mark = female_sign(c)
    paint(os.path.join(OUT, "woman-red@2x.png"), SIDE, SIDE, [
        (circle(c, c, c - 0.5), RED, 1.0),
        (mark, WHITE, 1.0),
    ])


def default_avatar():
    side = 60 * SCALE
    c = side / 2
    person = union(circle(c, c * 0.77, c / 3), minus(circle(c, c * 1.83, c * 0.63), rect(0, 0, side, c * 1.2)))
    paint(os.path.join(OUT, "defaultManIcon@2x.png"), side, side, [
        (circle(c, c, c - 0.5), (214, 214, 219), 1.0),
        (person, WHITE, 0.95),
    ])


if __name__ == "__main__":
    man()
    woman()
    default_avatar()
