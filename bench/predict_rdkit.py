#!/usr/bin/python3
"""RDKit's side of predict_bench: reads the first COUNT structures of the SD file and computes the
Gasteiger charges of every atom (AllChem.ComputeGasteigerCharges). Prints the number of structures,
the number of atoms charged and the seconds spent (reading excluded).

Usage: predict_rdkit.py STRUCTURES.sdf COUNT
"""
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")
count = int(sys.argv[2])
structures = []
for m in Chem.SDMolSupplier(sys.argv[1]):
    if m is not None:
        structures.append(m)
    if len(structures) == count:
        break
start = time.perf_counter()
atoms = 0
for m in structures:
    AllChem.ComputeGasteigerCharges(m)
    atoms += m.GetNumAtoms()
print(len(structures), atoms, time.perf_counter() - start)
