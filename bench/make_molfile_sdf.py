#!/usr/bin/python3
"""Benchmark data for molfile_bench: an SD file of at least 100,000 records, made from the NCI sample
of Debian's rdkit-data package (5,000 structures with 2D coordinates, written again and again with a
running identifier as data item).

Usage: make_molfile_sdf.py OUT.sdf [RECORDS]    writes the SD file (never committed)
"""
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")
SOURCE = "/usr/share/RDKit/Data/NCI/first_5K.smi"


def blocks():
    result = []
    with open(SOURCE) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            mol = Chem.MolFromSmiles(parts[0])
            if mol is None or mol.GetNumAtoms() > 999:
                continue
            AllChem.Compute2DCoords(mol)
            Chem.Kekulize(mol, clearAromaticFlags=True)
            result.append(Chem.MolToMolBlock(mol, kekulize=True))
    return result


def main():
    out = sys.argv[1]
    records = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    molblocks = blocks()
    with open(out, "w", newline="\r\n") as f:
        for n in range(records):
            block = molblocks[n % len(molblocks)]
            f.write(block)
            f.write(">  <ID>\n%d\n\n$$$$\n" % (n + 1))


main()
