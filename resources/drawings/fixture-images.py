#!/usr/bin/env python3
"""Draws the pictures the fixture server hands out as avatars, room covers and the bank card's
icon (the "{server}/images/..." addresses of tests/fixtures) into resources/fixtures/.

Our own drawings: a head-and-shoulders figure filling a coloured square for each avatar (the
screens that show an avatar round clip it themselves; a card that the picture fills shows it
whole), a gradient sky with hills, a sun and a simple stage for each room cover, and a pillared
hall on a red disc for the bank. RGB PNG written with the standard library only. Run it again after a change:
    python3 resources/drawings/fixture-images.py
"""
import math
import os

from pngsketch import write_rgba_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
SS = 3  # supersampling per axis


def write_png(path, width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = pixel(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    for k in range(3):
                        acc[k] += c[k]
            row += bytes(min(255, max(0, round(v / (SS * SS)))) for v in acc)
        rows.append(row)
    write_rgba_png(path, width, height, rows, channels=3)


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def avatar(background, skin, shirt, hair):
    size = 120

    def pixel(x, y):
        cx = size / 2
        # shoulders: the top half of an ellipse below the head
        if ((x - cx) / 42) ** 2 + ((y - 118) / 40) ** 2 <= 1:
            return shirt
        head = ((x - cx) / 22) ** 2 + ((y - 52) / 26) ** 2 <= 1
        if head and y < 40 and ((x - cx) / 24) ** 2 + ((y - 46) / 26) ** 2 <= 1:
            return hair
        if head:
            return skin
        return background

    return size, size, pixel


def cover(sky_top, sky_bottom, hill, sun, stage):
    w, h = 240, 240

    def pixel(x, y):
        if (x - 170) ** 2 + (y - 70) ** 2 <= 26 ** 2:
            return sun
        ridge = 150 + 18 * math.sin(x / 23.0) + 10 * math.sin(x / 9.0 + 1.3)
        if y >= 200:
            return stage
        if y >= ridge:
            return mix(hill, (0, 0, 0), (y - ridge) / 200)
        return mix(sky_top, sky_bottom, y / h)

    return w, h, pixel


def bank(disc, mark):
    """A bank's badge: a disc with a white pillared hall."""
    size = 80

    def pixel(x, y):
        if (x - 40) ** 2 + (y - 40) ** 2 > 36 ** 2:
            return (255, 255, 255)
        roof = 18 <= y <= 30 and abs(x - 40) <= (y - 18) * 1.9
        base = 52 <= y <= 58 and 18 <= x <= 62
        pillar = 32 <= y <= 52 and any(abs(x - px) <= 3 for px in (24, 36, 44, 56))
        return mark if roof or base or pillar else disc

    return size, size, pixel


PICTURES = {
    "bank-demo.png": bank((200, 40, 50), (255, 255, 255)),
    "avatar-demo.png": avatar((255, 196, 120), (250, 220, 190), (231, 76, 60), (60, 40, 30)),
    "avatar-host1.png": avatar((150, 200, 255), (245, 215, 185), (52, 73, 160), (30, 30, 30)),
    "avatar-host2.png": avatar((170, 230, 170), (230, 195, 160), (39, 120, 70), (90, 60, 30)),
    "avatar-host4.png": avatar((200, 170, 255), (240, 205, 175), (90, 50, 160), (20, 20, 60)),
    "avatar-host5.png": avatar((255, 220, 150), (235, 200, 170), (200, 120, 40), (70, 40, 20)),
    "cover-demo.png": cover((255, 140, 100), (255, 220, 150), (120, 70, 140), (255, 250, 220), (60, 30, 60)),
    "cover-room1.png": cover((40, 40, 110), (200, 110, 160), (50, 30, 80), (255, 230, 180), (20, 20, 40)),
    "cover-room2.png": cover((90, 180, 255), (210, 240, 255), (60, 140, 70), (255, 240, 120), (110, 80, 50)),
    "cover-room4.png": cover((20, 60, 90), (40, 200, 190), (20, 90, 110), (255, 120, 200), (10, 30, 50)),
    "cover-room5.png": cover((120, 90, 60), (250, 200, 120), (150, 100, 60), (255, 245, 200), (70, 45, 30)),
}


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, (width, height, pixel) in PICTURES.items():
        write_png(os.path.join(OUT, name), width, height, pixel)
