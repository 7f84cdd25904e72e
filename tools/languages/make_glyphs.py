#!/usr/bin/env python3
"""Draws the wrench's two bitmap fonts from Debian's Terminus console fonts (package
console-setup-linux) and writes them as the glyph text files in data/languages/.

Run by hand when the glyphs are to change; the build reads only the committed text files.

    tools/languages/make_glyphs.py [--fonts /usr/share/consolefonts] [--out data/languages]

The wrench's character set is ASCII with a few codes drawing other characters: 0x40 a-umlaut,
0x7B o-umlaut, 0x7D u-umlaut, 0x60 the degree sign, symbols at 0x01-0x1F and 0x7F, and a
checkerboard at 0 (small font only: the big font starts at 0x20). Its zero carries a diagonal
stroke, so that it never reads as the letter O.
"""

import argparse
import gzip
import os
import struct
import sys

SMALL_SOURCE = "Lat15-Terminus16.psf.gz"     # 8 x 16
BIG_SOURCE = "Lat15-Terminus32x16.psf.gz"    # 16 x 32

# What the wrench draws for each code that is not plain ASCII.
REMAPS = {0x40: "\u00e4", 0x7B: "\u00f6", 0x7D: "\u00fc", 0x60: "\u00b0"}

# Visible symbols for the control codes and DEL: the old PC set where the font has the glyph,
# else a glyph of the font that is as easy to tell apart.
SYMBOLS = {
    0x01: "\u25cf", 0x02: "\u25c8", 0x03: "\u25a0", 0x04: "\u2666", 0x05: "\u2611", 0x06: "\u2612",
    0x07: "\u2022", 0x08: "\u25ae", 0x09: "\u2610", 0x0A: "\u2592", 0x0B: "\u2717", 0x0C: "\u00b1",
    0x0D: "\u2591", 0x0E: "\u2588", 0x0F: "\u00a4", 0x10: "\u25b6", 0x11: "\u25c0", 0x12: "\u2261",
    0x13: "\u203c", 0x14: "\u00b6", 0x15: "\u00a7", 0x16: "\u2501", 0x17: "\u25b4", 0x18: "\u2191",
    0x19: "\u2193", 0x1A: "\u2192", 0x1B: "\u2190", 0x1C: "\u2514", 0x1D: "\u25be", 0x1E: "\u25b2",
    0x1F: "\u25bc", 0x7F: "\u2295",
}

HEADER = """\
; Norvane wrench font, {size}: {count} glyphs of {w} x {h} pixels for the codes 0x{first:02X} to 0x7F,
; one block per code: "glyph 0xNN", then {h} rows of {w} pixels, '#' set, '.' clear, top row first.
;
; Derived from Terminus Font ({source} of Debian's console-setup-linux),
; Copyright (c) 2010 Dimitar Toshkov Zhekov, licensed under the SIL Open Font License,
; Version 1.1 (data/languages/OFL.txt). This derivative is not named "Terminus Font": the
; Reserved Font Name is not used for it, and it stays under the same licence.
; Changes: codes 0x40, 0x7B, 0x7D and 0x60 draw a-umlaut, o-umlaut, u-umlaut and the degree
; sign; the codes below 0x20 and 0x7F draw symbols; the small font's code 0 is a checkerboard;
; the zero carries a diagonal stroke. Written by tools/languages/make_glyphs.py.
"""


def load_psf(path):
    """(width, height, glyph byte strings, {code point: glyph number}) of a PSF1 or PSF2 font."""
    data = gzip.open(path).read()
    table = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, width, size, start = (512 if mode & 1 else 256), 8, height, 4
        glyphs = [data[start + i * size:start + (i + 1) * size] for i in range(count)]
        tail, i, glyph, in_sequence = data[start + count * size:], 0, 0, False
        while glyph < count and i + 1 < len(tail):
            value = tail[i] | tail[i + 1] << 8
            i += 2
            if value == 0xFFFF:
                glyph, in_sequence = glyph + 1, False
            elif value == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(value, glyph)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, _, start, _, count, size, height, width = struct.unpack("<8I", data[:32])
        glyphs = [data[start + i * size:start + (i + 1) * size] for i in range(count)]
        tail, i, glyph, in_sequence = data[start + count * size:], 0, 0, False
        while glyph < count and i < len(tail):
            b = tail[i]
            if b == 0xFF:
                glyph, in_sequence, i = glyph + 1, False, i + 1
                continue
            if b == 0xFE:
                in_sequence, i = True, i + 1
                continue
            n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
            char = tail[i:i + n].decode("utf-8")
            i += n
            if not in_sequence:
                table.setdefault(ord(char), glyph)
    else:
        sys.exit(f"{path}: not a PSF font")
    return width, height, glyphs, table


def pixels(glyph, width, height):
    """Rows of booleans, leftmost pixel first."""
    per_row = (width + 7) // 8
    rows = []
    for r in range(height):
        bits = int.from_bytes(glyph[r * per_row:(r + 1) * per_row], "big")
        rows.append([bool(bits >> (per_row * 8 - 1 - c) & 1) for c in range(width)])
    return rows


def stroke_zero(rows):
    """Draws a diagonal from the lower left to the upper right inside the zero's ring, unless the
    font's zero has one already (its centre pixel is set)."""
    height, width = len(rows), len(rows[0])
    inked = [r for r in range(height) if any(rows[r])]
    top, bottom = inked[0], inked[-1]
    left = min(row.index(True) for row in rows if any(row))
    right = max(width - 1 - row[::-1].index(True) for row in rows if any(row))
    centre_row, centre_col = (top + bottom) // 2, (left + right) // 2
    if rows[centre_row][centre_col] or rows[centre_row][centre_col + 1]:
        return rows
    inner_top, inner_bottom = top + 2, bottom - 2
    for r in range(inner_top, inner_bottom + 1):
        share = (inner_bottom - r) / max(1, inner_bottom - inner_top)
        c = left + 1 + round(share * (right - left - 2))
        rows[r][c] = True
    return rows


def checkerboard(width, height):
    # 0xAA on the top row, then 0x55, alternating.
    return [[(c + r) % 2 == 0 for c in range(width)] for r in range(height)]


def draw_font(path, first):
    width, height, glyphs, table = load_psf(path)
    out = {}
    for code in range(first, 0x80):
        if code == 0:
            out[code] = checkerboard(width, height)
            continue
        char = REMAPS.get(code) or SYMBOLS.get(code) or chr(code)
        if ord(char) not in table:
            sys.exit(f"{path}: no glyph for U+{ord(char):04X} (code 0x{code:02X})")
        rows = pixels(glyphs[table[ord(char)]], width, height)
        if code == 0x30:
            rows = stroke_zero(rows)
        if code > 0x20 and not any(any(row) for row in rows):
            sys.exit(f"{path}: the glyph of code 0x{code:02X} is empty")
        out[code] = rows
    return width, height, out


def write_glyphs(path, size, source, first, drawn):
    width, height, glyphs = drawn
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER.format(size=size, count=0x80 - first, w=width, h=height, first=first, source=source))
        for code in range(first, 0x80):
            f.write(f"\nglyph 0x{code:02X}\n")
            for row in glyphs[code]:
                f.write("".join("#" if p else "." for p in row) + "\n")


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", default="/usr/share/consolefonts")
    parser.add_argument("--out", default=os.path.join(top, "data", "languages"))
    args = parser.parse_args()
    for name in (SMALL_SOURCE, BIG_SOURCE):
        if not os.path.exists(os.path.join(args.fonts, name)):
            sys.exit(f"{name} is missing: apt-get install console-setup-linux")
    write_glyphs(os.path.join(args.out, "glyphs_small.txt"), "small", SMALL_SOURCE, 0,
                 draw_font(os.path.join(args.fonts, SMALL_SOURCE), 0))
    write_glyphs(os.path.join(args.out, "glyphs_big.txt"), "big", BIG_SOURCE, 0x20,
                 draw_font(os.path.join(args.fonts, BIG_SOURCE), 0x20))


if __name__ == "__main__":
    main()
