#!/usr/bin/env python3
"""Judges a workbook written by the spreadsheet export against a tab-delimited list export of the
same fields: openpyxl's cells and LibreOffice's CSV conversion of the workbook must hold the
list's cells (numbers compared as numbers at the list's precision), and the pictures' anchor
cells are printed.

usage: excel_judge.py BOOK.xlsx LIST.txt SHEET WORKDIR
prints "rows R columns C", then "pictures" and the (row, column) of each picture, 1-based."""
import csv
import os
import subprocess
import sys

import openpyxl


def same(a, b):
    """a, the workbook's cell, holds the list's cell b; the list shows numbers rounded, so a number
    is the same within half a unit of the list's last digit."""
    a = "" if a is None else a
    try:
        x, y = float(a), float(b)
    except (TypeError, ValueError):
        return str(a) == b
    decimals = len(b.split(".")[1]) if "." in b else 0
    return abs(x - y) <= 0.5 * 10 ** -decimals + 1e-9 * max(1.0, abs(y))


def rows_without_empty(rows):
    return [list(r) for r in rows if any(c not in (None, "") for c in r)]


def compare(name, got, expected):
    if len(got) != len(expected):
        sys.exit(f"{name}: {len(got)} rows, the list has {len(expected)}")
    for i, (g, e) in enumerate(zip(got, expected)):
        g = g + [None] * (len(e) - len(g))
        for j, (a, b) in enumerate(zip(g, e)):
            if not same(a, b):
                sys.exit(f"{name}: row {i + 1} column {j + 1}: {a!r} against the list's {b!r}")


book, listed, sheet, work = sys.argv[1:5]
with open(listed, newline="", encoding="cp1252") as f:
    expected = rows_without_empty(csv.reader(f, delimiter="\t"))

ws = openpyxl.load_workbook(book)[sheet]
compare("openpyxl", rows_without_empty(ws.iter_rows(values_only=True)), expected)

profile = "file://" + os.path.join(work, "lo-profile")
subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "csv",
                "--outdir", work, book], check=True, capture_output=True, timeout=180)
converted = os.path.join(work, os.path.splitext(os.path.basename(book))[0] + ".csv")
with open(converted, newline="", encoding="utf-8", errors="replace") as f:
    compare("LibreOffice", rows_without_empty(csv.reader(f)), expected)

print(f"rows {len(expected)} columns {len(expected[0]) if expected else 0}")
print("pictures", " ".join(f"({i.anchor._from.row + 1},{i.anchor._from.col + 1})" for i in ws._images))
