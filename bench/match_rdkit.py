#!/usr/bin/python3
"""RDKit's side of match_bench: reads the queries SD file and the structures SD file, matches every
query against every structure with the patterns of drawing/tests/data/match_judge.py and prints the
seconds spent matching (reading excluded) and the total number of hits.

Usage: match_rdkit.py QUERIES.sdf STRUCTURES.sdf
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "drawing", "tests", "data"))
from match_judge import neutralise, pattern  # noqa: E402
from rdkit import Chem, RDLogger  # noqa: E402

RDLogger.DisableLog("rdApp.*")
queries = [pattern(Chem.MolToMolBlock(q)) for q in Chem.SDMolSupplier(sys.argv[1]) if q is not None]
structures = [neutralise(m) for m in Chem.SDMolSupplier(sys.argv[2]) if m is not None]
start = time.perf_counter()
hits = 0
for patt, chiral in queries:
    for m in structures:
        hits += m.HasSubstructMatch(patt, useChirality=chiral)
print(time.perf_counter() - start, hits)
