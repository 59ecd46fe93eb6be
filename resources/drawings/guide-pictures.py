#!/usr/bin/env python3
"""Draws the three pages of the first-run guide into the resources folder:
"start1", "start2" and "start3", full-screen pictures of 375 x 667 points at
1x (the guide's cells stretch them to the screen they run on).

Each page is a soft vertical gradient with one large motif of our own:
- start1: a play sign in a ring (watching a live room);
- start2: two speech bubbles and a heart (chat and likes);
- start3: a gift box (gifts), with an arrow pointing onwards.

Only the parts of the canvas a shape's box covers are sampled, so the large
pictures draw in seconds. Run it again after a change:
    python3 resources/drawings/guide-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, ellipse, minus, paint_gradient, polygon, rect, ring, speech_bubble, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
W, H = 375, 667
CX = W / 2
WHITE = (255, 255, 255)
SUPERSAMPLE = 3


def draw(name, top, bottom, layers):
    """A gradient from `top` to `bottom`, then the layers (shape, colour, alpha, box)."""
    paint_gradient(os.path.join(OUT, name + ".png"), W, H, top, bottom, layers, SUPERSAMPLE)


def box(cx, cy, half):
    return (cx - half, cy - half, cx + half, cy + half)


def start1():
    cy = 280
    play = polygon([(CX - 34, cy - 50), (CX - 34, cy + 50), (CX + 52, cy)])
    draw("start1", (255, 138, 101), (234, 67, 53), [
        (circle(CX, cy, 120), WHITE, 0.18, box(CX, cy, 122)),
        (ring(CX, cy, 100, 88), WHITE, 1, box(CX, cy, 102)),
        (play, WHITE, 1, box(CX, cy, 60)),
    ])


def heart(cx, cy, r):
    return union(circle(cx - r * 0.5, cy, r * 0.56), circle(cx + r * 0.5, cy, r * 0.56),
                 polygon([(cx - r * 1.02, cy + r * 0.15), (cx + r * 1.02, cy + r * 0.15), (cx, cy + r * 1.25)]))


def start2():
    left = speech_bubble(CX - 40, 240, 95, 62, True)
    right = speech_bubble(CX + 55, 335, 80, 52, False)
    lines = union(rect(CX - 95, 222, CX + 15, 232), rect(CX - 95, 248, CX - 20, 258))
    draw("start2", (120, 200, 255), (52, 120, 220), [
        (left, WHITE, 1, (CX - 140, 170, CX + 60, 335)),
        (lines, (52, 120, 220), 1, (CX - 100, 215, CX + 20, 262)),
        (right, (255, 220, 225), 1, (CX - 30, 280, CX + 140, 415)),
        (heart(CX + 55, 328, 30), (234, 67, 53), 1, box(CX + 55, 335, 40)),
    ])


def start3():
    cy = 290
    body = rect(CX - 90, cy - 30, CX + 90, cy + 80)
    lid = rect(CX - 105, cy - 70, CX + 105, cy - 30)
    ribbon = union(rect(CX - 14, cy - 70, CX + 14, cy + 80))
    bow = union(ellipse(CX - 38, cy - 92, 38, 20), ellipse(CX + 38, cy - 92, 38, 20))
    arrow = polygon([(CX - 40, 492), (CX + 10, 492), (CX + 10, 476), (CX + 44, 500),
                     (CX + 10, 524), (CX + 10, 508), (CX - 40, 508)])
    draw("start3", (255, 214, 102), (245, 150, 40), [
        (body, WHITE, 1, (CX - 92, cy - 32, CX + 92, cy + 82)),
        (lid, (255, 244, 214), 1, (CX - 107, cy - 72, CX + 107, cy - 28)),
        (ribbon, (234, 67, 53), 1, (CX - 16, cy - 72, CX + 16, cy + 82)),
        (minus(bow, circle(CX, cy - 80, 10)), (234, 67, 53), 1, (CX - 80, cy - 116, CX + 80, cy - 68)),
        (ring(CX, 500, 56, 50), WHITE, 1, box(CX, 500, 58)),
        (arrow, WHITE, 1, (CX - 42, 474, CX + 46, 526)),
    ])


if __name__ == "__main__":
    start1()
    start2()
    start3()
