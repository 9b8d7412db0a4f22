#!/usr/bin/env python3
"""Draws Filtrac's three pointer shapes and writes them as Windows cursor files.

    python3 scripts/make-cursors.py [--out DIR]

DIR defaults to the bin/ folder of the source tree. The output is the same byte for byte on
every run, so the committed files can be checked against this script.

Each file holds one 32x32 image: a 32-bit BGRA bitmap (alpha used by Qt and by current
Windows) followed by the 1-bit AND mask (used by older readers), both bottom-up. The directory
entry's planes and bit-count fields carry the hotspot, as the cursor format wants.
"""

import argparse
import os
import struct

SIZE = 32
CENTRE = 15  # the shapes are symmetric around pixel (15, 15), which is the hotspot

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def plus():
    """Two bars three pixels thick, eight pixels either side of the centre."""
    arm, half = 8, 1
    shape = set()
    for d in range(-arm, arm + 1):
        for w in range(-half, half + 1):
            shape.add((CENTRE + d, CENTRE + w))
            shape.add((CENTRE + w, CENTRE + d))
    return shape


def crosshair():
    """Two one-pixel lines, eleven pixels either side of the centre."""
    arm = 11
    shape = set()
    for d in range(-arm, arm + 1):
        shape.add((CENTRE + d, CENTRE))
        shape.add((CENTRE, CENTRE + d))
    return shape


def four_way_arrow():
    """A cross of three-pixel shafts, each ending in a triangular head."""
    tip, head_start, shaft_half = 11, 7, 1
    shape = set()
    for d in range(0, tip + 1):
        half = tip - d if d >= head_start else shaft_half
        for w in range(-half, half + 1):
            for sign in (-1, 1):
                shape.add((CENTRE + sign * d, CENTRE + w))
                shape.add((CENTRE + w, CENTRE + sign * d))
    return shape


def paint(shape):
    """Rows of pixels: the shape in black, ringed by white where it touches the outside."""
    rows = [[CLEAR] * SIZE for _ in range(SIZE)]
    for x, y in shape:
        rows[y][x] = BLACK
    for y in range(SIZE):
        for x in range(SIZE):
            if (x, y) in shape:
                continue
            if any((x + dx, y + dy) in shape for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                rows[y][x] = WHITE
    return rows


def cursor_file(rows, hot_x, hot_y):
    colour = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bitmaps are stored bottom-up
        bits = 0
        for x, (r, g, b, a) in enumerate(row):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits |= 1 << (SIZE - 1 - x)  # a set AND bit keeps the screen
        mask += struct.pack(">I", bits)  # 32 pixels make exactly one padded row
    image = colour + mask

    # BITMAPINFOHEADER: the height counts the colour bitmap and the mask together.
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(image), 0, 0, 0, 0)
    directory = struct.pack("<HHH", 0, 2, 1)
    offset = len(directory) + 16
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot_x, hot_y, len(info) + len(image), offset)
    return directory + entry + info + image


CURSORS = {
    "add.cur": plus,
    "cross.cur": crosshair,
    "move.cur": four_way_arrow,
}


def main():
    default_out = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "bin")
    parser = argparse.ArgumentParser(description="Writes Filtrac's pointer-shape files.")
    parser.add_argument("--out", default=default_out, help="folder to write into (default: bin/)")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    for name, draw in CURSORS.items():
        data = cursor_file(paint(draw()), CENTRE, CENTRE)
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
