#!/usr/bin/python3
"""RDKit's side of screens_bench: reads the structures SD file and the queries SD file, computes the
MACCS keys of every structure, then tests for every query and structure whether the structure has
all bits of the query's keys. Prints the seconds spent on each (reading excluded), the number of
query-structure pairs that pass, and the seconds spent on the pattern fingerprints (RDKit's own
substructure screen) of every structure, in elapsed and in processor time.

Usage: screens_rdkit.py QUERIES.sdf STRUCTURES.sdf
"""
import sys
import time

from rdkit import Chem, DataStructs, RDLogger
from rdkit.Chem import MACCSkeys

RDLogger.DisableLog("rdApp.*")
queries = [MACCSkeys.GenMACCSKeys(q) for q in Chem.SDMolSupplier(sys.argv[1]) if q is not None]
structures = [m for m in Chem.SDMolSupplier(sys.argv[2]) if m is not None]
start = time.perf_counter()
keys = [MACCSkeys.GenMACCSKeys(m) for m in structures]
computing = time.perf_counter() - start
start = time.perf_counter()
passing = 0
for q in queries:
    passing += sum(DataStructs.AllProbeBitsMatch(q, k) for k in keys)
screening = time.perf_counter() - start
start, cpu = time.perf_counter(), time.thread_time()
for m in structures:
    Chem.PatternFingerprint(m)
print(computing, screening, passing, time.perf_counter() - start, time.thread_time() - cpu)
