"""Reads a matching-records file (".lst") as Python's csv module does and prints what it holds.

Usage: matching_judge.py FILE. The file is Windows-1252 text with CR LF line ends: a header line
starting with "*E*", a line of field names, then one line per pair of TAB-separated values. Prints
the header's words, then each further line as a JSON list of its values; exits with 1 when a line
does not end with CR LF or the rows differ in length.
"""
import csv
import io
import json
import sys

raw = open(sys.argv[1], "rb").read()
if not raw.endswith(b"\r\n") or raw.count(b"\n") != raw.count(b"\r\n"):
    sys.exit("lines do not end with CR LF")
text = raw.decode("cp1252")
header, rest = text.split("\r\n", 1)
if not header.startswith("*E*"):
    sys.exit("no *E* header")
print(json.dumps(header[3:].split()))
rows = list(csv.reader(io.StringIO(rest, newline=""), delimiter="\t", quoting=csv.QUOTE_NONE))
if len({len(row) for row in rows}) != 1:
    sys.exit("rows of different lengths")
for row in rows:
    print(json.dumps(row))
