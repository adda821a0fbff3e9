#!/usr/bin/python3
"""Writes drawing/screendictdata.cpp: the built-in screen dictionary as hexadecimal texts.

Each entry is a small query structure for one screen key. Atoms: H C N O S and the query codes
X (halogen), A (any atom), Q (hetero atom). Bonds "i<t>j[r|c]": t is - single, = double, # triple,
: aromatic, % single or double, ~ any; a trailing r asks for a ring bond, c for a chain bond.
Entries flagged 1 depend on hydrogens or charges and are not tried for queries.

Run from the repository root:  /usr/bin/python3 drawing/tools/make_screendict.py
"""
import math
import re
import struct

ENTRIES = [
    (11, 0, "A A A A", "1~2r 2~3r 3~4r 4~1r"),
    (13, 1, "O N C C", "1~2 2~3 2~4"),
    (14, 0, "S S", "1-2"),
    (15, 0, "O C O O", "1~2 2~3 2~4"),
    (17, 0, "C C", "1#2"),
    (19, 0, "A A A A A A A", "1~2r 2~3r 3~4r 4~5r 5~6r 6~7r 7~1r"),
    (21, 0, "C C Q Q", "1=2 2~3 2~4"),
    (22, 0, "A A A", "1~2r 2~3r 3~1r"),
    (23, 0, "N C O O", "1~2 2~3 2~4"),
    (24, 0, "N O", "1-2"),
    (25, 0, "N C N N", "1~2 2~3 2~4"),
    (26, 0, "C C A A", "1=2r 2~3r 2~4r"),
    (28, 1, "Q C Q H H", "1~2 2~3 2-4 2-5"),
    (30, 0, "C Q C C A", "1~2 2~3 2~4 2~5"),
    (31, 0, "Q X", "1~2"),
    (32, 0, "C S N", "1~2 2~3"),
    (33, 0, "N S", "1~2"),
    (37, 0, "N C O N", "1~2 2~3 2~4"),
    (38, 0, "N C C N", "1~2 2~3 2~4"),
    (39, 0, "O S O O", "1~2 2~3 2~4"),
    (40, 0, "S O", "1-2"),
    (41, 0, "C N", "1#2"),
    (43, 1, "Q A Q H H", "1~2 2~3 1-4 3-5"),
    (45, 0, "C C N", "1=2 2~3"),
    (47, 0, "S A N", "1~2 2~3"),
    (48, 0, "O Q O O", "1~2 2~3 2~4"),
    (50, 0, "C C C C", "1=2 2~3 2~4"),
    (51, 0, "C S O", "1~2 2~3"),
    (52, 0, "N N", "1~2"),
    (53, 1, "Q A A A Q H H", "1~2 2~3 3~4 4~5 1-6 5-7"),
    (54, 1, "Q A A Q H H", "1~2 2~3 3~4 1-5 4-6"),
    (55, 0, "O S O", "1~2 2~3"),
    (56, 1, "O N O C", "1~2 2~3 2~4"),
    (58, 0, "Q S Q", "1~2 2~3"),
    (59, 0, "S A A", "1%2 2:3"),
    (60, 0, "S O", "1=2"),
    (61, 0, "A S A A", "1~2 2~3 2~4"),
    (62, 0, "A A A A", "1~2r 2~3c 3~4r"),
    (63, 1, "N O", "1=2"),
    (64, 0, "A A S", "1~2r 2~3c"),
    (65, 0, "C N", "1:2"),
    (66, 0, "C C C C A", "1~2 2~3 2~4 2~5"),
    (67, 0, "Q S", "1~2"),
    (68, 1, "Q Q H H", "1~2 1-3 2-4"),
    (69, 1, "Q Q H", "1~2 2-3"),
    (70, 0, "Q N Q", "1~2 2~3"),
    (71, 0, "N O", "1~2"),
    (72, 0, "O A A O", "1~2 2~3 3~4"),
    (73, 0, "S A", "1=2"),
    (74, 1, "C A C H H H H H H", "1~2 2~3 1-4 1-5 1-6 3-7 3-8 3-9"),
    (75, 0, "A N A", "1~2c 2~3r"),
    (76, 0, "C C A A", "1=2 2~3 2~4"),
    (77, 0, "N A N", "1~2 2~3"),
    (78, 0, "C N", "1=2"),
    (79, 0, "N A A N", "1~2 2~3 3~4"),
    (80, 0, "N A A A N", "1~2 2~3 3~4 4~5"),
    (81, 0, "S A A A", "1~2 2~3 2~4"),
    (82, 1, "A C Q H H H", "1~2 2~3 2-4 2-5 3-6"),
    (85, 0, "C N C C", "1~2 2~3 2~4"),
    (86, 1, "C Q C H H H H", "1-2 2-3 1-4 1-5 3-6 3-7"),
    (87, 0, "X A A", "1~2c 2~3r"),
    (89, 0, "O A A A O", "1~2 2~3 3~4 4~5"),
    (90, 1, "Q A A C A H H H", "1~2 2~3 3~4 4~5 1-6 4-7 4-8"),
    (91, 1, "Q A A A C A H H H", "1~2 2~3 3~4 4~5 5~6 1-7 5-8 5-9"),
    (92, 0, "O C N C", "1~2 2~3 2~4"),
    (93, 1, "Q C H H H", "1~2 2-3 2-4 2-5"),
    (94, 0, "Q N", "1~2"),
    (95, 0, "N A A O", "1~2 2~3 3~4"),
    (96, 0, "A A A A A", "1~2r 2~3r 3~4r 4~5r 5~1r"),
    (97, 0, "N A A A O", "1~2 2~3 3~4 4~5"),
    (99, 0, "C C", "1=2"),
    (100, 1, "A C N H H", "1~2 2~3 2-4 2-5"),
    (101, 0, "A A A A A A A A", "1~2r 2~3r 3~4r 4~5r 5~6r 6~7r 7~8r 8~1r"),
    (102, 0, "Q O", "1~2"),
    (104, 1, "Q A C A H H H", "1~2 2~3 3~4 1-5 3-6 3-7"),
    (105, 0, "A A A A", "1~2r 2~3r 2~4r"),
    (106, 0, "Q A Q Q", "1~2 2~3 2~4"),
    (107, 0, "X A A A", "1~2 2~3 2~4"),
    (108, 1, "C A A A C A H H H H H", "1~2 2~3 3~4 4~5 5~6 1-7 1-8 1-9 5-10 5-11"),
    (109, 1, "A C O H H", "1~2 2~3 2-4 2-5"),
    (110, 0, "N C O", "1~2 2~3"),
    (111, 1, "N A C A H H", "1~2 2~3 3~4 3-5 3-6"),
    (112, 0, "A A A A A", "1~2 2~3 2~4 2~5"),
    (113, 0, "O A A", "1%2 2:3"),
    (114, 1, "C C A H H H H H", "1~2 2~3 1-4 1-5 1-6 2-7 2-8"),
    (115, 1, "C A C A H H H H H", "1~2 2~3 3~4 1-5 1-6 1-7 3-8 3-9"),
    (116, 1, "C A A C A H H H H H", "1~2 2~3 3~4 4~5 1-6 1-7 1-8 4-9 4-10"),
    (117, 0, "N A O", "1~2 2~3"),
    (119, 0, "N A", "1=2"),
    (122, 0, "A N A A", "1~2 2~3 2~4"),
    (123, 0, "O C O", "1~2 2~3"),
    (124, 0, "Q Q", "1~2"),
    (126, 0, "A O A", "1~2c 2~3c"),
    (128, 1, "A C A A A C A H H H H", "1~2 2~3 3~4 4~5 5~6 6~7 2-8 2-9 6-10 6-11"),
    (129, 1, "A C A A C A H H H H", "1~2 2~3 3~4 4~5 5~6 2-7 2-8 5-9 5-10"),
    (132, 1, "O A C A H H", "1~2 2~3 3~4 3-5 3-6"),
    (133, 0, "A A N", "1~2r 2~3c"),
    (135, 0, "N A A", "1%2 2:3"),
    (143, 0, "A A O", "1~2r 2~3c"),
    (144, 0, "A A A A", "1%2 2:3 3%4"),
    (147, 1, "A C C A H H H H", "1~2 2~3 3~4 2-5 2-6 3-7 3-8"),
    (148, 0, "A Q A A", "1~2 2~3 2~4"),
    (150, 0, "A A A A", "1~2c 2~3r 3~4c"),
    (152, 0, "O C C C", "1~2 2~3 2~4"),
    (153, 1, "Q C A H H", "1~2 2~3 2-4 2-5"),
    (154, 0, "C O", "1=2"),
    (155, 1, "A C A H H", "1~2c 2~3c 2-4 2-5"),
    (156, 0, "N A A A", "1~2 2~3 2~4"),
    (157, 0, "C O", "1-2"),
    (158, 0, "C N", "1-2"),
    (163, 0, "A A A A A A", "1~2r 2~3r 3~4r 4~5r 5~6r 6~1r"),
    (167, 1, "S H", "1-2"),
    (168, 1, "X H", "1-2"),
    (169, 1, "N H", "1-2"),
    (170, 1, "O H", "1-2"),
    (171, 1, "C H", "1-2"),
]

ELEMENT = {"H": (1, 1), "C": (6, 4), "N": (7, 3), "O": (8, 2), "S": (16, 2),
           "X": (212, 1), "A": (213, 4), "Q": (214, 3)}
BOND_TYPE = {"-": 1, "=": 2, "#": 3, ":": 4, "%": 5, "~": 8}
BOND_ORDER = {1: 1, 2: 2, 3: 3, 4: 1, 5: 1, 8: 1}
RAW_VERSION = 1032
MAGIC = 0x95005D65
STREAM_SIZE = 67452
TEXTS, TEXT_DIGITS, LAST_DIGITS = 675, 200, 104
NONE_COLOUR = 0xFFFFFFFF


def entry_bytes(atoms, bonds):
    symbols = atoms.split()
    parsed = []
    for b in bonds.split():
        m = re.fullmatch(r"(\d+)([-=#:%~])(\d+)([rc]?)", b)
        assert m, b
        parsed.append((int(m[1]), BOND_TYPE[m[2]], int(m[3]), {"": 0, "c": 1, "r": 2}[m[4]]))
    assert len(symbols) <= 11 and len(parsed) <= 10
    neighbours = [[] for _ in symbols]
    orders = [0] * len(symbols)
    for a1, t, a2, _ in parsed:
        neighbours[a1 - 1].append(a2)
        neighbours[a2 - 1].append(a1)
        orders[a1 - 1] += BOND_ORDER[t]
        orders[a2 - 1] += BOND_ORDER[t]
    out = struct.pack("<HHH", len(symbols), len(parsed), RAW_VERSION)
    for i, s in enumerate(symbols):
        na, nv = ELEMENT[s]
        angle = 2 * math.pi * i / len(symbols)
        x, y = 30 * math.cos(angle), 30 * math.sin(angle)
        ac = neighbours[i] + [0] * (20 - len(neighbours[i]))
        rec = struct.pack("<BBbb3fBBBB20HBxHH", na, nv, 0, 0, x, y, 0.0, 0, len(neighbours[i]),
                          orders[i], 0, *ac, 0, i + 1, 0)
        rec += bytes(14) + struct.pack("<II", NONE_COLOUR, NONE_COLOUR) + bytes(30) + struct.pack("<H", 0)
        assert len(rec) == 120
        out += rec
    for k, (a1, t, a2, special) in enumerate(parsed):
        out += struct.pack("<BxHHBBBxHI", t, a1, a2, 0, 0, special, k + 1, NONE_COLOUR)
    out += struct.pack("<iif3f", 0, 0, 0.0, 0.0, 0.0, 1.0)
    return out


def main():
    keys = [e[0] for e in ENTRIES]
    assert len(keys) == 116 and len(set(keys)) == 116 and keys == sorted(keys)
    assert sum(e[1] for e in ENTRIES) == 34
    stream = struct.pack("<Ii", MAGIC, 1)
    for key, flag, atoms, bonds in ENTRIES:
        stream += entry_bytes(atoms, bonds) + struct.pack("<iB", key, flag)
    if len(stream) != STREAM_SIZE:
        raise SystemExit(f"stream is {len(stream)} bytes, {STREAM_SIZE - len(stream)} short")
    digits = stream.hex().upper()
    texts = [digits[i:i + TEXT_DIGITS] for i in range(0, len(digits), TEXT_DIGITS)]
    assert len(texts) == TEXTS and len(texts[-1]) == LAST_DIGITS
    with open("drawing/screendictdata.cpp", "w") as f:
        f.write("// Generated by drawing/tools/make_screendict.py; do not edit.\n")
        f.write('#include "drawing/screendictdata.h"\n\n')
        f.write("// clang-format off\n")
        f.write("const char* const ScreenDictionaryTexts[ScreenDictionaryTextCount] = {\n")
        for t in texts:
            f.write(f'    "{t}",\n')
        f.write("};\n")
        f.write("// clang-format on\n")


if __name__ == "__main__":
    main()
