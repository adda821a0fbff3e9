# The judge of an SD file the program wrote, with RDKit (python3-rdkit) and Open Babel (obabel).
#
#   /usr/bin/python3 firststeps_judge.py SOURCE.sdf EXPORT.sdf [N=SMILES...]
# reads the export with RDKit and with Open Babel and compares both readings with the source, record
# by record: the number of structures and each structure's InChIKey. The source's keys are Open
# Babel's of its molfiles. A record RDKit cannot read (or sanitize) is a difference. Open Babel's
# reading of the export gives its keys directly; this RDKit has no InChI, so RDKit's reading is
# written back as molfiles by RDKit and Open Babel computes their keys. Record N of the export is
# expected to hold the structure SMILES instead of the source's (a record edited in the program). Prints
# "source N rdkit N obabel N" and one line per difference (the first 30); exits with 1 when there is
# any.
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")


def obabel_keys(path):
    """The InChIKey of each record of the SD file, in order, as Open Babel reads it."""
    run = subprocess.run(["/usr/bin/obabel", path, "-isdf", "-oinchikey"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("obabel failed on %s: %s" % (path, run.stderr))
    return [line.split()[0] if line.strip() else "" for line in run.stdout.splitlines()]


def rdkit_keys(path):
    """The number of records RDKit reads from the SD file and the InChIKeys of its readings."""
    molecules = list(Chem.SDMolSupplier(path, removeHs=False))
    read = [m for m in molecules if m is not None]
    with tempfile.NamedTemporaryFile("w", suffix=".sdf", delete=False) as out:
        for m in read:
            out.write(Chem.MolToMolBlock(m) + "$$$$\n")
    try:
        return len(molecules), len(read), obabel_keys(out.name)
    finally:
        os.unlink(out.name)


def main():
    source, export = sys.argv[1], sys.argv[2]
    expected = obabel_keys(source)
    for edited in sys.argv[3:]:
        number, smiles = edited.split("=", 1)
        run = subprocess.run(["/usr/bin/obabel", "-:" + smiles, "-oinchikey"], capture_output=True, text=True)
        expected[int(number) - 1] = run.stdout.split()[0]
    records, read, by_rdkit = rdkit_keys(export)
    by_obabel = obabel_keys(export)
    print("source %d rdkit %d obabel %d" % (len(expected), read, len(by_obabel)))
    differences = []
    if read != records:
        differences.append("RDKit could not read %d of %d records" % (records - read, records))
    for reader, keys in (("RDKit", by_rdkit), ("Open Babel", by_obabel)):
        if len(keys) != len(expected):
            differences.append("%s: %d structures, source %d" % (reader, len(keys), len(expected)))
        for n, (got, want) in enumerate(zip(keys, expected), 1):
            if got != want:
                differences.append("%s: record %d has %s, source %s" % (reader, n, got, want))
    for line in differences[:30]:
        print(line)
    sys.exit(1 if differences else 0)


main()
