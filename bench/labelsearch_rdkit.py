#!/usr/bin/python3
"""RDKit's side of labelsearch_bench: every embedding of query QUERY (0-based in QUERIES.sdf) in
each structure, with the pattern of drawing/tests/data/match_judge.py, and whether one puts the
labelled atom LABEL (1-based) on an assigned atom (atom a of structure s when (7a + s) mod 3 = 0).
Prints the seconds spent (reading excluded), the hits and the structures searched.

Usage: labelsearch_rdkit.py QUERIES.sdf STRUCTURES.sdf QUERY LABEL
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "drawing", "tests", "data"))
from match_judge import neutralise, pattern  # noqa: E402
from rdkit import Chem, RDLogger  # noqa: E402

RDLogger.DisableLog("rdApp.*")
query = [q for q in Chem.SDMolSupplier(sys.argv[1])][int(sys.argv[3])]
label = int(sys.argv[4])
patt, chiral = pattern(Chem.MolToMolBlock(query))
target_atom = neutralise(query).GetSubstructMatch(patt).index(label - 1)
structures = [neutralise(m) for m in Chem.SDMolSupplier(sys.argv[2], removeHs=False) if m is not None]
start = time.perf_counter()
hits = 0
for s, m in enumerate(structures, start=1):
    embeddings = m.GetSubstructMatches(patt, uniquify=False, useChirality=chiral, maxMatches=1000000)
    hits += any((7 * (e[target_atom] + 1) + s) % 3 == 0 for e in embeddings)
print(time.perf_counter() - start, hits, len(structures))
