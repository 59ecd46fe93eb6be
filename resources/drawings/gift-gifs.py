"""Writes the nine full-screen gift animations (resources/gif_*.gif): a small sprite of our own
moving over a transparent 90 x 160 screen, twelve frames of 0.08 s, played once.

Run from the checkout: python3 resources/drawings/gift-gifs.py

Each frame covers only its sprite's box and is cleared to transparent after it shows
(disposal 2), so the files stay a few kilobytes. The image data is written with the standard
library only: every pixel is a literal LZW code and a clear code follows every eight, so the
code size never grows (the files are larger than a real compressor's, and trivially valid).
"""
import math
import os
import struct

SCREEN_W, SCREEN_H = 90, 160
FRAMES = 12
DELAY_CS = 8
MIN_CODE_SIZE = 4  # 16 colours

# Index 0 is the transparent colour.
PALETTE = [
    (0, 0, 0), (255, 255, 255), (255, 221, 51), (255, 140, 26), (230, 40, 40), (255, 120, 180),
    (60, 190, 80), (20, 110, 40), (40, 90, 220), (60, 220, 235), (140, 85, 40), (170, 170, 170),
    (90, 90, 90), (212, 175, 55), (20, 20, 20), (150, 200, 255),
]
(T, WHITE, YELLOW, ORANGE, RED, PINK, GREEN, DARK_GREEN, BLUE, CYAN, BROWN, GREY, DARK_GREY, GOLD,
 BLACK, SKY) = range(16)


def lzw_literals(indexes):
    clear, end = 1 << MIN_CODE_SIZE, (1 << MIN_CODE_SIZE) + 1
    width = MIN_CODE_SIZE + 1
    codes = [clear]
    for i, value in enumerate(indexes):
        codes.append(value)
        if (i + 1) % 8 == 0:
            codes.append(clear)
    codes.append(end)
    acc = bits = 0
    out = bytearray()
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray()
    for start in range(0, len(out), 255):
        chunk = out[start:start + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes([MIN_CODE_SIZE]) + bytes(blocks) + b"\x00"


def write_gif(path, frames):
    """frames: list of (left, top, width, height, indexes)."""
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SCREEN_W, SCREEN_H, 0xF0 | (MIN_CODE_SIZE - 1), 0, 0)
    for colour in PALETTE:
        data += bytes(colour)
    for left, top, width, height, indexes in frames:
        # Graphic control: disposal 2 (back to transparent), transparent index 0.
        data += b"\x21\xF9\x04" + bytes([(2 << 2) | 1]) + struct.pack("<H", DELAY_CS) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", left, top, width, height, 0)
        data += lzw_literals(indexes)
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


def sprite(width, height, paint):
    """paint(x, y) -> colour index for the pixel centre (x + 0.5, y + 0.5) of the box."""
    return [paint(x + 0.5, y + 0.5) for y in range(height) for x in range(width)]


def frame_at(left, top, width, height, paint):
    left = max(0, min(SCREEN_W - width, int(left)))
    top = max(0, min(SCREEN_H - height, int(top)))
    return (left, top, width, height, sprite(width, height, paint))


def inside_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def meteor(k):
    def paint(x, y):
        if inside_circle(x, y, 22, 22, 6):
            return YELLOW
        # The tail runs up and to the left.
        d = (x + y) / 2
        if abs(x - y) < 3 and d < 20:
            return ORANGE if d > 10 else RED
        return T
    return frame_at(k * 5, k * 11, 30, 30, paint)


def island(k):
    bob = 3 * math.sin(k / FRAMES * 2 * math.pi)
    def paint(x, y):
        if y > 30:
            return BLUE
        if inside_circle(x, y, 25, 36, 18):
            return GREEN
        if 23 <= x <= 26 and 8 <= y <= 22:
            return BROWN
        if inside_circle(x, y, 25, 9, 7):
            return DARK_GREEN
        return T
    return frame_at(20, 70 + bob, 50, 40, paint)


def plane(k):
    def paint(x, y):
        if 6 <= y <= 12 and 2 <= x <= 36:
            return GREY
        if 14 <= x <= 22 and (abs(y - 9) <= 9 - (x - 14)):
            return DARK_GREY
        if x <= 6 and 0 <= y <= 9:
            return RED
        return T
    return frame_at(-40 + k * 11, 40, 40, 20, paint)


def villa(k):
    def paint(x, y):
        if y < 16 and abs(x - 24) <= y * 1.5:
            return RED
        if 16 <= y < 40 and 6 <= x <= 42:
            if 20 <= x <= 28 and y >= 28:
                return BROWN
            if (10 <= x <= 16 or 32 <= x <= 38) and 20 <= y <= 26:
                return SKY
            return WHITE
        return T
    return frame_at(21, SCREEN_H - 40 - k * 8, 48, 40, paint)


def ship(k):
    def paint(x, y):
        if 24 <= y <= 32 and 4 + (y - 24) <= x <= 46 - (y - 24):
            return BROWN
        if 24 <= x <= 26 and 2 <= y < 24:
            return DARK_GREY
        if 27 <= x <= 27 + (y - 2) * 0.8 and 4 <= y < 22:
            return WHITE
        return T
    return frame_at(SCREEN_W - k * 10, 110, 50, 34, paint)


def bag(k):
    hop = abs(math.sin(k / FRAMES * 2 * math.pi)) * 30
    def paint(x, y):
        if 12 <= y <= 36 and 4 <= x <= 36:
            return PINK
        if inside_circle(x, y, 20, 12, 10) and not inside_circle(x, y, 20, 12, 7) and y < 12:
            return GOLD
        return T
    return frame_at(25, 100 - hop, 40, 38, paint)


def sports_car(k):
    def paint(x, y):
        if inside_circle(x, y, 12, 20, 5) or inside_circle(x, y, 38, 20, 5):
            return BLACK
        if 8 <= y <= 18 and 0 <= x <= 50:
            return RED
        if 2 <= y < 8 and 14 <= x <= 34:
            return SKY if 16 <= x <= 32 else RED
        return T
    return frame_at(-50 + k * 12, 125, 50, 26, paint)


def watch(k):
    angle = k / FRAMES * 2 * math.pi
    def paint(x, y):
        cx = cy = 20
        if inside_circle(x, y, cx, cy, 4):
            return GOLD
        if not inside_circle(x, y, cx, cy, 18):
            return T
        if not inside_circle(x, y, cx, cy, 15):
            return GOLD
        # The hand: points along the angle within 1.5 px of its line.
        hx, hy = math.sin(angle), -math.cos(angle)
        along = (x - cx) * hx + (y - cy) * hy
        across = abs((x - cx) * hy - (y - cy) * hx)
        if 0 <= along <= 13 and across <= 1.5:
            return BLACK
        return WHITE
    return frame_at(25, 60, 40, 40, paint)


def diamond(k):
    size = 8 + 12 * abs(math.sin(k / FRAMES * math.pi))
    def paint(x, y):
        if abs(x - 20) + abs(y - 20) <= size:
            return CYAN if x < 20 else SKY
        return T
    return frame_at(25, 60, 40, 40, paint)


GIFS = {
    "gif_MeteorShower.gif": meteor,
    "gif_island.gif": island,
    "gif_plane.gif": plane,
    "gif_villa.gif": villa,
    "gif_ship.gif": ship,
    "gif_bag.gif": bag,
    "gif_SportsCar.gif": sports_car,
    "gif_watch.gif": watch,
    "gif_diamond.gif": diamond,
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    for name, make in GIFS.items():
        write_gif(os.path.join(out, name), [make(k) for k in range(FRAMES)])


if __name__ == "__main__":
    main()
