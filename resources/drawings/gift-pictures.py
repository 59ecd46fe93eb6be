#!/usr/bin/env python3
"""Draws the gift panel's pictures into the resources folder, and the gift pictures the fixture
server hands out into resources/fixtures/.

Our own drawings, painted with pngsketch.py (standard library only):
- combo@2x: the gift panel's combo button (60 x 60 points): a white disc ringed in theme red
  with a red lightning bolt in its upper half, leaving room for the countdown below;
- fixtures/gift-*.png: one picture per shipped gift (a simple shape of the gift's colour).
Run it again after a change:
    python3 resources/drawings/gift-pictures.py
"""
import os

from pngsketch import circle, ellipse, paint, polygon, rect, regular_points, ring, union

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..")
FIXTURES = os.path.join(OUT, "fixtures")
THEME = (234, 67, 53)
WHITE = (255, 255, 255)
SIDE = 96


def combo():
    s = 120
    bolt = polygon([(66, 14), (44, 54), (60, 54), (52, 80), (78, 40), (62, 40)])
    paint(os.path.join(OUT, "combo@2x.png"), s, s, [
        (circle(60, 60, 58), WHITE, 1.0),
        (ring(60, 60, 58, 52), THEME, 1.0),
        (bolt, THEME, 1.0),
    ])


def gift(name, layers):
    paint(os.path.join(FIXTURES, "gift-%s.png" % name), SIDE, SIDE, layers)


def gifts():
    c = SIDE / 2
    gift("rose", [
        (rect(46, 50, 50, 90), (60, 150, 70), 1.0),
        (ellipse(36, 66, 12, 5), (60, 150, 70), 1.0),
        (union(*[circle(x, y, 14) for x, y in regular_points(48, 34, 10, 5, -90)]), (214, 40, 60), 1.0),
        (circle(48, 34, 8), (170, 20, 45), 1.0),
    ])
    heart = union(circle(34, 38, 18), circle(62, 38, 18), polygon([(17, 44), (79, 44), (48, 82)]))
    gift("heart", [(heart, (236, 64, 122), 1.0)])
    gift("candy", [
        (rect(46, 52, 50, 92), WHITE, 1.0),
        (circle(48, 34, 24), (255, 170, 40), 1.0),
        (ring(48, 34, 14, 8), (255, 90, 90), 1.0),
    ])
    gift("kiss", [
        (ellipse(c, 40, 30, 14), (220, 30, 70), 1.0),
        (ellipse(c, 58, 26, 12), (190, 20, 55), 1.0),
        (rect(20, 47, 76, 50), (120, 10, 30), 1.0),
    ])
    gift("ring", [
        (ring(c, 60, 28, 21), (240, 200, 80), 1.0),
        (polygon(regular_points(c, 26, 14, 6, 0)), (140, 210, 255), 1.0),
    ])
    gift("car", [
        (polygon([(10, 62), (22, 40), (70, 40), (86, 62)]), (230, 50, 40), 1.0),
        (rect(6, 58, 90, 74), (230, 50, 40), 1.0),
        (polygon([(28, 44), (46, 44), (46, 58), (22, 58)]), (180, 220, 255), 1.0),
        (circle(26, 76, 10), (40, 40, 40), 1.0),
        (circle(70, 76, 10), (40, 40, 40), 1.0),
    ])
    gift("yacht", [
        (polygon([(10, 64), (86, 64), (74, 82), (22, 82)]), WHITE, 1.0),
        (polygon([(50, 12), (50, 60), (80, 60)]), (60, 140, 230), 1.0),
        (polygon([(46, 20), (46, 60), (22, 60)]), (120, 190, 250), 1.0),
        (rect(6, 84, 90, 90), (40, 110, 200), 1.0),
    ])
    gift("plane", [
        (ellipse(c, c, 40, 8), (200, 205, 215), 1.0),
        (polygon([(40, 48), (60, 48), (44, 12), (36, 12)]), (90, 120, 200), 1.0),
        (polygon([(40, 48), (60, 48), (44, 84), (36, 84)]), (90, 120, 200), 1.0),
        (polygon([(10, 48), (18, 48), (12, 32), (8, 32)]), (90, 120, 200), 1.0),
    ])
    gift("castle", [
        (rect(18, 40, 78, 88), (150, 110, 200), 1.0),
        (rect(12, 24, 28, 88), (170, 130, 220), 1.0),
        (rect(68, 24, 84, 88), (170, 130, 220), 1.0),
        (polygon([(10, 26), (30, 26), (20, 8)]), (230, 80, 110), 1.0),
        (polygon([(66, 26), (86, 26), (76, 8)]), (230, 80, 110), 1.0),
        (ellipse(48, 76, 9, 12), (80, 50, 110), 1.0),
    ])


if __name__ == "__main__":
    combo()
    gifts()
