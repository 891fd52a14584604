#!/usr/bin/env python3
"""Draws the wiring pictures of the ceramic capacitive pressure sensor
(wiring_12117.png and wiring_12118.png) in the style of the other wiring
pictures: the sensor's electronics with its measuring capacitor and three
terminals, supply, signal and ground. Standard library only."""
import struct
import sys
import zlib
from pathlib import Path

W, H = 288, 176
INK = (0, 0, 96)
LINE = (40, 40, 40)
BOX = (240, 232, 176)
img = [[(255, 255, 255)] * W for _ in range(H)]

FONT = {  # 5 x 7
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    '+': ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    '-': ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
}


def px(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def hline(x0, x1, y, c=LINE):
    for x in range(min(x0, x1), max(x0, x1) + 1):
        px(x, y, c)


def vline(x, y0, y1, c=LINE):
    for y in range(min(y0, y1), max(y0, y1) + 1):
        px(x, y, c)


def rect(x0, y0, x1, y1, c=LINE, fill=None):
    if fill:
        for y in range(y0, y1 + 1):
            hline(x0, x1, y, fill)
    hline(x0, x1, y0, c); hline(x0, x1, y1, c); vline(x0, y0, y1, c); vline(x1, y0, y1, c)


def text(x, y, s, c=INK):
    for ch in s:
        for r, row in enumerate(FONT.get(ch, ["00000"] * 7)):
            for k, bit in enumerate(row):
                if bit == '1':
                    px(x + k, y + r, c)
        x += 7


# The sensor's electronics and its measuring capacitor.
rect(20, 30, 150, 146, fill=(250, 250, 250))
rect(40, 60, 100, 116, fill=BOX)
hline(58, 82, 80); hline(58, 82, 81)      # the two plates
hline(58, 82, 95); hline(58, 82, 96)
vline(70, 66, 80); vline(70, 96, 110)
text(106, 84, "C")
# Terminals 1 V+, 2 S, 3 V-.
for n, (y, label) in enumerate([(44, "V+"), (88, "S"), (132, "V-")]):
    hline(150, 200, y)
    rect(200, y - 6, 212, y + 6, fill=BOX)
    text(204, y - 3, str(n + 1))
    text(218, y - 3, label)
vline(120, 44, 132)
hline(100, 120, 88)
hline(120, 150, 44); hline(120, 150, 132)


def png(path):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in img)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


out = Path(sys.argv[1] if len(sys.argv) > 1 else "data/app/Driver/00000001/wiring")
for picture in (12117, 12118):
    png(out / f"wiring_{picture}.png")
