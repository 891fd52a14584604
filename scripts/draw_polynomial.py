#!/usr/bin/env python3
"""Draws the pictures of the polynomial transfer function on the basic
settings page: the formula y = a0 + a1x + a2x^2 + a3x^3 (formula.png) and
the coefficient labels a0: to a3: (a0.png .. a3.png), dark blue on the
page's grey. Standard library only."""
import struct
import sys
import zlib
from pathlib import Path

INK = (0, 0, 96)
PAPER = (240, 240, 240)
SCALE = 2

FONT = {  # 5 x 7
    'y': ["00000", "00000", "10001", "10001", "01111", "00001", "01110"],
    'a': ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    'x': ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '=': ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    '+': ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    ':': ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    ' ': ["000", "000", "000", "000", "000", "000", "000"],
}
SUPER = {  # 3 x 5, raised
    '2': ["111", "001", "111", "100", "111"],
    '3': ["111", "001", "111", "001", "111"],
}


def layout(s):
    """Glyphs with their x positions; '^' raises the next digit."""
    out, x, raised = [], 0, False
    for ch in s:
        if ch == '^':
            raised = True
            continue
        glyph = SUPER[ch] if raised else FONT[ch]
        out.append((x, raised, glyph))
        x += len(glyph[0]) + 1
        raised = False
    return out, x - 1


def draw(s, margin=1):
    glyphs, width = layout(s)
    w, h = (width + 2 * margin) * SCALE, (7 + 3 + 2 * margin) * SCALE
    img = [[PAPER] * w for _ in range(h)]
    for x0, raised, glyph in glyphs:
        top = margin if raised else margin + 3
        for r, row in enumerate(glyph):
            for k, bit in enumerate(row):
                if bit != '1':
                    continue
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        img[(top + r) * SCALE + dy][(margin + x0 + k) * SCALE + dx] = INK
    return img


def png(img, path):
    h, w = len(img), len(img[0])
    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in img)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


out = Path(sys.argv[1] if len(sys.argv) > 1 else 'data/app/Driver/00000001/polynomial')
out.mkdir(parents=True, exist_ok=True)
png(draw('y = a0 + a1x + a2x^2 + a3x^3'), out / 'formula.png')
for i in range(4):
    png(draw(f'a{i}:'), out / f'a{i}.png')
