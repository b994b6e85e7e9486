#!/usr/bin/env python3
"""Writes the pictures of the drawing-operation tests (RGBA PNG files).

framed_picture.png  104 x 104: a fully transparent 2-pixel margin around an
                    opaque 100 x 100 picture (colour ramps, so that every
                    pixel tells where it came from).
small_icon.png      16 x 16: an opaque diamond on transparency.
Run from this directory; the PNG files are committed beside it.
"""
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def framed(x, y):
    if x < 2 or y < 2 or x >= 102 or y >= 102:
        return (0, 0, 0, 0)
    return ((x - 2) * 2 + 30, (y - 2) * 2 + 30, 128, 255)


def icon(x, y):
    if abs(x - 7.5) + abs(y - 7.5) <= 7:
        return (200, 40, 40, 255)
    return (0, 0, 0, 0)


write_png("framed_picture.png", 104, 104, framed)
write_png("small_icon.png", 16, 16, icon)
