"""RDKit's rates for the molecules of an SD file in its binary form, repeated to N molecules:
Mol.ToBinary and Chem.Mol(bytes), molecules per second of processor time each, on one line."""
import sys
import time

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
path, count = sys.argv[1], int(sys.argv[2])
mols = [m for m in Chem.SDMolSupplier(path) if m is not None]
every = [mols[i % len(mols)] for i in range(count)]
start = time.process_time()
blobs = [m.ToBinary() for m in every]
written = time.process_time() - start
start = time.process_time()
back = [Chem.Mol(b) for b in blobs]
read = time.process_time() - start
print(count / written, count / read)
