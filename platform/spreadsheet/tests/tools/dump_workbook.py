#!/usr/bin/python3
"""Prints what openpyxl reads from a workbook, one line per item, tab-separated:
sheet <name>; cell <sheet> <ref> <type> <value> <number format>; width <sheet> <column> <width>;
height <sheet> <row> <height>; picture <sheet> <row> <column> <bytes> (row and column 1-based)."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet\t" + sheet.title)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value
            kind = type(value).__name__
            if hasattr(value, "strftime"):
                value = value.strftime("%Y-%m-%d")
            print("cell\t%s\t%s\t%s\t%r\t%s" % (sheet.title, cell.coordinate, kind, value,
                                                 cell.number_format))
    for letter, dim in sorted(sheet.column_dimensions.items()):
        if dim.customWidth:
            print("width\t%s\t%s\t%g" % (sheet.title, letter, round(dim.width, 2)))
    for number, dim in sorted(sheet.row_dimensions.items()):
        if dim.customHeight:
            print("height\t%s\t%d\t%g" % (sheet.title, number, dim.height))
    for image in sheet._images:
        anchor = image.anchor._from
        print("picture\t%s\t%d\t%d\t%d" % (sheet.title, anchor.row + 1, anchor.col + 1, len(image._data())))
