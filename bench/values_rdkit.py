#!/usr/bin/python3
"""Python's side of valuessearch_bench: the molecules and data items that RDKit reads from an SD
file, filtered in plain Python as the benchmark's value queries ask, on one thread.

Usage: values_rdkit.py STRUCTURES.sdf
Prints the load seconds first, then the exact formula that the benchmark asks for (the formula of
the middle record, "symbol count" pairs, hydrogens as RDKit counts them), then one line per query:
  name seconds hit_count id id ...
where the ids are the <ID> data items of the hit records, ascending. The names, ranges and texts
are those of valuessearch_bench.cpp.
"""
import re
import sys
import time
from collections import Counter

from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors

RDLogger.DisableLog("rdApp.*")
start = time.perf_counter()
records = []  # (id, element counts, weight, name)
for m in Chem.SDMolSupplier(sys.argv[1]):
    if m is None:
        continue
    ident = int(m.GetProp("ID")) if m.HasProp("ID") else 0
    counts = Counter()
    for a in m.GetAtoms():
        counts[a.GetSymbol()] += 1
        counts["H"] += a.GetTotalNumHs()
    records.append((ident, counts, Descriptors.MolWt(m), f"Compound {ident}"))
print(time.perf_counter() - start)
exact = records[len(records) // 2][1]
print(len(exact), *(f"{s} {n}" for s, n in sorted(exact.items())))

WORD = "12"
whole = re.compile(r"(?<![0-9A-Za-z])" + WORD + r"(?![0-9A-Za-z])", re.I)
queries = [
    ("formula_ranges", lambda r: 10 <= r[1]["C"] <= 20 and 1 <= r[1]["N"] <= 3),
    ("formula_absent", lambda r: r[1]["Cl"] + r[1]["Br"] + r[1]["I"] == 0),
    ("formula_exact", lambda r: +r[1] == +exact),
    ("weight_index", lambda r: 200 <= r[2] <= 300),
    ("weight_item", lambda r: 300 <= r[2] <= 400),
    ("id_range", lambda r: 1000 <= r[0] <= 1999),
    ("name_word", lambda r: WORD.upper() in r[3].upper()),
    ("name_whole_word", lambda r: whole.search(r[3]) is not None),
    ("name_phrase", lambda r: r[3].upper().startswith("COMPOUND 12")),
]
for name, test in queries:
    t0 = time.perf_counter()
    hits = [r[0] for r in records if test(r)]
    seconds = time.perf_counter() - t0
    print(name, seconds, len(hits), *sorted(hits))
