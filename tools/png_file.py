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


def supersampled_rows(draw, size, samples, channels):
    """The rows of a size-by-size picture, each pixel the mean of samples-by-samples points of
    draw(x, y), which gives a pixel's channels (0-255) at a point of the picture."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            total = [0] * channels
            for sy in range(samples):
                for sx in range(samples):
                    colour = draw(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    for channel in range(channels):
                        total[channel] += colour[channel]
            row.extend(round(value / (samples * samples)) for value in total)
        rows.append(row)
    return rows
