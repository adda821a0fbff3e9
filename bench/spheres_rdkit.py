#!/usr/bin/python3
"""RDKit's side of spheres_bench: reads the first COUNT structures of the SD file and computes the
atom environments of every atom up to RADIUS bonds (Morgan fingerprints with bit information).
Prints the number of structures and the seconds spent (reading excluded).

Usage: spheres_rdkit.py STRUCTURES.sdf COUNT RADIUS
"""
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import rdMolDescriptors

RDLogger.DisableLog("rdApp.*")
count, radius = int(sys.argv[2]), int(sys.argv[3])
structures = []
for m in Chem.SDMolSupplier(sys.argv[1]):
    if m is not None:
        structures.append(m)
    if len(structures) == count:
        break
start = time.perf_counter()
for m in structures:
    info = {}
    rdMolDescriptors.GetMorganFingerprint(m, radius, bitInfo=info)
print(len(structures), time.perf_counter() - start)
