#!/usr/bin/python3
# Writes structures.sdf, the small structures of the structure search tests, laid out in 2D with
# wedges at their stereocentres. Run from this folder: /usr/bin/python3 make_structure_fixtures.py
from rdkit import Chem
from rdkit.Chem import AllChem

STRUCTURES = [
    ("L-alanine", "C[C@H](N)C(=O)O"),
    ("D-alanine", "C[C@@H](N)C(=O)O"),
    ("alanine", "CC(N)C(=O)O"),
    ("L-alanine hydrochloride", "C[C@H]([NH3+])C(=O)O.[Cl-]"),
    ("acetic acid", "CC(=O)O"),
    ("sodium acetate", "CC(=O)[O-].[Na+]"),
    ("ethanol", "CCO"),
    ("2-pyridone", "O=C1C=CC=CN1"),
    ("2-hydroxypyridine", "OC1=NC=CC=C1"),
    ("4-pyridone", "O=C1C=CNC=C1"),
    ("4-hydroxypyridine", "OC1=CC=NC=C1"),
    ("2-aminopyridine", "NC1=NC=CC=C1"),
    ("2-pyridinimine", "N=C1C=CC=CN1"),
    ("chlorobenzene", "ClC1=CC=CC=C1"),
    ("benzene", "C1=CC=CC=C1"),
    ("toluene", "CC1=CC=CC=C1"),
    ("phenol", "OC1=CC=CC=C1"),
    ("cyclohexanol", "OC1CCCCC1"),
]

with Chem.SDWriter("structures.sdf") as writer:
    writer.SetKekulize(True)
    for name, smiles in STRUCTURES:
        mol = Chem.MolFromSmiles(smiles)
        AllChem.Compute2DCoords(mol)
        mol.SetProp("_Name", name)
        writer.write(mol)
