#!/usr/bin/env python3
"""Draws the pictures of the task screens, at 2x, into the resources folder:

- "locationIcon", 8 x 10 points: the map pin before the publisher's location in the
  task detail, a grey pin with a white hole.

Our own drawing, made of a circle and a polygon. Run it again after a change:
    python3 resources/drawings/task-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, minus, paint, polygon, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
GREY = (156, 156, 156)


def location_icon():
    w, h = 8 * SCALE, 10 * SCALE
    r = w / 2 - 0.5
    head = circle(w / 2, r + 0.5, r)
    point = polygon([(w / 2 - r * 0.8, r + 3), (w / 2 + r * 0.8, r + 3), (w / 2, h - 0.5)])
    hole = circle(w / 2, r + 0.5, r * 0.4)
    paint(os.path.join(OUT, "locationIcon@2x.png"), w, h, [
        (minus(union(head, point), hole), GREY, 1.0),
    ])


if __name__ == "__main__":
    location_icon()
