#!/usr/bin/env python3
"""Draws the home tab's and the search screen's pictures into the resources folder.

Our own drawings, painted with pngsketch.py (standard library only):
- logo@2x: the home tab's bar logo (a theme-red rounded plate with the app's initials in
  white: a "Q" whose ring holds a play sign, and a "V");
- search@2x: the bar's search button (a white magnifying glass);
- right-arrow@2x: the arrow of the hottest-lives title row and the want-order heading (a grey
  chevron pointing right).
A host's stand-in picture in the search results is the charm rank's "avatar", drawn by
rank-pictures.py.
Run it again after a change:
    python3 resources/drawings/home-pictures.py
"""
import os

from pngsketch import circle, paint, polygon, rect, ring, stroke, union

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..")
THEME = (234, 67, 53)
WHITE = (255, 255, 255)
GREY = (156, 156, 156)


def rounded(x0, y0, x1, y1, r):
    return union(rect(x0 + r, y0, x1 - r, y1), rect(x0, y0 + r, x1, y1 - r),
                 circle(x0 + r, y0 + r, r), circle(x1 - r, y0 + r, r),
                 circle(x0 + r, y1 - r, r), circle(x1 - r, y1 - r, r))


def logo():
    # The app's initials: a "Q" whose ring holds a play sign, and a "V".
    w, h = 110, 50
    paint(os.path.join(OUT, "logo@2x.png"), w, h, [
        (rounded(0, 0, w, h, 12), THEME, 1.0),
        (ring(38, 24, 15, 11), WHITE, 1.0),
        (stroke(44, 31, 52, 40, 4.5), WHITE, 1.0),
        (polygon([(34, 17), (34, 31), (45, 24)]), WHITE, 1.0),
        (union(stroke(61, 10, 72, 38, 4.5), stroke(72, 38, 83, 10, 4.5)), WHITE, 1.0),
    ])


def search():
    s = 40
    handle = polygon([(25, 28), (28, 25), (37, 34), (34, 37)])
    paint(os.path.join(OUT, "search@2x.png"), s, s, [
        (union(ring(17, 17, 13, 9), handle), WHITE, 1.0),
    ])


def right_arrow():
    w, h = 16, 30
    chevron = polygon([(2, 3), (5, 0), (15, 15), (5, 30), (2, 27), (10, 15)])
    paint(os.path.join(OUT, "right-arrow@2x.png"), w, h, [(chevron, GREY, 1.0)])


if __name__ == "__main__":
    logo()
    search()
    right_arrow()
