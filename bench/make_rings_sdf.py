#!/usr/bin/python3
"""Benchmark data for rings_bench: the NCI sample of Debian's rdkit-data package as a Kekule SD file.

Usage: make_rings_sdf.py OUT.sdf            writes the SD file (never committed)
       make_rings_sdf.py --time IN.sdf      prints RDKit's ring and aromaticity perception rate
"""
import sys
import time

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
SOURCE = "/usr/share/RDKit/Data/NCI/first_5K.smi"


def write(out):
    writer = Chem.SDWriter(out)
    n = 0
    with open(SOURCE) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            mol = Chem.MolFromSmiles(parts[0])
            if mol is None:
                continue
            Chem.Kekulize(mol, clearAromaticFlags=True)
            writer.write(mol)
            n += 1
    writer.close()
    print(n, "molecules written to", out)


def rate(path):
    mols = [m for m in Chem.SDMolSupplier(path, sanitize=False, removeHs=False) if m is not None]
    for m in mols:
        m.UpdatePropertyCache(strict=False)
    rounds = 5
    start = time.perf_counter()
    for _ in range(rounds):
        for m in mols:
            Chem.FastFindRings(m)
            Chem.SetAromaticity(m)
    elapsed = time.perf_counter() - start
    print(f"{len(mols) * rounds / elapsed:.1f}")


if __name__ == "__main__":
    if sys.argv[1] == "--time":
        rate(sys.argv[2])
    else:
        write(sys.argv[1])
