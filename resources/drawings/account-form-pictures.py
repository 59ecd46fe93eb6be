#!/usr/bin/env python3
"""Draws the agreement tick of the registration screen, 16 x 16 points at 2x, into
the resources folder:

- "FeedBackSelect": accepted, a white tick on a disc in the theme red;
- "FeedBackNoSelect": not accepted, an empty grey ring.

Our own drawings, made of circles and polygons. Run it again after a change:
    python3 resources/drawings/account-form-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, paint, polygon, ring, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SIZE = 16 * 2
C = SIZE / 2
RED = (234, 67, 53)
WHITE = (255, 255, 255)
GREY = (170, 170, 170)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


def tick():
    """Two strokes: a short one down to the right, a long one up to the right."""
    short = polygon([(C - 8, C), (C - 5, C - 3), (C - 1, C + 1), (C - 3, C + 5)])
    long = polygon([(C - 3, C + 5), (C - 1, C + 1), (C + 6, C - 7), (C + 9, C - 4)])
    return union(short, long)


def main():
    paint(out("FeedBackSelect"), SIZE, SIZE, [(circle(C, C, C - 1), RED, 1), (tick(), WHITE, 1)])
    paint(out("FeedBackNoSelect"), SIZE, SIZE, [(ring(C, C, C - 1, C - 3.5), GREY, 1)])


if __name__ == "__main__":
    main()
