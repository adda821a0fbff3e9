#!/usr/bin/python3
"""Python's side of the list loading benchmark: the lines of an identifier list looked up in a
dictionary over the database's identifiers.

Usage: loadlist_dict.py IDS LIST

IDS holds the database's identifiers, record k on line k (read before the clock starts). Timed: the
dictionary built from them, the list read and each line's identifier looked up, a record given to
the first line of its identifier only. Prints the seconds and the number of lines that got a record.
"""
import sys
import time

ids_name, list_name = sys.argv[1], sys.argv[2]
with open(ids_name, encoding="latin-1", newline="") as f:
    ids = f.read().split("\r\n")
if ids and ids[-1] == "":
    ids.pop()
start = time.perf_counter()
record_of = {}
for number, value in enumerate(ids, start=1):
    record_of.setdefault(value.upper(), number)
taken = set()
hits = 0
with open(list_name, encoding="latin-1", newline="") as f:
    for line in f:
        value = line.rstrip("\r\n").strip().upper()
        record = record_of.get(value)
        if record is not None and record not in taken:
            taken.add(record)
            hits += 1
print(time.perf_counter() - start, hits)
