# The source file and the judge of the SMILES list walk through the program (smileslist_test.cpp),
# with RDKit (python3-rdkit); run with Debian's /usr/bin/python3.
#
#   smileslist_judge.py make OUT.sdf N
# writes the first N structures of the NCI sample of Debian's rdkit-data that RDKit reads, laid out
# in 2D (Kekule form), each with the data item <ID> (the sample's number).
#
#   smileslist_judge.py compare SOURCE.sdf LIST.smi
# for each line of the SMILES list (SMILES, a tab, the ID), finds the source record with that ID and
# compares RDKit's canonical SMILES of the line's SMILES with that of the record's structure; prints
# "lines N", "ids N" (lines whose ID names a source record) and one line "differs ID reason" for
# each line that does not agree.
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")
NCI_SMILES = "/usr/share/RDKit/Data/NCI/first_5K.smi"


def make(out, count):
    written = 0
    with open(out, "w") as f:
        for line in open(NCI_SMILES):
            parts = line.split()
            m = Chem.MolFromSmiles(parts[0]) if parts else None
            if m is None or m.GetNumAtoms() == 0:
                continue
            AllChem.Compute2DCoords(m)
            Chem.Kekulize(m, clearAromaticFlags=False)
            f.write(Chem.MolToMolBlock(m, kekulize=True))
            f.write(">  <ID>\n%s\n\n$$$$\n" % parts[1])
            written += 1
            if written == count:
                break


def canonical(m):
    return Chem.MolToSmiles(m) if m is not None else None


def compare(source, listed):
    records = {}
    for m in Chem.SDMolSupplier(source):
        if m is not None:
            records[m.GetProp("ID")] = canonical(m)
    lines = ids = 0
    out = []
    for line in open(listed):
        line = line.rstrip("\r\n")
        if not line:
            continue
        lines += 1
        smiles, _, ident = line.partition("\t")
        if ident not in records:
            continue
        ids += 1
        ours = canonical(Chem.MolFromSmiles(smiles))
        if ours is None:
            out.append("differs %s RDKit cannot read the line's SMILES" % ident)
        elif ours != records[ident]:
            flat = [Chem.MolToSmiles(Chem.MolFromSmiles(s), isomericSmiles=False) for s in (ours, records[ident])]
            out.append("differs %s %s" % (ident, "stereo only" if flat[0] == flat[1] else "structure"))
    print("lines", lines)
    print("ids", ids)
    print("\n".join(out))


if sys.argv[1] == "make":
    make(sys.argv[2], int(sys.argv[3]))
elif sys.argv[1] == "compare":
    compare(sys.argv[2], sys.argv[3])
