#!/usr/bin/python3
"""Bulk benchmark data: an SD file made from the NCI sample of Debian's rdkit-data package (5,000
structures), never committed. Every benchmark that needs bulk data uses this script.

Usage: make_molfile_sdf.py OUT.sdf [RECORDS] [--distinct]

Without --distinct the 5,000 structures are written again and again (2D coordinates, the
structure's InChIKey as data item <INCHIKEY>, a running identifier as data item <ID>) until RECORDS
(default 100,000) are written; a structure that Open Babel makes no key of has no <INCHIKEY> item.
With --distinct every record is another structure: the samples themselves, then the samples with
one hydrogen of a carbon replaced by a small substituent, one position and substituent after the
other. Each record carries its InChIKey (<INCHIKEY>) and a running identifier (<ID>); a structure
whose InChIKey was already written is skipped, and the script checks at the end that all keys are
different.
The keys are Open Babel's (obabel, run on batches of structures), since Debian's RDKit is built
without InChI. They are made from the very molfiles that are written, so that a program reading the
file computes the same keys: the SMILES of a structure can carry stereo that its 2D molfile does not
(or the other way round), and a key of the SMILES then names another structure than the record's.
"""
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")
SOURCE = "/usr/share/RDKit/Data/NCI/first_5K.smi"
SUBSTITUENTS = ["C", "F", "Cl", "Br", "O", "N", "CC", "OC", "C#N", "C(F)(F)F", "C(=O)O", "S", "C=C", "I"]


def samples():
    result = []
    with open(SOURCE) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            mol = Chem.MolFromSmiles(parts[0])
            if mol is not None and 0 < mol.GetNumAtoms() <= 900:
                result.append(mol)
    return result


def molblock(mol):
    mol = Chem.Mol(mol)
    AllChem.Compute2DCoords(mol)
    Chem.Kekulize(mol, clearAromaticFlags=True)
    return Chem.MolToMolBlock(mol, kekulize=True)


def substituted(mol, atom, group):
    combo = Chem.RWMol(Chem.CombineMols(mol, group))
    combo.AddBond(atom, mol.GetNumAtoms(), Chem.BondType.SINGLE)
    result = combo.GetMol()
    try:
        Chem.SanitizeMol(result)
    except Exception:
        return None
    return result


def distinct(mols):
    """The samples, then the substituted samples, each structure once."""
    yield from mols
    groups = [Chem.MolFromSmiles(s) for s in SUBSTITUENTS]
    sites = [[a.GetIdx() for a in m.GetAtoms() if a.GetSymbol() == "C" and a.GetTotalNumHs() > 0] for m in mols]
    for depth in range(max(len(s) for s in sites)):
        for group in groups:
            for mol, places in zip(mols, sites):
                if depth < len(places):
                    result = substituted(mol, places[depth], group)
                    if result is not None:
                        yield result


def write_repeated(out, records):
    blocks = [molblock(m) for m in samples()[:records]]
    keys = [">  <INCHIKEY>\n%s\n\n" % k if k else "" for k in inchikeys(blocks)]
    for n in range(records):
        out.write(blocks[n % len(blocks)])
        out.write("%s>  <ID>\n%d\n\n$$$$\n" % (keys[n % len(keys)], n + 1))


def inchikeys(blocks):
    """Open Babel's InChIKey of each molfile (None where it makes none), in one run."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "candidates.sdf")
        with open(path, "w") as f:
            for n, block in enumerate(blocks):
                # The title line names the candidate in obabel's output.
                f.write("c%d\n%s$$$$\n" % (n, block.split("\n", 1)[1]))
        run = subprocess.run(["obabel", "-isdf", path, "-oinchikey", "-xt"], capture_output=True, text=True,
                             check=True)
    keys = [None] * len(blocks)
    for line in run.stdout.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[1].startswith("c") and len(parts[0]) == 27:
            keys[int(parts[1][1:])] = parts[0]
    return keys


def write_distinct(out, records):
    keys = set()
    written = []
    candidates = distinct(samples())
    while len(written) < records:
        batch = [molblock(m) for _, m in zip(range(max(2000, records - len(written) + 500)), candidates)]
        if not batch:
            sys.exit("only %d distinct structures could be made" % len(written))
        for block, key in zip(batch, inchikeys(batch)):
            if len(written) == records:
                break
            if key is None or key in keys:
                continue
            keys.add(key)
            written.append(key)
            out.write(block)
            out.write(">  <INCHIKEY>\n%s\n\n>  <ID>\n%d\n\n$$$$\n" % (key, len(written)))
    if len(set(written)) != len(written):
        sys.exit("two records have the same InChIKey")


def main():
    args = [a for a in sys.argv[1:] if a != "--distinct"]
    records = int(args[1]) if len(args) > 1 else 100000
    with open(args[0], "w", newline="\r\n") as out:
        if "--distinct" in sys.argv:
            write_distinct(out, records)
        else:
            write_repeated(out, records)


main()
