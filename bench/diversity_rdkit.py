#!/usr/bin/python3
"""RDKit's side of diversity_bench: Morgan fingerprints of radius 2 (2,048 bits) of the records of an
SD file that RDKit reads (not timed), then MaxMinPicker picking from all of them (LazyBitVectorPick,
timed). Also measures the mean pairwise Tanimoto similarity of our subset and of RDKit's.

Usage: diversity_rdkit.py STRUCTURES.sdf PICKS OURS.txt
OURS.txt holds the 0-based record numbers of our picks, one a line.
Prints: fingerprint seconds, structures, picking seconds, picks, mean Tanimoto of RDKit's picks,
mean Tanimoto of ours (over those of our picks that RDKit read).
"""
import sys
import time

from rdkit import Chem, DataStructs, RDLogger
from rdkit.Chem import AllChem
from rdkit.SimDivFilters import rdSimDivPickers

RDLogger.DisableLog("rdApp.*")
start = time.perf_counter()
records, fingerprints = [], []
for k, m in enumerate(Chem.SDMolSupplier(sys.argv[1])):
    if m is None or m.GetNumAtoms() == 0:
        continue
    records.append(k)
    fingerprints.append(AllChem.GetMorganFingerprintAsBitVect(m, 2, nBits=2048))
loading = time.perf_counter() - start
count = int(sys.argv[2])
start = time.perf_counter()
picks = list(rdSimDivPickers.MaxMinPicker().LazyBitVectorPick(fingerprints, len(fingerprints), count, seed=157))
picking = time.perf_counter() - start


def mean_similarity(indices):
    chosen = [fingerprints[i] for i in indices]
    total = sum(sum(DataStructs.BulkTanimotoSimilarity(f, chosen[a + 1:])) for a, f in enumerate(chosen[:-1]))
    return total / (len(chosen) * (len(chosen) - 1) / 2)


position = {record: i for i, record in enumerate(records)}
ours = [position[int(line)] for line in open(sys.argv[3]) if int(line) in position]
print(loading, len(fingerprints), picking, len(picks), mean_similarity(picks), mean_similarity(ours))
