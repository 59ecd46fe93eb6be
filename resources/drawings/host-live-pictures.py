#!/usr/bin/env python3
"""Draws the pictures of the host's pre-live form, at 2x, into the resources
folder:

- "downTriangle", 9 x 7 points: the white arrow of the channel button.
- "FeedBackSelect", 16 x 16 points: the ticked agreement check, a white
  ring around a white disc with a dark tick.
- "FeedBackNoSelect", 16 x 16 points: the empty agreement check, the ring
  alone.

Our own drawing, made of polygons and circles. Run it again after a change:
    python3 resources/drawings/host-live-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, paint, polygon, ring  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)
DARK = (40, 40, 40)


def down_triangle():
    w, h = 9 * SCALE, 7 * SCALE
    paint(os.path.join(OUT, "downTriangle@2x.png"), w, h, [
        (polygon([(0.5, 0.5), (w - 0.5, 0.5), (w / 2, h - 0.5)]), WHITE, 1.0),
    ])


def checks():
    side = 16 * SCALE
    c = side / 2
    outline = ring(c, c, side / 2 - 0.5, side / 2 - 2.5)
    tick = polygon([(c - 7, c), (c - 4.5, c - 2.5), (c - 1.5, c + 1.5), (c + 5, c - 6),
                    (c + 7.5, c - 3.5), (c - 1.5, c + 6.5)])
    paint(os.path.join(OUT, "FeedBackSelect@2x.png"), side, side, [
        (outline, WHITE, 1.0),
        (circle(c, c, side / 2 - 4), WHITE, 1.0),
        (tick, DARK, 1.0),
    ])
    paint(os.path.join(OUT, "FeedBackNoSelect@2x.png"), side, side, [
        (outline, WHITE, 0.8),
    ])


if __name__ == "__main__":
    down_triangle()
    checks()
