#!/usr/bin/env python3
"""Writes the missions' picture, 64 pixels square: a city's skyline (towers with lit windows)
inside a round badge crossed by a red target ring, on a clear ground, shown beside a mission's
objective on the fight's mission bars and objective counter. Each pixel is the mean of 4x4
samples, so the shapes' edges are smooth.

usage: make_mission_picture.py OUTPUT.png
"""
import sys

from png_file import RGBA, supersampled_rows, write_png

SIZE = 64
SAMPLES = 4
CENTRE = 32.0
BADGE_RADIUS = 30.0
RIM_WIDTH = 3.0
RING_RADIUS = 22.0
RING_WIDTH = 2.2
BADGE = (30, 44, 64, 255)
RIM = (255, 233, 176, 255)
RING = (224, 72, 58, 255)
TOWER = (14, 20, 30, 255)
WINDOW = (255, 208, 64, 255)
CLEAR = (0, 0, 0, 0)
# The skyline's towers: left, right and top edges, the ground line under them all.
TOWERS = ((12, 20, 30), (19, 27, 20), (26, 36, 14), (35, 42, 24), (41, 50, 18), (49, 54, 28))
GROUND = 48


def distance(x, y):
    return ((x - CENTRE) ** 2 + (y - CENTRE) ** 2) ** 0.5


def tower_at(x, y):
    """The tower standing at the point, or None."""
    if y > GROUND:
        return None
    for left, right, top in TOWERS:
        if left <= x < right and y >= top:
            return left, right, top
    return None


def colour(x, y):
    d = distance(x, y)
    if d > BADGE_RADIUS:
        return CLEAR
    if d > BADGE_RADIUS - RIM_WIDTH:
        return RIM
    tower = tower_at(x, y)
    if tower is not None:
        left, _, top = tower
        # Windows two pixels wide in rows of four, lit on every other floor.
        column = int(x - left) % 4
        floor = int(y - top) % 6
        if 1 <= column <= 2 and 2 <= floor <= 3 and y < GROUND - 2:
            return WINDOW
        return TOWER
    if abs(d - RING_RADIUS) <= RING_WIDTH:
        return RING
    return BADGE


def main():
    if len(sys.argv) != 2 or sys.argv[1] == "--help":
        print("usage: make_mission_picture.py OUTPUT.png", file=sys.stdout if len(sys.argv) == 2 else sys.stderr)
        return 0 if len(sys.argv) == 2 else 1
    write_png(sys.argv[1], SIZE, SIZE, supersampled_rows(colour, SIZE, SAMPLES, 4), RGBA)
    return 0


if __name__ == "__main__":
    sys.exit(main())
