#!/usr/bin/python3
# Writes borates_rdkit.sdf: boron anions as RDKit writes them (valence field 4), each with RDKit's
# hydrogen count on the boron and formula, and Open Babel's standard InChI of the same record.
# Run from this folder: /usr/bin/python3 make_borates.py
import subprocess

from rdkit import Chem
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

w = Chem.SDWriter('borates_rdkit.sdf')
for smi in ['[BH4-]', 'C[BH3-]', 'C[B-](F)(F)F']:
    m = Chem.MolFromSmiles(smi)
    m.SetProp('_Name', smi)
    boron = next(a for a in m.GetAtoms() if a.GetSymbol() == 'B')
    m.SetProp('BORON_H', str(boron.GetTotalNumHs()))
    m.SetProp('FORMULA', CalcMolFormula(m))
    inchi = subprocess.run(['obabel', '-imol', '-oinchi'], input=Chem.MolToMolBlock(m), text=True,
                           capture_output=True, check=True).stdout.split()[0]
    m.SetProp('INCHI', inchi)
    w.write(m)
w.close()
