#!/usr/bin/python3
"""Judges an analog search run from the outside.

Arguments: codes file, list file, SD file, workbook, threshold, analogs kept, source SD file.
The codes file holds one line per query ("Q <id> <first>,<second> ...") and per database record
("R <logical position> <id> <first>,<second> ..."). The Tanimoto value of two code lists is
c / (a + b - c), where a list's weight counts its distinct first parts and its distinct codes, and
c counts the first parts and the codes both lists hold. Prints "OK" or the faults found."""
import subprocess
import sys

from openpyxl import load_workbook
from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")


def weight(codes):
    return len({f for f, _ in codes}) + len(codes)


def tanimoto(qa, ra):
    a, b = weight(ra), weight(qa)
    if a < 1 or b < 1:
        return 0.0
    c = len({f for f, _ in qa} & {f for f, _ in ra}) + len(qa & ra)
    return c / (a + b - c)


def parse_codes(words):
    return {tuple(int(x) for x in w.split(",")) for w in words}


codes_file, list_file, sd_file, book_file, threshold, kept, source = sys.argv[1:8]
threshold, kept = float(threshold), int(kept)
queries, records = [], []
for line in open(codes_file):
    w = line.split()
    if w[0] == "Q":
        queries.append((w[1], parse_codes(w[2:])))
    else:
        records.append((int(w[1]), w[2], parse_codes(w[3:])))

faults = []
expected = []
for qid, qc in queries:
    sims = [(tanimoto(qc, rc), pos, rid) for pos, rid, rc in records]
    # Best first; of equal values the one scanned first.
    hits = sorted([s for s in sims if s[0] >= threshold and s[0] > 0], key=lambda s: (-s[0], s[1]))[:kept]
    expected += [(qid, rid, "%.3f" % s) for s, _, rid in hits]

lines = open(list_file, encoding="cp1252", newline="").read().split("\r\n")
if lines[-1] == "":
    lines.pop()
got = [tuple(l.split("\t")) for l in lines[2:]]
if got != expected:
    faults.append("list %r != expected %r" % (got[:6], expected[:6]))

mols = [m for m in Chem.SDMolSupplier(sd_file, sanitize=False)]
if len(mols) != len(expected) or any(m is None for m in mols):
    faults.append("RDKit read %d records of %d" % (len(mols), len(expected)))
else:
    for m, (qid, rid, sim) in zip(mols, expected):
        items = (m.GetProp("CompoundID"), m.GetProp("ANALOG_OF"), m.GetProp("TANIMOTO_SIMILARITY"))
        if items != (rid, qid, sim):
            faults.append("SD items %r != %r" % (items, (rid, qid, sim)))


def inchikeys(path):
    out = subprocess.run(["obabel", path, "-oinchikey"], capture_output=True, text=True, check=True).stdout
    return out.split()


keys = inchikeys(sd_file)
source_keys = inchikeys(source)
if len(keys) != len(expected):
    faults.append("Open Babel read %d records of %d" % (len(keys), len(expected)))
for key, (_, rid, _) in zip(keys, expected):
    k = int(rid.split("-")[1])
    if source_keys[k - 1] != key:
        faults.append("InChIKey of %s: %s != %s" % (rid, key, source_keys[k - 1]))

ws = load_workbook(book_file).worksheets[0]
header = [c.value for c in ws[1]]
want = ["QID", "queries.sdf", "SOURCE", "CompoundID", "Analog from catalogue", "Molecular formula",
        "Molecular weight", "Tanimoto similarity"]
if header != want:
    faults.append("header %r" % header)
row, pictures = 1, set()
for qid, qc in queries:
    mine = [e for e in expected if e[0] == qid]
    if not mine:
        continue
    row += 1
    if ws.cell(row, 1).value != qid or ws.cell(row, 3).value != "source of " + qid:
        faults.append("row %d: %r" % (row, [c.value for c in ws[row]]))
    pictures.add((row, 2))
    for k, (_, rid, sim) in enumerate(mine):
        if k > 0:
            row += 1
        cells = [ws.cell(row, c).value for c in range(4, 9)]
        if cells[0] != rid or abs(cells[4] - float(sim)) > 1e-9 or not cells[2] or not cells[3] > 0:
            faults.append("analog row %d: %r" % (row, cells))
        pictures.add((row, 5))
anchored = {(img.anchor._from.row + 1, img.anchor._from.col + 1) for img in ws._images}
if anchored != pictures:
    faults.append("pictures at %r, expected %r" % (sorted(anchored), sorted(pictures)))
if ws.max_row != row:
    faults.append("%d rows, expected %d" % (ws.max_row, row))
print("OK" if not faults else "\n".join(faults))
