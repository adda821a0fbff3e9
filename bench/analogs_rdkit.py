#!/usr/bin/python3
"""RDKit's side of findanalogs_bench: Morgan fingerprints of radius 2 (2,048 bits) of the structures
of an SD file, computed beforehand (not timed) and repeated ROUNDS times as the benchmark database
repeats them; each query record's fingerprint is compared with all of them by
BulkTanimotoSimilarity, one thread.

Usage: analogs_rdkit.py STRUCTURES.sdf ROUNDS THRESHOLD ID ID ...
Prints the load and fingerprint seconds, the number of fingerprints, then one line per query <ID>:
  id seconds hits_at_or_above_threshold self_hits
where self_hits counts the query's own copies that came out at similarity 1.
"""
import sys
import time

from rdkit import DataStructs

from morgan_fingerprints import load

start = time.perf_counter()
ids, fingerprints = load(sys.argv[1])
rounds, threshold = int(sys.argv[2]), float(sys.argv[3])
database = fingerprints * rounds
print(time.perf_counter() - start, len(database))
position = {ident: k for k, ident in enumerate(ids)}
for query in map(int, sys.argv[4:]):
    t0 = time.perf_counter()
    similarities = DataStructs.BulkTanimotoSimilarity(fingerprints[position[query]], database)
    seconds = time.perf_counter() - t0
    hits = sum(1 for s in similarities if s >= threshold)
    own = sum(1 for r in range(rounds) if similarities[position[query] + r * len(fingerprints)] == 1.0)
    print(query, seconds, hits, own)
