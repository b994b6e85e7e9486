#!/usr/bin/env python3
"""Writes the pictures of the engine's scene test (PNG files).

badge.png    48 x 48 RGBA: a round golden badge with a dark rim and a white
             star, anti-aliased against transparency (native bitmap).
photo.png    64 x 48 RGB: a small landscape photo: sky, sun, hills and a lake
             (native bitmap, warped and blurred).
bricks.png   32 x 16 RGB: one tile of a brick wall (RGB565 bitmap).
pennant.png  40 x 24 RGBA: a striped triangular pennant on a pole, few
             colours, transparent around it (Index8 bitmap).
glow.png     32 x 32 grey: a soft round glow (Alpha8 bitmap).
Run from this directory; the PNG files are committed beside it.
"""
import math
import struct
import zlib


def write_png(path, width, height, channels, pixel):
    kind = {1: 0, 3: 2, 4: 6}[channels]
    rows = b""
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            value = pixel(x, y)
            row += bytes(value if channels > 1 else (value,))
        rows += bytes(row)

    def chunk(name, data):
        body = name + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def in_star(x, y, cx, cy, outer, inner):
    """Inside a five-pointed star with one point up."""
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def badge(x, y):
    # 4 x 4 samples per pixel; colours averaged over the covered samples.
    total = [0.0, 0.0, 0.0]
    covered = 0
    for sy in range(4):
        for sx in range(4):
            px = x + (sx + 0.5) / 4
            py = y + (sy + 0.5) / 4
            d = math.hypot(px - 24, py - 24)
            if d > 22:
                continue
            covered += 1
            if d > 19.5:
                c = (110, 60, 20)
            elif in_star(px, py, 24, 25, 13, 5.5):
                c = (255, 255, 245)
            else:
                c = mix((255, 220, 80), (225, 120, 20), d / 19.5)
            for i in range(3):
                total[i] += c[i]
    if covered == 0:
        return (0, 0, 0, 0)
    return tuple(int(round(t / covered)) for t in total) + (covered * 255 // 16,)


def photo(x, y):
    horizon = 26 + 4 * math.sin(x / 9.0) + 2 * math.sin(x / 3.7 + 1)
    if math.hypot(x - 48, y - 10) <= 6:
        return (255, 235, 120, 255)
    if y < horizon:
        return mix((70, 130, 220), (205, 225, 250), y / 28) + (255,)
    if y < 38:
        shade = 0.5 + 0.5 * math.sin(x / 5.0 + y / 3.0)
        return mix((40, 120, 40), (90, 170, 60), shade) + (255,)
    ripple = 0.5 + 0.5 * math.sin(x / 2.0 + y * 1.3)
    return mix((30, 80, 160), (80, 140, 210), ripple) + (255,)


def bricks(x, y):
    row = y // 8
    ly = y % 8
    lx = (x + (8 if row % 2 else 0)) % 16
    if ly == 7 or lx == 15:
        return (200, 195, 185, 255)
    tone = 0.3 * ((lx * 7 + ly * 13 + row * 5) % 5) / 4
    return mix((170, 60, 40), (120, 40, 30), tone + ly / 20) + (255,)


def pennant(x, y):
    if x < 3:
        return (100, 65, 30, 255)
    # The triangle from (3, 2)-(3, 22) to the point (39, 12).
    t = (x - 3) / 36.0
    half = 10 * (1 - t)
    dy = y + 0.5 - 12
    if abs(dy) > half:
        return (0, 0, 0, 0)
    if abs(dy) > half - 1 and half > 1:
        return (20, 30, 90, 160)
    stripe = int((dy + half) / (2 * half) * 3) if half > 0 else 1
    return [(30, 60, 170, 255), (250, 250, 250, 255), (210, 30, 40, 255)][min(stripe, 2)]


def glow(x, y):
    d = math.hypot(x + 0.5 - 16, y + 0.5 - 16) / 16
    return int(round(255 * max(0.0, 1 - d * d) ** 2))


write_png("badge.png", 48, 48, 4, badge)
write_png("photo.png", 64, 48, 4, photo)
write_png("bricks.png", 32, 16, 4, bricks)
write_png("pennant.png", 40, 24, 4, pennant)
write_png("glow.png", 32, 32, 1, glow)
