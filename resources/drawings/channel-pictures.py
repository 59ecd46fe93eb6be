#!/usr/bin/env python3
"""Draws the channel screens' pictures into the resources folder, and the channel icons the
fixture server hands out into resources/fixtures/.

Our own drawings, painted with pngsketch.py (standard library only):
- HotSee@2x: a room cover's stand-in until the cover loads (grey ground, a light play sign);
- success@2x: the empty channel's invitation to go live (a theme-red disc with a camera);
- roomLock@2x: the lock on a room with a password (a white padlock on a dark disc);
- number圆角矩形-3@2x: the channel tab's management button (four white rounded squares);
- fixtures/channel-*.png: one icon per shipped channel (a coloured disc with a white sign).
Run it again after a change:
    python3 resources/drawings/channel-pictures.py
"""
import os

from pngsketch import circle, paint, polygon, rect, ring, rounded, union, minus

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..")
FIXTURES = os.path.join(OUT, "fixtures")
THEME = (234, 67, 53)
WHITE = (255, 255, 255)


def hot_see():
    w, h = 240, 256
    play = polygon([(100, 96), (100, 160), (152, 128)])
    paint(os.path.join(OUT, "HotSee@2x.png"), w, h, [
        (rect(0, 0, w, h), (214, 214, 218), 1.0),
        (ring(120, 128, 46, 40), WHITE, 0.9),
        (play, WHITE, 0.9),
    ])


def success():
    s = 200
    body = rounded(52, 76, 132, 132, 10)
    lens = polygon([(132, 96), (158, 80), (158, 128), (132, 112)])
    paint(os.path.join(OUT, "success@2x.png"), s, s, [
        (circle(100, 100, 96), THEME, 1.0),
        (union(body, lens), WHITE, 1.0),
        (circle(92, 104, 12), THEME, 1.0),
    ])


def room_lock():
    s = 36
    shackle = minus(ring(18, 15, 8, 5), rect(0, 15, s, s))
    legs = union(rect(10, 14, 13, 19), rect(23, 14, 26, 19))
    paint(os.path.join(OUT, "roomLock@2x.png"), s, s, [
        (circle(18, 18, 17.5), (0, 0, 0), 0.45),
        (union(shackle, legs), WHITE, 1.0),
        (rounded(8, 18, 28, 30, 2), WHITE, 1.0),
        (circle(18, 24, 2), (60, 60, 60), 1.0),
    ])


def management():
    w, h = 40, 40
    squares = union(rounded(4, 4, 18, 18, 3), rounded(22, 4, 36, 18, 3),
                    rounded(4, 22, 18, 36, 3), rounded(22, 22, 36, 36, 3))
    paint(os.path.join(OUT, "number圆角矩形-3@2x.png"), w, h, [(squares, WHITE, 1.0)])


def channel_icon(name, colour, sign):
    s = 120
    paint(os.path.join(FIXTURES, name), s, s, [
        (rect(0, 0, s, s), WHITE, 1.0),
        (circle(60, 60, 56), colour, 1.0),
        (sign, WHITE, 1.0),
    ])


def channel_icons():
    note = union(circle(48, 80, 12), rect(56, 30, 62, 80), polygon([(56, 30), (84, 40), (84, 50), (56, 40)]))
    mountain = polygon([(24, 88), (52, 40), (68, 66), (78, 54), (98, 88)])
    pad = union(rounded(26, 46, 94, 80, 14), circle(44, 63, 0))
    buttons = union(rect(36, 60, 48, 64), rect(40, 56, 44, 68), circle(76, 58, 4), circle(84, 66, 4))
    channel_icon("channel-music.png", (231, 76, 60), note)
    channel_icon("channel-outdoor.png", (39, 150, 90), mountain)
    channel_icon("channel-game.png", (60, 90, 200), minus(pad, buttons))
    channel_icon("channel-chat.png", (240, 160, 40),
                 union(rounded(24, 30, 96, 76, 14), polygon([(40, 72), (40, 94), (60, 74)])))


if __name__ == "__main__":
    hot_see()
    success()
    room_lock()
    management()
    channel_icons()
