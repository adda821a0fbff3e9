"""RDKit's side of the record grid's SD file tests.

write OUT N [YIELD COUNT NAME]: the first N NCI structures of rdkit-data with 2D coordinates and
    three data items, Yield (a number), Count (an integer) and Name (a text), or the names given,
    written by RDKit's SDWriter.
judge SOURCE WRITTEN: reads both files with SDMolSupplier and prints one line per difference:
    record counts, canonical SMILES, and the data items of each record (numbers compared as numbers).
"""
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")
NCI = "/usr/share/RDKit/Data/NCI/first_5K.smi"


def write(out, n, names=("Yield", "Count", "Name")):
    writer = Chem.SDWriter(out)
    written = 0
    with open(NCI) as smiles:
        for k, line in enumerate(smiles):
            if written == n:
                break
            mol = Chem.MolFromSmiles(line.split()[0])
            if mol is None or mol.GetNumAtoms() == 0:
                continue
            AllChem.Compute2DCoords(mol)
            mol.SetProp(names[0], "%.2f" % ((k % 97) / 100.0))
            mol.SetProp(names[1], str(k % 13 - 6))
            mol.SetProp(names[2], "NCI %s sample" % line.split()[1].strip())
            writer.write(mol)
            written += 1
    writer.close()


def records(name):
    return [m for m in Chem.SDMolSupplier(name, removeHs=False)]


def judge(source, written):
    ours, theirs = records(written), records(source)
    if len(ours) != len(theirs):
        print("records: %d written, %d in the source" % (len(ours), len(theirs)))
        return
    for k, (a, b) in enumerate(zip(ours, theirs), 1):
        if a is None or b is None:
            print("record %d does not read" % k)
            continue
        if Chem.MolToSmiles(a) != Chem.MolToSmiles(b):
            print("record %d: %s, source %s" % (k, Chem.MolToSmiles(a), Chem.MolToSmiles(b)))
        for item in ("Yield", "Count", "Name"):
            x, y = a.GetProp(item) if a.HasProp(item) else None, b.GetProp(item)
            same = x == y if item == "Name" else x is not None and float(x) == float(y)
            if not same:
                print("record %d item %s: %r, source %r" % (k, item, x, y))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]), *([sys.argv[4:7]] if len(sys.argv) > 4 else []))
    else:
        judge(sys.argv[2], sys.argv[3])
