#!/usr/bin/env python3
"""Draws the OCR waiting animation waiting.gif: 12 frames of a 41 x 41 spinner of eight dots.

Regenerate with:  python3 app/scanner2/src/mainwindow/tools/make_waiting_gif.py app/scanner2/src/mainwindow/images/waiting.gif
Deterministic: plain geometry, a fixed palette, no outside libraries (GIF89a with its own LZW coder).
"""
import math
import struct
import sys

SIZE = 41
FRAMES = 12
DOTS = 8
# Palette: 0 background (transparent), 1..8 dots from light to dark blue-grey.
PALETTE = [(255, 255, 255)] + [(int(220 - i * 24), int(226 - i * 20), int(235 - i * 12)) for i in range(8)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))


def frame(step):
    pixels = [0] * (SIZE * SIZE)
    centre = (SIZE - 1) / 2.0
    for dot in range(DOTS):
        angle = 2 * math.pi * dot / DOTS
        cx = centre + 14 * math.cos(angle)
        cy = centre + 14 * math.sin(angle)
        # The dot that leads is darkest; the tail fades.
        shade = 1 + (dot - step * DOTS // FRAMES) % DOTS
        radius = 2.2 + 0.25 * shade
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    pixels[y * SIZE + x] = shade
    return pixels


def lzw(pixels, min_code_size=4):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {(i,): i for i in range(clear)}
    next_code, code_size = end + 1, min_code_size + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    current = ()
    for p in pixels:
        candidate = current + (p,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code, code_size = end + 1, min_code_size + 1
        current = (p,)
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def main(path):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0xF3, 0, 0)  # global palette of 16 colours
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    for step in range(FRAMES):
        data += b"\x21\xF9\x04\x09" + struct.pack("<H", 8) + b"\x00\x00"  # 80 ms, transparent 0
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        coded = lzw(frame(step))
        data += b"\x04"
        for i in range(0, len(coded), 255):
            block = coded[i:i + 255]
            data += bytes((len(block),)) + block
        data += b"\x00"
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
