#!/usr/bin/python3
"""What loading an identifier list against a database must give, from a dictionary over the
database's identifiers.

Arguments: a file with the database's identifiers (record k on line k), the list file, its first
line of values (1-based). Each list line from that line on takes the first record of its identifier
(compared without case) that no earlier line took.

Prints "order" and the record numbers the window must show, in the list's order; then, for every
line left without a record in the order the report file lists them (by value without case, then by
line), "bad <line> <value>" and "window <text of the window's error list>".
"""
import sys


def main():
    ids_name, list_name, start = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(ids_name, encoding="latin-1", newline="") as f:
        ids = [line.rstrip("\r\n") for line in f]
    record_of = {}
    for number, value in enumerate(ids, start=1):
        record_of.setdefault(value.upper(), number)
    with open(list_name, encoding="latin-1", newline="") as f:
        lines = f.read().split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    taken = set()
    order = []
    unmatched = []
    values = []
    for number, line in enumerate(lines, start=1):
        if number < start:
            continue
        value = line.split("\t")[0].strip()
        if not value:
            continue
        values.append(value.upper())
        record = record_of.get(value.upper())
        if record is not None and record not in taken:
            taken.add(record)
            order.append(record)
        else:
            unmatched.append((value.upper(), number, value))
    print("order", *order)
    counts = {}
    for v in values:
        counts[v] = counts.get(v, 0) + 1
    for key, number, value in sorted(unmatched):
        print("bad", number, value)
        if counts[key] > 1:
            print("window", "Key %s occurs more, than one time in list file" % value)
        else:
            print("window", "Unassigned: %s" % value)


if __name__ == "__main__":
    main()
