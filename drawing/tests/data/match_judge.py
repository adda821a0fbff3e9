# Independent judge of substructure hit sets, run by matchcorpus_test.cpp.
# Usage: match_judge.py <dir> [limit]
# Writes <dir>/structures.sdf (real structures: RDKit's SD samples and the first compounds of its
# NCI SMILES sample laid out in 2D) and <dir>/queries.sdf (the queries as drawn, Kekule form, with
# wedges) and <dir>/chargeseparated.sdf (every structure of the NCI SMILES sample that has a bond
# between atoms of opposite charge, laid out alike), and prints for every query its name and the
# 1-based numbers of the structures it hits.
# The queries are matched as our matcher reads them: element and charge must be equal, a query
# ring bond needs a ring bond, an aromatic query bond an aromatic bond, any other bond the same
# type outside aromatic rings; hydrogens are not constrained unless drawn.
import sys
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")

SD_FILES = [
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
    "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
]
NCI_SMILES = "/usr/share/RDKit/Data/NCI/first_5K.smi"
QUERIES = [
    ("benzene", "c1ccccc1"), ("pyridine", "c1ccncc1"), ("cyclohexane", "C1CCCCC1"),
    ("carboxyl", "C(=O)O"), ("amide", "C(=O)N"), ("ester", "COC(=O)C"), ("ketone", "CC(=O)C"),
    ("amine", "CN"), ("chlorobenzene", "Clc1ccccc1"), ("thiophene", "c1ccsc1"), ("furan", "c1ccoc1"),
    ("imidazole", "c1cnc[nH]1"), ("indole", "c1ccc2[nH]ccc2c1"), ("naphthalene", "c1ccc2ccccc2c1"),
    ("sulfonamide", "S(=O)(=O)N"), ("carboxylate", "C(=O)[O-]"), ("ammonium", "[N+](C)(C)(C)C"),
    ("nitrile", "C#N"), ("urea", "NC(=O)N"), ("phosphate", "P(=O)(O)O"), ("alkene", "CC=CC"),
    ("piperidine", "C1CCNCC1"), ("nitro", "C[N+](=O)[O-]"), ("benzene_and_Cl", "c1ccccc1.Cl"),
    ("two_amides", "NC=O.NC=O"), ("fluoro", "CF"),
    ("alanine_L", "C[C@H](N)C(=O)O"), ("stereo_ring", "C[C@H]1CCCCN1"),
]


def smarts(m):
    """A SMARTS of query mol m with the matcher's atom and bond rules (DFS with ring closures)."""
    ri = m.GetRingInfo()
    seen, closures, parts, nextring = set(), {}, [], [1]
    ring_bonds = {}
    # Assign ring-closure digits with a first DFS.
    order, parent_bond = [], {}

    def bond_smarts(b):
        if b.GetIsAromatic():
            return ":"
        t = {Chem.BondType.SINGLE: "-", Chem.BondType.DOUBLE: "=", Chem.BondType.TRIPLE: "#"}[b.GetBondType()]
        return t + ("@" if ri.NumBondRings(b.GetIdx()) else "")

    def atom_smarts(a):
        return "[#%d;%+d]" % (a.GetAtomicNum(), a.GetFormalCharge()) if a.GetFormalCharge() else "[#%d;+0]" % a.GetAtomicNum()

    visited_bonds = set()

    def dfs1(i):
        seen.add(i)
        for nb in m.GetAtomWithIdx(i).GetNeighbors():
            j = nb.GetIdx()
            b = m.GetBondBetweenAtoms(i, j)
            if b.GetIdx() in visited_bonds:
                continue
            visited_bonds.add(b.GetIdx())
            if j in seen:
                ring_bonds[b.GetIdx()] = nextring[0]
                closures.setdefault(j, []).append((nextring[0], b))
                closures.setdefault(i, []).append((nextring[0], None))
                nextring[0] += 1
            else:
                dfs1(j)

    frags = []
    for start in range(m.GetNumAtoms()):
        if start not in seen:
            dfs1(start)
            frags.append(start)
    seen2, used = set(), set()

    def dfs2(i):
        seen2.add(i)
        s = atom_smarts(m.GetAtomWithIdx(i))
        for digit, b in closures.get(i, []):
            s += (bond_smarts(b) if b is not None else "") + "%%%d" % (digit + 10) if digit + 10 >= 10 else str(digit)
        kids = []
        for nb in m.GetAtomWithIdx(i).GetNeighbors():
            j = nb.GetIdx()
            b = m.GetBondBetweenAtoms(i, j)
            if b.GetIdx() in ring_bonds or b.GetIdx() in used or j in seen2:
                continue
            used.add(b.GetIdx())
            kids.append(bond_smarts(b) + dfs2(j))
        for k in kids[:-1]:
            s += "(" + k + ")"
        if kids:
            s += kids[-1]
        return s

    return ".".join(dfs2(f) for f in frags)


def neutralise(m):
    """Charge-separated single and double bonds become neutral bonds of one order higher, as the
    matcher compares them."""
    rw = Chem.RWMol(m)
    for b in rw.GetBonds():
        a1, a2 = b.GetBeginAtom(), b.GetEndAtom()
        c1, c2 = a1.GetFormalCharge(), a2.GetFormalCharge()
        if c1 * c2 >= 0 or b.GetBondType() not in (Chem.BondType.SINGLE, Chem.BondType.DOUBLE):
            continue
        b.SetBondType(Chem.BondType.DOUBLE if b.GetBondType() == Chem.BondType.SINGLE else Chem.BondType.TRIPLE)
        a1.SetFormalCharge(c1 - 1 if c1 > 0 else c1 + 1)
        a2.SetFormalCharge(c2 - 1 if c2 > 0 else c2 + 1)
    m = rw.GetMol()
    m.UpdatePropertyCache(strict=False)
    return m


def pattern(molblock):
    """RDKit's pattern for a query molblock: the SMARTS above, or the molecule itself (matched with
    chirality) when it has stereocentres. Returns (pattern, use chirality)."""
    qmol = Chem.MolFromMolBlock(molblock)
    chiral = any(a.GetChiralTag() != Chem.ChiralType.CHI_UNSPECIFIED for a in qmol.GetAtoms())
    return (qmol if chiral else Chem.MolFromSmarts(smarts(neutralise(qmol)))), chiral


def laid_out(m):
    """The molblock of SMILES molecule m laid out in 2D, Kekule form."""
    AllChem.Compute2DCoords(m)
    Chem.Kekulize(m, clearAromaticFlags=False)
    return Chem.MolToMolBlock(m, kekulize=True)


def main(out, limit):
    structures = []
    for path in SD_FILES:
        for block in open(path, encoding="latin-1").read().split("$$$$\n"):
            if "M  END" not in block:
                continue
            block = block[: block.index("M  END") + 6] + "\n"
            m = Chem.MolFromMolBlock(block)
            if m is not None:
                structures.append((block, m))
    count = 0
    separated = []
    for line in open(NCI_SMILES):
        m = Chem.MolFromSmiles(line.split()[0]) if line.strip() else None
        if m is None:
            continue
        if count < limit:
            block = laid_out(m)
            m2 = Chem.MolFromMolBlock(block)
            if m2 is not None:
                structures.append((block, m2))
                count += 1
        if any(b.GetBeginAtom().GetFormalCharge() * b.GetEndAtom().GetFormalCharge() < 0 for b in m.GetBonds()):
            separated.append(laid_out(m))
    with open(out + "/chargeseparated.sdf", "w") as f:
        for block in separated:
            f.write(block + "$$$$\n")

    with open(out + "/structures.sdf", "w") as f:
        for block, _ in structures:
            f.write(block + "$$$$\n")
    # The number of aromatic bonds of every structure: where the aromaticity models disagree, the
    # hit sets of aromatic and non-aromatic bond queries are not comparable.
    print("aromatic", " ".join(str(sum(b.GetIsAromatic() for b in m.GetBonds())) for _, m in structures))
    targets = [neutralise(m) for _, m in structures]
    qw = Chem.SDWriter(out + "/queries.sdf")
    qw.SetKekulize(True)
    for name, smi in QUERIES:
        q = Chem.MolFromSmiles(smi)
        AllChem.Compute2DCoords(q)
        Chem.rdDepictor.SetPreferCoordGen(False)
        q.SetProp("_Name", name)
        qw.write(q)
        patt, chiral = pattern(Chem.MolToMolBlock(q, kekulize=True))
        hits = [str(i + 1) for i, m in enumerate(targets) if m.HasSubstructMatch(patt, useChirality=chiral)]
        print(name, " ".join(hits))
    qw.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2000)
