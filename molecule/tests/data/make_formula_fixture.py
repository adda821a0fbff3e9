#!/usr/bin/python3
"""Writes formulas.txt: real molecules in Kekule form with the gross formula and weight RDKit gives.

Usage: /usr/bin/python3 make_formula_fixture.py > formulas.txt
Source: the first 40 parseable records of RDKit's pubchem.200.sdf (Debian package rdkit-data).
Format per molecule: "M <formula with one blank between element groups>\t<weight>", then one line
per atom "A <element> <valence> <charge> <radical electrons>" and per bond "B <atom> <atom> <order>".
"""
import re
from rdkit import Chem
from rdkit.Chem import Descriptors, rdMolDescriptors

SOURCE = "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"

written = 0
for mol in Chem.SDMolSupplier(SOURCE):
    if mol is None or written == 40:
        continue
    Chem.Kekulize(mol, clearAromaticFlags=True)
    formula = rdMolDescriptors.CalcMolFormula(mol).rstrip("+-0123456789") if re.search(
        r"[+-]\d*$", rdMolDescriptors.CalcMolFormula(mol)) else rdMolDescriptors.CalcMolFormula(mol)
    groups = re.findall(r"[A-Z][a-z]?\d*", formula)
    print("M %s\t%.4f" % (" ".join(groups), Descriptors.MolWt(mol)))
    for atom in mol.GetAtoms():
        order = sum(int(b.GetBondTypeAsDouble()) for b in atom.GetBonds())
        radicals = atom.GetNumRadicalElectrons()
        valence = atom.GetTotalNumHs() + order + abs(atom.GetFormalCharge()) + radicals
        print("A %d %d %d %d" % (atom.GetAtomicNum(), valence, atom.GetFormalCharge(), radicals))
    for bond in mol.GetBonds():
        print("B %d %d %d" % (bond.GetBeginAtomIdx() + 1, bond.GetEndAtomIdx() + 1,
                              int(bond.GetBondTypeAsDouble())))
    written += 1
