/*
 * Turns V3000 lines into atoms and bonds through a small state machine that does no reading of its
 * own. Line splits a line into words, and the BEGIN and END words decide which block the following
 * lines belong to; COUNTS sizes the tables, and ReadAtom and ReadBond fill them from the front.
 * COUNTS has to come before the atoms, and the atoms before the bonds, whose ends are checked
 * against the atom count. After the last line the caller has to run Finish, which removes unfilled
 * places.
 */
#include "formats/molfilev3000.h"

#include <algorithm>
#include <cmath>

#include "core/int32list.h"
#include "formats/molfileformat.h"
#include "formats/molfilemessages.h"
#include "formats/molfiletext.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/sysutils.h"

std::vector<std::string_view> MolfileTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // The words are views into line and become invalid with it, so callers keep the line's string
    // alive while they use them.
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

AnsiString MolfileUpper(std::string_view s) {
  AnsiString u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

void ResetMolfileDescriptors(TSimpleMolecule& mol, uint32_t n) {
  TInt32List& d = *mol.atomicDescriptors();
  d.Clear();
  for (uint32_t i = 0; i < n; ++i) d.Add(0);
}

TV3000Table::TStep TV3000Table::Line(std::string_view line) {
  if (line == "M  END") return tsEnd;
  const AnsiString upper = MolfileUpper(line);
  const std::vector<std::string_view> t = MolfileTokens(upper);
  // Keywords are compared in upper case, but atom symbols need their own case, so both word lists
  // are kept.
  const std::vector<std::string_view> raw = MolfileTokens(line);
  // The first two words are the line prefix and the keyword or index is the third, so a shorter
  // line has nothing to act on.
  if (t.size() <= 2) return tsMore;
  const std::string_view key = t[2];
  const std::string_view second = t.size() > 3 ? t[3] : std::string_view();
  if (key == "BEGIN" && second == "CTAB") {
    FInTable = true;
  } else if (key == "END" && second == "CTAB") {
    return tsEnd;
  } else if (key == "BEGIN" && (second == "ATOM" || second == "BOND")) {
    FBlock = second == "ATOM" ? inAtoms : inBonds;
  } else if (key == "END" && (second == "ATOM" || second == "BOND")) {
    FBlock = inNothing;
  } else if (key == "COUNTS" && FInTable) {
    if (!ReadCounts(t)) return tsFail;
  } else if (FBlock == inAtoms && FAtomsRead < FAtoms && raw.size() >= 7) {
    ReadAtom(raw, t);
  } else if (FBlock == inBonds && FBondsRead < FBonds && t.size() >= 6) {
    ReadBond(line, t);
  }
  return tsMore;
}

bool TV3000Table::ReadCounts(const std::vector<std::string_view>& t) {
  // For "M  V30 COUNTS 12 13 0 0 0" the words at 3 and 4 are "12" and "13". A missing word becomes
  // an empty field.
  const std::string_view atoms = t.size() > 3 ? t[3] : "";
  const std::string_view bonds = t.size() > 4 ? t[4] : "";
  uint16_t na = 0, nb = 0;
  if (FStrictCounts) {
    if (!ParseMolfileField(FMol, atoms, mmIllegalAtomCount, na)) return false;
    if (na >= 1000) {
      FMol.SetLastError(MolfileMessage(mmIllegalAtomCount));
      return false;
    }
    if (!ParseMolfileField(FMol, bonds, mmIllegalBondCount, nb)) return false;
    if (nb >= 2001) {
      FMol.SetLastError(MolfileMessage(mmIllegalBondCount));
      return false;
    }
  } else if (!ParseMolfileCount(atoms, na) || !ParseMolfileCount(bonds, nb)) {
    return false;
  }
  FAtoms = na;
  FBonds = nb;
  FMol.FAtom->ReDim(FAtoms);
  FMol.FBond->ReDim(FBonds);
  ResetMolfileDescriptors(FMol, FAtoms);
  FAtomsRead = FBondsRead = 0;
  return true;
}

void TV3000Table::ReadAtom(const std::vector<std::string_view>& raw, const std::vector<std::string_view>& t) {
  TSingleAtom atom{};
  TAtomArray::AtomZero(atom);
  const AnsiString symbol(raw[3]);
  int code = 0;
  if (symbol == "*") {
    code = static_cast<int>(std::min<uint32_t>(++FRGroup, 149));  // R1 … R9
  } else {
    code = TAtomArray::PositionOfAtom(symbol);
    if (code == 0) {
      FMol.SetLastError(MolfileMessage(mmIllegalAtomSymbol) + "- " + symbol);
      code = naAnyAtom;
    }
  }
  atom.NA = static_cast<uint8_t>(code);
  // The element's default valence stands unless a VAL entry below replaces it.
  atom.NV = TAtomArray::ValencyOfAtom(code);
  double x = 0, y = 0, z = 0;
  MolfileFieldToReal(raw[4], x);
  MolfileFieldToReal(raw[5], y);
  MolfileFieldToReal(raw[6], z);
  atom.RX = static_cast<float>(x);
  atom.RY = static_cast<float>(-y);
  atom.RZ = static_cast<float>(z);
  int32_t v = 0;
  std::size_t k = 7;
  // The word behind the coordinates is the mapping number if it has no "="; otherwise it already
  // belongs to the options and must not be skipped.
  if (k < raw.size() && raw[k].find('=') == std::string_view::npos) {
    if (TryStrToInt(raw[k], v) && v > 0) atom.AEnumerator = static_cast<uint16_t>(std::min(v, 65535));
    ++k;
  }
  for (; k < t.size(); ++k) {
    const std::size_t eq = t[k].find('=');
    if (eq == std::string_view::npos || !TryStrToInt(t[k].substr(eq + 1), v)) continue;
    const std::string_view name = t[k].substr(0, eq);
    if (name == "CHG") {
      atom.NC = static_cast<int8_t>(std::clamp(v, -7, 8));
    } else if (name == "RAD") {
      // Any positive RAD value gives the same mark: the two lowest bits become 1 and the others
      // are kept.
      if (v > 0) atom.RL = static_cast<uint8_t>((atom.RL & ~3) | 1);
    } else if (name == "VAL") {
      // VAL=0 means nothing was stated, so the default stays; VAL=-1 states a valence of zero.
      if (v != 0) atom.NV = static_cast<uint8_t>(v < 0 || v > 8 ? 0 : v);
    } else if (name == "MASS") {
      // MASS is an absolute mass but the atom keeps a difference: MASS=13 on carbon, with a mass
      // near 12.01, gives 0.99, rounded to 1.
      if (v > 0)
        atom.IZ = static_cast<int8_t>(
            std::clamp<double>(std::nearbyint(v - TAtomArray::MassOfAtom(atom.NA)), -127, 127));
    } else if (name == "CFG") {
      // FAtomsRead is still the number of atoms before this one, which is this atom's index in the
      // parity list counted from 0.
      if (v <= 2) FMol.atomicDescriptors()->setAsLongint(static_cast<int32_t>(FAtomsRead), v);
    }
  }
  // Atoms are numbered from 1 by the order of their lines; the index word is not used.
  FMol.FAtom->SetData(++FAtomsRead, atom);
}

void TV3000Table::ReadBond(std::string_view line, const std::vector<std::string_view>& t) {
  int32_t type = 0, a1 = 0, a2 = 0;
  const bool ok = TryStrToInt(t[3], type) && TryStrToInt(t[4], a1) && TryStrToInt(t[5], a2);
  const bool atomsOk =
      ok && a1 >= 1 && a2 >= 1 && static_cast<uint32_t>(a1) <= FAtoms && static_cast<uint32_t>(a2) <= FAtoms;
  if (!atomsOk || type < 1 || type > 8) {
    // The bond is left out, and the record says so.
    AppendMolfileError(
        FMol, MolfileMessage(atomsOk ? mmIllegalBondType : mmIllegalBondAtom) + "- " + AnsiString(line));
    // Lowering the announced count keeps the places closed up: with five bonds and a bad second
    // one, FBonds becomes 4 and lines three to five fill places 2 to 4.
    FMol.FBond->ReDim(--FBonds);
    return;
  }
  TSingleBond bond{};
  TBondArray::BondZero(bond);
  bond.TB = static_cast<uint8_t>(type);
  bond.AT[0] = static_cast<uint16_t>(a1);
  bond.AT[1] = static_cast<uint16_t>(a2);
  for (std::size_t k = 6; k < t.size(); ++k) {
    int32_t v = 0;
    // Only plain single bonds take a wedge. The codes differ from the V2000 stereo field: here 2
    // is either and 3 is down, there 4 and 6.
    if (t[k].substr(0, 4) == "CFG=" && TryStrToInt(t[k].substr(4), v) && type == 1) {
      if (v == 1) bond.TB = btWedgeUp;
      if (v == 2) bond.TB = btWedgeEither;
      if (v == 3) bond.TB = btWedgeDown;
    }
  }
  FMol.FBond->SetData(++FBondsRead, bond);
}

void TV3000Table::Finish() {
  if (FAtomsRead < FMol.FAtom->NAtoms()) {
    // The parity list must stay as long as the atom table, so a shortened table starts it again
    // with zeros.
    FMol.FAtom->ReDim(FAtomsRead);
    ResetMolfileDescriptors(FMol, FAtomsRead);
  }
  if (FBondsRead < FMol.FBond->NBonds()) FMol.FBond->ReDim(FBondsRead);
}
