#!/usr/bin/python3
"""Python's side of the list export benchmark: the rows of the benchmark database written by the csv
module as a tab-delimited list.

Usage: listexport_rows.py SDF RECORDS OUT

Reads the first 100,000 records of SDF with RDKit (not timed): per record the gross formula, the
molecular weight, the <INCHIKEY> item, the <ID> item and the name "Compound <ID>", the columns the
benchmark database holds. Then times csv.writer writing a header line and RECORDS rows to OUT, the
sample round after round with the ID moved on by 1,000,000 each round, as the database is built.
Prints the seconds and the number of rows written.
"""
import csv
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors

RDLogger.DisableLog("rdApp.*")
path, records, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sample = []
for mol in Chem.ForwardSDMolSupplier(path, sanitize=False):
    if len(sample) == 100000:
        break
    if mol is None:
        continue
    try:
        mol.UpdatePropertyCache(strict=False)
        formula, weight = rdMolDescriptors.CalcMolFormula(mol), "%.2f" % Descriptors.MolWt(mol)
    except Exception:
        formula, weight = "", ""
    key = mol.GetProp("INCHIKEY") if mol.HasProp("INCHIKEY") else ""
    ident = int(mol.GetProp("ID")) if mol.HasProp("ID") else 0
    sample.append((formula, weight, key, ident))

start = time.perf_counter()
rows = 0
with open(out, "w", newline="") as f:
    writer = csv.writer(f, delimiter="\t", lineterminator="\r\n")
    writer.writerow(["Brutto-formula", "Molecular weight", "InChIKey", "ID", "Name"])
    round_no = 0
    while rows < records:
        for formula, weight, key, ident in sample:
            if rows == records:
                break
            i = ident + round_no * 1000000
            writer.writerow([formula, weight, key, i, "Compound %d" % i])
            rows += 1
        round_no += 1
seconds = time.perf_counter() - start
print(seconds, rows)
