/*
 * Cuts fixed-column molfile lines into the atom and bond arrays of a TSimpleMolecule. ReadMolfile
 * takes its columns through Field and Int, appends with AddAtom and AddBond, applies the property
 * lines and calls DefineConn last, once bond types and ends are final. Molecules built by hand
 * from AddAtom and AddBond do not get that call, so the caller makes it. Atom and bond numbers
 * start at 1.
 */
#pragma once
// Test fixtures: a small V2000 molfile reader (atoms, bonds with wedges, charges, isotopes and
// radicals) that fills a molecule the way the program's readers do, and builders for hand-made
// molecules. Enough for the real samples the InChI tests compare against Open Babel.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/simplemolecule.h"

namespace molfixture {

// A column past the end of a short line gives an empty string, where substr alone would throw.
// Only blanks are trimmed, so a carriage return stays.
inline std::string Field(const std::string& line, size_t from, size_t count) {
  if (from >= line.size()) return {};
  std::string s = line.substr(from, count);
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

inline int Int(const std::string& line, size_t from, size_t count) {
  const std::string s = Field(line, from, count);
  return s.empty() ? 0 : std::atoi(s.c_str());
}

inline uint16_t AddAtom(TSimpleMolecule& mol, int element, double x = 0, double y = 0) {
  TAtomArray& atoms = *mol.FAtom;
  const uint32_t i = atoms.NAtoms() + 1;
  atoms.ReDim(i);
  TSingleAtom a;
  TAtomArray::AtomZero(a);
  a.NA = static_cast<uint8_t>(element);
  a.NV = TAtomArray::ValencyOfAtom(element);
  a.RX = static_cast<float>(x);
  a.RY = static_cast<float>(y);
  a.AEnumerator = static_cast<uint16_t>(i);
  atoms.SetData(i, a);
  return static_cast<uint16_t>(i);
}

inline uint16_t AddBond(TSimpleMolecule& mol, uint16_t a1, uint16_t a2, int type) {
  TBondArray& bonds = *mol.FBond;
  const uint32_t i = bonds.NBonds() + 1;
  bonds.ReDim(i);
  TSingleBond b;
  TBondArray::BondZero(b);
  b.TB = static_cast<uint8_t>(type);
  b.AT[0] = a1;
  b.AT[1] = a2;
  bonds.SetData(i, b);
  return static_cast<uint16_t>(i);
}

// Reads one molfile block (lines up to "M  END"); false at the end of the input.
inline bool ReadMolfile(std::istream& in, TSimpleMolecule& mol) {
  mol.MoleculeZero();
  std::string header[3], counts;
  for (auto& h : header)
    if (!std::getline(in, h)) return false;
  if (!std::getline(in, counts)) return false;
  mol.SetJCAMPTitle(header[0]);
  // Counts are cut by column, not split at blanks: 100 atoms and 105 bonds stand as "100105".
  const int na = Int(counts, 0, 3), nb = Int(counts, 3, 3);
  static const int chargeCode[8] = {0, 3, 2, 1, 0, -1, -2, -3};
  for (int i = 0; i < na; ++i) {
    std::string l;
    std::getline(in, l);
    const int element = TAtomArray::PositionOfAtom(Field(l, 31, 3));
    // y is negated because the model's y axis runs opposite to the molfile's; unturned, the
    // drawing would be mirrored and its wedges would mean the other hand.
    const uint16_t a =
        AddAtom(mol, element, std::atof(Field(l, 0, 10).c_str()), -std::atof(Field(l, 10, 10).c_str()));
    const int massDiff = Int(l, 34, 2), charge = Int(l, 36, 3);
    if (massDiff != 0) mol.FAtom->SetIZ(a, static_cast<int8_t>(massDiff));
    if (charge > 0 && charge < 8) mol.FAtom->SetNC(a, chargeCode[charge]);
  }
  std::vector<uint16_t> openDouble;
  for (int i = 0; i < nb; ++i) {
    std::string l;
    std::getline(in, l);
    int type = Int(l, 6, 3);
    const int stereo = Int(l, 9, 3);
    if (type == 2 && stereo == 3) openDouble.push_back(static_cast<uint16_t>(i + 1));
    if (type == 1 && stereo == 1) type = btWedgeUp;
    if (type == 1 && stereo == 6) type = btWedgeDown;
    if (type == 1 && stereo == 4) type = btWedgeEither;
    AddBond(mol, static_cast<uint16_t>(Int(l, 0, 3)), static_cast<uint16_t>(Int(l, 3, 3)), type);
  }
  // The first charge line wipes all charges of the atom block, later ones add to it: an atom with
  // code 3 (+1) that no charge line lists ends at 0.
  bool chargesReset = false;
  std::string l;
  while (std::getline(in, l) && l.rfind("M  END", 0) != 0) {
    const std::string tag = l.substr(0, 6);
    if (tag != "M  CHG" && tag != "M  ISO" && tag != "M  RAD") continue;
    if (tag == "M  CHG" && !chargesReset) {
      for (uint32_t a = 1; a <= mol.FAtom->NAtoms(); ++a) mol.FAtom->SetNC(a, 0);
      chargesReset = true;
    }
    const int n = Int(l, 6, 3);
    for (int k = 0; k < n; ++k) {
      // A pair takes 8 columns: in "M  CHG  2   3  -1   5   1" k = 1 reads atom 5 from column 18
      // and value 1 from column 22.
      const int atom = Int(l, 10 + 8 * k, 3), value = Int(l, 14 + 8 * k, 3);
      if (tag == "M  CHG") mol.FAtom->SetNC(atom, value);
      if (tag == "M  RAD") mol.FAtom->SetRL(atom, value);
      // The line gives an absolute mass but the offset is stored: 13 for carbon becomes 13 - 12 =
      // 1.
      if (tag == "M  ISO")
        mol.FAtom->SetIZ(
            atom, static_cast<int8_t>(value - std::lround(TAtomArray::MassOfAtom(mol.FAtom->NA(atom)))));
    }
  }
  // As the program's readers do: a double bond of open configuration gets an either bond beside it.
  TBondArray& bonds = *mol.FBond;
  for (uint16_t d : openDouble) {
    auto touches = [&](uint32_t b, uint16_t atom) {
      return bonds.AT(b, 1) == atom || bonds.AT(b, 2) == atom;
    };
    bool done = false;
    // An either bond already at one end will do, so two open double bonds can share it.
    for (uint32_t b = 1; b <= bonds.NBonds(); ++b)
      if (bonds.TB(b) == btWedgeEither && (touches(b, bonds.AT(d, 1)) || touches(b, bonds.AT(d, 2))))
        done = true;
    for (int end = 1; end <= 2 && !done; ++end) {
      const uint16_t atom = bonds.AT(d, end);
      for (uint32_t b = 1; b <= bonds.NBonds() && !done; ++b) {
        if (b == d || bonds.TB(b) != btSingle || !touches(b, atom)) continue;
        // The far atom is read before SetAT overwrites it; the bond is turned so that it starts at
        // the double bond.
        const uint16_t other = bonds.AT(b, 1) == atom ? bonds.AT(b, 2) : bonds.AT(b, 1);
        bonds.SetAT(b, 1, atom);
        bonds.SetAT(b, 2, other);
        bonds.SetTB(b, btWedgeEither);
        done = true;
      }
    }
  }
  mol.DefineConn();
  return true;
}

// Reads the next record of an SD file (its data items are skipped).
inline bool ReadSDRecord(std::istream& in, TSimpleMolecule& mol) {
  // The record must have its "M  END", since ReadMolfile stops nowhere else before the end of the
  // input.
  if (!ReadMolfile(in, mol)) return false;
  std::string l;
  while (std::getline(in, l) && l.rfind("$$$$", 0) != 0) {
  }
  return true;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace molfixture
