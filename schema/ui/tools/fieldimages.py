#!/usr/bin/env python3
"""Writes the tree pictures of the field types (BM00..BM24, BM500), their marked variants for
fields added in the content dialog (BM1001..BM1024, BM1500) and the picture of an unassigned
destination field of the field-matching dialog (BMQUESTION) as 16x16 XPM files.

Run: /usr/bin/python3 schema/ui/tools/fieldimages.py schema/ui/bitmaps
"""
import os
import sys

FONT = {
    "A": ["010", "101", "111", "101", "101"], "B": ["110", "101", "110", "101", "110"],
    "C": ["011", "100", "100", "100", "011"], "D": ["110", "101", "101", "101", "110"],
    "E": ["111", "100", "110", "100", "111"], "F": ["111", "100", "110", "100", "100"],
    "G": ["011", "100", "101", "101", "011"], "H": ["101", "101", "111", "101", "101"],
    "I": ["111", "010", "010", "010", "111"], "J": ["001", "001", "001", "101", "010"],
    "K": ["101", "110", "100", "110", "101"], "L": ["100", "100", "100", "100", "111"],
    "M": ["101", "111", "111", "101", "101"], "N": ["110", "101", "101", "101", "101"],
    "O": ["010", "101", "101", "101", "010"], "P": ["110", "101", "110", "100", "100"],
    "R": ["110", "101", "110", "101", "101"], "S": ["011", "100", "010", "001", "110"],
    "T": ["111", "010", "010", "010", "010"], "U": ["101", "101", "101", "101", "111"],
    "W": ["101", "101", "111", "111", "101"], "X": ["101", "101", "010", "101", "101"],
    "Y": ["101", "101", "010", "010", "010"], "1": ["010", "110", "010", "010", "111"],
    "2": ["110", "001", "010", "100", "111"], "3": ["110", "001", "010", "001", "110"],
    "5": ["111", "100", "110", "001", "110"], ".": ["000", "000", "000", "000", "010"],
    "=": ["000", "111", "000", "111", "000"], "/": ["001", "001", "010", "100", "100"],
    "?": ["110", "001", "010", "000", "010"],
}

# Type number: (label, background colour).
TYPES = {
    0: ("DB", "#404040"), 1: ("MOL", "#1F5FBF"), 2: ("CHN", "#1F7F9F"), 3: ("1.5", "#2F8F2F"),
    4: ("KG", "#3F7F1F"), 5: ("123", "#5F8F00"), 6: ("ABC", "#7F3FBF"), 7: ("LST", "#9F5F00"),
    8: ("TXT", "#6F2F9F"), 9: ("Y/N", "#BF3F3F"), 10: ("RF", "#7F7F7F"), 11: ("=", "#BF7F00"),
    12: ("PIC", "#BF3F7F"), 13: ("OBJ", "#5F5F5F"), 14: ("DAT", "#00807F"), 15: ("REC", "#8F6F3F"),
    16: ("FX", "#BF5F1F"), 17: ("ARR", "#3F5F8F"), 18: ("CHM", "#1F3F9F"), 19: ("DBL", "#6F4F2F"),
    20: ("WWW", "#1F6FDF"), 21: ("RXN", "#5F1F7F"), 22: ("BIN", "#4F4F4F"), 23: ("FIL", "#7F6F1F"),
    24: ("NMR", "#AF1F1F"), 500: ("PLG", "#2F2F7F"),
}

QUESTION_COLOUR = "#A0A0A0"


def picture(label, colour, added):
    rows = [["." for _ in range(16)] for _ in range(16)]
    for y in range(2, 14):
        for x in range(0, 16):
            rows[y][x] = "b"
    for x in range(16):
        rows[2][x] = rows[13][x] = "k"
    for y in range(2, 14):
        rows[y][0] = rows[y][15] = "k"
    width = 4 * len(label) - 1
    left = (16 - width) // 2
    for i, ch in enumerate(label):
        for dy, line in enumerate(FONT[ch]):
            for dx, bit in enumerate(line):
                if bit == "1":
                    rows[5 + dy][left + 4 * i + dx] = "w"
    if added:
        # A yellow plus on a dark square in the top right corner marks a field new to the database.
        for y in range(0, 7):
            for x in range(9, 16):
                rows[y][x] = "k"
        for d in range(1, 6):
            rows[3][9 + d] = "y"
            rows[d][12] = "y"
    return rows


def write(folder, name, rows, colour):
    lines = ['/* XPM */', f'static const char* const {name}[] = {{', '"16 16 5 1",', '". c None",',
             f'"b c {colour}",', '"k c #000000",', '"w c #FFFFFF",', '"y c #FFE000",']
    body = [f'"{"".join(r)}"' for r in rows]
    lines += [b + "," for b in body[:-1]] + [body[-1] + "};"]
    with open(os.path.join(folder, name + ".xpm"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1]
    for number, (label, colour) in TYPES.items():
        write(folder, f"BM{number:02d}", picture(label, colour, False), colour)
        if number > 0:
            write(folder, f"BM{1000 + number}", picture(label, colour, True), colour)
    write(folder, "BMQUESTION", picture("?", QUESTION_COLOUR, False), QUESTION_COLOUR)


main()
