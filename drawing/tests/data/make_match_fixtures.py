# Writes match_fixtures.sdf: small structures with 2D coordinates and wedges, made by RDKit.
# Run: /usr/bin/python3 make_match_fixtures.py > match_fixtures.sdf
# Each record's name is its key; "kekule" records keep alternating single and double bonds.
import sys
from rdkit import Chem
from rdkit.Chem import AllChem

RECORDS = [
    ("O", "O"), ("H", "[H]"), ("water", "O"), ("twoO", "O.O"),
    ("ethanol", "CCO"), ("propane", "CCC"), ("ethane", "CC"),
    ("benzene_kekule", "C1=CC=CC=C1"), ("toluene", "Cc1ccccc1"), ("hexadiene", "C=CC=C"),
    ("ethene", "C=C"), ("CH_explicit", "[H]C(C)(C)C"), ("neopentane", "CC(C)(C)C"), ("isobutane", "CC(C)C"),
    ("alanine_S", "C[C@H](N)C(=O)O"), ("alanine_R", "C[C@@H](N)C(=O)O"),
    ("alanine_core_S", "C[C@H](N)C=O"),
    ("NaCl_ions", "[Na+].[Cl-]"), ("NaCl_atoms", "[Na].[Cl]"),
    ("butene_E", "C/C=C/C"), ("butene_Z", "C/C=C\\C"),
    ("nitro_sep", "C[N+](=O)[O-]"), ("nitro_neutral", "CN(=O)=O"),
    ("pyridine", "c1ccncc1"), ("phenol", "Oc1ccccc1"), ("acetic", "CC(=O)O"),
    ("methylcyclohexane", "CC1CCCCC1"), ("ethylbenzene_ring_only", "C1CCCCC1"),
    ("diol_trans", "O[C@H]1CCCC[C@@H]1O"), ("diol_cis", "O[C@H]1CCCC[C@H]1O"),
    ("salt_bonded", "CC(=O)O[Na]"), ("salt_ions", "CC(=O)[O-].[Na+]"),
    ("deutero", "[2H]C(C)(C)C"), ("methane", "C"),
    ("alanine", "CC(N)C(=O)O"), ("diol_trans_mirror", "O[C@@H]1CCCC[C@H]1O"),
    ("diol_cis_mirror", "O[C@@H]1CCCC[C@@H]1O"),
    ("dmch_cis", "C[C@H]1CC[C@@H](C)CC1"), ("dmch_cis_inv", "C[C@@H]1CC[C@H](C)CC1"),
    ("dmch_trans", "C[C@H]1CC[C@H](C)CC1"),
    ("alaninate_Na_bonded", "C[C@H](N)C(=O)O[Na]"), ("alaninate_ions", "C[C@H](N)C(=O)[O-].[Na+]"),
    ("alaninate_R_ions", "C[C@@H](N)C(=O)[O-].[Na+]"),
    ("q_CC_CO", "CC.CO"), ("s_CCO_CC", "CCO.CC"),
]

w = Chem.SDWriter(sys.stdout)
w.SetKekulize(True)
for name, smi in RECORDS:
    ps = Chem.SmilesParserParams()
    ps.removeHs = False
    m = Chem.MolFromSmiles(smi, ps)
    AllChem.Compute2DCoords(m)
    m.SetProp("_Name", name)
    w.write(m)
w.close()
