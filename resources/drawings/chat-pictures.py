#!/usr/bin/env python3
"""Draws the private chat's bubbles, 40 x 40 points at 2x, into the resources folder:

- "chat_send_nor": an own message, a light green rounded box whose small tail points right,
  near the top, at the sender's icon;
- "chat_recive_nor": the peer's message, a white rounded box with a light grey edge whose tail
  points left.

The chat stretches them around their middle (cap insets of half the height and width), so the
corners and the tail keep their size and only the middle line grows.

Our own drawings, made with pngsketch.py (standard library only). Run it again after a change:
    python3 resources/drawings/chat-pictures.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the resources folder free of caches
from pngsketch import minus, paint, polygon, rounded, union  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCALE = 2
SIDE = 40 * SCALE
GREEN = (162, 229, 99)
WHITE = (255, 255, 255)
EDGE = (205, 205, 205)


def out(name):
    return os.path.join(OUT, name + "@2x.png")


def bubble(tail_right, inset=0.0):
    """The box 6 px in from the tail's side, with a tail at 15..27 px from the top."""
    left, right = (inset, SIDE - 12 - inset) if tail_right else (12 + inset, SIDE - inset)
    box = rounded(left, inset, right, SIDE - inset, 14 - inset)
    if tail_right:
        tail = polygon([(right - 2, 16 + inset), (SIDE - inset, 22), (right - 2, 28 - inset)])
    else:
        tail = polygon([(left + 2, 16 + inset), (inset, 22), (left + 2, 28 - inset)])
    return union(box, tail)


def main():
    paint(out("chat_send_nor"), SIDE, SIDE, [(bubble(True), GREEN, 1.0)])
    outer = bubble(False)
    inner = bubble(False, 2)
    paint(out("chat_recive_nor"), SIDE, SIDE, [
        (minus(outer, inner), EDGE, 1.0),
        (inner, WHITE, 1.0),
    ])


if __name__ == "__main__":
    main()
