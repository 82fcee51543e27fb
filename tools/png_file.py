"""Writes 8-bit PNG pictures for the picture scripts of tools/, with no imaging library."""
import struct
import zlib

# PNG colour types: red, green and blue; the same with alpha.
RGB = 2
RGBA = 6


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows, colour_type):
    """Writes the picture whose rows (top first, each the bytes of its pixels) are given."""
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
           _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)
