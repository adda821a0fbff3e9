// Reading HIN and SMD texts. Every count, index and number comes from outside and is checked before
// it is used; a fault of any kind makes the read fail with the target left alone.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "formats/structfiles/hinsmd.h"
#include "formats/structfiles/structtext.h"
#include "molecule/simplemolecule.h"

namespace {

// The atom and bond tables hold 16-bit atom numbers.
constexpr int32_t MaxTableItems = 65535;

// Takes the next word off the front of the line, so successive calls read successive columns. The
// word is gone even when it is not a number.
bool CutInt(AnsiString& line, int32_t& value) {
  AnsiString word;
  CutLeadingWord(line, word);
  return ParseIntText(word, value);
}

bool CutReal(AnsiString& line, double& value) {
  AnsiString word;
  CutLeadingWord(line, word);
  return ParseRealText(word, value);
}

// The element code of a HIN symbol: exact match, lowest code first; 0 when none.
int HinElement(const AnsiString& symbol) {
  for (int code = 1; code <= 255; ++code)
    if (TAtomArray::SymbolOfAtom(code) == symbol) return code;
  return 0;
}

// The element code of an SMD symbol: ignoring case, highest code first; 0 when none.
int SmdElement(const AnsiString& symbol) {
  // An empty symbol would otherwise match a code whose own symbol is empty.
  if (symbol.empty()) return 0;
  for (int code = 255; code >= 1; --code)
    if (StartsWithNoCase(TAtomArray::SymbolOfAtom(code), symbol) &&
        TAtomArray::SymbolOfAtom(code).size() == symbol.size())
      return code;
  return 0;
}

// Setting bit 0x20 turns a capital into its small letter: 'D' is 0x44 and becomes 0x64, 'd', which
// gives type 2. Zero means an unknown letter and makes the read fail.
int HinBondType(char letter) {
  switch (letter | 0x20) {
    case 'a':
      return 4;
    case 'c':
      return 6;
    case 'd':
      return 2;
    case 'e':
      return 11;
    case 'i':
      return 5;
    case 'n':
      return 8;
    case 's':
      return 1;
    case 't':
      return 3;
    case 'u':
      return 9;
    case 'w':
      return 10;
    default:
      return 0;
  }
}

// Rounds a fractional charge to the nearest whole one and accepts -7 to 8: -7.4 becomes -7, while
// 8.6 becomes 9 and is refused. The test is written in the negative so that NaN, for which both
// comparisons are false, is refused as well.
bool FitsCharge(double value, int32_t& charge) {
  const double r = std::nearbyint(value);
  if (!(r >= -7 && r <= 8)) return false;
  charge = static_cast<int32_t>(r);
  return true;
}

// One atom line behind its "atom" keyword.
bool ReadHinAtom(AnsiString line, TSimpleMolecule& m, std::set<std::pair<uint32_t, uint32_t>>& joined,
                 std::vector<std::pair<uint32_t, uint32_t>>& partners) {
  int32_t number = 0, bonds = 0, charge = 0;
  double q = 0, x = 0, y = 0, z = 0;
  AnsiString word, symbol;
  // The written number must be an integer but is not used further: an atom's number is its place
  // among the atom lines, and the partner numbers are taken in that sense.
  if (!CutInt(line, number)) return false;
  CutLeadingWord(line, word);
  CutLeadingWord(line, symbol);
  CutLeadingWord(line, word);
  CutLeadingWord(line, word);
  const int element = HinElement(symbol);
  // The calls cut the columns from left to right, so their order is the order in the line: charge,
  // three coordinates, number of bonds.
  if (element == 0 || !CutReal(line, q) || !FitsCharge(q, charge) || !CutReal(line, x) || !CutReal(line, y) ||
      !CutReal(line, z) || !CutInt(line, bonds) || bonds < 0 || bonds > 20)
    return false;
  TAtomArray& atoms = *m.FAtom;
  const uint32_t i = atoms.NAtoms() + 1;
  if (i > MaxTableItems) return false;
  atoms.ReDim(i);
  TSingleAtom a;
  TAtomArray::AtomZero(a);
  a.NA = static_cast<uint8_t>(element);
  a.NC = static_cast<int8_t>(charge);
  a.NV = TAtomArray::ValencyOfAtom(element);
  a.RX = static_cast<float>(x);
  a.RY = static_cast<float>(y);
  a.RZ = static_cast<float>(z);
  atoms.SetData(i, a);
  for (int32_t k = 0; k < bonds; ++k) {
    int32_t partner = 0;
    AnsiString letter;
    // The range is checked before the number is narrowed to 16 bits. Whether such an atom exists
    // can only be seen at the end, so ReadHin checks that.
    if (!CutInt(line, partner) || partner < 1 || partner > MaxTableItems) return false;
    CutLeadingWord(line, letter);
    const int type = letter.empty() ? 0 : HinBondType(letter[0]);
    if (type == 0) return false;
    const auto p = static_cast<uint32_t>(partner);
    const std::pair<uint32_t, uint32_t> key{std::min(i, p), std::max(i, p)};
    // A bond may be listed on the lines of both its atoms. Atom 1 naming 2 and atom 2 naming 1
    // both give the key {1, 2}, so the second mention is skipped and the first letter decides the
    // type. The letter has been cut by then, which keeps the columns in step.
    if (!joined.insert(key).second) continue;
    TBondArray& b = *m.FBond;
    const uint32_t n = b.NBonds() + 1;
    if (n > MaxTableItems) return false;
    b.ReDim(n);
    TSingleBond bond;
    TBondArray::BondZero(bond);
    bond.TB = static_cast<uint8_t>(type);
    bond.AT[0] = static_cast<uint16_t>(i);
    bond.AT[1] = static_cast<uint16_t>(partner);
    b.SetData(n, bond);
    partners.emplace_back(i, static_cast<uint32_t>(partner));
  }
  return true;
}

// Reads up to the first line that begins with "END" in either case, so "endmol" stops it too and
// later molecules are ignored. Other lines are passed over. A text without such a line, or without
// atoms, is refused.
bool ReadHin(const AnsiString& text, TSimpleMolecule& m) {
  std::set<std::pair<uint32_t, uint32_t>> joined;
  std::vector<std::pair<uint32_t, uint32_t>> partners;
  size_t pos = 0;
  std::string_view line;
  bool ended = false;
  while (NextLine(text, pos, line)) {
    if (StartsWithNoCase(line, "ATOM")) {
      // A line of just the keyword is passed on as empty text, because substr(5) on four
      // characters would throw.
      if (!ReadHinAtom(AnsiString(line.size() > 5 ? line.substr(5) : std::string_view()), m, joined,
                       partners))
        return false;
    } else if (StartsWithNoCase(line, "END")) {
      ended = true;
      break;
    }
  }
  const uint32_t atoms = m.FAtom->NAtoms();
  if (!ended || atoms == 0) return false;
  // A partner may come later in the file, so the numbers are checked once all atoms are read.
  for (const auto& p : partners)
    if (p.second > atoms || p.second == p.first) return false;
  m.DefineConn();
  return m.FAtom->NAtoms() == atoms;
}

bool CutSmdInts(AnsiString& line, int32_t* values, int count) {
  for (int k = 0; k < count; ++k)
    if (!CutInt(line, values[k])) return false;
  return true;
}

// Skips lines up to and including the first that begins with Mark.
bool SkipTo(std::string_view text, size_t& pos, std::string_view mark) {
  std::string_view line;
  while (NextLine(text, pos, line))
    if (line.substr(0, mark.size()) == mark) return true;
  return false;
}

// Reads the counts, the atom rows, the bond rows and then the coordinate rows. The position only
// moves forward, so ">STRT", ">CT" and ">CO" must follow each other in this order, each at the
// start of a line and in capitals.
bool ReadSmd(const AnsiString& text, TSimpleMolecule& m) {
  size_t pos = 0;
  std::string_view line;
  if (!SkipTo(text, pos, ">STRT") || !SkipTo(text, pos, ">CT") || !NextLine(text, pos, line)) return false;
  AnsiString counts(line);
  int32_t nAtoms = 0, nBonds = 0;
  if (!CutInt(counts, nAtoms) || !CutInt(counts, nBonds) || nAtoms < 0 || nBonds < 0 ||
      nAtoms > MaxTableItems || nBonds > MaxTableItems)
    return false;
  // Each row takes at least one byte: counts beyond the text cannot be right.
  if (static_cast<size_t>(nAtoms) * 2 + static_cast<size_t>(nBonds) > text.size()) return false;
  TAtomArray& atoms = *m.FAtom;
  TBondArray& bonds = *m.FBond;
  atoms.ReDim(static_cast<uint32_t>(nAtoms));
  bonds.ReDim(static_cast<uint32_t>(nBonds));
  for (int32_t i = 1; i <= nAtoms; ++i) {
    if (!NextLine(text, pos, line)) return false;
    // The symbol has a fixed width of two characters and may be padded on either side; the numbers
    // begin at the third character, even without a blank between.
    AnsiString symbol(line.substr(0, 2));
    while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
    while (!symbol.empty() && symbol.front() == ' ') symbol.erase(0, 1);
    AnsiString rest(line.size() > 2 ? line.substr(2) : std::string_view());
    int32_t v[5];
    const int element = SmdElement(symbol);
    if (element == 0 || !CutSmdInts(rest, v, 5) || v[0] < 0 || v[0] > 200 || v[2] < -7 || v[2] > 8 ||
        v[4] < -128 || v[4] > 127)
      return false;
    TSingleAtom a;
    TAtomArray::AtomZero(a);
    a.NA = static_cast<uint8_t>(element);
    a.NC = static_cast<int8_t>(v[2]);
    a.IZ = static_cast<int8_t>(v[4]);
    if (v[3] == 1) a.RL = 1;
    // Starts the valence sum, to which the bond rows add. With the limits checked above it is at
    // most 200 + 8 + 1 = 209 and fits the byte.
    a.NV = static_cast<uint8_t>(v[0] + std::abs(v[2]) + (v[3] == 1 ? 1 : 0));
    atoms.SetData(static_cast<uint32_t>(i), a);
  }
  for (int32_t k = 1; k <= nBonds; ++k) {
    if (!NextLine(text, pos, line)) return false;
    AnsiString rest(line);
    int32_t v[4];
    // Both numbers index the atom table further down, so they must lie within it. A bond from an
    // atom to itself is refused.
    if (!CutSmdInts(rest, v, 4) || v[0] < 1 || v[0] > nAtoms || v[1] < 1 || v[1] > nAtoms || v[0] == v[1])
      return false;
    TSingleBond bond;
    TBondArray::BondZero(bond);
    // A type outside 1 to 11 is read as a single bond. The fourth column can then replace it: type
    // 1 with a 6 there ends as type 10. With 2 or 3 the type stays and only BStereo is set.
    bond.TB = static_cast<uint8_t>(v[2] >= 1 && v[2] <= 11 ? v[2] : 1);
    bond.AT[0] = static_cast<uint16_t>(v[0]);
    bond.AT[1] = static_cast<uint16_t>(v[1]);
    if (v[3] == 1)
      bond.TB = 9;
    else if (v[3] == 6)
      bond.TB = 10;
    else if (v[3] == 4)
      bond.TB = 11;
    else if (v[3] == 2)
      bond.BStereo = 2;
    else if (v[3] == 3)
      bond.BStereo = 1;
    bonds.SetData(static_cast<uint32_t>(k), bond);
    for (int end = 0; end < 2; ++end) {
      const uint32_t at = bond.AT[end];
      const int nv = atoms.NV(at) + TBondArray::GetValence(bond.TB);
      // Many bonds at one atom could exceed the byte, so the sum is checked as an int before it is
      // narrowed.
      if (nv > 255) return false;
      TSingleAtom a = atoms.Data(at);
      a.NV = static_cast<uint8_t>(nv);
      atoms.SetData(at, a);
    }
  }
  m.DefineConn();
  // The coordinate loop below addresses atoms by their row, so the count must still be the one
  // from the text.
  if (m.FAtom->NAtoms() != static_cast<uint32_t>(nAtoms)) return false;
  if (!SkipTo(text, pos, ">CO") || !NextLine(text, pos, line)) return false;
  // Only the first word of the line counts; without a blank, find gives npos and substr takes the
  // whole line.
  const size_t blank = line.find(' ');
  int32_t exponent = 0;
  if (!ParseIntText(line.substr(0, blank), exponent)) return false;
  // Coordinates are stored scaled by a power of ten: with exponent 4, 12345 becomes 1.2345. Zero
  // or a negative exponent leaves them as they are.
  const double divisor = exponent > 0 ? std::pow(10.0, exponent) : 1.0;
  for (int32_t i = 1; i <= nAtoms; ++i) {
    if (!NextLine(text, pos, line)) return false;
    AnsiString rest(line);
    double x = 0, y = 0;
    if (!CutReal(rest, x) || !CutReal(rest, y)) return false;
    atoms.SetRX(static_cast<uint32_t>(i), static_cast<float>(x / divisor));
    atoms.SetRY(static_cast<uint32_t>(i), static_cast<float>(y / divisor));
  }
  // The valence is cut to the element's limit only now, when the contributions of all bonds are in
  // it.
  for (int32_t i = 1; i <= nAtoms; ++i) {
    const uint8_t limit = TAtomArray::ValencyOfAtom(atoms.NA(static_cast<uint32_t>(i)));
    TSingleAtom a = atoms.Data(static_cast<uint32_t>(i));
    if (a.NV > limit) a.NV = limit;
    atoms.SetData(static_cast<uint32_t>(i), a);
  }
  return true;
}

// Runs a reader on a fresh molecule and copies it into the target only after success, so a reader
// may give up halfway without cleaning up. Exceptions, a failed allocation included, become false;
// a null target or an empty text is refused beforehand.
bool ReadInto(TSimpleMolecule* Molecule, const AnsiString& Text,
              bool (*reader)(const AnsiString&, TSimpleMolecule&)) {
  if (Molecule == nullptr || Text.empty()) return false;
  try {
    std::unique_ptr<TSimpleMolecule> result = Molecule->NewMolecule();
    if (!reader(Text, *result)) return false;
    Molecule->MoleculeCopy(result.get());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool HinToStructure(TSimpleMolecule* Molecule, const AnsiString& Text) {
  return ReadInto(Molecule, Text, ReadHin);
}

bool SmdToStructure(TSimpleMolecule* Molecule, const AnsiString& Text) {
  return ReadInto(Molecule, Text, ReadSmd);
}
