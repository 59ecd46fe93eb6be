"""Small drawing helpers for the scripts in this folder: shapes given as
inside tests, sampled several times per pixel for smooth edges, painted in
layers and written as RGBA PNG with the standard library only.

A shape is a function (x, y) -> bool in pixel coordinates (y grows
downwards). A layer is (shape, (r, g, b), alpha); later layers paint over
earlier ones.
"""
import math
import struct
import zlib


def write_rgba_png(path, width, height, rows, channels=4):
    """Writes `rows` (one bytes-like of width * channels values per row):
    RGBA with 4 channels, RGB with 3."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner < (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    """A rectangle with corners rounded to radius r."""
    return union(rect(x0 + r, y0, x1 - r, y1), rect(x0, y0 + r, x1, y1 - r),
                 circle(x0 + r, y0 + r, r), circle(x1 - r, y0 + r, r),
                 circle(x0 + r, y1 - r, r), circle(x1 - r, y1 - r, r))


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def stroke(x0, y0, x1, y1, width):
    """A bar from (x0, y0) to (x1, y1) with round ends."""
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    body = polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    return union(body, circle(x0, y0, width / 2), circle(x1, y1, width / 2))


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def male_sign(c):
    """The male sign (a ring with an arrow to the upper right) centred near (c, c) of a square
    of side 2c, as the gender marks draw it."""
    return union(
        ring(c - 2, c + 2, 6, 4),
        polygon([(c + 1, c - 2.5), (c + 2.5, c - 1), (c + 6.5, c - 5), (c + 5, c - 6.5)]),
        polygon([(c + 2, c - 8), (c + 8, c - 8), (c + 8, c - 2)]),
    )


def female_sign(c):
    """The female sign (a ring over a cross) centred near (c, c) of a square of side 2c, as the
    gender marks draw it."""
    return union(ring(c, c - 3, 5.5, 3.6), rect(c - 1, c + 2.5, c + 1, c + 10), rect(c - 4, c + 5, c + 4, c + 7))


def speech_bubble(cx, cy, rx, ry, tail_left):
    """An ellipse with a small tail at its lower left (or lower right)."""
    side = -1 if tail_left else 1
    tail = polygon([(cx + side * rx * 0.55, cy + ry * 0.55), (cx + side * rx * 0.95, cy + ry * 1.35),
                    (cx + side * rx * 0.05, cy + ry * 0.8)])
    return union(ellipse(cx, cy, rx, ry), tail)


def regular_points(cx, cy, radius, count, start_degrees):
    return [(cx + radius * math.cos(math.radians(start_degrees + i * 360 / count)),
             cy + radius * math.sin(math.radians(start_degrees + i * 360 / count))) for i in range(count)]


def paint(path, width, height, layers, supersample=3):
    """Paints the layers over a transparent canvas and writes the PNG."""
    n = supersample
    offsets = [((sx + 0.5) / n, (sy + 0.5) / n) for sy in range(n) for sx in range(n)]
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            r = g = b = a = 0.0
            for shape, colour, alpha in layers:
                count = sum(1 for dx, dy in offsets if shape(px + dx, py + dy))
                if count == 0:
                    continue
                cover = alpha * count / len(offsets)
                # "over" compositing with premultiplied values
                r = colour[0] * cover + r * (1 - cover)
                g = colour[1] * cover + g * (1 - cover)
                b = colour[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a <= 0:
                row += bytes((0, 0, 0, 0))
            else:
                row += bytes((round(r / a), round(g / a), round(b / a), round(a * 255)))
        rows.append(row)
    write_rgba_png(path, width, height, rows)


def paint_gradient(path, width, height, top, bottom, layers, supersample=3):
    """An opaque picture: a vertical gradient from the colour `top` to `bottom`, then the
    layers (shape, colour, alpha, box), each sampled only inside its box (x0, y0, x1, y1), so
    large pictures draw in seconds."""
    n = supersample
    offsets = [((sx + 0.5) / n, (sy + 0.5) / n) for sy in range(n) for sx in range(n)]
    rows = []
    for py in range(height):
        t = py / (height - 1)
        base = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        row = bytearray()
        for px in range(width):
            r, g, b = base
            for shape, colour, alpha, (x0, y0, x1, y1) in layers:
                if not (x0 <= px <= x1 and y0 <= py <= y1):
                    continue
                count = sum(1 for dx, dy in offsets if shape(px + dx, py + dy))
                if count:
                    cover = alpha * count / len(offsets)
                    r = colour[0] * cover + r * (1 - cover)
                    g = colour[1] * cover + g * (1 - cover)
                    b = colour[2] * cover + b * (1 - cover)
            row += bytes((round(r), round(g), round(b), 255))
        rows.append(row)
    write_rgba_png(path, width, height, rows)
