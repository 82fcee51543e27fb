#!/usr/bin/env python3
"""Writes the store's icon sheet (data/ui/icons/shopIcons.png): one 128-pixel cell per gadget and
weapon, in the order of ICONS below (eight to a row), each a rounded badge in its accent colour
carrying a cream pictogram of what the item does. GadgetProperties.xml addresses the cells by
their place on the sheet, so a new icon goes at the end.

usage: make_shop_icons.py OUTPUT.png
"""
import math
import sys

from png_file import RGBA, write_png

CELL = 128
COLUMNS = 8
SAMPLES = 3
CREAM = (255, 233, 176)
OUTLINE = (20, 26, 38)
RIM = 0.06
INSET = 0.9
CORNER = 0.28

# Accents: the gadgets by the slot they fill, the weapons by the colour of the segment they arm
# (the armoury's tab colours).
SLOT = [(70, 130, 190), (200, 110, 60), (120, 90, 170), (60, 150, 120), (170, 70, 90), (190, 150, 50)]
RED, ORANGE, YELLOW = (208, 72, 58), (224, 138, 48), (214, 190, 52)
GREEN, BLUE, PURPLE = (58, 160, 96), (58, 118, 200), (140, 80, 200)


# Shapes: predicates over the cell's coordinates, u to the right and v down, both -1..1.
def disc(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r, w, start=None, end=None):
    def inside(u, v):
        if abs(math.hypot(u - cx, v - cy) - r) > w / 2:
            return False
        if start is None:
            return True
        angle = math.degrees(math.atan2(-(v - cy), u - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360
    return inside


def capsule(x1, y1, x2, y2, w):
    dx, dy = x2 - x1, y2 - y1
    length = dx * dx + dy * dy

    def inside(u, v):
        t = max(0.0, min(1.0, ((u - x1) * dx + (v - y1) * dy) / length))
        return (u - x1 - t * dx) ** 2 + (v - y1 - t * dy) ** 2 <= (w / 2) ** 2
    return inside


def polygon(*points):
    def inside(u, v):
        hit = False
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[i - 1]
            if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda u, v: any(shape(u, v) for shape in shapes)


def minus(shape, *holes):
    return lambda u, v: shape(u, v) and not any(hole(u, v) for hole in holes)


def moved(shape, du, dv):
    return lambda u, v: shape(u - du, v - dv)


def arrow_head(x, y, angle, size):
    """A triangle pointing along angle (degrees, counter-clockwise from the right) from (x, y)."""
    a = math.radians(angle)
    tip = (x + size * math.cos(a), y - size * math.sin(a))
    left = (x + size * 0.8 * math.cos(a + 2.2), y - size * 0.8 * math.sin(a + 2.2))
    right = (x + size * 0.8 * math.cos(a - 2.2), y - size * 0.8 * math.sin(a - 2.2))
    return polygon(tip, left, right)


def chevrons(count, pointing_up=True, spacing=0.34):
    shapes = []
    top = -spacing * (count - 1) / 2
    for i in range(count):
        y = top + i * spacing
        sign = -1 if pointing_up else 1
        shapes.append(capsule(-0.42, y - sign * 0.2, 0.0, y + sign * 0.18 - sign * 0.2, 0.16))
        shapes.append(capsule(0.0, y - sign * 0.02, 0.42, y - sign * 0.2, 0.16))
    return union(*shapes)


SHIELD = polygon((0, -0.62), (0.5, -0.42), (0.46, 0.12), (0, 0.64), (-0.46, 0.12), (-0.5, -0.42))
BULLET = union(capsule(-0.3, 0, 0.2, 0, 0.2), polygon((0.2, -0.1), (0.42, 0), (0.2, 0.1)))
BOLT = polygon((0.12, -0.7), (-0.34, 0.06), (-0.02, 0.06), (-0.14, 0.7), (0.34, -0.1), (0.02, -0.1))


def star(points, outer, inner):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points - math.pi / 2
        corners.append((r * math.cos(a), r * math.sin(a)))
    return polygon(*corners)


def rays(count, r1, r2, w, turn=0.0):
    return union(*[capsule(r1 * math.cos(a), r1 * math.sin(a), r2 * math.cos(a), r2 * math.sin(a), w)
                   for a in (2 * math.pi * i / count + turn for i in range(count))])


def snowflake():
    arms = []
    for i in range(6):
        a = math.pi * i / 3
        c, s = math.cos(a), math.sin(a)
        arms.append(capsule(0, 0, 0.62 * c, 0.62 * s, 0.1))
        for side in (-1, 1):
            b = a + side * 0.7
            arms.append(capsule(0.36 * c, 0.36 * s, 0.36 * c + 0.2 * math.cos(b), 0.36 * s + 0.2 * math.sin(b), 0.08))
    return union(*arms)


def dollar():
    return union(ring(0, 0, 0.58, 0.1),
                 ring(0.0, -0.14, 0.16, 0.1, 20, 270), ring(0.0, 0.14, 0.16, 0.1, 200, 90),
                 capsule(0, -0.42, 0, 0.42, 0.08))


ICONS = [
    # Gadgets, in GadgetProperties.xml's order.
    ("Rearrange", SLOT[0], union(ring(0, 0, 0.46, 0.14, 30, 160), ring(0, 0, 0.46, 0.14, 210, 340),
                                 arrow_head(-0.44, -0.2, 270, 0.24), arrow_head(0.44, 0.2, 90, 0.24))),
    ("FocusFire", SLOT[1], union(ring(0, 0, 0.44, 0.1), disc(0, 0, 0.1),
                                 rays(4, 0.26, 0.72, 0.1))),
    ("FocusMove", SLOT[1], union(ring(0.34, 0.32, 0.22, 0.08), disc(0.34, 0.32, 0.06),
                                 ring(-0.04, 0.32, 0.46, 0.12, 60, 175), arrow_head(0.2, -0.1, -60, 0.26))),
    ("HealingHead", SLOT[2], union(capsule(0, -0.5, 0, 0.5, 0.28), capsule(-0.5, 0, 0.5, 0, 0.28))),
    ("RapidFireHead", SLOT[2], union(moved(BULLET, -0.12, -0.36), moved(BULLET, 0.08, 0), moved(BULLET, -0.12, 0.36))),
    ("FlameHead", SLOT[2], minus(union(disc(0, 0.22, 0.38), polygon((-0.36, 0.12), (0.1, -0.74), (0.36, 0.1)),
                                       polygon((-0.38, 0.16), (-0.36, -0.36), (-0.08, 0.0)),
                                       polygon((0.12, 0.0), (0.42, -0.3), (0.38, 0.16))),
                                 union(disc(0, 0.34, 0.16), polygon((-0.16, 0.3), (0.04, -0.16), (0.16, 0.3))))),
    ("RoarHead", SLOT[2], union(disc(-0.42, 0, 0.14), ring(-0.42, 0, 0.36, 0.1, 315, 45),
                                ring(-0.42, 0, 0.6, 0.1, 318, 42), ring(-0.42, 0, 0.84, 0.1, 321, 39))),
    ("MagnetTail", SLOT[3], minus(union(ring(0, 0.04, 0.36, 0.22, 180, 360), capsule(-0.36, -0.5, -0.36, 0.04, 0.22),
                                        capsule(0.36, -0.5, 0.36, 0.04, 0.22)),
                                  capsule(-0.6, -0.3, -0.1, -0.3, 0.05), capsule(0.1, -0.3, 0.6, -0.3, 0.05))),
    ("QuickTiers1", SLOT[3], chevrons(1)),
    ("QuickTiers2", SLOT[3], chevrons(2)),
    ("QuickTiersAll", SLOT[3], chevrons(3, spacing=0.3)),
    ("SegmentNukes", SLOT[4], union(disc(0, 0, 0.12), ring(0, 0, 0.44, 0.4, 60, 120), ring(0, 0, 0.44, 0.4, 180, 240),
                                    ring(0, 0, 0.44, 0.4, 300, 360))),
    ("MiniShields", SLOT[4], union(*[moved(lambda u, v: SHIELD(u * 1.9, v * 1.9), du, dv)
                                     for du, dv in ((-0.3, -0.22), (0.3, -0.22), (0, 0.3))])),
    ("ReflectiveArmour", SLOT[4], minus(SHIELD, capsule(-0.5, 0.1, 0.1, -0.5, 0.12), capsule(-0.3, 0.4, 0.4, -0.3, 0.07))),
    ("MoreDamage", SLOT[5], star(8, 0.7, 0.32)),
    ("MoreSpeed", SLOT[5], union(capsule(-0.46, -0.4, -0.06, 0, 0.18), capsule(-0.46, 0.4, -0.06, 0, 0.18),
                                 capsule(0.02, -0.4, 0.42, 0, 0.18), capsule(0.02, 0.4, 0.42, 0, 0.18))),
    ("MoreArmor", SLOT[5], minus(SHIELD, capsule(0, -0.26, 0, 0.3, 0.14), capsule(-0.26, 0.02, 0.26, 0.02, 0.14))),
    ("MoreRateOfFire", SLOT[5], union(moved(BULLET, -0.14, -0.22), moved(BULLET, -0.14, 0.22),
                                      capsule(0.5, -0.56, 0.5, -0.2, 0.1), capsule(0.32, -0.38, 0.68, -0.38, 0.1))),
    ("BonusMoney", SLOT[0], dollar()),
    ("QuickStart", SLOT[0], union(polygon((-0.14, -0.46), (0.5, 0), (-0.14, 0.46)), capsule(-0.66, -0.22, -0.3, -0.22, 0.1),
                                  capsule(-0.72, 0.0, -0.3, 0.0, 0.1), capsule(-0.66, 0.22, -0.3, 0.22, 0.1))),
    ("PowerupStart", SLOT[0], union(star(5, 0.5, 0.22), rays(5, 0.6, 0.76, 0.08, math.pi / 5 - math.pi / 2))),
    # Weapons, in GadgetProperties.xml's order.
    ("RedBlaster", RED, union(capsule(-0.56, 0.4, 0.3, -0.28, 0.22), disc(0.36, -0.34, 0.2))),
    ("RedScatter", RED, union(*[capsule(-0.5, 0.3, -0.5 + 0.9 * math.cos(a), 0.3 - 0.9 * math.sin(a), 0.14)
                                for a in (math.radians(d) for d in (10, 40, 70))])),
    ("OrangeFlak", ORANGE, union(disc(0, 0, 0.2), rays(8, 0.32, 0.64, 0.12))),
    ("OrangeMortar", ORANGE, union(ring(0, 0.5, 0.62, 0.08, 20, 160), disc(0.52, 0.2, 0.16), capsule(-0.7, 0.58, 0.7, 0.58, 0.1))),
    ("YellowBolt", YELLOW, BOLT),
    ("YellowArc", YELLOW, union(disc(-0.56, 0.3, 0.14), disc(0.56, -0.3, 0.14),
                                capsule(-0.56, 0.3, -0.2, -0.18, 0.09), capsule(-0.2, -0.18, 0.06, 0.26, 0.09),
                                capsule(0.06, 0.26, 0.3, -0.2, 0.09), capsule(0.3, -0.2, 0.56, -0.3, 0.09))),
    ("GreenNeedle", GREEN, union(*[capsule(-0.5 + dx, 0.3 + dy, 0.4 + dx, -0.3 + dy, 0.07) for dx, dy in
                                   ((-0.1, -0.26), (0.05, 0.0), (-0.1, 0.26))] +
                                 [arrow_head(0.4 + dx, -0.3 + dy, 34, 0.16) for dx, dy in ((-0.1, -0.26), (0.05, 0.0), (-0.1, 0.26))])),
    ("GreenSpore", GREEN, union(disc(0, 0, 0.24), disc(-0.4, -0.3, 0.16), disc(0.42, -0.22, 0.14), disc(0.3, 0.42, 0.17),
                                disc(-0.36, 0.38, 0.12), disc(0.02, -0.56, 0.1))),
    ("BlueBeam", BLUE, union(disc(-0.5, 0, 0.24), capsule(-0.5, 0, 0.72, 0, 0.2))),
    ("BlueFrost", BLUE, snowflake()),
    ("PurpleVoid", PURPLE, union(ring(0, 0, 0.4, 0.16), ring(0, 0, 0.62, 0.06, 30, 150), ring(0, 0, 0.62, 0.06, 210, 330))),
    ("PurplePulse", PURPLE, union(disc(0, 0, 0.14), ring(0, 0, 0.36, 0.09), ring(0, 0, 0.58, 0.08))),
]


def badge(u, v):
    """The rounded square the pictogram sits on: 'face', 'rim' or None."""
    qx, qy = abs(u) - (INSET - CORNER), abs(v) - (INSET - CORNER)
    distance = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - CORNER
    if distance > 0:
        return None
    return "rim" if distance > -RIM else "face"


def shade(colour, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in colour)


def sample(shape, accent, u, v):
    part = badge(u, v)
    if part is None:
        return None
    if shape(u, v):
        return CREAM
    # A dark edge round the pictogram keeps it readable on every accent.
    for du, dv in ((0.05, 0), (-0.05, 0), (0, 0.05), (0, -0.05)):
        if shape(u + du, v + dv):
            return OUTLINE
    if part == "rim":
        return shade(accent, 1.45)
    return shade(accent, 1.05 - 0.4 * (v + 1) / 2)


def cell_pixels(shape, accent):
    rows = []
    for py in range(CELL):
        row = []
        for px in range(CELL):
            red = green = blue = hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (px + (sx + 0.5) / SAMPLES) / CELL * 2 - 1
                    v = (py + (sy + 0.5) / SAMPLES) / CELL * 2 - 1
                    colour = sample(shape, accent, u, v)
                    if colour is not None:
                        red, green, blue, hits = red + colour[0], green + colour[1], blue + colour[2], hits + 1
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(red / hits), round(green / hits), round(blue / hits),
                            round(255 * hits / (SAMPLES * SAMPLES))))
        rows.append(row)
    return rows


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[-1])
        return 0 if len(sys.argv) == 2 else 2
    rows_of_cells = (len(ICONS) + COLUMNS - 1) // COLUMNS
    width, height = CELL * COLUMNS, CELL * rows_of_cells
    image = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for index, (_, accent, shape) in enumerate(ICONS):
        left, top = (index % COLUMNS) * CELL, (index // COLUMNS) * CELL
        for y, row in enumerate(cell_pixels(shape, accent)):
            image[top + y][left:left + CELL] = row
    write_png(sys.argv[1], width, height, (bytes(c for pixel in row for c in pixel) for row in image), RGBA)
    return 0


if __name__ == "__main__":
    sys.exit(main())
