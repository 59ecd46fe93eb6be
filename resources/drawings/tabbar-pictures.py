#!/usr/bin/env python3
"""Draws the pictures of the main tab bar and its publish menu, at 2x, into
the resources folder:

- the tab icons "Home", "Play", "find", "following" (grey outlines) and their
  "-select" forms (filled in the theme red), 25 x 25 points;
- "tabbarBackground", 375 x 58 points: the white bar with a rounded rise in
  the middle behind the centre button (the bar is 49 points high, so the top
  9 points are clear but for the rise);
- "task-select", 64 x 57 points: the centre button, a red disc with a plus;
- "ILive", "WantLive", "WantSee", 40 x 40 points: the publish menu's
  pictures (a camera, a play sign, an eye, each on a coloured disc).

Our own drawings, made of circles and polygons. Run it again after a change:
    python3 resources/drawings/tabbar-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, ellipse, minus, paint, polygon, rect, regular_points, ring, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
THEME = (234, 67, 53)
GREY = (150, 150, 150)
WHITE = (255, 255, 255)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


# --- tab icons, 25 x 25 points -------------------------------------------------------------

ICON = 25 * SCALE


def house(outline):
    roof = polygon([(25, 6), (45, 24), (5, 24)])
    body = rect(11, 22, 39, 44)
    door = rect(21, 31, 29, 44)
    shape = union(roof, body)
    if not outline:
        return minus(shape, door)
    inner = union(polygon([(25, 11), (39, 23.5), (11, 23.5)]), rect(14.5, 22, 35.5, 40.5))
    return union(minus(shape, inner), door)


def play(outline):
    triangle = polygon([(20, 15), (36, 25), (20, 35)])
    if outline:
        return union(ring(25, 25, 20, 16.5), triangle)
    return minus(circle(25, 25, 20), triangle)


def find(outline):
    needle = polygon([(33, 13), (28, 28), (17, 37), (22, 22)])
    if outline:
        return union(ring(25, 25, 20, 16.5), needle)
    return minus(circle(25, 25, 20), needle)


def following(outline):
    head = circle(25, 16, 9)
    body = minus(ellipse(25, 45, 18, 15), rect(0, 45, ICON, ICON))
    if outline:
        return union(ring(25, 16, 9, 6), minus(body, ellipse(25, 45, 14.5, 11.5)))
    return union(head, body)


def write_tab_icons():
    for name, shape in (("Home", house), ("Play", play), ("find", find), ("following", following)):
        paint(out(name), ICON, ICON, [(shape(True), GREY, 1)])
        paint(out(name + "-select"), ICON, ICON, [(shape(False), THEME, 1)])


# --- the bar's background, 375 x 58 points ---------------------------------------------------

def write_background():
    width, height = 375 * SCALE, 58 * SCALE
    rise_top = 0.5 * SCALE
    bar_top = 9 * SCALE
    radius = 38 * SCALE
    centre = (width / 2, rise_top + radius)
    bar = rect(0, bar_top, width, height)
    rise = circle(centre[0], centre[1], radius)
    edge = union(rect(0, bar_top - 1, width, bar_top), circle(centre[0], centre[1], radius + 1))
    paint(out("tabbarBackground"), width, height,
          [(edge, (215, 215, 215), 1), (union(bar, rise), WHITE, 1)], supersample=2)


# --- the centre button, 64 x 57 points -----------------------------------------------------

def write_centre_button():
    width, height = 64 * SCALE, 57 * SCALE
    cx, cy, r = width / 2, height / 2, 25 * SCALE
    plus = union(rect(cx - 3 * SCALE, cy - 11 * SCALE, cx + 3 * SCALE, cy + 11 * SCALE),
                 rect(cx - 11 * SCALE, cy - 3 * SCALE, cx + 11 * SCALE, cy + 3 * SCALE))
    paint(out("task-select"), width, height,
          [(circle(cx, cy + 1.5, r + 1), (120, 30, 20), 0.25), (circle(cx, cy, r), THEME, 1), (plus, WHITE, 1)])


# --- the publish menu's pictures, 40 x 40 points -------------------------------------------

MENU = 40 * SCALE


def camera():
    body = rect(18, 28, 50, 52)
    lens = polygon([(50, 36), (62, 29), (62, 51), (50, 44)])
    return union(body, lens)


def play_sign():
    return polygon(regular_points(43, 40, 16, 3, 0))


def eye():
    white = minus(ellipse(40, 40, 24, 14), ellipse(40, 40, 20, 10.5))
    return union(white, circle(40, 40, 8))


def write_menu_pictures():
    for name, colour, glyph in (("ILive", THEME, camera()), ("WantLive", (245, 150, 30), play_sign()),
                                ("WantSee", (40, 140, 230), eye())):
        paint(out(name), MENU, MENU, [(circle(40, 40, 39), colour, 1), (glyph, WHITE, 1)])


if __name__ == "__main__":
    write_tab_icons()
    write_background()
    write_centre_button()
    write_menu_pictures()
