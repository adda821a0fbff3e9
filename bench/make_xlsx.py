#!/usr/bin/python3
"""Writes the spreadsheet benchmark's workbook: a header and 100,000 rows of 10 columns (texts,
integers, reals, booleans and dates), with openpyxl's write-only mode.
Usage: make_xlsx.py OUT.xlsx [ROWS]"""
import datetime
import random
import sys

import openpyxl

rows = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
random.seed(7)
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Compounds")
sheet.append(["ID", "Name", "Mass", "LogP", "Supplier", "Active", "Made", "Yield", "Count", "Note"])
start = datetime.datetime(2020, 1, 1)
for i in range(rows):
    sheet.append([
        i + 1,
        "Compound %d" % random.randrange(10 ** 6),
        round(random.uniform(50, 900), 3),
        round(random.uniform(-3, 8), 2),
        random.choice(["ACME", "Beta Labs", "Gamma", "Delta Chem"]),
        random.random() < 0.5,
        start + datetime.timedelta(days=random.randrange(1500)),
        random.random(),
        random.randrange(1000),
        "batch %d" % (i % 97),
    ])
book.save(sys.argv[1])
