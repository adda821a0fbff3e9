#!/usr/bin/python3
"""Rare fragments for substructuresearch_bench: queries that few records of the benchmark database
hold, so that the screens should leave few records to match. Written like the queries of
drawing/tests/data/match_judge.py (2D layout, Kekule form), for its pattern rules on RDKit's side.

Usage: rare_fragments.py OUT.sdf
"""
import sys

from rdkit import Chem
from rdkit.Chem import AllChem

# Bracket atoms name their hydrogens, so that the query draws no radical.
FRAGMENTS = [
    ("tetrazole", "c1nnn[nH]1"), ("isothiocyanate", "N=C=S"), ("trimethylsilyl", "C[SiH](C)C"),
    ("steroid", "C1CCC2C(C1)CCC1C2CCC2CCCC12"), ("boronic_acid", "B(O)O"), ("methylmercury", "C[Hg]"),
    ("anthracene", "c1ccc2cc3ccccc3cc2c1"), ("methyltin", "C[SnH3]"), ("cyclopropane", "C1CC1"),
    ("adamantane", "C1C2CC3CC1CC(C2)C3"),
]

writer = Chem.SDWriter(sys.argv[1])
writer.SetKekulize(True)
for name, smiles in FRAGMENTS:
    query = Chem.MolFromSmiles(smiles)
    AllChem.Compute2DCoords(query)
    query.SetProp("_Name", name)
    writer.write(query)
writer.close()
