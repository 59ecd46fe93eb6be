#!/usr/bin/env python3
"""Draws the pictures of the room's toolbar, its trial countdown and the
friends pop-up, at 2x, into the resources folder:

- the toolbar icons, 35 x 35 points, a white symbol on a dark translucent
  disc so they read over any video: "live_message" (a speech bubble),
  "live_voice" (a list of tasks), "live_friend" (two heads), "live_share"
  (an arrow out of a box), "live_thumbs" (a heart outline) and
  "live_thumbs_select" (the heart filled red), "turnCamera" (a camera with a
  turning arrow), "live_gift" (a wrapped box);
- the countdown's "number10" to "number1", 100 x 100 points: white
  seven-segment digits on a red disc.
The friends pop-up's gender marks ("man-red", "woman-red") are the user card's,
drawn by user-card-pictures.py.

Our own drawings, made of circles, rectangles and polygons. Run it again after
a change:
    python3 resources/drawings/room-toolbar-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, minus, paint, polygon, rect, ring, speech_bubble, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)
DARK = (20, 20, 26)
RED = (234, 67, 53)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


def heart(cx, cy, r):
    lobes = union(circle(cx - r * 0.5, cy - r * 0.2, r * 0.55), circle(cx + r * 0.5, cy - r * 0.2, r * 0.55))
    tip = polygon([(cx - r * 1.02, cy), (cx + r * 1.02, cy), (cx, cy + r * 1.1)])
    return union(lobes, tip)


def toolbar_icons():
    side = 35 * SCALE
    c = side / 2
    disc = circle(c, c, side / 2 - 0.5)
    s = side / 70  # the symbols are drawn on a 70-unit grid
    symbols = {
        "live_message": speech_bubble(c, c - 2 * s, 20 * s, 14 * s, True),
        "live_voice": union(*[rect(c - 16 * s, c + (k - 1) * 11 * s - 3 * s, c + 16 * s, c + (k - 1) * 11 * s + 3 * s)
                              for k in range(3)]),
        "live_friend": union(circle(c - 8 * s, c - 8 * s, 7 * s), circle(c + 9 * s, c - 6 * s, 6 * s),
                             polygon([(c - 22 * s, c + 18 * s), (c - 16 * s, c + 2 * s), (c, c + 2 * s),
                                      (c + 6 * s, c + 18 * s)]),
                             polygon([(c + 6 * s, c + 16 * s), (c + 4 * s, c + 4 * s), (c + 16 * s, c + 4 * s),
                                      (c + 22 * s, c + 16 * s)])),
        "live_share": union(minus(rect(c - 16 * s, c - 6 * s, c + 16 * s, c + 18 * s),
                                  rect(c - 12 * s, c - 2 * s, c + 12 * s, c + 14 * s)),
                            rect(c - 3 * s, c - 16 * s, c + 3 * s, c + 6 * s),
                            polygon([(c - 11 * s, c - 10 * s), (c, c - 22 * s), (c + 11 * s, c - 10 * s)])),
        "live_thumbs": minus(heart(c, c, 18 * s), heart(c, c + 1 * s, 12 * s)),
        "turnCamera": union(minus(rect(c - 20 * s, c - 10 * s, c + 20 * s, c + 16 * s), circle(c, c + 3 * s, 9 * s)),
                            rect(c - 8 * s, c - 16 * s, c + 8 * s, c - 10 * s), circle(c, c + 3 * s, 5 * s)),
        "live_gift": union(rect(c - 18 * s, c - 6 * s, c - 3 * s, c + 18 * s), rect(c + 3 * s, c - 6 * s, c + 18 * s, c + 18 * s),
                           rect(c - 20 * s, c - 14 * s, c - 3 * s, c - 8 * s), rect(c + 3 * s, c - 14 * s, c + 20 * s, c - 8 * s),
                           ring(c - 7 * s, c - 18 * s, 6 * s, 3 * s), ring(c + 7 * s, c - 18 * s, 6 * s, 3 * s)),
    }
    for name, symbol in symbols.items():
        paint(out(name), side, side, [(disc, DARK, 0.45), (symbol, WHITE, 1.0)])
    paint(out("live_thumbs_select"), side, side, [(disc, DARK, 0.45), (heart(c, c, 18 * s), RED, 1.0)])


# Segments of a seven-segment digit: a top, b top right, c bottom right, d bottom, e bottom
# left, f top left, g middle.
DIGITS = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc",
          8: "abcdefg", 9: "abcdfg"}


def digit(x, y, w, h, t, value):
    half = h / 2
    seg = {
        "a": rect(x, y, x + w, y + t), "d": rect(x, y + h - t, x + w, y + h), "g": rect(x, y + half - t / 2, x + w, y + half + t / 2),
        "f": rect(x, y, x + t, y + half), "b": rect(x + w - t, y, x + w, y + half),
        "e": rect(x, y + half, x + t, y + h), "c": rect(x + w - t, y + half, x + w, y + h),
    }
    return union(*[seg[k] for k in DIGITS[value]])


def countdown_numbers():
    side = 100 * SCALE
    c = side / 2
    disc = circle(c, c, side / 2 - 1)
    h, w, t, gap = 90, 44, 12, 12
    for n in range(1, 11):
        text = str(n)
        total = len(text) * w + (len(text) - 1) * gap
        x0 = c - total / 2
        shapes = [digit(x0 + i * (w + gap), c - h / 2, w, h, t, int(ch)) for i, ch in enumerate(text)]
        paint(out("number%d" % n), side, side, [(disc, RED, 0.9), (union(*shapes), WHITE, 1.0)])


if __name__ == "__main__":
    toolbar_icons()
    countdown_numbers()
