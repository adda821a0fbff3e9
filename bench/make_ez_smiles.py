#!/usr/bin/python3
"""E/Z SMILES of real structures: every structure of the NCI sample of Debian's rdkit-data that has
a double bond RDKit can give a geometry, written once with all such bonds cis and once with all
trans (reading from the first neighbour RDKit names at each end), as RDKit's canonical SMILES and in
a random atom order from a fixed seed (marks then fall on ring closures and into branches).

Usage: make_ez_smiles.py OUT.smi     lines "SMILES NAME", NAME = NCI title + _cis/_trans + _c/_r
"""
import sys

from rdkit import Chem, RDLogger, rdBase

RDLogger.DisableLog("rdApp.*")
SOURCE = "/usr/share/RDKit/Data/NCI/first_5K.smi"


def double_bonds(mol):
    return [(i.centeredOn, i.controllingAtoms) for i in Chem.FindPotentialStereo(mol)
            if i.type == Chem.StereoType.Bond_Double]


def main(out):
    lines = []
    with open(SOURCE) as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            mol = Chem.MolFromSmiles(parts[0])
            if mol is None:
                continue
            bonds = double_bonds(mol)
            if not bonds:
                continue
            for name, stereo in (("cis", Chem.BondStereo.STEREOCIS), ("trans", Chem.BondStereo.STEREOTRANS)):
                m = Chem.Mol(mol)
                for idx, atoms in bonds:
                    b = m.GetBondWithIdx(idx)
                    b.SetStereoAtoms(atoms[0], atoms[2])
                    b.SetStereo(stereo)
                canonical = Chem.MolToSmiles(m)
                if "/" not in canonical and "\\" not in canonical:
                    continue
                lines.append(f"{canonical} {parts[1]}_{name}_c")
                # The random order is written from the canonical text read back (RDKit 2022.09 fails
                # on some molecules whose stereo was set by hand).
                lines.append(f"{Chem.MolToSmiles(Chem.MolFromSmiles(canonical), doRandom=True)} {parts[1]}_{name}_r")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    rdBase.SeedRandomNumberGenerator(139)
    main(sys.argv[1])
