#!/usr/bin/env python3
"""Draws the share panel's target icons, 40 x 40 points at 2x, into the
resources folder, each a white symbol on a coloured disc 34 points across, centred with a clear
margin, so that a caption right under the picture stands apart from the disc:

- "invite_weixin" (chat with friends): two overlapping speech bubbles on green;
- "invitePYQ" (the friends' feed): a ring of six petals around a hole, on teal;
- "invite_qq": one speech bubble with a smile cut out, on blue;
- "invite_weibo": a dot with two broadcast arcs, on red.

Our own drawings, made of circles, ellipses and polygons. Run it again after a
change:
    python3 resources/drawings/share-pictures.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, ellipse, minus, paint, polygon, ring, speech_bubble, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SIZE = 40 * 2
C = SIZE / 2
WHITE = (255, 255, 255)
DISC = 34 / 39  # the disc's share of the picture's width (the first drawing filled 39 of 40 points)


def shrunk(shape):
    """The shape scaled by DISC about the picture's centre."""
    return lambda x, y: shape(C + (x - C) / DISC, C + (y - C) / DISC)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


def two_bubbles():
    back = speech_bubble(C - 6, C - 6, 17, 13, True)
    front = speech_bubble(C + 9, C + 7, 14, 11, False)
    gap = ellipse(C + 9, C + 7, 17, 14)
    return union(minus(back, gap), front)


def petals():
    shapes = []
    for k in range(6):
        a = math.radians(k * 60)
        shapes.append(ellipse(C + 13 * math.cos(a), C + 13 * math.sin(a), 9, 9))
    return minus(union(*shapes), circle(C, C, 7))


def smile_bubble():
    shape = speech_bubble(C, C - 3, 22, 17, True)
    mouth = minus(ellipse(C, C - 4, 11, 8), ellipse(C, C - 8, 12, 8))
    eyes = union(circle(C - 7, C - 9, 2.6), circle(C + 7, C - 9, 2.6))
    return minus(shape, union(mouth, eyes))


def broadcast():
    ox, oy = C - 12, C + 12
    right_up = lambda x, y: x >= ox - 1 and y <= oy + 1  # noqa: E731
    arcs = union(ring(ox, oy, 20, 14), ring(ox, oy, 32, 26))
    return union(circle(ox, oy, 6), lambda x, y: arcs(x, y) and right_up(x, y))


if __name__ == "__main__":
    for name, colour, glyph in (("invite_weixin", (40, 180, 70), two_bubbles()),
                                ("invitePYQ", (30, 170, 160), petals()),
                                ("invite_qq", (30, 140, 230), smile_bubble()),
                                ("invite_weibo", (230, 60, 50), broadcast())):
        paint(out(name), SIZE, SIZE, [(shrunk(circle(C, C, C - 1)), colour, 1), (shrunk(glyph), WHITE, 1)])
