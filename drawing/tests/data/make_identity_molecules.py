# Writes identity_molecules.sdf, the input of the structure-identity golden test: real compounds
# and the cases the identity data must treat alike or apart (salts, zwitterions, explicit and
# isotopic hydrogens, charge-separated groups, several fragments), laid out by RDKit.
# Run: /usr/bin/python3 make_identity_molecules.py
from rdkit import Chem
from rdkit.Chem import AllChem

SMILES = [
    ("ethanol", "CCO"),
    ("ethanol explicit OH", "CCO[H]"),
    ("propan-1-ol", "CCCO"),
    ("two waters", "O.O"),
    ("methane", "C"),
    ("ammonium chloride", "[NH4+].[Cl-]"),
    ("sodium acetate ions", "CC(=O)[O-].[Na+]"),
    ("sodium acetate bonded", "CC(=O)O[Na]"),
    ("glycine zwitterion", "[NH3+]CC(=O)[O-]"),
    ("glycine", "NCC(=O)O"),
    ("tetramethylammonium chloride", "C[N+](C)(C)C.[Cl-]"),
    ("triethylammonium chloride", "CC[NH+](CC)CC.[Cl-]"),
    ("benzene", "c1ccccc1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("azulene", "c1ccc2cccc2cc1"),
    ("pyridine", "c1ccncc1"),
    ("pyrrole", "c1cc[nH]c1"),
    ("imidazole", "c1c[nH]cn1"),
    ("2-pyridone", "O=c1cccc[nH]1"),
    ("2-hydroxypyridine", "Oc1ccccn1"),
    ("nitrobenzene", "[O-][N+](=O)c1ccccc1"),
    ("dimethyl sulfoxide", "CS(C)=O"),
    ("acetylene", "C#C"),
    ("acetic acid", "CC(=O)O"),
    ("acetate", "CC(=O)[O-]"),
    ("deuterochloroform", "[2H]C(Cl)(Cl)Cl"),
    ("tritiated water", "[3H]O"),
    ("L-alanine", "C[C@@H](C(=O)O)N"),
    ("D-alanine", "C[C@H](C(=O)O)N"),
    ("cyclohexane", "C1CCCCC1"),
    ("phenol", "Oc1ccccc1"),
    ("aspirin", "CC(=O)Oc1ccccc1C(=O)O"),
    ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
    ("cholesterol", "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C"),
    ("copper(II) chloride", "Cl[Cu]Cl"),
    ("methyl radical", "[CH3]"),
    ("acetonitrile", "CC#N"),
    ("hydrochloride of pyridine", "c1cc[nH+]cc1.[Cl-]"),
    ("urea", "NC(N)=O"),
    ("thiophene", "c1ccsc1"),
]
w = Chem.SDWriter("identity_molecules.sdf")
w.SetKekulize(True)
for name, smi in SMILES:
    m = Chem.MolFromSmiles(smi, sanitize=True)
    if "[H]" in smi:
        m = Chem.AddHs(m, onlyOnAtoms=tuple(a.GetIdx() for a in m.GetAtoms() if a.GetSymbol() == "O"))
    AllChem.Compute2DCoords(m)
    Chem.WedgeMolBonds(m, m.GetConformer())
    m.SetProp("_Name", name)
    w.write(m)
w.close()
