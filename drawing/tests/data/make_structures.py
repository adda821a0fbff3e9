# Writes structures.sdf: real structures with 2D coordinates and wedges, laid out by RDKit.
# Run: /usr/bin/python3 make_structures.py
from rdkit import Chem
from rdkit.Chem import AllChem

SMILES = [
    ("benzene", "c1ccccc1"),
    ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
    ("cholesterol", "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C"),
    ("sodium acetate", "CC(=O)[O-].[Na+]"),
    ("L-alanine", "C[C@@H](C(=O)O)N"),
    ("acetonitrile", "CC#N"),
]
w = Chem.SDWriter("structures.sdf")
w.SetKekulize(True)
for name, smi in SMILES:
    m = Chem.MolFromSmiles(smi)
    AllChem.Compute2DCoords(m)
    Chem.WedgeMolBonds(m, m.GetConformer())
    m.SetProp("_Name", name)
    w.write(m)
w.close()
