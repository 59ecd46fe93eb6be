#!/usr/bin/env python3
"""Draws the pictures of the sign-in screens, at 2x, into the resources folder:

- "qq", "weibo", "weixin", 40 x 40 points: the landing screen's social sign-in
  icons, each a white symbol on a coloured disc (a speech bubble on blue, a
  broadcast sign on red, a bubble with a heart on green);
- "showPswIcon", "hidePswIcon", 24 x 24 points: the phone sign-in's eye icon
  while the password shows (an open eye) and while it is hidden (the eye
  struck through).

Our own drawings, made of circles, ellipses and polygons. Run it again after a
change:
    python3 resources/drawings/sign-in-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, ellipse, minus, paint, polygon, rect, ring, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)
GREY = (150, 150, 150)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


# --- social icons, 40 x 40 points ------------------------------------------------------------

ICON = 40 * SCALE
C = ICON / 2


def bubble(cx, cy, rx, ry, tail_left):
    """An ellipse with a small tail at its lower left or lower right."""
    body = ellipse(cx, cy, rx, ry)
    if tail_left:
        tail = polygon([(cx - rx * 0.55, cy + ry * 0.55), (cx - rx * 0.95, cy + ry * 1.35),
                        (cx - rx * 0.05, cy + ry * 0.8)])
    else:
        tail = polygon([(cx + rx * 0.55, cy + ry * 0.55), (cx + rx * 0.95, cy + ry * 1.35),
                        (cx + rx * 0.05, cy + ry * 0.8)])
    return union(body, tail)


def speech():
    """One bubble with three dots cut out."""
    shape = bubble(C, C - 3, 22, 17, True)
    dots = union(circle(C - 10, C - 3, 3.2), circle(C, C - 3, 3.2), circle(C + 10, C - 3, 3.2))
    return minus(shape, dots)


def broadcast():
    """A dot with two arcs opening to the upper right."""
    ox, oy = C - 12, C + 12
    right_up = lambda x, y: x >= ox - 1 and y <= oy + 1  # noqa: E731
    arcs = union(ring(ox, oy, 20, 14), ring(ox, oy, 32, 26))
    return union(circle(ox, oy, 6), lambda x, y: arcs(x, y) and right_up(x, y))


def heart(cx, cy, r):
    """Two discs and a point below them."""
    return union(circle(cx - r * 0.5, cy, r * 0.56), circle(cx + r * 0.5, cy, r * 0.56),
                 polygon([(cx - r * 1.02, cy + r * 0.15), (cx + r * 1.02, cy + r * 0.15), (cx, cy + r * 1.25)]))


def heart_bubble():
    """A bubble with its tail on the right and a heart cut out."""
    return minus(bubble(C, C - 3, 22, 17, False), heart(C, C - 6, 9))


def write_social_icons():
    for name, colour, glyph in (("qq", (30, 160, 235), speech()), ("weibo", (230, 60, 50), broadcast()),
                                ("weixin", (40, 180, 70), heart_bubble())):
        paint(out(name), ICON, ICON, [(circle(C, C, C - 1), colour, 1), (glyph, WHITE, 1)])


# --- the eye icon, 24 x 24 points -----------------------------------------------------------

EYE = 24 * SCALE
E = EYE / 2


def open_eye():
    outline = minus(ellipse(E, E, 21, 12), ellipse(E, E, 17.5, 8.8))
    return union(outline, circle(E, E, 6))


def struck_eye():
    slash = polygon([(8, 41), (11, 44), (40, 7), (37, 4)])
    clearance = polygon([(5, 41), (11, 47), (43, 7), (37, 1)])
    return union(minus(open_eye(), clearance), slash)


def write_eye_icons():
    paint(out("showPswIcon"), EYE, EYE, [(open_eye(), GREY, 1)])
    paint(out("hidePswIcon"), EYE, EYE, [(struck_eye(), GREY, 1)])


if __name__ == "__main__":
    write_social_icons()
    write_eye_icons()
