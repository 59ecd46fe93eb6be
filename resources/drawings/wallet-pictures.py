#!/usr/bin/env python3
"""Draws the wallet's pictures, at 2x, into the resources folder:

- "Q码--充值", 30 x 30 points: the icon of a product row on the recharge screen, a gold coin
  with a "Q" ring and a small plus, read on white;
- "Q码-钱包", 30 x 30 points: the prepaid balance's mark (the room's recharge pop-up beside its
  balance, the recharge records), a gold coin with a "Q" ring, read on white and on the
  pop-up's dark backdrop;
- "图层-39", 30 x 30 points: the cash account's row in the wallet home, an orange wallet with
  its clasp, read on white;
- "giftIcon", 30 x 30 points: the received gifts' row in the wallet home, a red gift box with a
  white ribbon and bow, read on white;
- "withdraw-result", 80 x 80 points: the withdrawal's result screen, a white tick on a
  theme-red disc (the bound card's result screen shows it too);
- "addIcon", 40 x 40 points: the bank card screen's add row, a white plus in a white ring, read
  on the row's grey card.

Our own drawings, made with pngsketch.py (standard library only). Run it again after a change:
    python3 resources/drawings/wallet-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, ellipse, minus, paint, polygon, rect, ring, rounded, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
GOLD = (245, 178, 35)
DARK_GOLD = (205, 130, 20)
WHITE = (255, 255, 255)
THEME = (234, 67, 53)
DARK_THEME = (190, 45, 35)
ORANGE = (255, 150, 40)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


def q_mark(c, outer, inner):
    """A "Q": a ring with a short tail to the lower right."""
    tail = polygon([(c + inner * 0.35, c + inner * 0.55), (c + inner * 0.6, c + inner * 0.3),
                    (c + outer * 1.05, c + outer * 0.8), (c + outer * 0.8, c + outer * 1.05)])
    return union(ring(c, c, outer, inner), tail)


def coin(c, r):
    return [
        (circle(c, c, r), DARK_GOLD, 1.0),
        (circle(c, c, r - 2.5), GOLD, 1.0),
        (q_mark(c, r * 0.52, r * 0.32), WHITE, 1.0),
    ]


def recharge_icon():
    side = 30 * SCALE
    c = side / 2 - 3
    plus = union(rect(side - 17, side - 11, side - 5, side - 7), rect(side - 13, side - 15, side - 9, side - 3))
    badge = circle(side - 11, side - 9, 9)
    paint(out("Q码--充值"), side, side, coin(c, c - 1) + [
        (badge, WHITE, 1.0),
        (minus(circle(side - 11, side - 9, 7.5), plus), THEME, 1.0),
    ])


def wallet_icon():
    side = 30 * SCALE
    c = side / 2
    paint(out("Q码-钱包"), side, side, coin(c, c - 1))


def cash_icon():
    side = 30 * SCALE
    body = rounded(4, 14, side - 4, side - 8, 7)
    flap = rounded(8, 8, side - 14, 22, 5)
    clasp = rounded(side - 20, 28, side - 2, 42, 5)
    paint(out("图层-39"), side, side, [
        (flap, DARK_GOLD, 1.0),
        (body, ORANGE, 1.0),
        (clasp, DARK_GOLD, 1.0),
        (circle(side - 10, 35, 3), WHITE, 1.0),
    ])


def gift_icon():
    side = 30 * SCALE
    box = rect(8, 26, side - 8, side - 6)
    lid = rect(5, 18, side - 5, 27)
    ribbon = union(rect(side / 2 - 3, 18, side / 2 + 3, side - 6), rect(8, 34, side - 8, 39))
    bow = union(ellipse(side / 2 - 8, 13, 8, 5), ellipse(side / 2 + 8, 13, 8, 5))
    paint(out("giftIcon"), side, side, [
        (box, THEME, 1.0),
        (lid, DARK_THEME, 1.0),
        (ribbon, WHITE, 1.0),
        (bow, THEME, 1.0),
        (circle(side / 2, 16, 3.5), DARK_THEME, 1.0),
    ])


def result_picture():
    side = 80 * SCALE
    c = side / 2
    tick = polygon([(c - 40, c + 2), (c - 28, c - 10), (c - 10, c + 8), (c + 30, c - 32), (c + 42, c - 20),
                    (c - 10, c + 32)])
    paint(out("withdraw-result"), side, side, [
        (circle(c, c, c - 2), THEME, 1.0),
        (tick, WHITE, 1.0),
    ])


def add_icon():
    side = 40 * SCALE
    c = side / 2
    plus = union(rect(c - 3, c - 18, c + 3, c + 18), rect(c - 18, c - 3, c + 18, c + 3))
    paint(out("addIcon"), side, side, [
        (ring(c, c, c - 2, c - 7), WHITE, 1.0),
        (plus, WHITE, 1.0),
    ])


if __name__ == "__main__":
    recharge_icon()
    wallet_icon()
    cash_icon()
    gift_icon()
    result_picture()
    add_icon()
