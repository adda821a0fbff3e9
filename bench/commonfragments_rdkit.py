#!/usr/bin/python3
"""RDKit's side of commonfragments_bench.

mcs SET.smi: FindMCS over the structures of the file (complete rings only, as the search keeps
  rings whole); prints the seconds spent, the atoms and the bonds of the result.
murcko FILE.smi OUT.smi: the Murcko scaffold of every structure, written as SMILES to OUT.smi;
  prints the seconds spent and the number of structures.
"""
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import rdFMCS
from rdkit.Chem.Scaffolds import MurckoScaffold

RDLogger.DisableLog("rdApp.*")


def read(path):
    with open(path) as f:
        return [m for m in (Chem.MolFromSmiles(line.split()[0]) for line in f if line.strip()) if m is not None]


mode = sys.argv[1]
mols = read(sys.argv[2])
if mode == "mcs":
    p = rdFMCS.MCSParameters()
    p.BondCompareParameters.CompleteRingsOnly = True
    p.BondCompareParameters.RingMatchesRingOnly = True
    start = time.perf_counter()
    r = rdFMCS.FindMCS(mols, p)
    print(time.perf_counter() - start, r.numAtoms, r.numBonds)
else:
    start = time.perf_counter()
    scaffolds = [Chem.MolToSmiles(MurckoScaffold.GetScaffoldForMol(m)) for m in mols]
    seconds = time.perf_counter() - start
    with open(sys.argv[3], "w") as out:
        out.write("".join((s or "C") + "\n" for s in scaffolds))
    print(seconds, len(mols))
