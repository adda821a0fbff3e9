#!/usr/bin/python3
# Writes cations_rdkit.sdf (V2000) and cations_rdkit_v3000.sdf: cations as RDKit writes them, with
# the charges only in "M  CHG" lines or in CHG= fields. Each record carries the number of its cation
# atom (CATION_ATOM), RDKit's hydrogen count on that atom (CATION_H) and formula, and Open Babel's
# standard InChI of the same record.
# Run from this folder: /usr/bin/python3 make_cations.py
import subprocess

from rdkit import Chem
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

SMILES = ['[NH4+]', 'C[NH3+]', '[NH3+]CC([O-])=O', 'c1cc[nH+]cc1', 'C[N+](C)(C)C', 'C[N+](=O)[O-]',
          'C[O+](C)C', 'C[S+](C)C']

for name, v3000 in [('cations_rdkit.sdf', False), ('cations_rdkit_v3000.sdf', True)]:
    w = Chem.SDWriter(name)
    w.SetForceV3000(v3000)
    for smi in SMILES:
        m = Chem.MolFromSmiles(smi)
        Chem.Kekulize(m, clearAromaticFlags=True)
        m.SetProp('_Name', smi)
        cation = next(a for a in m.GetAtoms() if a.GetFormalCharge() > 0)
        m.SetProp('CATION_ATOM', str(cation.GetIdx() + 1))
        m.SetProp('CATION_H', str(cation.GetTotalNumHs()))
        m.SetProp('FORMULA', CalcMolFormula(m))
        block = Chem.MolToV3KMolBlock(m) if v3000 else Chem.MolToMolBlock(m)
        inchi = subprocess.run(['obabel', '-imol', '-oinchi'], input=block, text=True,
                               capture_output=True, check=True).stdout.split()[0]
        m.SetProp('INCHI', inchi)
        w.write(m)
    w.close()
