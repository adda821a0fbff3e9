#!/usr/bin/python3
"""Makes the workbooks the spreadsheet tests read, in the folder given as the first argument.

openpyxl.xlsx is written by openpyxl; raw.xlsx and the hostile files are packages written part by
part with Python's zipfile, so that their exact XML is known.
"""
import datetime
import io
import os
import sys
import zipfile

import openpyxl
from openpyxl.drawing.image import Image
from PIL import Image as PilImage

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def path(name):
    return os.path.join(folder, name)


def png_bytes():
    buffer = io.BytesIO()
    PilImage.new("RGB", (8, 6), (200, 30, 30)).save(buffer, format="PNG")
    return buffer.getvalue()


# --- openpyxl.xlsx: header Name, empty, Mass, ...; four data rows; a picture at B3.
with open(path("picture.png"), "wb") as f:
    f.write(png_bytes())
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Compounds"
sheet.append(["Name", None, "Mass", "Count", "Code", "Made", "Active", "Note"])
rows = [
    ["Benzene", None, 78.11, 6, "007", datetime.datetime(2024, 3, 5), True, 0.1],
    ["Caf\u00e9ine", None, 194.19, 24, "A-1", datetime.datetime(2024, 3, 6), False, 1.5],
    ["\u03b1-Pinene", None, 136.23, 26, "x", datetime.datetime(2024, 12, 31), True, -2],
    ["Phenol", None, 94.11, 13, "", datetime.datetime(2024, 1, 1), False, 1e20],
]
for row in rows:
    sheet.append(row)
for r in range(2, 6):
    sheet.cell(r, 3).number_format = "0.00"
    sheet.cell(r, 4).number_format = "0"
    sheet.cell(r, 5).number_format = "@"
    sheet.cell(r, 6).number_format = "yyyy-mm-dd"
sheet.column_dimensions["C"].width = 14
image = Image(path("picture.png"))
image.anchor = "B3"
sheet.add_image(image)
book.create_sheet("Notes")["A1"] = "second sheet"
book.save(path("openpyxl.xlsx"))

# --- Packages written part by part.
CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
</Types>"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Raw" sheetId="1" r:id="rId1"/></sheets></workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
%s
</Relationships>"""
SST_REL = ('<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
           'relationships/sharedStrings" Target="sharedStrings.xml"/>')
SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>%s<worksheet xmlns="http://schemas.openxmlformats.org/'
              'spreadsheetml/2006/main">')


def package(name, sheet_xml, shared=None, doctype=""):
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS % (SST_REL if shared is not None else ""))
        z.writestr("xl/worksheets/sheet1.xml", (SHEET_HEAD % doctype) + sheet_xml + "</worksheet>")
        if shared is not None:
            z.writestr("xl/sharedStrings.xml", shared)


package("raw.xlsx", """<sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><r><t>inline </t></r><r><t xml:space="preserve">rich text</t></r><rPh><t>x</t></rPh></is></c>
<c r="B1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="C1"><f>1+2</f><v>3</v></c>
<c r="D1" t="b"><v>0</v></c><c r="E1" t="e"><v>#DIV/0!</v></c><c r="F1" t="s"><v>0</v></c></row>
<row><c><v>1.25</v></c><c/><c><v>-0</v></c></row>
</sheetData>""", shared='<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" '
                       'uniqueCount="1"><si><t>shared &amp; &#233;</t></si></sst>')

# --- Hostile packages.
if len(sys.argv) > 2 and sys.argv[2] == "hostile":
    package("bomb.xlsx", "<sheetData>" + " " * (32 << 20) + "</sheetData>")
    package("million_columns.xlsx", '<dimension ref="A1:BDWGN1"/><sheetData/>')
    package("wide_cols.xlsx", '<cols><col min="1" max="1000000" width="9"/></cols><sheetData/>')
    package("past_limit.xlsx", '<sheetData><row r="1048577"><c r="A1048577"><v>1</v></c></row></sheetData>')
    package("past_columns.xlsx", '<sheetData><row r="1"><c r="XFE1"><v>1</v></c></row></sheetData>')
    package("internal_entity.xlsx", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&e;</t></is></c>"
            "</row></sheetData>", doctype='<!DOCTYPE worksheet [<!ENTITY e "boom">]>')
    package("external_entity.xlsx", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&e;</t></is>"
            "</c></row></sheetData>", doctype='<!DOCTYPE worksheet [<!ENTITY e SYSTEM "file:///etc/passwd">]>')
    package("string_count.xlsx", '<sheetData/>', shared='<sst xmlns="http://schemas.openxmlformats.org/'
            'spreadsheetml/2006/main" count="4000000000" uniqueCount="4000000000"></sst>')
    package("missing_string.xlsx", '<sheetData><row r="1"><c r="A1" t="s"><v>7</v></c></row></sheetData>',
            shared='<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>')
    package("deep.xlsx", "<sheetData>" + "<x>" * 200 + "</x>" * 200 + "</sheetData>")
    package("bad_xml.xlsx", "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row></sheetData>")
    with open(path("openpyxl.xlsx"), "rb") as f:
        whole = f.read()
    with open(path("truncated.xlsx"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    with open(path("old.xlsx"), "wb") as f:  # the compound-file signature of the old .xls format
        f.write(bytes.fromhex("d0cf11e0a1b11ae1") + bytes(4088))
    open(path("empty.xlsx"), "wb").close()
