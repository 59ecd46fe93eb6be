#!/usr/bin/env python3
"""Draws the own profile page's pictures, at 2x, into the resources folder:

- "man", 14 x 14 points: the profile header's male mark, a white ring with an arrow to the
  upper right on a blue disc, read over the red header (the female mark is the Mine tab's
  "woman-white");
- "achievement", 15 x 15 points: the head row of the achievement section, a white star on an
  orange disc;
- "basicInformation", 15 x 15 points: the head row of the base information section, a white
  card with a head and two lines on a blue disc.

The rows show the two section icons in a round frame, so the discs fill their squares. Our own
drawings, made with pngsketch.py (standard library only). Run it again after a change:
    python3 resources/drawings/profile-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import (circle, male_sign, minus, paint, polygon, rect, regular_points,  # noqa: E402
                       rounded, union)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)
BLUE = (70, 150, 235)
ORANGE = (255, 160, 40)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


def man():
    side = 14 * SCALE
    c = side / 2
    mark = male_sign(c)
    paint(out("man"), side, side, [
        (circle(c, c, c - 0.5), BLUE, 1.0),
        (mark, WHITE, 1.0),
    ])


def achievement():
    side = 15 * SCALE
    c = side / 2
    outer = regular_points(c, c + 0.8, 10.5, 5, -90)
    inner = regular_points(c, c + 0.8, 4.4, 5, -54)
    star = polygon([p for pair in zip(outer, inner) for p in pair])
    paint(out("achievement"), side, side, [
        (circle(c, c, c - 0.3), ORANGE, 1.0),
        (star, WHITE, 1.0),
    ])


def basic_information():
    side = 15 * SCALE
    c = side / 2
    card = minus(rounded(6, 8, 24, 22, 2.5), rounded(7.6, 9.6, 22.4, 20.4, 1.5))
    head = union(circle(11.5, 13.2, 2.2),
                 minus(circle(11.5, 19.8, 3.6), union(rect(0, 0, side, 16.6), rect(0, 20.4, side, side))))
    lines = union(rect(15.5, 12.2, 21, 13.6), rect(15.5, 15.6, 21, 17))
    paint(out("basicInformation"), side, side, [
        (circle(c, c, c - 0.3), BLUE, 1.0),
        (union(card, head, lines), WHITE, 1.0),
    ])


if __name__ == "__main__":
    man()
    achievement()
    basic_information()
