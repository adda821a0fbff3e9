# The judge of the SD export's round trip, with RDKit (python3-rdkit) and Open Babel (obabel).
#
#   /usr/bin/python3 roundtrip_judge.py make SOURCE.sdf
# writes the source: every record of the SD samples of Debian's rdkit-data as it stands, and the
# first 2,000 NCI SMILES with RDKit's 2D coordinates and the items NSC and SMILES; each record's
# title becomes its number and the item ROW holds it too.
#
#   /usr/bin/python3 roundtrip_judge.py judge SOURCE.sdf EXPORT.sdf
# compares the export (written with ROW as its ID field and title, with INCHI and INCHIKEY items)
# with the source: the record count; per record, as RDKit and as Open Babel read both files, the
# atoms other than hydrogens, the bonds between them and the item names and values (lines
# stripped, empty lines dropped, joined). The structures are judged against the database's own:
# the INCHIKEY item (the key the database holds) equals the InChIKey of Open Babel's reading of the
# export and, in its connectivity block, that of RDKit's reading (this RDKit has no InChI: Open
# Babel computes the key from what RDKit writes of its reading; RDKit reads the wedges that end at
# explicit hydrogens of a few flattened 3D records of the egfr sample otherwise than Open Babel and
# our InChI do), and the INCHI item equals Open Babel's InChI. Prints "compared N" and one
# line per difference (the first 30); exits with 1 when there is any.
#
#   /usr/bin/python3 roundtrip_judge.py keys SOURCE.sdf EXPORT.sdf
# judges the structures of an export titled by record number K, whose record K holds the
# structure of record (K - 1) mod S + 1 of the source's S records: Open Babel's InChIKey of each
# exported structure, and that of RDKit's reading of it (written again, as above), equal Open
# Babel's InChIKey of that source record. Prints "compared N" and the differences as above.
import subprocess
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import rdDepictor

RDLogger.DisableLog("rdApp.*")
SAMPLES = [
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
    "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
]
NCI = "/usr/share/RDKit/Data/NCI/first_5K.smi"


def records(text):
    """The records of an SD file's text, each without its "$$$$" line."""
    out, lines = [], []
    for line in text.splitlines():
        if line.startswith("$$$$"):
            out.append(lines)
            lines = []
        else:
            lines.append(line)
    return out


def items(lines):
    """The data items of a record: name -> value (lines stripped, empty dropped, joined)."""
    found, name, value = {}, None, []
    end = next((i for i, l in enumerate(lines) if l.startswith("M  END")), -1)
    for line in lines[end + 1:]:
        if line.startswith(">") and "<" in line and ">" in line[line.index("<"):]:
            if name is not None:
                found[name] = "".join(value)
            name = line[line.index("<") + 1:line.index(">", line.index("<"))]
            value = []
        elif name is not None and line.strip():
            value.append(line.strip())
    if name is not None:
        found[name] = "".join(value)
    return found


def make(path):
    row = 0
    with open(path, "w", newline="") as out:
        for sample in SAMPLES:
            for lines in records(open(sample, encoding="latin-1").read()):
                row += 1
                lines = [str(row)] + lines[1:]
                out.write("\n".join(lines) + "\n>  <ROW>\n%d\n\n$$$$\n" % row)
        for n, line in enumerate(open(NCI)):
            if n == 2000:
                break
            smiles, nsc = line.split()[:2]
            m = Chem.MolFromSmiles(smiles)
            if m is None:
                continue
            rdDepictor.Compute2DCoords(m)
            row += 1
            m.SetProp("_Name", str(row))
            block = Chem.MolToMolBlock(m)
            out.write(block + ">  <NSC>\n%s\n\n>  <SMILES>\n%s\n\n>  <ROW>\n%d\n\n$$$$\n" % (nsc, smiles, row))


def rdkit_view(path, rewrite=None):
    """ROW -> (atoms, bonds, items) as RDKit reads the file, hydrogens removed; RDKit's reading
    written again as an SD file named rewrite (when given), titled by ROW (without it, by the
    record's title)."""
    view = {}
    loose = Chem.SDMolSupplier(path, sanitize=False, removeHs=False)
    strict = Chem.SDMolSupplier(path, removeHs=False)
    with Chem.SDWriter(rewrite or "/dev/null") as out:
        for m, s in zip(loose, strict):
            if m is None:
                continue
            props = {k: "".join(l.strip() for l in m.GetProp(k).splitlines() if l.strip()) for k in m.GetPropNames()}
            heavy = Chem.RemoveHs(m, sanitize=False)
            view[props.get("ROW")] = (heavy.GetNumAtoms(), heavy.GetNumBonds(), props)
            if s is not None and rewrite:
                s.SetProp("_Name", props.get("ROW", s.GetProp("_Name")))
                out.write(s)
    return view


def obabel(args):
    return subprocess.run(["obabel"] + args, capture_output=True, text=True, encoding="latin-1").stdout


def obabel_view(path):
    """ROW -> (atoms, bonds, items) as Open Babel reads the file and writes it again, hydrogens
    removed."""
    view = {}
    for lines in records(obabel(["-isdf", path, "-osdf", "-d"])):
        counts = next((l for l in lines[3:4]), "")
        found = items(lines)
        view[found.get("ROW")] = (int(counts[0:3]), int(counts[3:6]), found)
    return view


def obabel_by_title(path, fmt):
    out = {}
    for line in obabel(["-isdf", path, "-o" + fmt, "-xt"]).splitlines():
        parts = line.split()
        if len(parts) >= 2:
            out[parts[-1]] = parts[0]
    return out


def judge(source, export):
    faults = []
    text = open(export, encoding="latin-1").read()
    exported = records(text)
    src_rd, exp_rd = rdkit_view(source), rdkit_view(export, export + ".rdexp.sdf")
    exp_rdkey = obabel_by_title(export + ".rdexp.sdf", "inchikey")
    src_ob, exp_ob = obabel_view(source), obabel_view(export)
    exp_key = obabel_by_title(export, "inchikey")
    exp_inchi = obabel_by_title(export, "inchi")
    if len(exported) != len(records(open(source, encoding="latin-1").read())):
        faults.append("record count %d differs from the source's" % len(exported))
    if len(exp_rd) != len(src_rd) or len(exp_ob) != len(src_ob):
        faults.append("read records: RDKit %d of %d, Open Babel %d of %d" % (len(exp_rd), len(src_rd), len(exp_ob), len(src_ob)))
    added = {"INCHI", "INCHIKEY"}
    compared = 0
    for row, (atoms, bonds, props) in src_rd.items():
        if row not in exp_rd:
            faults.append("row %s: RDKit does not read the export" % row)
            continue
        e = exp_rd[row]
        theirs = {k: v for k, v in e[2].items() if k not in added}
        if (atoms, bonds) != e[:2]:
            faults.append("row %s: RDKit atoms/bonds %s, exported %s" % (row, (atoms, bonds), e[:2]))
        if props != theirs:
            faults.append("row %s: RDKit items %s, exported %s" % (row, props, theirs))
        compared += 1
    for row, (atoms, bonds, props) in src_ob.items():
        e = exp_ob.get(row)
        if e is None:
            faults.append("row %s: Open Babel does not read the export" % row)
            continue
        theirs = {k: v for k, v in e[2].items() if k not in added}
        if (atoms, bonds, props) != (e[0], e[1], theirs):
            faults.append("row %s: Open Babel %s, exported %s" % (row, (atoms, bonds, props), (e[0], e[1], theirs)))
    for lines in exported:
        found = items(lines)
        row = found.get("ROW")
        if found.get("INCHIKEY", "") != exp_key.get(row, ""):
            faults.append("row %s: INCHIKEY item %s, Open Babel %s" % (row, found.get("INCHIKEY"), exp_key.get(row)))
        if found.get("INCHIKEY", "")[:14] != exp_rdkey.get(row, "")[:14]:
            faults.append("row %s: INCHIKEY item %s, RDKit's reading %s" % (row, found.get("INCHIKEY"), exp_rdkey.get(row)))
        if found.get("INCHI", "") != exp_inchi.get(row, ""):
            faults.append("row %s: INCHI item %s, Open Babel %s" % (row, found.get("INCHI"), exp_inchi.get(row)))
    print("compared %d" % compared)
    for f in faults[:30]:
        print(f)
    return 1 if faults else 0


def judge_keys(source, export):
    numbered = export + ".source.sdf"
    source_records = records(open(source, encoding="latin-1").read())
    with open(numbered, "w", newline="") as out:
        for row, lines in enumerate(source_records, 1):
            out.write("\n".join([str(row)] + lines[1:]) + "\n$$$$\n")
    wanted = obabel_by_title(numbered, "inchikey")
    rdkit_view(export, export + ".rdexp.sdf")
    readings = {"Open Babel": obabel_by_title(export, "inchikey"),
                "RDKit": obabel_by_title(export + ".rdexp.sdf", "inchikey")}
    faults = []
    exported = [l[0].strip() for l in records(open(export, encoding="latin-1").read())]
    if len(wanted) != len(source_records) or not exported:
        faults.append("Open Babel keys %d of %d source records, %d exported" % (len(wanted), len(source_records), len(exported)))
    for title in exported:
        key = wanted.get(str((int(title) - 1) % len(source_records) + 1))
        for reader, keys in readings.items():
            if keys.get(title) != key:
                faults.append("record %s: %s's reading %s, the source's %s" % (title, reader, keys.get(title), key))
    print("compared %d" % len(exported))
    for f in faults[:30]:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "keys":
        sys.exit(judge_keys(sys.argv[2], sys.argv[3]))
    else:
        sys.exit(judge(sys.argv[2], sys.argv[3]))
