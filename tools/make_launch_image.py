#!/usr/bin/env python3
"""Writes the launch image of the bundle (data/Default.png): a night-blue field with a
chain of amber segments across the middle, the game's robot in outline.

usage: make_launch_image.py OUTPUT.png
"""
import sys

from png_file import RGB, write_png

WIDTH, HEIGHT = 320, 180
FIELD = (20, 32, 64)
SEGMENT = (232, 152, 40)
SEGMENT_COUNT = 7
SEGMENT_SIZE = 28
SEGMENT_GAP = 8


def pixel(x, y):
    chain_width = SEGMENT_COUNT * SEGMENT_SIZE + (SEGMENT_COUNT - 1) * SEGMENT_GAP
    left = (WIDTH - chain_width) // 2
    top = (HEIGHT - SEGMENT_SIZE) // 2
    if top <= y < top + SEGMENT_SIZE and left <= x < left + chain_width:
        if (x - left) % (SEGMENT_SIZE + SEGMENT_GAP) < SEGMENT_SIZE:
            return SEGMENT
    return FIELD


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[-1])
        return 0 if len(sys.argv) == 2 else 2
    rows = (bytes(c for x in range(WIDTH) for c in pixel(x, y)) for y in range(HEIGHT))
    write_png(sys.argv[1], WIDTH, HEIGHT, rows, RGB)
    return 0


if __name__ == "__main__":
    sys.exit(main())
