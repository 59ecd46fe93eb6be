#!/usr/bin/env python3
"""Draws the Mine tab's and the invitation screen's pictures, at 2x unless said, into the
resources folder:

- "man-white", "woman-white", 14 x 14 points: the header's gender marks, a white sign (ring
  with an arrow, ring over a cross) on a translucent white disc, read over the red header;
- "message", "message-white", 30 x 30 points: the message button, a white outlined speech
  bubble while nothing is unread, a filled white bubble with a yellow dot while private
  messages are unread;
- "mine-setting", 30 x 30 points: the settings button, a white gear;
- "mine-edit", 14 x 14 points: the edit mark beside the nickname, a white pencil;
- "mine-purse", "mine-recharge", "mine-invite", 32 x 32 points: the shortcuts, a white sign on
  a coloured disc (a wallet, a coin with a plus, a person with a plus);
- "invite-background", 375 x 667 points at 1x: the invitation page, a warm red gradient with
  soft rings and a gift box above the code card.

Our own drawings, made with pngsketch.py (standard library only). Run it again after a change:
    python3 resources/drawings/mine-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import (circle, female_sign, male_sign, minus, paint, paint_gradient, polygon, rect,  # noqa: E402
                       ring, rounded, speech_bubble, union)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
WHITE = (255, 255, 255)
THEME = (234, 67, 53)
YELLOW = (255, 204, 0)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


def gender_marks():
    side = 14 * SCALE
    c = side / 2
    man = male_sign(c)
    woman = female_sign(c)
    for name, mark in (("man-white", man), ("woman-white", woman)):
        paint(out(name), side, side, [
            (circle(c, c, c - 0.5), WHITE, 0.3),
            (mark, WHITE, 1.0),
        ])


def message_buttons():
    side = 30 * SCALE
    bubble = speech_bubble(30, 29, 20, 15, True)
    inner = speech_bubble(30, 29, 16.5, 11.5, True)
    dots = union(circle(22, 29, 2.4), circle(30, 29, 2.4), circle(38, 29, 2.4))
    paint(out("message"), side, side, [
        (minus(bubble, inner), WHITE, 1.0),
        (dots, WHITE, 1.0),
    ])
    paint(out("message-white"), side, side, [
        (bubble, WHITE, 1.0),
        (dots, THEME, 1.0),
        (circle(50, 12, 7), YELLOW, 1.0),
    ])


def setting_button():
    side = 30 * SCALE
    c = side / 2
    teeth = []
    for i in range(8):
        angle = i * 45
        teeth.append(polygon(rotated([(-4, -21), (4, -21), (4, -13), (-4, -13)], angle, c)))
    gear = minus(union(circle(c, c, 15), *teeth), circle(c, c, 6.5))
    paint(out("mine-setting"), side, side, [(gear, WHITE, 1.0)])


def rotated(points, degrees, c):
    import math
    a = math.radians(degrees)
    return [(c + x * math.cos(a) - y * math.sin(a), c + x * math.sin(a) + y * math.cos(a)) for x, y in points]


def edit_mark():
    side = 14 * SCALE
    pencil = polygon([(6, 19), (18, 7), (21, 10), (9, 22)])
    tip = polygon([(6, 19), (9, 22), (4.5, 23.5)])
    paint(out("mine-edit"), side, side, [(union(pencil, tip), WHITE, 1.0)])


def shortcuts():
    side = 32 * SCALE
    c = side / 2
    wallet = minus(rounded(14, 20, 50, 46, 5), rect(38, 29, 51, 37))
    clasp = union(rounded(36, 29, 50, 37, 3), rect(16, 16, 44, 20))
    coin = minus(circle(c, c, 17), union(rect(c - 2, c - 10, c + 2, c + 10), rect(c - 10, c - 2, c + 10, c + 2)))
    person = union(circle(27, 23, 8), minus(circle(27, 52, 17), rect(0, 0, side, 38)))
    plus = union(rect(42, 21, 46, 37), rect(36, 27, 52, 31))
    for name, colour, layers in (
        ("mine-purse", (255, 150, 50), [(union(wallet, clasp), WHITE, 1.0)]),
        ("mine-recharge", THEME, [(coin, WHITE, 1.0)]),
        ("mine-invite", (70, 160, 240), [(person, WHITE, 1.0), (plus, WHITE, 1.0)]),
    ):
        paint(out(name), side, side, [(circle(c, c, c - 0.5), colour, 1.0)] + layers)


def invite_background():
    w, h = 375, 667
    top, bottom = (226, 52, 45), (255, 150, 110)
    cx = w / 2
    box = union(rounded(cx - 40, 118, cx + 40, 172, 6), rect(cx - 46, 106, cx + 46, 124))
    ribbon = union(rect(cx - 5, 106, cx + 5, 172), circle(cx - 12, 98, 9), circle(cx + 12, 98, 9))
    layers = [
        (ring(60, 420, 90, 70), WHITE, 0.08, (0, 320, 160, 520)),
        (ring(330, 560, 110, 88), WHITE, 0.08, (210, 440, 375, 667)),
        (ring(320, 130, 60, 48), WHITE, 0.1, (250, 60, 375, 200)),
        (box, WHITE, 0.9, (cx - 50, 100, cx + 50, 175)),
        (ribbon, YELLOW, 1.0, (cx - 25, 85, cx + 25, 175)),
    ]
    paint_gradient(os.path.join(OUT, "invite-background.png"), w, h, top, bottom, layers)


if __name__ == "__main__":
    gender_marks()
    message_buttons()
    setting_button()
    edit_mark()
    shortcuts()
    invite_background()
