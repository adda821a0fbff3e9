"""The Morgan fingerprints (radius 2, 2,048 bits) the RDKit sides of the similarity benchmarks
compare: those of an SD file's readable records, with each record's "ID" (0 without one)."""
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem


def load(path):
    RDLogger.DisableLog("rdApp.*")
    ids, fingerprints = [], []
    for m in Chem.SDMolSupplier(path):
        if m is None:
            continue
        ids.append(int(m.GetProp("ID")) if m.HasProp("ID") else 0)
        fingerprints.append(AllChem.GetMorganFingerprintAsBitVect(m, 2, nBits=2048))
    return ids, fingerprints
