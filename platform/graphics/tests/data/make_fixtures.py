#!/usr/bin/python3
"""Writes the small picture fixtures of the graphics tests, byte by byte from the file formats:
four_colours.gif (4 x 2 pixels: red, green, blue, white / white, blue, green, red) and
two_sizes.ico (a 16 x 16 blue icon and a 32 x 32 red icon with a transparent corner) and
shapes.wmf (a placeable metafile, 2 x 1 inches: a red square with a blue border on the left, a
lime circle on the right).
Run: /usr/bin/python3 make_fixtures.py (in this folder). LibreOffice shows shapes.wmf as described
(soffice --headless --convert-to png shapes.wmf)."""
import struct

def gif():
    palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
    pixels = [0, 1, 2, 3, 3, 2, 1, 0]
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", 4, 2, 0x81, 0, 0)  # global table of 4 colours
    for c in palette:
        out += bytes(c)
    out += b"," + struct.pack("<HHHHB", 0, 0, 4, 2, 0)
    out += bytes([2])  # minimum code size
    # 3-bit codes with a clear code before every two pixels keep the code size fixed.
    codes = []
    for i in range(0, len(pixels), 2):
        codes += [4] + pixels[i:i + 2]
    codes.append(5)
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out += bytes([len(data)]) + data + b"\x00;"
    return bytes(out)

def icon_image(size, colour, transparent_corner):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            alpha = 0 if (transparent_corner and x < 4 and y < 4) else 255
            rows += bytes([colour[2], colour[1], colour[0], alpha])
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray(mask_stride * size)
    return header + rows + mask

def ico():
    images = [(16, icon_image(16, (0, 0, 255), False)), (32, icon_image(32, (255, 0, 0), True))]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)

def wmf():
    def rec(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + b"".join(struct.pack("<h", w) for w in words)
    def colour(rgb):
        return struct.unpack("<hh", struct.pack("<I", rgb))
    records = b"".join([
        rec(0x020B, 0, 0),                      # window origin (y, x)
        rec(0x020C, 1000, 2000),                # window extent (y, x)
        rec(0x02FC, 0, *colour(0x0000FF), 0),   # solid red brush
        rec(0x012D, 0),
        rec(0x02FA, 0, 10, 0, *colour(0xFF0000)),  # blue pen, 10 units wide
        rec(0x012D, 1),
        rec(0x041B, 900, 900, 100, 100),        # rectangle (bottom, right, top, left)
        rec(0x02FC, 0, *colour(0x00FF00), 0),   # solid lime brush
        rec(0x012D, 2),
        rec(0x0418, 900, 1900, 100, 1100),      # ellipse
        rec(0x0000),
    ])
    words = 9 + len(records) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 3, 8, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 2000, 1000, 1000, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", placeable):
        checksum ^= w
    return placeable + struct.pack("<H", checksum) + header + records

open("four_colours.gif", "wb").write(gif())
open("two_sizes.ico", "wb").write(ico())
open("shapes.wmf", "wb").write(wmf())
