#!/usr/bin/env python3
"""Draws the wallet's pictures, at 2x, into the resources folder:

- "Q码--充值", 30 x 30 points: the icon of a product row on the recharge screen, a gold coin
  with a "Q" ring and a small plus, read on white;
- "Q码-钱包", 30 x 30 points: the prepaid balance's mark (the room's recharge pop-up beside its
  balance, the recharge records), a gold coin with a "Q" ring, read on white and on the
  pop-up's dark backdrop.

Our own drawings, made with pngsketch.py (standard library only). Run it again after a change:
    python3 resources/drawings/wallet-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import circle, minus, paint, polygon, rect, ring, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
GOLD = (245, 178, 35)
DARK_GOLD = (205, 130, 20)
WHITE = (255, 255, 255)
THEME = (234, 67, 53)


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


if __name__ == "__main__":
    recharge_icon()
    wallet_icon()
