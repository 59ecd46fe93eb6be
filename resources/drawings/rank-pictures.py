#!/usr/bin/env python3
"""Draws the discovery tab's, the rank lists' and the charm rank's pictures into the resources
folder.

Our own drawings, painted with pngsketch.py (standard library only):
- crown-1, crown-2, crown-3: the podium's crowns (rose, gold, silver);
- crown-yellow, crown-red: the charm rank's crowns of first and further places;
- avatar: the charm rank's avatar stand-in (a grey disc with a light head and shoulders);
- rank-popular, rank-star, rank-character, rank-rich: the four rank buttons (coloured discs
  with a white sign: a flame, a star, a heart, a coin);
- discover-taskhall, discover-game, discover-mall: the discovery footer's entries, rounded
  cards whose corners stay transparent (a touch there goes through).
The charm rank's gender signs (man-red, woman-red) are the user card's, drawn by
user-card-pictures.py.
Run it again after a change:
    python3 resources/drawings/rank-pictures.py
"""
import os

from pngsketch import circle, paint, polygon, rect, ring, rounded, union, minus, regular_points

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..")
THEME = (234, 67, 53)
WHITE = (255, 255, 255)


def star(cx, cy, outer, inner):
    outer_points = regular_points(cx, cy, outer, 5, -90)
    inner_points = regular_points(cx, cy, inner, 5, -54)
    points = []
    for o, i in zip(outer_points, inner_points):
        points += [o, i]
    return polygon(points)


def crown(name, colour):
    w, h = 60, 44
    shape = polygon([(6, 40), (4, 10), (18, 24), (30, 4), (42, 24), (56, 10), (54, 40)])
    paint(os.path.join(OUT, name + "@2x.png"), w, h, [
        (shape, colour, 1.0),
        (union(circle(4, 10, 4), circle(30, 4, 4), circle(56, 10, 4)), colour, 1.0),
        (rect(10, 32, 50, 36), WHITE, 0.6),
    ])


def avatar():
    s = 120
    paint(os.path.join(OUT, "avatar@2x.png"), s, s, [
        (circle(60, 60, 59.5), (205, 205, 210), 1.0),
        (union(circle(60, 46, 20), minus(circle(60, 110, 38), rect(0, 0, s, 72))), WHITE, 0.9),
    ])


def rank_button(name, colour, sign):
    s = 100
    paint(os.path.join(OUT, name + "@2x.png"), s, s, [
        (circle(50, 50, 49.5), colour, 1.0),
        (sign, WHITE, 1.0),
    ])


def card(name, w, h, colour, sign):
    paint(os.path.join(OUT, name + "@2x.png"), w, h, [
        (rounded(0, 0, w - 1, h - 1, 24), colour, 1.0),
        (sign, WHITE, 0.95),
    ])


def main():
    crown("crown-1", (244, 163, 155))
    crown("crown-2", (255, 180, 0))
    crown("crown-3", (197, 197, 197))
    crown("crown-yellow", (255, 196, 0))
    crown("crown-red", THEME)
    avatar()
    flame = polygon([(50, 18), (68, 44), (66, 70), (50, 82), (34, 70), (32, 48), (42, 56)])
    heart = union(circle(40, 42, 13), circle(60, 42, 13), polygon([(28, 48), (72, 48), (50, 76)]))
    coin = union(ring(50, 50, 28, 22), rect(46, 36, 54, 64))
    rank_button("rank-popular", (255, 120, 60), flame)
    rank_button("rank-star", (255, 180, 0), star(50, 52, 30, 13))
    rank_button("rank-character", (240, 90, 140), heart)
    rank_button("rank-rich", THEME, coin)
    card("discover-taskhall", 600, 254, THEME,
         union(rounded(230, 70, 370, 190, 12), rect(260, 50, 340, 74)))
    card("discover-game", 300, 300, (90, 150, 235),
         union(rounded(80, 110, 220, 190, 30), circle(110, 150, 8)))
    card("discover-mall", 300, 300, (80, 190, 140),
         union(polygon([(80, 110), (220, 110), (205, 200), (95, 200)]), ring(150, 110, 30, 22)))


if __name__ == "__main__":
    main()
