# Independent element counts for the formula search test: for every record of an SD file, one line
# of "symbol count" pairs sorted by symbol, hydrogens included (drawn, implicit and explicit counts),
# as RDKit reads the molfile; "-" for a record RDKit cannot read.
# Usage: formula_counts.py <file.sdf>
import sys
from collections import Counter
from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")

for mol in Chem.SDMolSupplier(sys.argv[1], sanitize=False, removeHs=False):
    if mol is None:
        print("-")
        continue
    mol.UpdatePropertyCache(strict=False)
    counts = Counter()
    for atom in mol.GetAtoms():
        counts[atom.GetSymbol()] += 1
        counts["H"] += atom.GetTotalNumHs()
    print(" ".join(f"{symbol} {n}" for symbol, n in sorted(counts.items()) if n > 0))
