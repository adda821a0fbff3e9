# The judge of the document object's structure and formula answers (documentobject_test.cpp), with
# RDKit (python3-rdkit); run with Debian's /usr/bin/python3.
#
#   documentobject_judge.py CHECKS.tsv
# Each line of CHECKS.tsv is one check:
#   formula<TAB>TEXT<TAB>SOURCE.mol   the element counts of TEXT (each symbol followed by its count
#                                     when 2 or more) equal those of RDKit's CalcMolFormula of SOURCE
#   smiles<TAB>OURS.mol<TAB>SOURCE.mol the canonical SMILES of both molfiles are equal
# Prints "checked N" and one line "differs <line number> <reason>" for each check that fails.
import re
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

RDLogger.DisableLog("rdApp.*")


def counts(formula):
    found = {}
    for symbol, number in re.findall(r"([A-Z][a-z]?)(\d*)", formula):
        found[symbol] = found.get(symbol, 0) + (int(number) if number else 1)
    return found


def main(path):
    checked = 0
    for n, line in enumerate(open(path), 1):
        kind, first, source = line.rstrip("\n").split("\t")
        reference = Chem.MolFromMolFile(source)
        if reference is None:
            print("differs", n, "RDKit cannot read", source)
            continue
        if kind == "formula":
            ours, theirs = counts(first), counts(CalcMolFormula(reference))
            if ours != theirs:
                print("differs", n, first, CalcMolFormula(reference))
        else:
            mol = Chem.MolFromMolFile(first)
            if mol is None:
                print("differs", n, "RDKit cannot read", first)
                continue
            ours, theirs = Chem.MolToSmiles(mol), Chem.MolToSmiles(reference)
            if ours != theirs:
                print("differs", n, ours, theirs)
        checked += 1
    print("checked", checked)


main(sys.argv[1])
