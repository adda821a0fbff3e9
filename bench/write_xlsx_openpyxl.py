#!/usr/bin/python3
"""Writes the rows of a workbook again with openpyxl's write-only mode: the rows are read first
(not timed), then written to OUT.xlsx; prints the rows written and the seconds the writing took.
Usage: write_xlsx_openpyxl.py IN.xlsx OUT.xlsx"""
import sys
import time

import openpyxl

source = openpyxl.load_workbook(sys.argv[1], read_only=True)
rows = [list(r) for r in source.worksheets[0].iter_rows(values_only=True)]
source.close()
start = time.perf_counter()
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Compounds")
for row in rows:
    sheet.append(row)
book.save(sys.argv[2])
print(len(rows), time.perf_counter() - start)
