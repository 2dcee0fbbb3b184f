#!/usr/bin/env python3
"""Draws the library's window icon NoBrand_logo.ico: a sheet entering a document scanner.

Regenerate with:  python3 modules/twainui/resources/make_logo.py modules/twainui/resources/NoBrand_logo.ico
Deterministic: plain geometry, no randomness, no outside libraries (32-bit BGRA icon images with masks).
"""
import struct
import sys

SIZES = (16, 32, 48)

BODY = (0x2B, 0x5C, 0xA8)    # scanner body, blue
LID = (0x1D, 0x3F, 0x75)     # darker lid
SHEET = (0xFF, 0xFF, 0xFF)   # paper
EDGE = (0x8A, 0x96, 0xA8)    # outline of the paper, so that it shows on light backgrounds
TEXT = (0x9A, 0xA8, 0xBC)    # lines on the paper
LIGHT = (0x3C, 0xD0, 0x7A)   # scan light, green


def inside_round_rect(x, y, left, top, right, bottom, radius):
    """True when the pixel centre (x + .5, y + .5) lies in the rounded rectangle [left, right) x [top, bottom)."""
    cx, cy = x + 0.5, y + 0.5
    if not (left <= cx < right and top <= cy < bottom):
        return False
    nx = min(max(cx, left + radius), right - radius)
    ny = min(max(cy, top + radius), bottom - radius)
    return (cx - nx) ** 2 + (cy - ny) ** 2 <= radius ** 2


def draw(size):
    """Rows top to bottom of (r, g, b, a) pixels."""
    s = size / 32.0
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            colour, alpha = (0, 0, 0), 0
            # The sheet stands up out of the scanner's slot: a whole-pixel box with a one-pixel outline.
            left, top, right, bottom = round(9 * s), round(2 * s), round(23 * s), round(18 * s)
            if left <= x < right and top <= y < bottom:
                outline = x in (left, right - 1) or y == top
                colour, alpha = (EDGE if outline else SHEET), 255
                # Lines of text on the paper; too fine for the smallest size.
                if not outline and size >= 32 and y >= 5 * s and int((y + 0.5) / s) % 3 == 0 and 11 * s <= x < 21 * s:
                    colour = TEXT
            # Scanner body with a lid band on top.
            if inside_round_rect(x, y, 2 * s, 15 * s, 30 * s, 29 * s, 3 * s):
                colour, alpha = (LID if (y + 0.5) < 19 * s else BODY), 255
            # The scan light across the body.
            if 22 * s <= y + 0.5 < 24 * s and 6 * s <= x + 0.5 < 26 * s:
                colour, alpha = LIGHT, 255
            row.append(colour + (alpha,))
        pixels.append(row)
    return pixels


def icon_image(size):
    """One icon directory image: BITMAPINFOHEADER, bottom-up BGRA pixels, then the 1-bit AND mask."""
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def main(path):
    images = [icon_image(size) for size in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "NoBrand_logo.ico")
