#!/usr/bin/env python3
"""Draws the pictures of the task screens, at 2x, into the resources folder:

- "locationIcon", 8 x 10 points: the map pin before the publisher's location in the
  task detail, a grey pin with a white hole.
- "wantSee" and "wantSee-select", 20 x 20 points: the hall row's want mark, an eye drawn
  as a grey outline (not marked) or filled in the theme red (marked).
- "taskShare", 20 x 20 points: the hall row's share picture, three grey dots joined by two
  lines.
- "sortArrow", 8 x 12 points: the arrow of the hall's sort buttons, a grey arrow pointing
  down (the button turns it by half a turn).
- "channelArrow", 10 x 6 points: the arrow of the hall's channel button, a theme-red
  triangle pointing down.

Our own drawings, made of circles, ellipses and polygons. Run it again after a change:
    python3 resources/drawings/task-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, ellipse, minus, paint, polygon, ring, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
GREY = (156, 156, 156)
RED = (234, 67, 53)


def location_icon():
    w, h = 8 * SCALE, 10 * SCALE
    r = w / 2 - 0.5
    head = circle(w / 2, r + 0.5, r)
    point = polygon([(w / 2 - r * 0.8, r + 3), (w / 2 + r * 0.8, r + 3), (w / 2, h - 0.5)])
    hole = circle(w / 2, r + 0.5, r * 0.4)
    paint(os.path.join(OUT, "locationIcon@2x.png"), w, h, [
        (minus(union(head, point), hole), GREY, 1.0),
    ])


def eye(filled):
    w = h = 20 * SCALE
    c = w / 2
    outline = minus(ellipse(c, c, 18, 11), ellipse(c, c, 15, 8))
    pupil = circle(c, c, 5.5)
    shape = union(ellipse(c, c, 18, 11), pupil) if filled else union(outline, pupil)
    layers = [(shape, RED if filled else GREY, 1.0)]
    if filled:
        layers.append((ring(c, c, 7.5, 5), (255, 255, 255), 1.0))
    paint(os.path.join(OUT, ("wantSee-select" if filled else "wantSee") + "@2x.png"), w, h, layers)


def segment(x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5
    nx, ny = -dy / length * half_width, dx / length * half_width
    return polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def share_icon():
    w = h = 20 * SCALE
    a, b, c = (30, 8), (10, 20), (30, 32)
    dots = union(circle(*a, 5), circle(*b, 5), circle(*c, 5))
    lines = union(segment(*a, *b, 1.6), segment(*b, *c, 1.6))
    paint(os.path.join(OUT, "taskShare@2x.png"), w, h, [(union(dots, lines), GREY, 1.0)])


def sort_arrow():
    w, h = 8 * SCALE, 12 * SCALE
    shaft = polygon([(w / 2 - 1.5, 1), (w / 2 + 1.5, 1), (w / 2 + 1.5, h - 8), (w / 2 - 1.5, h - 8)])
    head = polygon([(0.5, h - 10), (w - 0.5, h - 10), (w / 2, h - 0.5)])
    paint(os.path.join(OUT, "sortArrow@2x.png"), w, h, [(union(shaft, head), GREY, 1.0)])


def channel_arrow():
    w, h = 10 * SCALE, 6 * SCALE
    paint(os.path.join(OUT, "channelArrow@2x.png"), w, h, [(polygon([(0.5, 0.5), (w - 0.5, 0.5), (w / 2, h - 0.5)]), RED, 1.0)])


if __name__ == "__main__":
    location_icon()
    eye(False)
    eye(True)
    share_icon()
    sort_arrow()
    channel_arrow()
