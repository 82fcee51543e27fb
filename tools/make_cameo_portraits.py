#!/usr/bin/env python3
"""Writes the pictures of the dialogue boxes' two speakers, 64 pixels square each: the general who
defends the cities (olive uniform, peaked cap with a gold badge, moustache) and the robot's
scientist (white coat, round glasses, grey hair). Each pixel is the mean of 4x4 samples, so the
shapes' edges are smooth.

usage: make_cameo_portraits.py GENERAL.png SCIENTIST.png
"""
import sys

from png_file import RGB, supersampled_rows, write_png

SIZE = 64
SAMPLES = 4
SKIN = (226, 178, 140)
SKIN_SHADE = (196, 146, 110)
EYE = (34, 30, 30)


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def box(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def face(x, y):
    """The head both speakers share, or None outside it: a face with two eyes and a shaded jaw."""
    if ellipse(x, y, 26.5, 36, 1.6, 1.8) or ellipse(x, y, 37.5, 36, 1.6, 1.8):
        return EYE
    if ellipse(x, y, 32, 36, 12, 15):
        return SKIN_SHADE if y > 44 and abs(x - 32) > 7 else SKIN
    if box(x, y, 27, 46, 37, 56):
        return SKIN_SHADE
    return None


def general(x, y):
    # The cap: a gold badge on the crown, a black visor over the brow.
    if ellipse(x, y, 32, 21, 3, 3):
        return (232, 190, 70)
    if ellipse(x, y, 32, 22, 16, 8) and y < 27:
        return (72, 92, 52)
    if box(x, y, 18, 26, 46, 29):
        return (24, 26, 22)
    if box(x, y, 25, 43, 39, 45) and abs(x - 32) > 1:
        return (70, 50, 36)
    head = face(x, y)
    if head is not None:
        return head
    # The shoulders: the uniform, gold epaulettes, a red collar tab.
    if ellipse(x, y, 32, 70, 30, 16):
        if box(x, y, 6, 56, 16, 59) or box(x, y, 48, 56, 58, 59):
            return (232, 190, 70)
        if box(x, y, 28, 55, 36, 60):
            return (168, 40, 36)
        return (84, 104, 60)
    return (42, 58, 34) if y < 32 else (30, 42, 24)


def scientist(x, y):
    # The glasses: two round rims joined over the nose.
    for cx in (26.5, 37.5):
        ring = ((x - cx) ** 2 + (y - 36) ** 2) ** 0.5
        if 3.6 <= ring <= 4.8:
            return (40, 44, 52)
    if box(x, y, 30.5, 35.5, 33.5, 36.5):
        return (40, 44, 52)
    # Grey hair, wild at the sides.
    if (ellipse(x, y, 32, 24, 13, 8) and y < 27) or ellipse(x, y, 19, 30, 4, 7) or ellipse(x, y, 45, 30, 4, 7):
        return (196, 200, 206)
    head = face(x, y)
    if head is not None:
        return head
    # The coat's shoulders, its lapels and a blue shirt.
    if ellipse(x, y, 32, 70, 30, 16):
        if box(x, y, 29, 55, 35, 64):
            return (70, 110, 170)
        if abs(x - 32) < 9 and y > 56 + abs(x - 32) * 0.4:
            return (206, 210, 214)
        return (238, 240, 242)
    return (46, 74, 120) if y < 32 else (30, 48, 84)


def main():
    if len(sys.argv) != 3 or sys.argv[1] == "--help":
        print("usage: make_cameo_portraits.py GENERAL.png SCIENTIST.png", file=sys.stderr if len(sys.argv) != 2 else sys.stdout)
        return 0 if len(sys.argv) == 2 else 1
    write_png(sys.argv[1], SIZE, SIZE, supersampled_rows(general, SIZE, SAMPLES, 3), RGB)
    write_png(sys.argv[2], SIZE, SIZE, supersampled_rows(scientist, SIZE, SAMPLES, 3), RGB)
    return 0


if __name__ == "__main__":
    sys.exit(main())
