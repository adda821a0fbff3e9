#!/usr/bin/python3
"""RDKit's side of substructuresearch_bench: a SubstructLibrary over a PatternHolder (pattern
fingerprint screen + match) of the structures of an SD file, queried with the patterns of
drawing/tests/data/match_judge.py on one thread and on 16, with no cap on the results.

Usage: substructure_rdkit.py QUERIES.sdf [QUERIES.sdf ...] STRUCTURES.sdf
Prints the load and fingerprint seconds first, then the number of structures followed by each
one's <ID> and aromatic bond count, then one line per query:
  name seconds_1_thread seconds_16_threads hit_count id id ...
where the ids are the <ID> data items of the hit records, ascending.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "drawing", "tests", "data"))
from match_judge import neutralise, pattern  # noqa: E402
from rdkit import Chem, RDLogger  # noqa: E402
from rdkit.Chem import rdSubstructLibrary  # noqa: E402

RDLogger.DisableLog("rdApp.*")
queries = [(q.GetProp("_Name"), *pattern(Chem.MolToMolBlock(q)))
           for path in sys.argv[1:-1] for q in Chem.SDMolSupplier(path) if q is not None]
start = time.perf_counter()
library = rdSubstructLibrary.SubstructLibrary(rdSubstructLibrary.MolHolder(), rdSubstructLibrary.PatternHolder())
ids = []
aromatic = []
for m in Chem.SDMolSupplier(sys.argv[-1]):
    if m is None:
        continue
    ids.append(int(m.GetProp("ID")) if m.HasProp("ID") else 0)
    m = neutralise(m)
    aromatic.append(sum(b.GetIsAromatic() for b in m.GetBonds()))
    library.AddMol(m)
print(time.perf_counter() - start)
# The aromatic bonds RDKit counts in each structure, for leaving out where the models disagree.
print(len(ids), *(f"{i} {a}" for i, a in zip(ids, aromatic)))
for name, patt, chiral in queries:
    t0 = time.perf_counter()
    one = library.GetMatches(patt, useChirality=chiral, numThreads=1, maxResults=-1)
    t1 = time.perf_counter()
    many = library.GetMatches(patt, useChirality=chiral, numThreads=16, maxResults=-1)
    t2 = time.perf_counter()
    assert sorted(one) == sorted(many)
    hits = sorted(ids[i] for i in one)
    print(name, t1 - t0, t2 - t1, len(hits), *hits)
