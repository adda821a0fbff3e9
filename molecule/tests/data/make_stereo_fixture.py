#!/usr/bin/python3
"""Writes stereo.txt: real molecules with stereo elements and the CIP labels RDKit gives them.

Usage: /usr/bin/python3 make_stereo_fixture.py > stereo.txt
Sources (Debian package rdkit-data): the records with a labelled stereocentre or double bond of
pubchem.200.sdf and NCI first_200.props.sdf (2D drawings with wedges) and of cdk2.sdf, bzr.sdf and
egfr.sdf (3D coordinates), at most 40 of each file (20 of egfr.sdf).
Labels come from RDKit's new CIP labeller (rdCIPLabeler), which follows the 2013 rules.
Format per molecule: "M <source>:<record> <2D|3D>", then one line per atom
"A <element> <valence> <charge> <isotope difference> <x> <y> <z>" (molfile coordinates, y up),
per bond "B <atom> <atom> <type>" (1-3 orders of the Kekule form, 9 wedge, 10 hashed wedge, 11
either, always starting at the atom where the drawing starts it), then "R <atom> <R|S>" and
"E <bond> <E|Z>" for the labels.
"""
from rdkit import Chem, RDLogger
from rdkit.Chem import rdCIPLabeler

RDLogger.DisableLog("rdApp.*")
DATA = "/usr/share/RDKit/"
SOURCES = [  # name, file, most records taken
    ("pubchem", DATA + "Projects/DbCLI/testData/pubchem.200.sdf", 40),
    ("nci", DATA + "Data/NCI/first_200.props.sdf", 40),
    ("cdk2", DATA + "Contrib/Fastcluster/testdata/cdk2.sdf", 40),
    ("bzr", DATA + "Projects/DbCLI/testData/bzr.sdf", 40),
    ("egfr", DATA + "Contrib/PBF/testData/egfr.sdf", 20),
]
PERIODIC = Chem.GetPeriodicTable()
WEDGE = {1: 9, 6: 10, 4: 11}

for name, path, most in SOURCES:
    written = 0
    for record, mol in enumerate(Chem.SDMolSupplier(path, removeHs=False)):
        if mol is None or written == most:
            continue
        rdCIPLabeler.AssignCIPLabels(mol)
        atoms = [(a.GetIdx() + 1, a.GetProp("_CIPCode")) for a in mol.GetAtoms()
                 if a.HasProp("_CIPCode") and a.GetProp("_CIPCode") in ("R", "S")]
        bonds = [(b.GetIdx() + 1, b.GetProp("_CIPCode")) for b in mol.GetBonds()
                 if b.HasProp("_CIPCode") and b.GetProp("_CIPCode") in ("E", "Z")]
        if not atoms and not bonds:
            continue
        written += 1
        conf = mol.GetConformer()
        Chem.Kekulize(mol, clearAromaticFlags=True)
        print("M %s:%d %s" % (name, record + 1, "3D" if conf.Is3D() else "2D"))
        for atom in mol.GetAtoms():
            order = sum(int(b.GetBondTypeAsDouble()) for b in atom.GetBonds())
            radicals = atom.GetNumRadicalElectrons()
            valence = atom.GetTotalNumHs() + order + abs(atom.GetFormalCharge()) + radicals
            isotope = atom.GetIsotope()
            difference = isotope - round(PERIODIC.GetAtomicWeight(atom.GetAtomicNum())) if isotope else 0
            p = conf.GetAtomPosition(atom.GetIdx())
            print("A %d %d %d %d %.4f %.4f %.4f" % (atom.GetAtomicNum(), valence, atom.GetFormalCharge(),
                                                  difference, p.x, p.y, p.z))
        for bond in mol.GetBonds():
            kind = int(bond.GetBondTypeAsDouble())
            stereo = bond.GetIntProp("_MolFileBondStereo") if bond.HasProp("_MolFileBondStereo") else 0
            if kind == 1 and stereo in WEDGE:
                kind = WEDGE[stereo]
            print("B %d %d %d" % (bond.GetBeginAtomIdx() + 1, bond.GetEndAtomIdx() + 1, kind))
        for index, label in atoms:
            print("R %d %s" % (index, label))
        for index, label in bonds:
            print("E %d %s" % (index, label))
