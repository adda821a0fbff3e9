# Writes the 5,000 NCI SMILES of Debian's rdkit-data as SD records with RDKit's 2D coordinates, the
# NCI number as the title, to the file named by the first argument:
#   /usr/bin/python3 make_nci_sdf.py out.sdf
# With "--rewrite in.sdf out.sdf" it reads an SD file with RDKit instead and writes it again as RDKit
# writes it (an empty record where RDKit cannot read one), so that Open Babel's keys of a file
# written by another program can be taken from RDKit's reading of it.
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import rdDepictor

RDLogger.DisableLog("rdApp.*")
if sys.argv[1] == "--rewrite":
    with Chem.SDWriter(sys.argv[3]) as out:
        for m in Chem.SDMolSupplier(sys.argv[2], removeHs=False):
            out.write(m if m is not None else Chem.Mol())
else:
    with Chem.SDWriter(sys.argv[1]) as out:
        for line in open("/usr/share/RDKit/Data/NCI/first_5K.smi"):
            smiles, title = line.split()[:2]
            m = Chem.MolFromSmiles(smiles)
            if m is None:
                continue
            rdDepictor.Compute2DCoords(m)
            m.SetProp("_Name", title)
            out.write(m)
