#!/usr/bin/env python3
"""Writes the maker's mark that the loading screen shows in its lower right corner
(data/ui/logo/logoQuillmark.png): an amber ring, the letter Q, whose tail is a cream quill
laid across it, on a clear ground.

usage: make_maker_logo.py OUTPUT.png
"""
import math
import sys

from png_file import RGBA, write_png

SIZE = 128
SAMPLES = 4
RING = (232, 150, 42)
QUILL = (255, 233, 176)
SHAFT = (52, 68, 94)
CENTRE = SIZE / 2.0
RING_RADIUS = 40.0
RING_THICKNESS = 11.0
# The quill runs from the ring's middle out past its lower right edge.
QUILL_ANGLE = math.radians(-40.0)
QUILL_FROM = -6.0
QUILL_TO = 62.0
QUILL_WIDTH = 11.0
SHAFT_WIDTH = 1.6


def quill_coverage(x, y):
    """The quill's vane and shaft at a point, or None outside it."""
    dx, dy = x - CENTRE, y - CENTRE
    along = dx * math.cos(QUILL_ANGLE) - dy * math.sin(QUILL_ANGLE)
    across = dx * math.sin(QUILL_ANGLE) + dy * math.cos(QUILL_ANGLE)
    if not QUILL_FROM <= along <= QUILL_TO:
        return None
    # A vane that swells in its middle and narrows to a point at both ends.
    t = (along - QUILL_FROM) / (QUILL_TO - QUILL_FROM)
    half = QUILL_WIDTH * math.sin(math.pi * min(1.0, t * 1.15)) if t < 0.87 else 0.0
    if abs(across) <= SHAFT_WIDTH:
        return SHAFT
    if abs(across) <= half:
        return QUILL
    return None


def sample(x, y):
    quill = quill_coverage(x, y)
    if quill is not None:
        return quill
    distance = math.hypot(x - CENTRE, y - CENTRE)
    if abs(distance - RING_RADIUS) <= RING_THICKNESS / 2.0:
        return RING
    return None


def pixel(px, py):
    red = green = blue = hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if colour is not None:
                red, green, blue, hits = red + colour[0], green + colour[1], blue + colour[2], hits + 1
    if hits == 0:
        return (0, 0, 0, 0)
    alpha = round(255 * hits / (SAMPLES * SAMPLES))
    return (round(red / hits), round(green / hits), round(blue / hits), alpha)


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[-1])
        return 0 if len(sys.argv) == 2 else 2
    rows = (bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    write_png(sys.argv[1], SIZE, SIZE, rows, RGBA)
    return 0


if __name__ == "__main__":
    sys.exit(main())
