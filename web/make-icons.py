#!/usr/bin/env python3
"""Draws the app icons (web/icon-192.png, web/icon-512.png) to match web/icon.svg: a green ring
and a dot on the game's dark blue. Run by hand when the icon changes; the PNGs are committed."""
import math
import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (29, 37, 48)
GREEN = (89, 216, 115)


def pixel(x, y, size):
    # Distances in the 512-unit square of icon.svg.
    u, v = (x + 0.5) * 512 / size, (y + 0.5) * 512 / size
    r = math.hypot(u - 256, v - 256)
    if abs(r - 150) <= 34 or r <= 56:
        return GREEN
    return BACKGROUND


def png(size):
    rows = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y, size)) for y in range(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    for size in (192, 512):
        (folder / f"icon-{size}.png").write_bytes(png(size))
