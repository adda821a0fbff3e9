#!/usr/bin/python3
"""RDKit's side of exactsearch_bench: the structures of an SD file read by RDKit, their precomputed
InChIKeys (the <INCHIKEY> data items: Debian's RDKit is built without InChI) held in two lookup
tables, by the first 14 characters (without stereo) and by all 27 (with stereo).

Usage: exact_rdkit.py STRUCTURES.sdf ID ID ...
Prints the load seconds first, then one line per query record <ID> and kind (0 without stereo,
1 with):
  id kind seconds hit_count id id ...
where the ids are the <ID> data items of the records whose key is the query record's, ascending.
"""
import sys
import time
from collections import defaultdict

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
start = time.perf_counter()
skeleton, full, key_of = defaultdict(list), defaultdict(list), {}
for m in Chem.ForwardSDMolSupplier(sys.argv[1], sanitize=False):
    if m is None or not m.HasProp("INCHIKEY"):
        continue
    ident = int(m.GetProp("ID")) if m.HasProp("ID") else 0
    key = m.GetProp("INCHIKEY").strip()
    skeleton[key[:14]].append(ident)
    full[key[:27]].append(ident)
    key_of[ident] = key
print(time.perf_counter() - start)
for query in map(int, sys.argv[2:]):
    key = key_of.get(query, "")
    for kind, table, length in ((0, skeleton, 14), (1, full, 27)):
        t0 = time.perf_counter()
        hits = table.get(key[:length], []) if key else []
        seconds = time.perf_counter() - t0
        print(query, kind, seconds, len(hits), *sorted(hits))
