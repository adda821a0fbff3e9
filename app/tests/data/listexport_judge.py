# The judge of a delimited list the program wrote, with Python's csv module.
#
#   /usr/bin/python3 listexport_judge.py LIST DELIMITER EXPECTED NUMERIC
# reads LIST with csv (DELIMITER "tab" or the character itself) and compares it with EXPECTED, a
# file of the header line and the expected row of each record, cells separated by tabs. The
# columns whose 0-based numbers NUMERIC lists (comma-separated) are compared as numbers within half
# a unit of the second decimal (with room for the rounding of singles), the others as texts.
# Prints "rows N columns C" (C the set of column counts) and one line per difference (the first
# 20); exits with 1 when there is any.
import csv
import sys

path, delimiter, expected_path, numeric = sys.argv[1:5]
delimiter = "\t" if delimiter == "tab" else delimiter
numeric = {int(c) for c in numeric.split(",") if c}
with open(path, newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f, delimiter=delimiter, quoting=csv.QUOTE_NONE))
with open(expected_path, encoding="latin-1") as f:
    expected = [line.rstrip("\n").split("\t") for line in f]
widths = sorted({len(row) for row in rows})
print("rows %d columns %s" % (len(rows) - 1, ",".join(str(w) for w in widths)))
differences = []
if len(rows) != len(expected):
    differences.append("%d lines, expected %d" % (len(rows), len(expected)))
for n, (row, want) in enumerate(zip(rows, expected)):
    if len(row) != len(want):
        differences.append("line %d: %d cells, expected %d: %r" % (n + 1, len(row), len(want), row))
        continue
    for c, (got, value) in enumerate(zip(row, want)):
        if n > 0 and c in numeric and value != "":
            same = got != "" and abs(float(got) - float(value)) <= 0.0051
        else:
            same = got == value
        if not same:
            differences.append("line %d column %d: %r, expected %r" % (n + 1, c + 1, got, value))
for line in differences[:20]:
    print(line)
sys.exit(1 if differences else 0)
