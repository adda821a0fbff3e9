"""Judges the identifier lookup files of one field as another program reads them.

Usage: lookup_check.py <stem> <ids file>
<stem> is "<base>_<field>"; the ids file holds the identifier of entry i on line i. Prints "ok" when
the values in .enum order equal Python's byte-wise sort of the upper-cased identifiers and a binary
search over the three files finds every identifier's entry; else the first fault.
"""
import struct
import sys

stem, ids_file = sys.argv[1], sys.argv[2]
text = open(stem + ".text", "rb").read()
addr_bytes = open(stem + ".addr", "rb").read()
enum_bytes = open(stem + ".enum", "rb").read()
addr = struct.unpack("<%di" % (len(addr_bytes) // 4), addr_bytes)
order = struct.unpack("<%di" % (len(enum_bytes) // 4), enum_bytes)
ids = [line.rstrip(b"\n").upper() for line in open(ids_file, "rb")]

if len(order) != len(ids) or len(addr) != len(ids) + 1:
    sys.exit("counts: %d entries, %d addresses, %d ids" % (len(order), len(addr), len(ids)))


def value(entry):
    return text[addr[entry]:addr[entry + 1]]


if [value(e) for e in order] != sorted(ids):
    sys.exit("the .enum order is not the sorted order")

for entry, wanted in enumerate(ids):
    lo, hi = 0, len(order)
    while lo < hi:
        mid = (lo + hi) // 2
        if value(order[mid]) < wanted:
            lo = mid + 1
        else:
            hi = mid
    found = False
    while lo < len(order) and value(order[lo]) == wanted:
        if order[lo] == entry:
            found = True
            break
        lo += 1
    if not found:
        sys.exit("entry %d (%r) not found" % (entry, wanted))
print("ok")
