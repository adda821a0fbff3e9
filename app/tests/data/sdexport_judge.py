# The judge of an SD file written through the document object (documentrecords_test.cpp), with
# RDKit (python3-rdkit) and Open Babel (the obabel program); run with Debian's /usr/bin/python3.
#
#   sdexport_judge.py FILE.sdf EXPECTED.smi
# EXPECTED.smi holds the SMILES of the database's records, one a line, in the file's order. Each
# reader must read as many records as the list holds, each with the canonical SMILES (its own) of
# the expected one. Prints "read N N" (RDKit's and Open Babel's counts) and one line "differs
# <reader> <record>" for each record whose structure is another.
import subprocess
import sys

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")


def obabel_canonical(arguments):
    done = subprocess.run(["obabel", *arguments, "-ocan"], capture_output=True, text=True, check=False)
    return [line.split("\t")[0].strip() for line in done.stdout.splitlines() if line.strip()]


def main(sdf, expected_file):
    expected = [line.strip() for line in open(expected_file) if line.strip()]
    ours = [Chem.MolToSmiles(m) if m is not None else "" for m in Chem.SDMolSupplier(sdf)]
    theirs = [Chem.MolToSmiles(Chem.MolFromSmiles(s)) for s in expected]
    babel = obabel_canonical(["-isdf", sdf])
    babel_expected = obabel_canonical(["-ismi", expected_file])
    print("read", len(ours), len(babel))
    for n, (a, b) in enumerate(zip(ours, theirs), 1):
        if a != b:
            print("differs rdkit", n)
    for n, (a, b) in enumerate(zip(babel, babel_expected), 1):
        if a != b:
            print("differs obabel", n)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
