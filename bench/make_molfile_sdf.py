#!/usr/bin/python3
"""Bulk benchmark data: an SD file made from the NCI sample of Debian's rdkit-data package (5,000
structures), never committed. Every benchmark that needs bulk data uses this script.

Usage: make_molfile_sdf.py OUT.sdf [RECORDS] [--distinct | --suppliers]

Without --distinct the 5,000 structures are written again and again (2D coordinates, the
structure's InChIKey as data item <INCHIKEY>, a running identifier as data item <ID>) until RECORDS
(default 100,000) are written; a structure that Open Babel makes no key of has no <INCHIKEY> item.
With --suppliers each of these records also carries the supplier lists of a catalogue, one row a
line: <SupplierName> holds one to four different names (drawn with a fixed seed) followed by the
first of them again in capitals; <SupplierIDs> has one row more than the names, <Saltdata> one row
fewer, and <Weight>, <CompoundIDs>, <Price> and <isGramm> one row a name. Every value but the names
is made of the list's prefix, the record's number and the row.
With --distinct every record is another structure: the samples themselves, then the samples with
one hydrogen of a carbon replaced by a small substituent, one position and substituent after the
other, then (for more records than those give) the samples with the hydrogens of two carbons
replaced, pair of positions after pair. Each record carries its InChIKey (<INCHIKEY>) and a running
identifier (<ID>); a structure whose InChIKey was already written is skipped, and the script checks
at the end that all keys are different and that RDKit's canonical SMILES of the written molfiles
are all different too. The structures are made by worker processes in a fixed order, so the file
is the same at every run (and its first records the same for every RECORDS).
The keys are Open Babel's (obabel, run on batches of structures), since Debian's RDKit is built
without InChI. They are made from the very molfiles that are written, so that a program reading the
file computes the same keys: the SMILES of a structure can carry stereo that its 2D molfile does not
(or the other way round), and a key of the SMILES then names another structure than the record's.
"""
import collections
import itertools
import multiprocessing
import os
import random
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


def candidates(mols):
    """What the distinct records are made of, in their order: (sample, ((carbon, substituent), ...))."""
    sites = [[a.GetIdx() for a in m.GetAtoms() if a.GetSymbol() == "C" and a.GetTotalNumHs() > 0] for m in mols]
    deepest = max(len(s) for s in sites)
    groups = range(len(SUBSTITUENTS))
    for n in range(len(mols)):
        yield n, ()
    for depth in range(deepest):
        for group in groups:
            for n, places in enumerate(sites):
                if depth < len(places):
                    yield n, ((places[depth], group),)
    for second in range(1, deepest):
        for first in range(second):
            for group in groups:
                for other in groups:
                    for n, places in enumerate(sites):
                        if second < len(places):
                            yield n, ((places[first], group), (places[second], other))


SUPPLIERS = ["Acme", "Borax", "Chemco", "Delta", "Enamine", "Fluka", "Gelest", "Hampton"]
# Each list with the rows it has beyond (or short of) the names.
SUPPLIER_LISTS = [("SupplierIDs", 1), ("Weight", 0), ("CompoundIDs", 0), ("Saltdata", -1), ("Price", 0),
                  ("isGramm", 0)]


def supplier_items(n, rng):
    distinct = rng.randint(1, 4)
    names = [SUPPLIERS[(n + 3 * r) % len(SUPPLIERS)] for r in range(distinct)]
    names.append(names[0].upper())
    items = [("SupplierName", names)]
    for name, extra in SUPPLIER_LISTS:
        items.append((name, ["%s%d-%d" % (name[:3], n + 1, r) for r in range(len(names) + extra)]))
    return "".join(">  <%s>\n%s\n\n" % (name, "\n".join(rows)) for name, rows in items)


def write_repeated(out, records, suppliers):
    blocks = [molblock(m) for m in samples()[:records]]
    keys = [">  <INCHIKEY>\n%s\n\n" % k if k else "" for k in inchikeys(blocks)]
    rng = random.Random(171)
    for n in range(records):
        out.write(blocks[n % len(blocks)])
        out.write("%s>  <ID>\n%d\n\n" % (keys[n % len(keys)], n + 1))
        if suppliers:
            out.write(supplier_items(n, rng))
        out.write("$$$$\n")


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


# The samples and substituents of the worker processes, which fork with them.
MADE_FROM = {}
WORKERS = min(8, os.cpu_count() or 1)
CHUNK = 2000


def made(chunk):
    """The molfile, InChIKey and canonical SMILES of each candidate of chunk that can be made."""
    blocks = []
    for n, changes in chunk:
        mol = MADE_FROM["samples"][n]
        for atom, group in changes:
            mol = substituted(mol, atom, MADE_FROM["groups"][group])
            if mol is None:
                break
        if mol is not None:
            blocks.append(molblock(mol))
    result = []
    for block, key in zip(blocks, inchikeys(blocks)):
        read = Chem.MolFromMolBlock(block)
        result.append((block, key, Chem.MolToSmiles(read) if read is not None else None))
    return result


def chunks(items):
    while True:
        chunk = list(itertools.islice(items, CHUNK))
        if not chunk:
            return
        yield chunk


def write_distinct(out, records):
    MADE_FROM["samples"] = samples()
    MADE_FROM["groups"] = [Chem.MolFromSmiles(s) for s in SUBSTITUENTS]
    keys, smiles = set(), set()
    written = 0
    todo = chunks(candidates(MADE_FROM["samples"]))
    with multiprocessing.get_context("fork").Pool(WORKERS) as pool:
        # Chunks are made ahead by the workers but taken in their order, so the file never depends on
        # which worker is faster.
        waiting = collections.deque()
        while written < records:
            while len(waiting) < 2 * WORKERS:
                chunk = next(todo, None)
                if chunk is None:
                    break
                waiting.append(pool.apply_async(made, (chunk,)))
            if not waiting:
                sys.exit("only %d distinct structures could be made" % written)
            for block, key, smile in waiting.popleft().get():
                if written == records:
                    break
                if key is None or key in keys:
                    continue
                keys.add(key)
                smiles.add(smile)
                written += 1
                out.write(block)
                out.write(">  <INCHIKEY>\n%s\n\n>  <ID>\n%d\n\n$$$$\n" % (key, written))
    # An independent check of the keys: RDKit's canonical SMILES of the written structures.
    if None in smiles or len(smiles) != written:
        sys.exit("%d records, but %d distinct canonical SMILES" % (written, len(smiles - {None})))


def main():
    args = [a for a in sys.argv[1:] if a not in ("--distinct", "--suppliers")]
    records = int(args[1]) if len(args) > 1 else 100000
    with open(args[0], "w", newline="\r\n") as out:
        if "--distinct" in sys.argv:
            write_distinct(out, records)
        else:
            write_repeated(out, records, "--suppliers" in sys.argv)


main()
