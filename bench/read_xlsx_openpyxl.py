#!/usr/bin/python3
"""Reads every cell of a workbook with openpyxl's read-only mode; prints the rows read and the
seconds taken (the interpreter's start-up left out). Usage: read_xlsx_openpyxl.py FILE.xlsx"""
import sys
import time

import openpyxl

start = time.perf_counter()
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
rows = 0
for sheet in book.worksheets:
    for row in sheet.iter_rows(values_only=True):
        rows += 1
book.close()
print(rows, time.perf_counter() - start)
