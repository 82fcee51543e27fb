#!/usr/bin/env python3
"""Writes the sprite editor's reference picture (data/sprites/testScreen.png): a measuring grid,
a faint line every 16 pixels and a bright one every 64, framed in amber, with a red bar along the
first row and a green bar down the first column, so a sprite laid over it can be measured and
the picture's corner (0, 0) is plain to see.

usage: make_test_screen.py OUTPUT.png
"""
import sys

from png_file import RGB, write_png

SIZE = 512
GROUND = (30, 36, 46)
FINE_LINE = (48, 56, 70)
FINE_STEP = 16
MAJOR_LINE = (92, 106, 128)
MAJOR_STEP = 64
FRAME = (232, 150, 42)
FRAME_WIDTH = 2
X_AXIS = (220, 60, 60)
Y_AXIS = (70, 200, 90)
AXIS_WIDTH = 6


def pixel(x, y):
    if y < AXIS_WIDTH and x < SIZE // 2:
        return X_AXIS
    if x < AXIS_WIDTH and y < SIZE // 2:
        return Y_AXIS
    if min(x, y, SIZE - 1 - x, SIZE - 1 - y) < FRAME_WIDTH:
        return FRAME
    if x % MAJOR_STEP == 0 or y % MAJOR_STEP == 0:
        return MAJOR_LINE
    if x % FINE_STEP == 0 or y % FINE_STEP == 0:
        return FINE_LINE
    return GROUND


def main():
    if len(sys.argv) != 2 or sys.argv[1] == "--help":
        print("usage: make_test_screen.py OUTPUT.png", file=sys.stderr if len(sys.argv) != 2 else sys.stdout)
        return 0 if len(sys.argv) == 2 else 1
    rows = [[channel for x in range(SIZE) for channel in pixel(x, y)] for y in range(SIZE)]
    write_png(sys.argv[1], SIZE, SIZE, rows, RGB)
    return 0


if __name__ == "__main__":
    sys.exit(main())
