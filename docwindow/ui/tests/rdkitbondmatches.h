#pragma once
// A program for "python3 -c" with a query and molfiles as arguments, which judges marked bonds.

// RDKit's matches of a SMILES query in molfiles: per file one line, each match the sorted numbers
// (from 1) of the structure bonds it maps the query's bonds to, matches separated by "|".
inline constexpr const char* RDKitBondMatches = R"(
import sys
from rdkit import Chem
query = Chem.MolFromSmiles(sys.argv[1])
for path in sys.argv[2:]:
    mol = Chem.MolFromMolFile(path, removeHs=False)
    found = set()
    for match in mol.GetSubstructMatches(query, uniquify=False, maxMatches=100000):
        bonds = sorted(mol.GetBondBetweenAtoms(match[b.GetBeginAtomIdx()], match[b.GetEndAtomIdx()]).GetIdx() + 1
                       for b in query.GetBonds())
        found.add(" ".join(map(str, bonds)))
    print("|".join(sorted(found)))
)";
