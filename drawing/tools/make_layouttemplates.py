#!/usr/bin/python3
"""Writes drawing/layouttemplatesdata.{h,cpp}: the built-in layout templates as coordinate strings.

Each template is a ring-system core drawn the way a chemist draws it. A template text is the atom
count (two digits), per atom a code ("A" any atom, "E" any atom with exactly the template's number
of neighbours) and x, y as four digits each (value times 10000, 0.0000 to 0.9999, one scale for
both axes), the bond count (two digits) and per bond its two atom numbers (two digits each). Every
template bond is an "any" bond, so only the graph and the drawing matter.

The coordinates come from RDKit (its own depiction or CoordGen), from a planar barycentric
embedding with equalised bond lengths for cages, or are written by hand where a chemist's
conventional drawing is better; for each template the cleanest candidate is kept. Atoms that the
drawing leaves no room for a substituent get the code "E" (see enclosed_atoms()), all others "A".
The 23 largest templates are split into near-equal pieces in the last two groups; single strings
may run longer than 255 characters. The generation fails when a drawing or the set breaks
one of the checks in check_template() and check_set().

Run from the repository root:  /usr/bin/python3 drawing/tools/make_layouttemplates.py
Optional: --sheet FILE.png draws every template on a contact sheet for a visual check.
"""
import math
import statistics
import sys

import numpy as np
from rdkit import Chem
from rdkit.Chem import rdDepictor
from rdkit.Chem.Draw import rdMolDraw2D

# The first template is fixed: bicyclo[1.1.1]pentane in perspective.
FIRST = "05A53816506A53810000A00008692A99998857A6567442806020101030401050203050504"

# Template groups: (number of strings, strings joined into one template).
GROUPS = [(124, 1), (12, 1), (10, 1), (14, 1), (12, 1), (40, 2), (12, 4)]

# Number of templates per atom count.
SIZES = {5: 3, 6: 4, 7: 6, 8: 13, 9: 16, 10: 18, 11: 21, 12: 14, 13: 14, 14: 18, 15: 9, 16: 14,
         17: 3, 18: 9, 19: 2, 20: 9, 21: 3, 22: 5, 23: 1, 24: 5, 25: 1, 26: 1, 28: 2, 30: 1, 36: 1,
         42: 1, 60: 1}


def vb(a, b, c, *bridges):
    """SMILES of the von Baeyer ring system bicyclo[a.b.c] with secondary bridges (atoms, x, y),
    atoms numbered from 1 as in the name."""
    edges = []
    ring = list(range(1, a + b + 3))
    for i in range(len(ring)):
        edges.append((ring[i], ring[(i + 1) % len(ring)]))
    n = a + b + 2

    def bridge(d, x, y):
        nonlocal n
        prev = x
        for _ in range(d):
            n += 1
            edges.append((prev, n))
            prev = n
        edges.append((prev, y))

    bridge(c, 1, a + 2)
    for d, x, y in bridges:
        bridge(d, x, y)
    mol = Chem.RWMol()
    for _ in range(n):
        mol.AddAtom(Chem.Atom(6))
    for x, y in edges:
        mol.AddBond(x - 1, y - 1, Chem.BondType.SINGLE)
    m = mol.GetMol()
    Chem.SanitizeMol(m)
    return Chem.MolToSmiles(m)


def graph_mol(n, edges):
    rw = Chem.RWMol()
    for _ in range(n):
        rw.AddAtom(Chem.Atom(6))
    for a, b in edges:
        rw.AddBond(a, b, Chem.BondType.SINGLE)
    m = rw.GetMol()
    # a metal centre has more bonds than a carbon may: its valence is not checked
    degree = [a.GetDegree() for a in m.GetAtoms()]
    Chem.SanitizeMol(m, Chem.SANITIZE_ALL ^ Chem.SANITIZE_PROPERTIES if max(degree, default=0) > 4
                     else Chem.SANITIZE_ALL)
    return m


def edges_by_distance(points, length):
    n = len(points)
    return [(i, j) for i in range(n) for j in range(i + 1, n)
            if abs(math.dist(points[i], points[j]) - length) < 1e-6]


def polyhedron(points, length):
    """Graph of a polyhedron given by its vertices and edge length (drawn later)."""
    return ("graph", len(points), edges_by_distance(points, length), None)


PHI = (1 + 5 ** 0.5) / 2


def signed(v):
    out = [()]
    for x in v:
        out = [o + (s,) for o in out for s in ((x, -x) if x else (x,))]
    return out


def cyclic(v):
    return [v, (v[1], v[2], v[0]), (v[2], v[0], v[1])]


dodecahedron = polyhedron(sorted({p for v in [(1, 1, 1)] + cyclic((0, 1 / PHI, PHI)) for p in signed(v)}),
                          2 / PHI)
# C60: the even (here: cyclic) permutations of three coordinate triples, all sign changes
fullerene = polyhedron(sorted({p for base in [(0, 1, 3 * PHI), (1, 2 + PHI, 2 * PHI), (PHI, 2, PHI ** 3)]
                               for v in cyclic(base) for p in signed(v)}), 2)

HEX_DIRS = [(1, 0), (0, 1), (-1, 1), (-1, 0), (0, -1), (1, -1)]


def benzenoid(hexes):
    """A fused benzenoid system drawn on the hexagonal lattice; hexes in axial coordinates."""
    index, coords, edges = {}, [], set()
    for q, r in hexes:
        cx, cy = math.sqrt(3) * (q + r / 2), 1.5 * r
        corner = []
        for k in range(6):
            a = math.radians(30 + 60 * k)
            key = (round(cx + math.cos(a), 3), round(cy + math.sin(a), 3))
            if key not in index:
                index[key] = len(coords)
                coords.append(key)
            corner.append(index[key])
        for k in range(6):
            edges.add(tuple(sorted((corner[k], corner[(k + 1) % 6]))))
    return ("graph", len(coords), sorted(edges), coords)


def prism(k):
    """A k-sided prismane: two k-rings joined atom to atom (edge lengths all equal)."""
    side = 2 * math.sin(math.pi / k)
    pts = [(math.cos(2 * math.pi * i / k), math.sin(2 * math.pi * i / k), z)
           for z in (0, side) for i in range(k)]
    return polyhedron(pts, side)


def graph(n, edges, coords=None):
    return ("graph", n, sorted(tuple(sorted(e)) for e in edges), coords)


def tetrapyrrole(bridged_pairs):
    """Four five-membered rings (N inwards) on the sides of a square, joined at the corners by one
    carbon where `bridged_pairs` says so and directly otherwise; drawn the conventional way."""
    coords, edges = [], []
    ca = []
    R = 1 / (2 * math.sin(math.pi / 5))
    D = 2.35
    for i in range(4):
        th = math.pi / 2 * i
        ux, uy = math.cos(th), math.sin(th)
        cx, cy = D * ux, D * uy

        def vertex(turn):
            a = math.atan2(-uy, -ux) + math.radians(turn)
            return (cx + R * math.cos(a), cy + R * math.sin(a))

        base = len(coords)
        coords += [vertex(0), vertex(72), vertex(144), vertex(216), vertex(288)]
        edges += [(base + j, base + (j + 1) % 5) for j in range(5)]
        ca.append((base + 1, base + 4))
    for i in range(4):
        a, b = ca[i][1], ca[(i + 1) % 4][0]
        if bridged_pairs[i]:
            m = len(coords)
            mx = (coords[a][0] + coords[b][0]) / 2
            my = (coords[a][1] + coords[b][1]) / 2
            r = math.hypot(mx, my)
            coords.append((mx * (r + 0.45) / r, my * (r + 0.45) / r))
            edges += [(a, m), (m, b)]
        else:
            edges.append((a, b))
    return graph(len(coords), edges, coords)


def chelate(items, span, bond=1.0):
    """A metal (atom 0) in the centre with, counter-clockwise, a chelate ring of each size in
    `items` (1: a single ligand atom), evenly spaced. A ring takes `span` degrees at the metal,
    its donors `bond` from it; its other atoms lie on an arc bulging outwards with bond-length
    steps."""
    coords, edges = [(0.0, 0.0)], []
    half = math.radians(span) / 2
    width = [2 * half if size > 1 else 0.0 for size in items]
    gap = (2 * math.pi - sum(width)) / len(items)
    axis = math.pi / 2 - width[0] / 2 - gap
    for k, size in enumerate(items):
        axis += width[k - 1] / 2 + gap + width[k] / 2 if k else width[0] / 2 + gap
        turn = axis - math.pi / 2
        if size == 1:
            coords.append((bond * math.cos(axis), bond * math.sin(axis)))
            edges.append((0, len(coords) - 1))
            continue
        # the ring's far atoms on a circle through both donors, centred on the axis at distance c
        steps = size - 2
        dx, dy = bond * math.sin(half), bond * math.cos(half)

        def chord(c):
            r = math.hypot(dx, c - dy)
            near = math.atan2(dx, c - dy)
            return 2 * r * math.sin((2 * math.pi - 2 * near) / (2 * steps)), r, near

        lo, hi = -3.0, 3.0
        for _ in range(100):
            mid = (lo + hi) / 2
            lo, hi = (lo, mid) if chord(mid)[0] > 1 else (mid, hi)
        c = (lo + hi) / 2
        _, r, near = chord(c)
        first = len(coords)
        for j in range(steps + 1):
            # from one donor round the far side to the other
            t = near + j * (2 * math.pi - 2 * near) / steps
            lx, ly = r * math.sin(t), c - r * math.cos(t)
            coords.append((lx * math.cos(turn) - ly * math.sin(turn), lx * math.sin(turn) + ly * math.cos(turn)))
        ring_atoms = list(range(first, len(coords)))
        edges += [(0, ring_atoms[0]), (0, ring_atoms[-1])]
        edges += [(ring_atoms[j], ring_atoms[j + 1]) for j in range(len(ring_atoms) - 1)]
    return graph(len(coords), edges, coords)


def metallocene():
    """The metal (atom 0) between two cyclopentadienyl rings seen in perspective, one above and one
    below, each with a corner towards the metal; the metal is bonded to every ring atom."""
    coords, edges = [(0.0, 0.0)], []
    for side in (1, -1):
        first = len(coords)
        for k in range(5):
            t = math.radians(-90 * side + 72 * k)
            coords.append((math.cos(t), side * 1.5 + 0.5 * math.sin(t)))
        edges += [(first + k, first + (k + 1) % 5) for k in range(5)] + [(0, first + k) for k in range(5)]
    return graph(len(coords), edges, coords)


def ring(n):
    return "C1" + "C" * (n - 1) + "1"


# (name, SMILES of the core or a built graph, options). Options: method ("rdkit", "coordgen",
# "tutte", "relax", "any"), cage (may be drawn in perspective, with crossings), crossings (allowed
# bond crossings), spread (allowed bond length range relative to the median), coords (hand-written
# coordinates in SMILES atom order).
CANDIDATES = [
    # 5 atoms
    ("bicyclo[2.1.0]pentane", "C1CC2CC12", {}),
    ("spiro[2.2]pentane", "C1CC11CC1", {}),
    # 6
    ("bicyclo[2.1.1]hexane", vb(2, 1, 1), {}),
    ("prismane", prism(3), {"cage": True}),
    ("benzvalane", "C1CC2C3C1C23", {}),
    ("spiro[2.3]hexane", "C1CC12CCC2", {}),
    # 7
    # The one-atom bridge outside, where its substituents (the gem-dimethyl of camphor and bornane)
    # have room; one two-atom bridge drawn across the inside.
    ("norbornane", "C1CC2CCC1C2", {"coords": [(0.38, 0.0), (-0.38, 0.0), (-0.95, 0.2), (-0.5, -0.65),
                                               (0.5, -0.65), (0.95, 0.2), (0.0, 0.85)]}),
    ("bicyclo[3.1.1]heptane", vb(3, 1, 1), {}),
    ("bicyclo[3.2.0]heptane", vb(3, 2, 0), {}),
    ("quadricyclane", "C1C2C3C1C4C2C34", {"cage": True}),
    ("bicyclo[4.1.0]heptane", vb(4, 1, 0), {}),
    ("spiro[3.3]heptane", "C1CC2(C1)CCC2", {}),
    # 8
    ("bicyclo[2.2.2]octane", vb(2, 2, 2), {}),
    ("cubane", prism(4), {"cage": True}),
    ("bicyclo[3.2.1]octane", vb(3, 2, 1), {}),
    ("bicyclo[3.3.0]octane", vb(3, 3, 0), {}),
    ("bicyclo[4.2.0]octane", vb(4, 2, 0), {}),
    ("bicyclo[4.1.1]octane", vb(4, 1, 1), {}),
    ("bicyclo[5.1.0]octane", vb(5, 1, 0), {}),
    ("spiro[3.4]octane", "C1CCC2(C1)CCC2", {}),
    ("spiro[2.5]octane", "C1CCC2(CC1)CC2", {}),
    ("semibullvalane", vb(3, 3, 0, (0, 2, 8)), {}),
    ("tricyclo[3.2.1.0(2,4)]octane", vb(3, 2, 1, (0, 2, 4)), {}),
    ("tricyclo[3.3.0.0(3,7)]octane", vb(3, 3, 0, (0, 3, 7)), {"cage": True}),
    ("ladderane tricyclo[4.2.0.0(2,5)]octane", vb(4, 2, 0, (0, 2, 5)), {}),
    # 9
    ("bicyclo[3.3.1]nonane", vb(3, 3, 1), {}),
    ("bicyclo[3.2.2]nonane", vb(3, 2, 2), {}),
    ("bicyclo[4.2.1]nonane", vb(4, 2, 1), {}),
    ("indane", "c1ccc2c(c1)CCC2", {}),
    ("spiro[4.4]nonane", "C1CCC2(C1)CCCC2", {}),
    ("spiro[3.5]nonane", "C1CCC2(CC1)CCC2", {}),
    ("bicyclo[6.1.0]nonane", vb(6, 1, 0), {}),
    ("bicyclo[5.2.0]nonane", vb(5, 2, 0), {}),
    ("homocubane", "C12CC3C4C1C5C2C3C45", {"cage": True}),
    ("noradamantane", vb(3, 3, 1, (0, 3, 7)), {"cage": True}),
    ("brendane", vb(4, 2, 1, (0, 3, 7)), {"cage": True}),
    ("tropane", "CN1C2CCC1CCC2", {}),
    ("nopinane", "CC1(C)C2CCCC1C2", {}),
    ("barbaralane", vb(3, 3, 1, (0, 2, 8)), {}),
    ("bicyclo[5.1.1]nonane", vb(5, 1, 1), {}),
    ("tricyclo[4.2.1.0(2,5)]nonane", vb(4, 2, 1, (0, 2, 5)), {}),
    # 10
    ("adamantane", "C1C2CC3CC1CC(C2)C3", {"cage": True}),
    ("naphthalene", "c1ccc2ccccc2c1", {}),
    ("azulene", "c1ccc2cccc2cc1", {}),
    ("pinane", "CC1CCC2CC1C2(C)C", {}),
    ("triquinacane", vb(5, 2, 1, (0, 4, 10)), {}),
    ("spiro[4.5]decane", "C1CCC2(CC1)CCCC2", {}),
    ("bicyclo[3.3.2]decane", vb(3, 3, 2), {}),
    ("bicyclo[4.2.2]decane", vb(4, 2, 2), {}),
    ("bicyclo[4.3.1]decane", vb(4, 3, 1), {}),
    ("pentaprismane", prism(5), {"cage": True}),
    ("basketane", vb(4, 4, 0, (0, 2, 5), (0, 3, 8), (0, 4, 7)), {"cage": True}),
    ("bullvalane", vb(3, 3, 2, (0, 2, 8)), {}),
    ("carane", "CC1CCC2C(C1)C2(C)C", {}),
    ("fenchane", "CC12CCC(C1)C(C)(C)C2", {}),
    ("tetrahydrodicyclopentadiene", vb(5, 2, 1, (0, 2, 6)), {}),
    ("protoadamantane", vb(4, 3, 1, (0, 3, 8)), {"cage": True}),
    ("scopine core", "CN1C2CCCC1C1OC21", {}),
    # 11
    ("benzonorbornane", "C1CC2CC1c1ccccc21", {}),
    ("spiro[5.5]undecane", "C1CCC2(CC1)CCCCC2", {}),
    ("benzocycloheptene", "c1ccc2c(c1)CCCCC2", {}),
    ("homoadamantane", vb(4, 3, 1, (1, 3, 8)), {"cage": True}),
    ("bicyclo[3.3.3]undecane", vb(3, 3, 3), {}),
    ("bicyclo[4.4.1]undecane", vb(4, 4, 1), {}),
    # two chelate rings and two single ligands (cis- or trans-[Co(en)2X2]), the single ones between
    # the rings
    ("bis-chelate with two further ligands", chelate([5, 1, 5, 1], 80), {}),
    ("PCU cage", vb(5, 4, 0, (0, 2, 6), (0, 3, 10), (0, 5, 9)), {"cage": True}),
    ("trishomocubane", vb(6, 3, 0, (0, 2, 6), (0, 3, 10), (0, 5, 9)), {"cage": True}),
    ("cyclopropa[b]naphthalene", "C1c2cc3ccccc3cc21", {}),
    ("tricyclo[5.2.2.0(2,6)]undecane", vb(5, 2, 2, (0, 2, 6)), {}),
    ("bicyclo[5.3.1]undecane", vb(5, 3, 1), {}),
    ("ferrocene", metallocene(), {"cage": True, "crossings": 4}),
    ("linear triquinane", "C1CC2CC3CCCC3C2C1", {}),
    ("angular triquinane", "C1CC2CCC3CCCC23C1", {}),
    ("spiro[cyclopentane-1,2'-norbornane]", "C1CCC2(C1)CC1CCC2C1", {}),
    ("bicyclo[6.3.0]undecane", vb(6, 3, 0), {}),
    ("caryophyllane core", vb(7, 2, 0), {}),
    ("bicyclo[5.2.2]undecane", vb(5, 2, 2), {}),
    ("cycloundecane", ring(11), {"method": "coordgen"}),
    ("spiro[cyclopropane-1,2'-bicyclo[2.2.2]octane]", "C12C3(CC3)CC(CC1)CC2", {}),
    # 12
    ("acenaphthene", "C1Cc2cccc3cccc1c23", {}),
    ("biphenylene", "c1ccc2c(c1)-c1ccccc-21", {}),
    ("hexaprismane", prism(6), {"cage": True}),
    ("benzobicyclo[2.2.2]octene", "C1CC2CCC1c1ccccc12", {}),
    ("tricyclo[4.2.2.2(2,5)]dodecane", vb(4, 2, 2, (2, 2, 5)), {}),
    ("bicyclo[5.5.0]dodecane", vb(5, 5, 0), {}),
    ("benzocyclooctene", "c1ccc2c(c1)CCCCCC2", {}),
    ("tetracyclododecane", "C1CC2CC1C1C3CCC(C3)C21", {}),
    ("cyclododecane", ring(12), {"method": "coordgen"}),
    ("[4.4.2]propellane", vb(4, 4, 2, (0, 1, 6)), {}),
    ("s-indacene", "C1Cc2cc3CCCc3cc2C1", {}),
    ("as-indacene", "C1Cc2ccc3CCCc3c2C1", {}),
    ("benzomorphan core", "C1CC2Cc3ccccc3C1CN2", {}),
    ("spiro[5.6]dodecane", "C1CCC2(CC1)CCCCCC2", {}),
    # 13
    ("fluorene", "c1ccc2c(c1)Cc1ccccc12", {}),
    ("phenalene", "C1C=Cc2cccc3cccc1c23", {}),
    ("benz[e]indane", "C1Cc2c(C1)ccc1ccccc12", {}),
    ("benz[f]indane", "C1Cc2cc3ccccc3cc2C1", {}),
    ("cyclotridecane", ring(13), {"method": "coordgen"}),
    ("spiro[cyclopentane-1,1'-indane]", "C1CCC2(C1)CCc1ccccc12", {}),
    ("cytisine core", "C1NCC2CC1C1=CC=CCN1C2", {}),
    ("benzobicyclo[3.1.1]heptene", "C1C2CC1c1ccccc1C2", {}),
    ("spiro[cyclopentane-1,2'-indane]", "C1CCC2(C1)Cc1ccccc1C2", {}),
    # a six-coordinate metal with three chelate rings (ethylenediamine, oxalate): the rings 40 degrees
    # apart, so that the donor atoms of neighbouring rings keep clear of each other
    ("tris-chelate, five-membered rings", chelate([5, 5, 5], 80), {}),
    ("spiro[4.8]tridecane", "C1CCC2(C1)CCCCCCCC2", {}),
    ("pleiadene core", "C1CCc2cccc3cccc(C1)c23", {}),
    # 14
    ("anthracene", "c1ccc2cc3ccccc3cc2c1", {}),
    ("phenanthrene", "c1ccc2c(c1)ccc1ccccc12", {}),
    ("spiro[5.8]tetradecane", "C1CCC2(CC1)CCCCCCCC2", {}),
    ("cyclotetradecane", ring(14), {"method": "coordgen"}),
    ("benz[a]azulene", "c1ccc2c(c1)cc1cccccc12", {}),
    ("pyracene", "C1Cc2ccc3CCc4ccc1c2c34", {}),
    ("spiro[cyclohexane-1,1'-indane]", "C1CCC2(CC1)CCc1ccccc12", {}),
    ("ketotifen core", "C1c2ccccc2C=Cc2sccc21", {}),
    ("benzo-fused tropane", "C1CC2Cc3ccccc3CC1N2", {}),
    ("spiro[cyclohexane-1,1'-tetralin]", "C1CCC2(CC1)CCCc1ccccc12", {}),
    ("dibenzo[a,c]cyclooctane", "c1ccc2c(c1)CCCCc1ccccc12", {}),
    ("norbornane-fused indole", "C1CC2CC1c1c2[nH]c2ccccc12", {}),
    ("spiro[cyclobutane-1,1'-tetralin]", "C1CC2(C1)CCCc1ccccc12", {}),
    ("spiro[chromane-2,1'-cyclopentane]", "C1CCC2(C1)CCc1ccccc1O2", {}),
    ("angular 6-7-5 ring system", "C1CCC2C(C1)C1CCCC1CCC2", {}),
    ("dispiro[4.1.4.1]", "C1CCC2(C1)CC1(CCCC1)C2", {}),
    ("bicyclo[4.4.4]tetradecane", vb(4, 4, 4), {}),
    ("5-8-5 fusicoccane core", "C1CC2CC3CCCC3CCCC2C1", {}),
    ("[1.1]paracyclophane", "C1c2ccc(cc2)Cc2ccc1cc2", {}),
    ("spiro[cyclohexane-1,2'-indane]", "C1CCC2(CC1)Cc1ccccc1C2", {}),
    ("cyclobuta-acenaphthene", "C1CC2C1c1cccc3cccc2c13", {}),
    ("spiro[cyclopentane-1,1'-tetralin]", "C1CCC2(C1)CCCc1ccccc12", {}),
    ("spiro[5.7]tridecane", "C1CCC2(CC1)CCCCCCC2", {}),
    # 15
    ("dibenzosuberane", "c1ccc2c(c1)CCc1ccccc1C2", {}),
    ("spiro[cyclopropane-1,9'-fluorene]", "C1CC11c2ccccc2-c2ccccc12", {}),
    ("varenicline core", "C1NCC2CC1c1cc3nccnc3cc12", {}),
    ("9,10-methanoanthracene", "C1C2c3ccccc3C1c1ccccc12", {}),
    ("15-crown-5", "C1COCCOCCOCCOCCO1", {"method": "coordgen"}),
    ("spiro[chromane-2,4'-piperidine]", "C1CNCCC12CCc1ccccc1O2", {}),
    ("tetrahydro-1,4-methanoanthracene", "C1CC2CC1c1cc3ccccc3cc12", {}),
    ("cyclopenta[def]phenanthrene", "C1c2cccc3ccc4cccc1c4c32", {}),
    ("ergoline fragment", "C1CC2Cc3c[nH]c4cccc(C2=C1)c34", {}),
    # 16
    ("pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34", {}),
    ("fluoranthene", "c1ccc2c(c1)-c1cccc3cccc-2c13", {}),
    ("[2.2]paracyclophane", "C1Cc2ccc(cc2)CCc2ccc1cc2", {}),
    ("[2.2]metacyclophane", "C1Cc2cccc(c2)CCc2cccc1c2", {}),
    ("9,10-ethanoanthracene", "C1CC2c3ccccc3C1c1ccccc12", {}),
    ("ergoline", "C1CC2C(CN1)Cc1c[nH]c3cccc2c13", {}),
    ("cyclohexadecane", ring(16), {"method": "coordgen"}),
    ("spiro[cyclopentane-1,1'-acenaphthene]", "C1CCC2(C1)Cc1cccc3cccc2c13", {}),
    ("tris-chelate, six-membered rings (acetylacetonate)", chelate([6, 6, 6], 80), {}),
    ("aceanthrylene", "C1Cc2c3ccccc3cc3cccc1c23", {}),
    ("4,5-epoxymorphinan (morphine)", "N1CCC23c4c5cccc4OC2CCCC3C1C5", {"cage": True, "crossings": 1}),
    ("dibenzo[a,d]cyclooctene", "c1ccc2c(c1)CCc1ccccc1CC2", {}),
    # 17
    ("gonane (steroid)", "C1CCC2C(C1)CCC1C2CCC2CCCC12", {}),
    ("aporphine", "C1Cc2cccc3c2C(N1)Cc1ccccc1-3", {}),
    ("Troeger base core", "C1N2Cc3ccccc3N1Cc1ccccc12", {}),
    # 18
    ("chrysene", "c1ccc2c(c1)ccc1c3ccccc3ccc21", {}),
    ("triphenylene", "c1ccc2c(c1)c1ccccc1c1ccccc21", {}),
    ("tetracene", "c1ccc2cc3cc4ccccc4cc3cc2c1", {}),
    ("benz[a]anthracene", "c1ccc2cc3c(ccc4ccccc43)cc2c1", {}),
    ("benzo[c]phenanthrene", "c1ccc2c(c1)ccc1ccc3ccccc3c12", {}),
    ("18-crown-6", "C1COCCOCCOCCOCCOCCO1", {"method": "coordgen"}),
    ("[3.3]paracyclophane", "C1CCc2ccc(cc2)CCCc2ccc1cc2", {}),
    ("spiro[fluorene-9,1'-indane]", "C1Cc2ccccc2C12c1ccccc1-c1ccccc12", {}),
    ("dibenzo-pentalene", "c1ccc2c(c1)C1Cc3ccccc3C1C2", {}),
    ("spiro[cyclohexane-1,9'-fluorene]", "C1CCC2(CC1)c1ccccc1-c1ccccc12", {}),
    # 19
    ("androstane", "CC12CCCCC1CCC1C2CCC2(C)CCCC12", {}),
    ("benzo-15-crown-5", "c1ccc2c(c1)OCCOCCOCCOCCO2", {"method": "coordgen"}),
    # 20
    ("perylene", "c1cc2cccc3c4cccc5cccc(c(c1)c23)c54", {}),
    ("benzo[a]pyrene", "c1ccc2c(c1)cc1ccc3cccc4ccc2c1c34", {}),
    ("benzo[e]pyrene", "c1ccc2c(c1)c1cccc3ccc4cccc2c4c31", {}),
    ("benzo[b]fluoranthene", "c1ccc2c(c1)ccc1-c3cccc4cccc(c34)-c21", {}),
    ("benzo[k]fluoranthene", "c1ccc2cc3c(cc2c1)-c1cccc2cccc-3c12", {}),
    ("corannulene", "c1cc2ccc3ccc4ccc5ccc1c1c2c3c4c51", {}),
    ("triptycene", "c1ccc2c(c1)C1c3ccccc3C2c2ccccc21", {"cage": True, "method": "coordgen"}),
    ("dodecahedrane", dodecahedron, {"cage": True}),
    # 21
    ("yohimban", "C1CCC2CN3CCc4c([nH]c5ccccc45)C3CC2C1", {}),
    # eight-coordinate: longer bonds to the metal leave room between the rings
    ("tetrakis-chelate, six-membered rings (acetylacetonate)", chelate([6, 6, 6, 6], 50, 1.4), {}),
    ("cycloicosane", ring(20), {"method": "coordgen"}),
    ("cycloheneicosane", ring(21), {"method": "coordgen"}),
    # 22
    ("pentacene", "c1ccc2cc3cc4cc5ccccc5cc4cc3cc2c1", {}),
    ("picene", "c1ccc2c(c1)ccc1c2ccc2c3ccccc3ccc21", {}),
    ("dibenz[a,h]anthracene", "c1ccc2c(c1)ccc1cc3c(ccc4ccccc43)cc21", {}),
    ("benzo[ghi]perylene", "c1cc2ccc3ccc4ccc5cccc6c(c1)c2c3c4c56", {}),
    ("anthanthrene", "c1cc2ccc3cc4cccc5ccc6cc(c1)c2c3c6c45", {}),
    # 23
    ("corrin", tetrapyrrole([True, True, True, False]), {"method": "relax"}),
    # 24
    ("porphine", tetrapyrrole([True] * 4), {"method": "relax"}),
    ("coronene", "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61", {}),
    ("strychnidine core", "C7N2c1ccccc1C64C2C3C(OCC=C5C3CC6N(CC4)C5)C7", {}),
    ("cyclotetracosane", ring(24), {"method": "coordgen"}),
    ("tetraphenylene", "c1ccc2c(c1)-c1ccccc1-c1ccccc1-c1ccccc-21", {}),
    # 25
    ("9,9'-spirobifluorene", "c1ccc2c(c1)-c1ccccc1C21c2ccccc2-c2ccccc12", {}),
    # 26
    ("[2.2.2]cryptand", "C1COCCOCCN2CCOCCOCCN1CCOCCOCC2", {"method": "tutte"}),
    # 28
    ("calix[4]arene", "C1c2cccc(c2)Cc2cccc(c2)Cc2cccc(c2)Cc2cccc1c2", {}),
    ("benzo[a]coronene", "c1ccc2c(c1)c1ccc3ccc4ccc5ccc6ccc2c2c1c3c4c5c62", {}),
    # 30
    ("terrylene", "c1cc2cccc3c4ccc5c6cccc7cccc(c8ccc(c(c1)c23)c4c58)c76", {}),
    # 36
    ("tribenzo[a,g,m]coronene", benzenoid([(0, 0)] + HEX_DIRS + [(2, 0), (-2, 2), (0, -2)]), {}),
    # 42
    ("hexabenzocoronene", benzenoid([(0, 0)] + HEX_DIRS
                                    + [(2, -1), (1, 1), (-1, 2), (-2, 1), (-1, -1), (1, -2)]), {}),
    # 60
    ("C60", fullerene, {"cage": True, "spread": (0.5, 7.0)}),
]


# --- geometry -------------------------------------------------------------------------------


def graph_of(spec):
    if isinstance(spec, tuple):
        m = graph_mol(spec[1], spec[2])
        return m, list(spec[2])
    m = Chem.MolFromSmiles(spec)
    if m is None:
        raise SystemExit(f"bad SMILES {spec}")
    m = Chem.RemoveHs(m)
    edges = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in m.GetBonds()]
    return m, edges


def canonical_graph(n, edges):
    rw = Chem.RWMol()
    for _ in range(n):
        rw.AddAtom(Chem.Atom(6))
    for a, b in edges:
        rw.AddBond(a, b, Chem.BondType.SINGLE)
    m = rw.GetMol()
    m.UpdatePropertyCache(strict=False)
    return Chem.MolToSmiles(m)


def seg_cross(p1, p2, p3, p4):
    def orient(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

    d1, d2 = orient(p3, p4, p1), orient(p3, p4, p2)
    d3, d4 = orient(p1, p2, p3), orient(p1, p2, p4)
    return d1 * d2 < 0 and d3 * d4 < 0


def point_seg_dist(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    L = ax * ax + ay * ay
    t = 0 if L == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay) / L))
    return math.hypot(p[0] - a[0] - t * ax, p[1] - a[1] - t * ay)


def measure(xy, edges):
    """Quality figures of a drawing, lengths relative to the median bond length."""
    lens = [math.dist(xy[a], xy[b]) for a, b in edges]
    med = statistics.median(lens)
    n = len(xy)
    mind = min(math.dist(xy[i], xy[j]) for i in range(n) for j in range(i + 1, n)) / med
    cross = 0
    for i in range(len(edges)):
        for j in range(i + 1, len(edges)):
            a, b = edges[i]
            c, d = edges[j]
            if len({a, b, c, d}) == 4 and seg_cross(xy[a], xy[b], xy[c], xy[d]):
                cross += 1
    near = min((point_seg_dist(xy[k], xy[a], xy[b]) for k in range(n) for a, b in edges
                if k != a and k != b), default=1.0) / med
    rel = [v / med for v in lens]
    nbrs = [[] for _ in range(n)]
    for a, b in edges:
        nbrs[a].append(b)
        nbrs[b].append(a)
    straight = 0
    for v in range(n):
        if len(nbrs[v]) == 2:
            a, b = nbrs[v]
            u = (xy[a][0] - xy[v][0], xy[a][1] - xy[v][1])
            w = (xy[b][0] - xy[v][0], xy[b][1] - xy[v][1])
            c = (u[0] * w[0] + u[1] * w[1]) / (math.hypot(*u) * math.hypot(*w) or 1)
            straight += c < -0.985
    return {"mind": mind, "cross": cross, "near": near, "lo": min(rel), "hi": max(rel),
            "sd": statistics.pstdev(rel), "straight": straight}


def score(q, cage=False):
    """Lower is better. Cages may be drawn in perspective: there a crossing costs less than a
    crowded planar drawing."""
    hard = (q["mind"] < 0.62) + (q["near"] < 0.27) + (q["lo"] < 0.6 or q["hi"] > 1.6)
    return ((250 if cage else 1000) * q["cross"] + 300 * hard + 200 * max(0.0, 0.7 - q["mind"]) + 300 * max(0.0, 0.35 - q["near"])
            + 10 * q["sd"] + 5 * max(0.0, q["hi"] - 1.3) + 5 * max(0.0, 0.75 - q["lo"])
            + 2 * q["straight"])


def rdkit_coords(m, coordgen):
    m = Chem.Mol(m)
    rdDepictor.SetPreferCoordGen(coordgen)
    rdDepictor.Compute2DCoords(m)
    rdDepictor.SetPreferCoordGen(False)
    c = m.GetConformer()
    return [(c.GetAtomPosition(i).x, c.GetAtomPosition(i).y) for i in range(m.GetNumAtoms())]


def tutte_coords(n, edges, outer):
    """Planar barycentric embedding with `outer` on a regular polygon; edge weights are adjusted
    so that inner bonds come out of similar length."""
    adj = [[] for _ in range(n)]
    for k, (a, b) in enumerate(edges):
        adj[a].append((b, k))
        adj[b].append((a, k))
    pos = np.zeros((n, 2))
    for i, v in enumerate(outer):
        ang = 2 * math.pi * i / len(outer) + math.pi / 2
        pos[v] = (math.cos(ang), math.sin(ang))
    inner = [v for v in range(n) if v not in outer]
    index = {v: i for i, v in enumerate(inner)}
    w = np.ones(len(edges))
    for _ in range(60):
        A = np.zeros((len(inner), len(inner)))
        B = np.zeros((len(inner), 2))
        for v in inner:
            i = index[v]
            for u, k in adj[v]:
                A[i, i] += w[k]
                if u in index:
                    A[i, index[u]] -= w[k]
                else:
                    B[i] += w[k] * pos[u]
        sol = np.linalg.solve(A, B)
        for v in inner:
            pos[v] = sol[index[v]]
        lens = np.array([np.linalg.norm(pos[a] - pos[b]) for a, b in edges])
        inner_edges = [k for k, (a, b) in enumerate(edges) if a in index or b in index]
        target = np.median(lens[inner_edges])
        if not np.isfinite(pos).all() or target <= 1e-9:
            return None
        for k in inner_edges:
            w[k] *= max(lens[k] / target, 0.2) ** 0.5
    return [tuple(p) for p in pos]


def faces(n, edges, longest=10):
    """Chordless cycles whose removal leaves the rest connected: the faces of a 3-connected
    planar graph, and the natural outer rings of the others. Each in ring order."""
    adj = [set() for _ in range(n)]
    for a, b in edges:
        adj[a].add(b)
        adj[b].add(a)
    found, out = set(), []

    def chordless(path):
        ps = set(path)
        return all(len(adj[v] & ps) == 2 for v in path)

    def connected_without(cyc):
        rest = [v for v in range(n) if v not in cyc]
        if not rest:
            return True
        seen, stack = {rest[0]}, [rest[0]]
        while stack:
            v = stack.pop()
            for u in adj[v]:
                if u not in cyc and u not in seen:
                    seen.add(u)
                    stack.append(u)
        return len(seen) == len(rest)

    def walk(path):
        v = path[-1]
        for u in adj[v]:
            if u == path[0] and len(path) >= 3:
                key = frozenset(path)
                if key not in found and chordless(path) and connected_without(key):
                    found.add(key)
                    out.append(list(path))
            elif u > path[0] and u not in path and len(path) < longest:
                # stop early when the path already has a chord
                if any(w in adj[u] for w in path[1:-1]):
                    continue
                walk(path + [u])

    for v in range(n):
        walk([v])
    return out


def crossings_np(pos, ea, eb, pairs):
    p1, p2 = pos[ea[pairs[:, 0]]], pos[eb[pairs[:, 0]]]
    p3, p4 = pos[ea[pairs[:, 1]]], pos[eb[pairs[:, 1]]]

    def orient(a, b, c):
        return (b[:, 0] - a[:, 0]) * (c[:, 1] - a[:, 1]) - (b[:, 1] - a[:, 1]) * (c[:, 0] - a[:, 0])

    return int(np.sum((orient(p3, p4, p1) * orient(p3, p4, p2) < 0)
                      & (orient(p1, p2, p3) * orient(p1, p2, p4) < 0)))


def relax(xy, edges, steps=1500):
    """Evens out bond lengths and pushes crowded atoms apart without adding bond crossings."""
    n = len(xy)
    pos = np.array(xy, dtype=float)
    ea = np.array([a for a, _ in edges])
    eb = np.array([b for _, b in edges])
    lens = np.linalg.norm(pos[ea] - pos[eb], axis=1)
    pos /= np.median(lens)
    pos += np.random.default_rng(7).normal(0, 0.01, pos.shape)
    pairs = np.array([(i, j) for i in range(len(edges)) for j in range(i + 1, len(edges))
                      if len({*edges[i], *edges[j]}) == 4] or np.zeros((0, 2), int), dtype=int)
    adj = [set() for _ in range(n)]
    for a, b in edges:
        adj[a].add(b)
        adj[b].add(a)
    iu = np.triu_indices(n, 1)
    bonded = np.zeros((n, n), bool)
    bonded[ea, eb] = bonded[eb, ea] = True
    second = np.zeros((n, n), bool)
    for v in range(n):
        for a in adj[v]:
            for b in adj[v]:
                if a != b:
                    second[a, b] = True
    want = np.where(second, 1.4, 1.15)[iu]
    free = ~bonded[iu]
    # the two neighbours of a chain atom in a ring should not lie in a straight line with it
    bend = np.zeros((n, n), bool)
    for v in range(n):
        if len(adj[v]) == 2:
            a, b = sorted(adj[v])
            bend[a, b] = bend[b, a] = True
    bend = bend[iu] & free

    def energy(p):
        d = np.linalg.norm(p[ea] - p[eb], axis=1)
        e = np.sum((d - 1) ** 2)
        dd = np.linalg.norm(p[iu[0]] - p[iu[1]], axis=1)
        e += 2 * np.sum(np.where(free, np.maximum(0, want - dd), 0) ** 2)
        e += np.sum(np.where(bend, np.maximum(0, dd - 1.8), 0) ** 2)
        return e

    def grad(p):
        g = np.zeros_like(p)
        v = p[ea] - p[eb]
        d = np.maximum(np.linalg.norm(v, axis=1), 1e-9)
        f = (2 * (d - 1) / d)[:, None] * v
        np.add.at(g, ea, f)
        np.add.at(g, eb, -f)
        v = p[iu[0]] - p[iu[1]]
        d = np.maximum(np.linalg.norm(v, axis=1), 1e-9)
        f = (np.where(free & (d < want), -4 * (want - d) / d, 0)
             + np.where(bend & (d > 1.8), 2 * (d - 1.8) / d, 0))[:, None] * v
        np.add.at(g, iu[0], f)
        np.add.at(g, iu[1], -f)
        return g

    # atoms must keep clear of the bonds they are not part of
    ka, kb = [], []
    for k, (a, b) in enumerate(edges):
        for v in range(n):
            if v != a and v != b:
                ka.append(v)
                kb.append(k)
    ka, kb = np.array(ka, dtype=int), np.array(kb, dtype=int)

    def clearance(p):
        if not len(ka):
            return 1.0
        a, b, q = p[ea[kb]], p[eb[kb]], p[ka]
        ab = b - a
        t = np.clip(np.sum((q - a) * ab, axis=1) / np.maximum(np.sum(ab * ab, axis=1), 1e-12), 0, 1)
        return float(np.min(np.linalg.norm(q - a - t[:, None] * ab, axis=1)))

    def allowed(p):
        return ((not len(pairs) or crossings_np(p, ea, eb, pairs) <= base)
                and clearance(p) >= min(0.3, 0.8 * clear0))

    base = crossings_np(pos, ea, eb, pairs) if len(pairs) else 0
    clear0 = clearance(pos)
    e0, step = energy(pos), 0.1
    for _ in range(steps):
        g = grad(pos)
        big = np.max(np.linalg.norm(g, axis=1))
        if big > 1:
            g = g / big
        while step > 1e-5:
            trial = pos - step * g
            if energy(trial) < e0 and allowed(trial):
                pos, e0 = trial, energy(trial)
                step *= 1.3
                break
            step *= 0.5
        else:
            break
    return [tuple(p) for p in pos]


def attach_pendants(core_xy, core_of, n, edges):
    """Places the one-bond atoms around their core atom, spread evenly over its widest free
    angle; core_of maps core index -> full index."""
    xy = [None] * n
    for ci, fi in enumerate(core_of):
        xy[fi] = core_xy[ci]
    nbrs = [[] for _ in range(n)]
    for a, b in edges:
        nbrs[a].append(b)
        nbrs[b].append(a)
    placed = set(core_of)
    for v in core_of:
        hang = [u for u in nbrs[v] if u not in placed]
        if not hang:
            continue
        angs = sorted(math.atan2(xy[u][1] - xy[v][1], xy[u][0] - xy[v][0])
                      for u in nbrs[v] if u in placed)
        if angs:
            gaps = [((angs[(i + 1) % len(angs)] - angs[i]) % (2 * math.pi) or 2 * math.pi, angs[i])
                    for i in range(len(angs))]
            gap, start = max(gaps)
        else:
            gap, start = 2 * math.pi, 0.0
        k = len(hang)
        spread = min(gap / (k + 1), math.radians(60))
        mid = start + gap / 2
        for i, u in enumerate(hang):
            a = mid + (i - (k - 1) / 2) * spread
            xy[u] = (xy[v][0] + math.cos(a), xy[v][1] + math.sin(a))
            placed.add(u)
    return xy


def candidates(spec, m, edges, opts):
    n = m.GetNumAtoms()
    degree = [0] * n
    for a, b in edges:
        degree[a] += 1
        degree[b] += 1
    if "coords" not in opts and not isinstance(spec, tuple) and 1 in degree and n > 3:
        core_of = [v for v in range(n) if degree[v] > 1]
        index = {v: i for i, v in enumerate(core_of)}
        core_edges = [(index[a], index[b]) for a, b in edges if a in index and b in index]
        core = graph_mol(len(core_of), core_edges)
        lens = None
        for how, cxy in candidates(("graph", len(core_of), core_edges, None), core, core_edges, opts):
            lens = lens or statistics.median(math.dist(cxy[a], cxy[b]) for a, b in core_edges)
            cxy = [(x / lens, y / lens) for x, y in cxy]
            lens = None
            xy = attach_pendants(cxy, core_of, n, edges)
            yield how + "+pendants", xy
            yield how + "+pendants+relax", relax(xy, edges)
    if "coords" in opts:
        yield "hand", list(opts["coords"])
        return
    if isinstance(spec, tuple) and spec[3] is not None:
        if opts.get("method") == "relax":
            yield "built+relax", relax(spec[3], edges)
        else:
            yield "built", list(spec[3])
        return
    method = opts.get("method", "any")
    if method in ("any", "rdkit"):
        xy = rdkit_coords(m, False)
        yield "rdkit", xy
        yield "rdkit+relax", relax(xy, edges)
    if method in ("any", "coordgen"):
        xy = rdkit_coords(m, True)
        yield "coordgen", xy
        yield "coordgen+relax", relax(xy, edges)
    degrees = [0] * n
    for a, b in edges:
        degrees[a] += 1
        degrees[b] += 1
    if method in ("any", "tutte") and min(degrees) >= 2 and len(edges) > n:
        drawn = []
        for r in faces(n, edges, 6 if n > 30 else n):
            xy = tutte_coords(n, edges, r)
            if xy is not None and min(math.dist(xy[a], xy[b]) for a, b in edges) > 1e-6:
                drawn.append((score(measure(xy, edges)), len(r), xy))
        drawn.sort(key=lambda d: (d[0], -d[1]))
        seen_sizes = set()
        for _, size, xy in drawn:
            if size in seen_sizes and n > 30:
                continue
            seen_sizes.add(size)
            yield "tutte", xy
            yield "tutte+relax", relax(xy, edges)


def best_drawing(spec, opts):
    m, edges = graph_of(spec)
    best = None
    for how, xy in candidates(spec, m, edges, opts):
        q = measure(xy, edges)
        s = score(q, opts.get("cage", False))
        if best is None or s < best[0] - 1e-9:
            best = (s, how, xy, q)
    return m, edges, best[1], best[2]


# --- text format ----------------------------------------------------------------------------


def scale_unit(xy):
    xs = [p[0] for p in xy]
    ys = [p[1] for p in xy]
    x0, y0 = min(xs), min(ys)
    span = max(max(xs) - x0, max(ys) - y0)
    f = 0.9999 / span
    # y grows downwards on the screen
    y1 = max(ys)
    return [(round((x - x0) * f, 4), round((y1 - y) * f, 4)) for x, y in xy]


def point_in_polygon(p, poly):
    inside = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        if (y1 > p[1]) != (y2 > p[1]) and p[0] < x1 + (p[1] - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def enclosed_atoms(xy, edges):
    """Atoms with fewer than four neighbours that have no free side in the drawing: a bond
    along the middle of any of their free angles would end inside a ring, next to an atom, or
    cross a bond. A substituent there cannot be drawn, so these atoms get the code "E"."""
    n = len(xy)
    med = statistics.median(math.dist(xy[a], xy[b]) for a, b in edges)
    nbrs = [[] for _ in range(n)]
    for a, b in edges:
        nbrs[a].append(b)
        nbrs[b].append(a)
    rings = faces(n, edges, 6 if n > 30 else n)
    rwm = graph_mol(n, edges)
    rings += [list(r) for r in Chem.GetSymmSSSR(rwm)]
    polys = [[xy[i] for i in r] for r in rings]
    out = set()
    for v in range(n):
        if len(nbrs[v]) >= 4 or len(nbrs[v]) < 2:
            continue
        angs = sorted(math.atan2(xy[u][1] - xy[v][1], xy[u][0] - xy[v][0]) for u in nbrs[v])
        gaps = [((angs[(i + 1) % len(angs)] - angs[i]) % (2 * math.pi), angs[i])
                for i in range(len(angs))]

        def free(gap, start):
            a = start + gap / 2
            tip = (xy[v][0] + med * math.cos(a), xy[v][1] + med * math.sin(a))
            return not (any(point_in_polygon(tip, poly) for poly in polys)
                        or any(math.dist(tip, xy[u]) < 0.5 * med for u in range(n) if u != v)
                        or any(seg_cross(xy[v], tip, xy[a1], xy[b1]) for a1, b1 in edges
                               if v not in (a1, b1)))

        blocked = not any(free(g, st) for g, st in gaps if g >= math.radians(90))
        if blocked:
            out.add(v)
    return out


def template_text(xy, edges, exact):
    out = [f"{len(xy):02d}"]
    for i, (x, y) in enumerate(xy):
        out.append(("E" if i in exact else "A") + f"{round(x * 10000):04d}{round(y * 10000):04d}")
    out.append(f"{len(edges):02d}")
    for a, b in edges:
        out.append(f"{a + 1:02d}{b + 1:02d}")
    return "".join(out)


def parse_text(t):
    n = int(t[0:2])
    atoms = []
    p = 2
    for _ in range(n):
        code = t[p]
        assert code in "AE", t
        atoms.append((code, int(t[p + 1:p + 5]) / 10000, int(t[p + 5:p + 9]) / 10000))
        p += 9
    nb = int(t[p:p + 2])
    p += 2
    bonds = []
    for _ in range(nb):
        bonds.append((int(t[p:p + 2]) - 1, int(t[p + 2:p + 4]) - 1))
        p += 4
    assert p == len(t), t
    return atoms, bonds


# --- checks ---------------------------------------------------------------------------------


def check_template(name, text, opts):
    atoms, bonds = parse_text(text)
    n = len(atoms)
    xy = [(x, y) for _, x, y in atoms]
    problems = []
    if n > 99 or len(bonds) > 99:
        problems.append("more than 99 atoms or bonds")
    seen = {0}
    stack = [0]
    while stack:
        v = stack.pop()
        for a, b in bonds:
            for u, w in ((a, b), (b, a)):
                if u == v and w not in seen:
                    seen.add(w)
                    stack.append(w)
    if len(seen) != n:
        problems.append("not connected")
    if len({tuple(sorted(b)) for b in bonds}) != len(bonds) or any(a == b for a, b in bonds):
        problems.append("repeated bond")
    q = measure(xy, bonds)
    if q["mind"] < 0.6:
        problems.append(f"atoms {q['mind']:.2f} bond lengths apart")
    lo, hi = opts.get("spread", (0.5, 3.2) if opts.get("cage") else (0.6, 1.6))
    if q["lo"] < lo or q["hi"] > hi:
        problems.append(f"bond lengths {q['lo']:.2f}..{q['hi']:.2f} of the median")
    if q["cross"] > opts.get("crossings", 2 if opts.get("cage") else 0):
        problems.append(f"{q['cross']} bond crossings")
    if q["near"] < opts.get("near", 0.25):
        problems.append(f"an atom {q['near']:.2f} bond lengths from a bond")
    return problems


def check_set(templates, strings):
    sizes = {}
    for t in templates:
        n = int(t["text"][0:2])
        sizes[n] = sizes.get(n, 0) + 1
    if sizes != SIZES:
        diff = {k: (sizes.get(k, 0), SIZES.get(k, 0)) for k in set(sizes) | set(SIZES)
                if sizes.get(k, 0) != SIZES.get(k, 0)}
        raise SystemExit(f"size distribution differs (have, want): {sorted(diff.items())}")
    if len(strings) != sum(g for g, _ in GROUPS) or strings[0] != FIRST:
        raise SystemExit("string count or first template wrong")
    canon, repeats = {}, []
    for t in templates:
        atoms, bonds = parse_text(t["text"])
        c = canonical_graph(len(atoms), bonds)
        if c in canon:
            repeats.append(f"{t['name']} repeats {canon[c]}")
        canon[c] = t["name"]
    if repeats:
        raise SystemExit("; ".join(repeats))
    for s in strings:
        if not s or any(not (ch.isdigit() or ch in "AE") for ch in s):
            raise SystemExit(f"bad characters in {s}")


# --- assembly -------------------------------------------------------------------------------


def split_even(text, pieces):
    size = -(-len(text) // pieces)
    return [text[i * size:(i + 1) * size] for i in range(pieces)]


def build():
    chosen = {}
    for name, smiles, opts in CANDIDATES:
        n = graph_of(smiles)[0].GetNumAtoms()
        chosen.setdefault(n, [])
        if len(chosen[n]) < SIZES.get(n, 0) - (1 if n == 5 else 0):
            chosen[n].append((name, smiles, opts))
    templates = [{"name": "bicyclo[1.1.1]pentane", "text": FIRST, "how": "given", "opts": {"crossings": 1}}]
    failed = []
    for n in sorted(chosen):
        for name, smiles, opts in chosen[n]:
            m, edges, how, xy = best_drawing(smiles, opts)
            unit = scale_unit(xy)
            text = template_text(unit, edges, enclosed_atoms(unit, edges))
            t = {"name": name, "text": text, "how": how, "opts": opts, "smiles": smiles if isinstance(smiles, str) else None}
            problems = check_template(name, text, opts)
            if problems:
                failed.append(f"{name} ({n} atoms, {how}): {'; '.join(problems)}")
            templates.append(t)
    # the largest templates are the ones split over several strings
    singles_count = sum(g for g, p in GROUPS if p == 1)
    multi = [(g // p, p) for g, p in GROUPS if p > 1]
    order = sorted(templates[1:], key=lambda t: (len(parse_text(t["text"])[0]),
                                                 len(parse_text(t["text"])[1])))
    n_multi = sum(c for c, _ in multi)
    singles = [templates[0]] + order[:len(order) - n_multi]
    rest = order[len(order) - n_multi:]
    strings = [t["text"] for t in singles]
    if len(strings) != singles_count:
        raise SystemExit(f"{len(strings)} single strings, want {singles_count}")
    for count, pieces in multi:
        for t in rest[:count]:
            strings.extend(split_even(t["text"], pieces))
        rest = rest[count:]
    return templates, strings, failed


def write(strings):
    with open("drawing/layouttemplatesdata.h", "w") as f:
        f.write("#pragma once\n")
        f.write("// The built-in layout templates: ring-system drawings as coordinate strings, grouped;\n")
        f.write("// a group's strings are joined PiecesPerTemplate at a time into one template.\n")
        f.write("// Generated by drawing/tools/make_layouttemplates.py.\n\n")
        f.write("extern const char* const LayoutTemplateStrings[224];\n\n")
        f.write("struct TLayoutTemplateGroup {\n  int Strings;\n  int PiecesPerTemplate;\n};\n\n")
        # GROUPS, laid out as clang-format lays it out
        assert GROUPS == [(124, 1), (12, 1), (10, 1), (14, 1), (12, 1), (40, 2), (12, 4)]
        f.write("inline constexpr TLayoutTemplateGroup LayoutTemplateGroups[7] = {{124, 1}, {12, 1}, "
                "{10, 1}, {14, 1},\n"
                "                                                                 {12, 1},  {40, 2}, "
                "{12, 4}};\n")
    with open("drawing/layouttemplatesdata.cpp", "w") as f:
        f.write("// Generated by drawing/tools/make_layouttemplates.py; do not edit.\n")
        f.write('#include "drawing/layouttemplatesdata.h"\n\n')
        f.write("// clang-format off\n")
        f.write("const char* const LayoutTemplateStrings[224] = {\n")
        for s in strings:
            f.write(f'    "{s}",\n')
        f.write("};\n")
        f.write("// clang-format on\n")


def sheet(templates, path):
    mols, legends = [], []
    for t in templates:
        atoms, bonds = parse_text(t["text"])
        rw = Chem.RWMol()
        for code, _, _ in atoms:
            a = Chem.Atom(6 if code == "A" else 7)
            a.SetNoImplicit(True)
            rw.AddAtom(a)
        for a, b in bonds:
            rw.AddBond(a, b, Chem.BondType.SINGLE)
        m = rw.GetMol()
        m.UpdatePropertyCache(strict=False)
        conf = Chem.Conformer(len(atoms))
        for i, (_, x, y) in enumerate(atoms):
            conf.SetAtomPosition(i, (x * 10, -y * 10, 0))
        m.AddConformer(conf)
        mols.append(m)
        legends.append(f"{t['name']} {len(atoms)} {t['how']}"[:40])
    per_row, per_page, size = 6, 30, 250
    for page in range(0, len(mols), per_page):
        chunk = mols[page:page + per_page]
        rows = -(-len(chunk) // per_row)
        d = rdMolDraw2D.MolDraw2DCairo(per_row * size, rows * size, size, size)
        d.drawOptions().legendFontSize = 16
        d.DrawMolecules(chunk, legends=legends[page:page + per_page])
        d.FinishDrawing()
        with open(path.replace(".png", f"-{page // per_page + 1}.png"), "wb") as f:
            f.write(d.GetDrawingText())


def try_one(word):
    """Prints every candidate drawing of the templates whose name holds `word` (for tuning)."""
    for name, spec, opts in CANDIDATES:
        if word in name:
            m, edges = graph_of(spec)
            for how, xy in candidates(spec, m, edges, opts):
                q = measure(xy, edges)
                print(f"{name:30s} {how:28s} score {score(q, opts.get('cage', False)):8.2f} "
                      + " ".join(f"{k} {v:.2f}" for k, v in q.items()))


def main():
    if "--try" in sys.argv:
        try_one(sys.argv[sys.argv.index("--try") + 1])
        return
    templates, strings, failed = build()
    for line in failed:
        print("check failed:", line, file=sys.stderr)
    check_set(templates, strings)
    if "--sheet" in sys.argv:
        sheet(templates, sys.argv[sys.argv.index("--sheet") + 1])
    if failed and "--force" not in sys.argv:
        raise SystemExit(f"{len(failed)} templates fail the checks")
    write(strings)


if __name__ == "__main__":
    main()
