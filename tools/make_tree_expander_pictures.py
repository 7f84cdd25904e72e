#!/usr/bin/env python3
"""Writes the tree view's two 9x9 expander pictures (1 bit per pixel, two-entry palette).

    python3 tools/make_tree_expander_pictures.py data/widgets

Entry 0 is black; entry 1 is red #F80000 (folded, plus) or green #00FC00 (unfolded, minus).
"""
import os
import struct
import sys
import zlib

PLUS = [
    ".........",
    ".#######.",
    ".###.###.",
    ".###.###.",
    ".#.....#.",
    ".###.###.",
    ".###.###.",
    ".#######.",
    ".........",
]
MINUS = [
    ".........",
    ".#######.",
    ".#######.",
    ".#######.",
    ".#.....#.",
    ".#######.",
    ".#######.",
    ".#######.",
    ".........",
]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(rows, colour):
    width, height = len(rows[0]), len(rows)
    raw = b""
    for row in rows:
        bits = 0
        for x, pixel in enumerate(row):
            if pixel == "#":
                bits |= 0x80 >> (x % 8) << (8 * (1 - x // 8))
        raw += b"\x00" + bits.to_bytes(2, "big")  # filter 0, then 9 bits padded to 2 bytes
    header = struct.pack(">IIBBBBB", width, height, 1, 3, 0, 0, 0)  # 1 bit, palette
    palette = bytes([0, 0, 0]) + bytes(colour)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/widgets"
    os.makedirs(folder, exist_ok=True)
    for name, rows, colour in (("tree_expander_plus", PLUS, (0xF8, 0, 0)), ("tree_expander_minus", MINUS, (0, 0xFC, 0))):
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png(rows, colour))


if __name__ == "__main__":
    main()
