# The source file and the judge of the main-road walk through the program (mainroad_test.cpp), with
# RDKit (python3-rdkit); run with Debian's /usr/bin/python3.
#
#   mainroad_judge.py make OUT.sdf N
# writes the first N structures of the NCI sample of Debian's rdkit-data that RDKit reads, laid out
# in 2D (Kekule form), each with three data items: <NSC_ID> (an identifier, "NSC-" and the sample's
# number), <NOTE> (a text of two lines: the sample's number, RDKit's formula) and <HEAVY_ATOMS> (a
# number: RDKit's count of heavy atoms).
#
#   mainroad_judge.py values SOURCE.sdf R...
# prints for each record number R (from 1) its three items, tab-separated, the text's lines joined
# by "|".
#
#   mainroad_judge.py hits SOURCE.sdf
# prints "aromatic" and RDKit's number of aromatic bonds of each record (-1 when RDKit cannot read
# it), then for the queries benzene, carboxyl and pyridine their name and the numbers (from 1) of
# the records RDKit's HasSubstructMatch finds them in, with the matcher's rules of
# drawing/tests/data/match_judge.py.
#
#   mainroad_judge.py molfile SMILES
# prints RDKit's molfile of the SMILES laid out in 2D (Kekule form), as a drawing program hands it over.
import os
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem, rdMolDescriptors

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../drawing/tests/data"))
import match_judge  # noqa: E402

RDLogger.DisableLog("rdApp.*")
NCI_SMILES = "/usr/share/RDKit/Data/NCI/first_5K.smi"
QUERIES = [("benzene", "c1ccccc1"), ("carboxyl", "C(=O)O"), ("pyridine", "c1ccncc1")]


def make(out, count):
    written = 0
    with open(out, "w") as f:
        for line in open(NCI_SMILES):
            parts = line.split()
            m = Chem.MolFromSmiles(parts[0]) if parts else None
            if m is None or m.GetNumAtoms() == 0:
                continue
            block = match_judge.laid_out(m)
            f.write(block)
            f.write(">  <NSC_ID>\nNSC-%s\n\n" % parts[1])
            f.write(">  <NOTE>\nNCI sample %s\nformula %s\n\n" % (parts[1], rdMolDescriptors.CalcMolFormula(m)))
            f.write(">  <HEAVY_ATOMS>\n%d\n\n$$$$\n" % m.GetNumHeavyAtoms())
            written += 1
            if written == count:
                break


def records(path):
    return [m for m in Chem.SDMolSupplier(path, removeHs=False, sanitize=False)]


def values(path, numbers):
    mols = records(path)
    for n in numbers:
        m = mols[n - 1]
        print("\t".join([m.GetProp("NSC_ID"), "|".join(m.GetProp("NOTE").splitlines()), m.GetProp("HEAVY_ATOMS")]))


def hits(path):
    mols = [m for m in Chem.SDMolSupplier(path, removeHs=False)]
    print("aromatic", " ".join(str(sum(b.GetIsAromatic() for b in m.GetBonds())) if m else "-1" for m in mols))
    targets = [match_judge.neutralise(m) if m else None for m in mols]
    for name, smiles in QUERIES:
        q = Chem.MolFromSmiles(smiles)
        AllChem.Compute2DCoords(q)
        patt, chiral = match_judge.pattern(Chem.MolToMolBlock(q, kekulize=True))
        found = [str(i + 1) for i, m in enumerate(targets) if m and m.HasSubstructMatch(patt, useChirality=chiral)]
        print(name, " ".join(found))


if sys.argv[1] == "make":
    make(sys.argv[2], int(sys.argv[3]))
elif sys.argv[1] == "values":
    values(sys.argv[2], [int(a) for a in sys.argv[3:]])
elif sys.argv[1] == "hits":
    hits(sys.argv[2])
elif sys.argv[1] == "molfile":
    sys.stdout.write(match_judge.laid_out(Chem.MolFromSmiles(sys.argv[2])))
