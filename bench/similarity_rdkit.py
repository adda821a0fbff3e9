#!/usr/bin/python3
"""RDKit's side of similaritysearch_bench: Morgan fingerprints of radius 2 (2,048 bits) of the
structures of an SD file, compared with a query's by BulkTanimotoSimilarity, one thread.

Usage: similarity_rdkit.py STRUCTURES.sdf ID ID ...
Prints the load and fingerprint seconds first, then one line per query record <ID> and window
(70 and 90, the lowest similarity in percent):
  id window seconds hit_count

Usage: similarity_rdkit.py --bulk STRUCTURES.sdf RECORDS ID
The file's fingerprints repeated round after round up to RECORDS (as the benchmark database at scale
repeats its structures), all compared with record ID's in one BulkTanimotoSimilarity call. Prints
the load and fingerprint seconds, then: seconds values count_of_similarity_1
"""
import sys
import time

from rdkit import DataStructs

from morgan_fingerprints import load

if sys.argv[1] == "--bulk":
    start = time.perf_counter()
    ids, fingerprints = load(sys.argv[2])
    records = int(sys.argv[3])
    every = (fingerprints * (records // len(fingerprints) + 1))[:records]
    query = fingerprints[ids.index(int(sys.argv[4]))]
    print(time.perf_counter() - start)
    t0 = time.perf_counter()
    similarities = DataStructs.BulkTanimotoSimilarity(query, every)
    seconds = time.perf_counter() - t0
    print(seconds, len(similarities), sum(1 for s in similarities if s >= 1.0))
    sys.exit(0)

start = time.perf_counter()
ids, fingerprints = load(sys.argv[1])
print(time.perf_counter() - start)
position = {ident: k for k, ident in enumerate(ids)}
for query in map(int, sys.argv[2:]):
    for window in (70, 90):
        t0 = time.perf_counter()
        hits = 0
        if query in position:
            similarities = DataStructs.BulkTanimotoSimilarity(fingerprints[position[query]], fingerprints)
            hits = sum(1 for s in similarities if s >= window / 100)
        print(query, window, time.perf_counter() - t0, hits)
