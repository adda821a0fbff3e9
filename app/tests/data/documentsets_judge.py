# The judge of the document object's bulk numbers (documentsets_test.cpp), with Python's struct
# module; run with Debian's /usr/bin/python3.
#
#   documentsets_judge.py SOURCE.sdf FIELD,FIELD,... RECORD,RECORD,...
# Prints, as hexadecimal text, the values of the named data items of the listed SD records (1-based),
# record after record and field after field, each as a little-endian 32-bit real; a missing value
# counts 0.
import struct
import sys


def records(path):
    items, name = {}, None
    lines = open(path, encoding="latin-1").read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("$$$$"):
            yield items
            items, name = {}, None
        elif line.startswith(">") and "<" in line:
            name = line[line.index("<") + 1:line.index(">", line.index("<"))]
            items[name] = lines[i + 1].strip() if i + 1 < len(lines) else ""
        i += 1


def main(path, fields, wanted):
    fields = fields.split(",")
    wanted = [int(r) for r in wanted.split(",")]
    source = list(records(path))
    out = b""
    for r in wanted:
        for f in fields:
            text = source[r - 1].get(f, "")
            out += struct.pack("<f", float(text) if text else 0.0)
    print(out.hex())


main(*sys.argv[1:4])
