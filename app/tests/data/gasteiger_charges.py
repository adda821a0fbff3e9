#!/usr/bin/python3
"""Structures with RDKit's Gasteiger charges for the prediction tests.

gasteiger_charges.py COUNT OUT.sdf OUT.txt: takes the first COUNT structures of the rdkit-data NCI
SMILES sample that RDKit reads, have 4 to 60 heavy atoms and get finite charges on every atom;
writes them (heavy atoms, Kekule bonds, 2D coordinates) to OUT.sdf and their heavy atoms' Gasteiger
charges, one structure a line in atom order, to OUT.txt. The charges are those RDKit computes on
the structure with its implicit hydrogens (AllChem.ComputeGasteigerCharges).
"""
import math
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")


def main():
    count, sdf, txt = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    taken = 0
    with open("/usr/share/RDKit/Data/NCI/first_5K.smi") as source, open(sdf, "w") as out, open(txt, "w") as charges:
        for line in source:
            if taken == count:
                break
            fields = line.split()
            if not fields:
                continue
            mol = Chem.MolFromSmiles(fields[0])
            if mol is None or not 4 <= mol.GetNumAtoms() <= 60 or len(Chem.GetMolFrags(mol)) != 1:
                continue
            if any(a.GetIsotope() or a.GetNumRadicalElectrons() for a in mol.GetAtoms()):
                continue
            AllChem.ComputeGasteigerCharges(mol)
            values = [a.GetDoubleProp("_GasteigerCharge") for a in mol.GetAtoms()]
            if not all(math.isfinite(v) for v in values):
                continue
            AllChem.Compute2DCoords(mol)
            Chem.Kekulize(mol, clearAromaticFlags=True)
            out.write(Chem.MolToMolBlock(mol, kekulize=True) + "$$$$\n")
            charges.write(" ".join("%.6f" % v for v in values) + "\n")
            taken += 1
    return 0 if taken == count else 1


if __name__ == "__main__":
    sys.exit(main())
