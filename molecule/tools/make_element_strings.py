#!/usr/bin/python3
"""Writes molecule/strings.txt: the element texts (1001..1255) and the isotope texts (1301..).

Element data (symbols, average masses, valences, isotope counts) is the program's own table below.
Isotope masses, natural abundances, spins and magnetic moments come from the isotope table that
Debian's kalzium-data package installs (/usr/share/libkdeedu/data/isotopes.xml); NMR frequency and
sensitivity relative to 1H are derived from them. A few records keep the program's historical
values (OVERRIDES), because stored weights and tests depend on them.

Usage: /usr/bin/python3 molecule/tools/make_element_strings.py > molecule/strings.txt
"""
import sys
import xml.etree.ElementTree as ET

ISOTOPES_XML = "/usr/share/libkdeedu/data/isotopes.xml"

# code symbol average-mass Aval/Mval/Niz
ELEMENTS = """
1 H 1.00794 1/1/2; 2 He 4.002602 0/0/2; 3 Li 6.941 0/1/2; 4 Be 9.012182 0/2/1; 5 B 10.811 3/3/2;
6 C 12.011 4/4/2; 7 N 14.00674 3/5/2; 8 O 15.9994 2/2/3; 9 F 18.9984032 1/1/1; 10 Ne 20.1797 0/0/3;
11 Na 22.989768 0/1/1; 12 Mg 24.3050 0/2/3; 13 Al 26.981539 0/3/1; 14 Si 28.0855 4/4/3;
15 P 30.973762 3/5/1; 16 S 32.066 2/6/4; 17 Cl 35.4527 1/7/2; 18 Ar 39.948 0/0/3; 19 K 39.0983 0/1/3;
20 Ca 40.078 0/2/6; 21 Sc 44.955910 0/3/1; 22 Ti 47.88 0/4/5; 23 V 50.9415 0/5/2; 24 Cr 51.9961 0/6/4;
25 Mn 54.93805 0/7/1; 26 Fe 55.847 0/6/4; 27 Co 58.93320 0/3/1; 28 Ni 58.69 0/3/5; 29 Cu 63.546 0/2/2;
30 Zn 65.39 0/2/5; 31 Ga 69.723 0/2/2; 32 Ge 72.61 4/4/5; 33 As 74.92159 3/5/1; 34 Se 78.96 2/6/6;
35 Br 79.904 1/7/2; 36 Kr 83.80 0/8/6; 37 Rb 85.4678 0/1/2; 38 Sr 87.62 0/2/4; 39 Y 88.90585 0/3/1;
40 Zr 91.224 0/4/5; 41 Nb 92.90638 0/5/1; 42 Mo 95.94 0/6/7; 43 Tc 97.9072 0/7/0; 44 Ru 101.07 0/8/7;
45 Rh 102.90550 0/6/1; 46 Pd 106.42 0/6/6; 47 Ag 107.8682 0/2/2; 48 Cd 112.411 0/2/8; 49 In 114.82 0/3/2;
50 Sn 118.710 0/4/10; 51 Sb 121.75 3/5/2; 52 Te 127.60 2/6/8; 53 I 126.90447 1/7/1; 54 Xe 131.29 0/8/9;
55 Cs 132.90543 0/1/1; 56 Ba 137.327 0/2/7; 57 La 138.9055 0/3/2; 58 Ce 140.115 0/4/4;
59 Pr 140.90765 0/4/1; 60 Nd 144.24 0/3/7; 61 Pm 144.9127 0/3/0; 62 Sm 150.36 0/3/7; 63 Eu 151.965 0/3/2;
64 Gd 157.25 0/3/7; 65 Tb 158.92534 0/4/1; 66 Dy 162.50 0/3/7; 67 Ho 164.93032 0/3/1; 68 Er 167.26 0/3/6;
69 Tm 168.93421 0/3/1; 70 Yb 173.04 0/3/7; 71 Lu 174.967 0/3/2; 72 Hf 178.49 0/4/6; 73 Ta 180.9479 0/5/2;
74 W 183.85 0/6/5; 75 Re 186.207 0/7/2; 76 Os 190.2 0/8/7; 77 Ir 192.22 0/6/2; 78 Pt 195.08 0/6/6;
79 Au 196.96654 0/3/1; 80 Hg 200.59 0/2/7; 81 Tl 204.3833 0/3/2; 82 Pb 207.2 0/4/4; 83 Bi 208.98037 0/5/1;
84 Po 208.9824 2/6/0; 85 At 209.9871 1/7/0; 86 Rn 222.0176 0/8/0; 87 Fr 223.0197 0/1/0;
88 Ra 226.0254 0/2/0; 89 Ac 227.0278 0/3/0; 90 Th 232.0381 0/4/1; 91 Pa 231.0359 0/5/0;
92 U 238.0289 0/6/3; 93 Np 237.0482 0/6/0; 94 Pu 244.0642 0/6/0; 95 Am 243.0614 0/6/0;
96 Cm 247.0703 0/3/0; 97 Bk 247.1703 0/4/0; 98 Cf 251.0796 0/3/0; 99 Es 252.083 0/3/0;
100 Fm 257.0951 0/3/0; 101 Md 258.10 0/3/0; 102 No 259.1009 0/1/0; 103 Lr 262.11 0/1/0; 104 Rf 261 0/8/0;
105 Db 262 0/8/0; 106 Sg 266 0/8/0; 107 Bh 264 0/8/0; 108 Hs 269 0/8/0; 109 Mt 268 0/8/0;
110 Ds 269 0/8/0; 111 Rg 272 0/8/0; 112 Cn 277 0/8/0; 113 Uut 286 0/8/0; 114 Fl 289 0/8/0;
115 Uup 289 0/8/0; 116 Lv 293 0/8/0;
135 D 2.0140 1/1/0; 136 T 3.0000 1/0/0
"""

# Special atoms without mass: code -> symbol (valence 0, maximal valence 8, no isotopes).
SPECIAL = {137: "Pp", 138: "*", 176: "G", 177: "0", 178: "Xx", 211: "M", 212: "X", 213: "A", 214: "Q"}
SPECIAL.update({140 + k: "R%d" % k for k in range(1, 10)})

# (Z, mass number) -> (mass, abundance, twice the spin, sensitivity, frequency)
OVERRIDES = {
    (1, 1): (1.007825040, 0.999850022, 1, 1.00000, 100.000),
    (1, 2): (2.014101790, 0.000149978, 2, 0.00965, 15.351),
    (6, 12): (12.000000000, 0.989000338, 0, 0.0, 0.0),
    (6, 13): (13.003354800, 0.010999662, 1, 0.01590, 25.144),
    (7, 14): (14.003074000, 0.996340442, 2, 0.00101, 7.224),
    (8, 16): (15.994914600, 0.997619679, 0, 0.0, 0.0),
    (92, 234): (234.040947000, 0.000054601, 0, 0.0, 0.0),
}


def parse_elements():
    table = {}
    for item in ELEMENTS.replace("\n", " ").split(";"):
        parts = item.split()
        if not parts:
            continue
        code, sym, mass, vals = int(parts[0]), parts[1], parts[2], parts[3]
        aval, mval, niz = (int(v) for v in vals.split("/"))
        table[code] = (sym, mass, aval, mval, niz)
    for code, sym in SPECIAL.items():
        table[code] = (sym, "0", 0, 8, 0)
    return table


def twice_spin(text):
    text = text.strip().rstrip("+-").strip("()")
    if "/" in text:
        num, den = text.split("/")
        return int(num) * 2 // int(den)
    return 2 * int(text)


def number(text):
    """A real from the data file; a few entries carry a stray parity sign."""
    try:
        return float(text.rstrip("+-") if text.endswith(("+", "-")) and len(text) > 1 else text)
    except ValueError:
        return 0.0


def natural_isotopes():
    """Z -> list of (mass number, mass, abundance, 2I, magnetic moment), most abundant first."""
    # The file holds a few bytes that are not UTF-8 (in contributor names); they do not matter here.
    with open(ISOTOPES_XML, "rb") as f:
        root = ET.fromstring(f.read().decode("utf-8", errors="replace"))
    result = {}
    for iso in root.iter("{http://www.xml-cml.org/schema}isotope"):
        values = {s.get("dictRef"): (s.text or "") for s in iso.iter("{http://www.xml-cml.org/schema}scalar")}
        abundance = values.get("bo:relativeAbundance", "").strip()
        if not abundance or float(abundance) <= 0:
            continue
        z = int(values["bo:atomicNumber"].strip())
        spin = values.get("bo:spin", "0").strip() or "0"
        moment = values.get("bo:magneticMoment", "").strip()
        result.setdefault(z, []).append((int(iso.get("number")), float(values["bo:exactMass"]),
                                         float(abundance) / 100.0, twice_spin(spin),
                                         number(moment)))
    for isos in result.values():
        isos.sort(key=lambda r: (-r[2], r[0]))
    return result


def nmr(two_i, moment):
    """Sensitivity and frequency relative to 1H at equal field and equal number of nuclei."""
    if two_i == 0 or moment == 0.0:
        return 0.0, 0.0
    i = two_i / 2.0
    ratio = abs(moment / i) / (2.792846 / 0.5)
    return ratio ** 3 * i * (i + 1) / 0.75, ratio * 100.0


# The molecule model's other texts, kept here so that the whole file stays generated.
OTHER_TEXTS = """# 2201..2202: the program's own structure file format.
2201\tTemplates
2202\ttpl
# 60300..60319: molecule record messages.
60300\tOld structure format
60301\tError load fast from stream 1
60302\tStream error
60303\tThe structure cannot be stored: it has %d %s, at most %d fit in a structure record.
60304\tThe structure cannot be stored: atom %d (element code %d) has no code in structure records of data version %d.
60305\tThe structure cannot be stored with data version %d.
60306\tThe structure cannot be stored: its record would take %d bytes, at most %d are allowed.
# 60320..60339: messages of the molecule class.
60320\tString %s is not InChI key!
60321\tBond %d names atom %d, which the structure does not have; the structure was emptied.
"""


def main():
    elements = parse_elements()
    isotopes = natural_isotopes()
    out = sys.stdout
    out.write("# Generated by molecule/tools/make_element_strings.py; do not edit by hand.\n")
    out.write("# 1001..1255: element table by element code; 1301..: isotope table.\n")
    for code in range(1, 256):
        sym, mass, aval, mval, niz = elements.get(code, ("", "0", 0, 8, 0))
        out.write("%d\tAsym:'%s';  Amas: %s;  Aval:%d; Mval:%d; Niz:%d;\n"
                  % (1000 + code, sym, mass, aval, mval, niz))
    number = 0
    for code in range(1, 117):
        niz = elements[code][4]
        if niz == 0:
            continue
        isos = isotopes.get(code, [])
        if len(isos) != niz:
            sys.exit("element %d: %d natural isotopes in the data, %d expected" % (code, len(isos), niz))
        for a, mass, abundance, two_i, moment in isos:
            number += 1
            sens, freq = nmr(two_i, moment)
            mass, abundance, two_i, sens, freq = OVERRIDES.get(
                (code, a), (mass, abundance, two_i, sens, freq))
            out.write("%d\tMass: %.9f; Abun: %.9f; Spin: %d; RSens: %.5f; NMRf: %.3f;\n"
                      % (1300 + number, mass, abundance, two_i, sens, freq))
    if number != 287:
        sys.exit("%d isotopes written, 287 expected" % number)
    out.write(OTHER_TEXTS)


main()
