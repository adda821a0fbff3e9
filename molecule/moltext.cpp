// Text forms of a molecule (coordinate strings, compact strings, resource string), the big-endian
// viewer stream, the raw dump of the atom and bond records, and atom deletion.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "molecule/simplemolecule.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

// Decimal digits of a non-negative number, left-padded with 0 to width; a longer number whole.
AnsiString Dec(int64_t v, int width) {
  AnsiString s = IntToStr(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

AnsiString Hex(int64_t v, int width) {
  return IntToHex(v, width);
}

// The hex number of count characters at the 1-based position; false when they are not hex digits.
bool HexAt(const AnsiString& s, size_t pos, size_t count, int& value) {
  // The position is 1-based, as in the string layouts, and the whole field must lie inside the
  // string.
  if (pos < 1 || pos + count - 1 > s.size() || count == 0) return false;
  value = 0;
  for (size_t k = 0; k < count; ++k) {
    const char c = s[pos - 1 + k];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return false;
    // "1F" gives 1 and then 1 * 16 + 15 = 31. When a later character is no digit, value holds a
    // partial number, so it may be used only after true.
    value = value * 16 + d;
  }
  return true;
}

// The molecule's extent: codes (x - xmin) * S / D with one D for both axes (the larger extent).
struct TBox {
  double xmin = 0, ymin = 0, w = 0, h = 0;
  explicit TBox(const TAtomArray& atoms) {
    const uint32_t n = atoms.NAtoms();
    if (n == 0) return;
    // Starting from atom 1 instead of 0 keeps the box right for a molecule that lies wholly to one
    // side of the origin. With no atoms all four fields stay 0.
    double xmax = atoms.RX(1), ymax = atoms.RY(1);
    xmin = xmax;
    ymin = ymax;
    for (uint32_t i = 2; i <= n; ++i) {
      xmin = std::min<double>(xmin, atoms.RX(i));
      xmax = std::max<double>(xmax, atoms.RX(i));
      ymin = std::min<double>(ymin, atoms.RY(i));
      ymax = std::max<double>(ymax, atoms.RY(i));
    }
    w = xmax - xmin;
    h = ymax - ymin;
  }
  // One extent for both axes keeps the proportions. With w = 4, h = 2 and scale 9999 the largest x
  // becomes 9999 and the largest y 5000.
  double D() const { return std::max(w, h); }
  static int64_t Code(double v, double min, double scale, double extent) {
    // A single atom, or atoms that all share one point, have no extent; they get code 0 instead of
    // a division by zero. Written as a negation, the test also catches NaN.
    if (!(extent > 0)) return 0;
    return static_cast<int64_t>(std::nearbyint((v - min) * scale / extent));
  }
  int64_t X(float v, double scale) const { return Code(v, xmin, scale, D()); }
  int64_t Y(float v, double scale) const { return Code(v, ymin, scale, D()); }
};

bool Listed(const TListar* list, uint32_t atom) {
  for (uint32_t k = 1; k <= list->MaxIndex(); ++k)
    if (list->GetData(k) == atom) return true;
  return false;
}

// An element symbol in the two characters of the compact forms.
AnsiString CompactSymbol(int na) {
  // "C" becomes "_C", "Cl" stays, and an empty symbol becomes "__". The fixed width lets
  // ReadCompact find each field by its position alone, and it strips the leading underscore again.
  AnsiString s = TAtomTableLookups::SymbolOfAtom(na);
  if (s.size() == 1) return "_" + s;
  if (s.empty()) return "__";
  return s.substr(0, 2);
}

void PutBE(TStream& s, uint32_t v, int bytes) {
  uint8_t b[4];
  // The highest of the requested bytes goes first and bits above them are dropped. A negative
  // number cast to uint32_t therefore keeps its two's complement form in 2 bytes: -1 gives FF FF.
  for (int k = 0; k < bytes; ++k) b[k] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - k)));
  s.WriteBuffer(b, bytes);
}

void PutBEFloat(TStream& s, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutBE(s, bits, 4);
}

}  // namespace

// Two carbons at (0,0) and (1,0) with one bond and no list give 02, A00000000, A99990000, 01 and
// 0102, run together. setCoordinatesString depends on these widths.
AnsiString TSimpleMolecule::GetCoordinatesString(const TListar* List) {
  DefineConn();
  DetermineFormula();
  const uint32_t n = FAtom->NAtoms();
  AnsiString s = Dec(n, 2);
  // An empty molecule is just "00", without a bond count.
  if (n == 0) return s;
  const TBox box(*FAtom);
  // With a list, the atoms in it get E. Without one, every atom other than carbon (6) does.
  for (uint32_t i = 1; i <= n; ++i) {
    const bool e = List ? Listed(List, i) : FAtom->NA(i) != 6;
    s += e ? 'E' : 'A';
    s += Dec(box.X(FAtom->RX(i), 9999), 4);
    s += Dec(box.Y(FAtom->RY(i), 9999), 4);
  }
  s += Dec(FBond->NBonds(), 2);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) s += Dec(FBond->AT(b, 1), 2) + Dec(FBond->AT(b, 2), 2);
  return s;
}

// The list is ignored here. Counts and atom numbers take 3 digits instead of 2, and each atom
// carries its element and charge, each bond its type.
AnsiString TSimpleMolecule::GetCoordinatesStringEx(const TListar* /*List*/) {
  DefineConn();
  DetermineFormula();
  const uint32_t n = FAtom->NAtoms();
  const TBox box(*FAtom);
  AnsiString s = Dec(n, 3);
  for (uint32_t i = 1; i <= n; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    // One digit holds both radical and charge, and the radical wins with 9. Charges +1 to +4
    // become 1 to 4 and -1 to -4 become 5 to 8, so -2 gives 6; anything else is 0.
    char charge = '0';
    if (a.RL != 0)
      charge = '9';
    else if (a.NC >= 1 && a.NC <= 4)
      charge = static_cast<char>('0' + a.NC);
    else if (a.NC >= -4 && a.NC <= -1)
      charge = static_cast<char>('4' - a.NC);
    // Capped at 99 to stay within the two digits of the field.
    s += Dec(std::min<int>(a.NA, 99), 2);
    s += charge;
    s += Dec(box.X(a.RX, 9999), 4);
    s += Dec(box.Y(a.RY, 9999), 4);
  }
  s += Dec(FBond->NBonds(), 3);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    const uint8_t tb = FBond->TB(b);
    // TB 1 to 10 becomes the digit 0 to 9. Any other value is written as 7, the digit that TB 8
    // also gets.
    s += static_cast<char>('0' + (tb >= 1 && tb <= 10 ? tb - 1 : 7));
    s += Dec(FBond->AT(b, 1), 3) + Dec(FBond->AT(b, 2), 3);
  }
  return s;
}

void TSimpleMolecule::setCoordinatesString(const AnsiString& value) {
  MoleculeZero();
  FBrackets->ReDim(0);
  const int n = StrToInt(Copy(value, 1, 2));
  // A negative count gives an empty array, and the loop below does not run for it.
  FAtom->ReDim(static_cast<uint32_t>(std::max(n, 0)));
  int p = 3;
  // Each atom takes 9 characters: a letter and two coordinates of 4 digits.
  for (int i = 1; i <= n; ++i, p += 9) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    const AnsiString letter = Copy(value, p, 1);
    // The digits 1 to 3 stand for NA 101 to 103.
    if (letter == "1" || letter == "2" || letter == "3") {
      a.NA = static_cast<uint8_t>(100 + (letter[0] - '0'));
    } else if (letter == "E") {
      // E is tested before the general symbol lookup and becomes the table's "A" entry with
      // Special set. A letter the table does not know leaves NA as AtomZero set it.
      a.NA = static_cast<uint8_t>(TAtomTableLookups::PositionOfAtom("A"));
      a.Special = 1;
    } else if (const int code = TAtomTableLookups::PositionOfAtom(letter); code > 0) {
      a.NA = static_cast<uint8_t>(code);
    }
    // The codes come back as fractions, 9999 as 0.9999, so the drawing lies within a unit square
    // and its former size is not restored.
    a.RX = static_cast<float>(StrToInt(Copy(value, p + 1, 4)) / 10000.0);
    a.RY = static_cast<float>(StrToInt(Copy(value, p + 5, 4)) / 10000.0);
    a.NV = 0;
    FAtom->SetData(static_cast<uint32_t>(i), a);
  }
  const int nb = StrToInt(Copy(value, p, 2));
  FBond->ReDim(static_cast<uint32_t>(std::max(nb, 0)));
  p += 2;
  for (int b = 1; b <= nb; ++b, p += 4) {
    TSingleBond bond{};
    TBondArray::BondZero(bond);
    // The string holds no bond types, so every bond is read as btAny.
    bond.TB = btAny;
    bond.AT[0] = static_cast<uint16_t>(StrToInt(Copy(value, p, 2)));
    bond.AT[1] = static_cast<uint16_t>(StrToInt(Copy(value, p + 2, 2)));
    FBond->SetData(static_cast<uint32_t>(b), bond);
  }
  DefineConn();
}

// C at (0,0) and O at (1,0), uncharged and joined by a bond with TB 2, give 02, _C80000, _O8FF00,
// 01 and 20102, run together. ReadCompact relies on the widths of 7 for an atom and 5 for a bond.
AnsiString TSimpleMolecule::getCompactString() {
  DefineConn();
  const uint32_t n = FAtom->NAtoms();
  const TBox box(*FAtom);
  AnsiString s = Hex(n, 2);
  for (uint32_t i = 1; i <= n; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    s += CompactSymbol(a.NA);
    // The charge is shifted by 8 to fit one hex digit: -1 is 7, 0 is 8 and +1 is 9. A charge
    // outside -8 to 7 is written as 0.
    s += Hex(a.NC >= -8 && a.NC <= 7 ? a.NC + 8 : 0, 1);
    s += Hex(box.X(a.RX, 255), 2) + Hex(box.Y(a.RY, 255), 2);
  }
  s += Hex(FBond->NBonds(), 2);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
    s += Hex(FBond->TB(b), 1) + Hex(FBond->AT(b, 1), 2) + Hex(FBond->AT(b, 2), 2);
  return s;
}

AnsiString TSimpleMolecule::getFullCompactString() {
  DefineConn();
  const uint32_t n = FAtom->NAtoms();
  const TBox box(*FAtom);
  AnsiString s = Hex(n, 2);
  for (uint32_t i = 1; i <= n; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    s += CompactSymbol(a.NA);
    s += Hex(a.NC >= -8 && a.NC <= 7 ? a.NC + 8 : 0, 1);
    // The valence and the low two bits of RL are what this form adds to an atom. With coordinates
    // of 4 digits an atom takes 2 + 1 + 1 + 1 + 4 + 4 = 13 characters.
    s += Hex(a.NV, 1) + Hex(a.RL & 3, 1);
    s += Hex(box.X(a.RX, 65500), 4) + Hex(box.Y(a.RY, 65500), 4);
  }
  s += Hex(FBond->NBonds(), 2);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
    s += Hex(FBond->TB(b), 2) + Hex(FBond->AT(b, 1), 2) + Hex(FBond->AT(b, 2), 2);
  return s;
}

namespace {

// Reads the short (7 and 5 characters) or full (13 and 6) compact string into m; false on any fault.
bool ReadCompact(TSimpleMolecule& m, const AnsiString& data, bool full) {
  // Tested before the molecule is cleared, so data of fewer than 2 characters leaves m untouched.
  // LoadCompact counts on this.
  if (data.size() < 2) return false;
  m.MoleculeZero();
  int n;
  const size_t atomWidth = full ? 13 : 7;
  // All atoms must fit before any is read: two atoms in the short form need 2 + 2 * 7 = 16
  // characters.
  if (!HexAt(data, 1, 2, n) || data.size() < atomWidth * n + 2) return false;
  size_t p = 3;
  for (int i = 1; i <= n; ++i, p += atomWidth) {
    AnsiString symbol = data.substr(p - 1, 2);
    if (symbol[0] == '_') symbol.erase(0, 1);
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    const int code = TAtomTableLookups::PositionOfAtom(symbol);
    int charge, x, y;
    if (code <= 0 || !HexAt(data, p + 2, 1, charge)) return false;
    a.NA = static_cast<uint8_t>(code);
    a.NC = static_cast<int8_t>(charge - 8);
    if (full) {
      int nv, radical;
      if (!HexAt(data, p + 3, 1, nv) || !HexAt(data, p + 4, 1, radical) || !HexAt(data, p + 5, 4, x) ||
          !HexAt(data, p + 9, 4, y))
        return false;
      a.NV = static_cast<uint8_t>(nv);
      // RL values 2 and 3 are read back as 1.
      a.RL = static_cast<uint8_t>(radical > 1 ? 1 : radical);
      // The writer scales the larger extent to 65500, so it comes back as 65500 / 6550 = 10 units.
      a.RX = static_cast<float>(x / 6550.0);
      a.RY = static_cast<float>(y / 6550.0);
    } else {
      if (!HexAt(data, p + 3, 2, x) || !HexAt(data, p + 5, 2, y)) return false;
      // The short form holds no valence, so the element's table value is used. Its coordinates
      // stay the raw codes 0 to 255.
      a.NV = TAtomTableLookups::ValencyOfAtom(code);
      a.RX = static_cast<float>(x);
      a.RY = static_cast<float>(y);
    }
    m.FAtom->Append(&a, 1);
  }
  // Text that ends after the atoms is accepted as a molecule without bonds. Here p is the 1-based
  // position after the atoms, so the test asks for at least the two digits of the bond count.
  if (data.size() > p) {
    int nb;
    const size_t bondWidth = full ? 6 : 5;
    const size_t typeWidth = full ? 2 : 1;
    // With two atoms in the short form p is 17, and one bond needs 17 + 5 + 1 = 23 characters in
    // all. Characters after the last bond are ignored.
    if (!HexAt(data, p, 2, nb) || data.size() < p + bondWidth * nb + 1) return false;
    p += 2;
    for (int b = 1; b <= nb; ++b, p += bondWidth) {
      int tb, a1, a2;
      if (!HexAt(data, p, typeWidth, tb) || !HexAt(data, p + typeWidth, 2, a1) ||
          !HexAt(data, p + typeWidth + 2, 2, a2))
        return false;
      // Both ends must name an atom that was read, since DefineConn below works on these numbers.
      if (a1 < 1 || a1 > n || a2 < 1 || a2 > n) return false;
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      bond.TB = static_cast<uint8_t>(tb);
      bond.AT[0] = static_cast<uint16_t>(a1);
      bond.AT[1] = static_cast<uint16_t>(a2);
      m.FBond->Append(&bond, 1);
    }
  }
  m.DefineConn();
  m.DetermineFormula();
  return true;
}

bool LoadCompact(TSimpleMolecule& m, const AnsiString& data, bool full) {
  bool ok = false;
  try {
    ok = ReadCompact(m, data, full);
  } catch (const std::exception&) {
    ok = false;
  }
  // A failure halfway leaves some atoms or bonds behind, so the molecule is emptied. With shorter
  // data ReadCompact changed nothing and the old molecule stays.
  if (!ok && data.size() >= 2) m.MoleculeZero();
  return ok;
}

}  // namespace

bool TSimpleMolecule::LoadCompactString(const AnsiString& Data) {
  return LoadCompact(*this, Data, false);
}

bool TSimpleMolecule::LoadFullCompactString(const AnsiString& Data) {
  return LoadCompact(*this, Data, true);
}

AnsiString TSimpleMolecule::getResourceString() const {
  const uint32_t n = FAtom->NAtoms();
  const TBox box(*FAtom);
  // Each axis by its own extent; an extent of 0 counts as 1.
  const double w = box.w > 0 ? box.w : 1, h = box.h > 0 ? box.h : 1;
  AnsiString s = Hex(n, 2);
  for (uint32_t i = 1; i <= n; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    // The charge is shifted by 127, so -1, 0 and +1 become 7E, 7F and 80. The radical is reduced
    // to a flag.
    s += Hex(a.NA, 2) + Hex(a.NC + 127, 2) + (a.RL != 0 ? "1" : "0");
    // Both axes can reach 65500, so proportions are lost: at w = 4 and h = 2 the largest y is
    // 65500 here but 32750 in getFullCompactString.
    s += Hex(TBox::Code(a.RX, box.xmin, 65500, w), 4) + Hex(TBox::Code(a.RY, box.ymin, 65500, h), 4);
  }
  s += Hex(FBond->NBonds(), 2);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
    s += Hex(FBond->TB(b), 1) + Hex(FBond->AT(b, 1), 2) + Hex(FBond->AT(b, 2), 2);
  return s;
}

void TSimpleMolecule::SaveJavaStream(TStream& S) {
  DefineConn();
  DetermineFormula();
  const uint32_t n = FAtom->NAtoms();
  PutBE(S, n, 4);
  // For an empty molecule the stream holds only the four zero bytes of the count.
  if (n == 0) return;
  PutBE(S, static_cast<uint32_t>(FUnC1), 4);
  PutBE(S, static_cast<uint32_t>(FUnC2), 4);
  PutBEFloat(S, FMolWeight);
  S.WriteUInt8(FChiral);
  float m = 0;
  // The largest absolute coordinate is written ahead of the atoms, so a reader can get a
  // coordinate back as code * m / 32000.
  for (uint32_t i = 1; i <= n; ++i) m = std::max({m, std::fabs(FAtom->RX(i)), std::fabs(FAtom->RY(i))});
  // All atoms at the origin would otherwise lead to a division by zero.
  if (m == 0) m = 1;
  PutBEFloat(S, m);
  auto scaled = [m](float v) {
    // Since no coordinate exceeds m, the codes stay within -32000 to 32000 and fit 16 bits: v =
    // -2.5 with m = 5 gives -16000. The step through int16_t keeps the sign for PutBE.
    return static_cast<uint32_t>(static_cast<int16_t>(std::nearbyint(static_cast<double>(v) * 32000.0 / m)));
  };
  for (uint32_t i = 1; i <= n; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    S.WriteUInt8(a.NA);
    S.WriteUInt8(a.NV);
    PutBE(S, static_cast<uint32_t>(a.NC), 2);
    // An IZ of -128 is sent as 0.
    PutBE(S, static_cast<uint32_t>(a.IZ == -128 ? 0 : a.IZ), 2);
    S.WriteUInt8(a.RL);
    PutBE(S, scaled(a.RX), 2);
    PutBE(S, scaled(a.RY), 2);
  }
  PutBE(S, FBond->NBonds(), 4);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    S.WriteUInt8(FBond->TB(b));
    S.WriteUInt8(FBond->DB(b));
    PutBE(S, FBond->AT(b, 1), 4);
    PutBE(S, FBond->AT(b, 2), 4);
  }
}

// The records are dumped as they lie in memory, in the little-endian layout of their static_asserts.
static_assert(std::endian::native == std::endian::little);

int TSimpleMolecule::SaveAllToStream(TStream& S) const {
  const uint32_t n = FAtom->NAtoms(), nb = FBond->NBonds();
  S.WriteUInt16(static_cast<uint16_t>(n));
  S.WriteUInt16(static_cast<uint16_t>(nb));
  S.WriteUInt16(CurrentDataVersion);
  if (n > 0) S.WriteBuffer(FAtom->Memory(), static_cast<int64_t>(FAtom->MemSize()));
  if (nb > 0) S.WriteBuffer(FBond->Memory(), static_cast<int64_t>(FBond->MemSize()));
  S.WriteInt32(FUnC1);
  S.WriteInt32(FUnC2);
  S.WriteSingle(FMolWeight);
  // A shift of 0, 0 and a factor of 1, which LoadAllFromStream takes as coordinates to be left
  // alone.
  S.WriteSingle(0);
  S.WriteSingle(0);
  S.WriteSingle(1);
  // 6 bytes of header and 24 of trailer, which is six values of 4 bytes, around the two arrays.
  return static_cast<int>(6 + FAtom->MemSize() + FBond->MemSize() + 24);
}

int TSimpleMolecule::LoadAllFromStream(TStream& S) {
  MoleculeZero();
  int64_t got = 0;
  // Adds up the bytes that really came. A short read does not stop the load, so a caller notices
  // it by comparing the returned total.
  auto read = [&S, &got](void* d, int64_t n) {
    const int64_t r = std::max<int64_t>(S.Read(d, n), 0);
    got += r;
    return r == n;
  };
  uint16_t head[3] = {0, 0, 0};
  read(head, 6);
  FAtom->ReDim(head[0]);
  FBond->ReDim(head[1]);
  for (uint32_t i = 1; i <= head[0]; ++i) {
    TSingleAtom a{};
    // Defaults go in before the read, so an atom cut off by the end of the stream is not left
    // undefined.
    TAtomArray::AtomZero(a);
    read(&a, sizeof a);
    a.NB = std::min<uint8_t>(a.NB, 20);  // the neighbour list holds 20
    FAtom->SetData(i, a);
  }
  for (uint32_t i = 1; i <= head[1]; ++i) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    read(&b, sizeof b);
    FBond->SetData(i, b);
  }
  read(&FUnC1, 4);
  read(&FUnC2, 4);
  read(&FMolWeight, 4);
  // Starts as no change, so a stream without these values leaves the coordinates as they were
  // read.
  float shift[3] = {0, 0, 1};
  read(shift, 12);
  if (shift[0] != 0 || shift[1] != 0 || shift[2] != 1)
    for (uint32_t i = 1; i <= head[0]; ++i) {
      // The factor is applied before the shift: x = 3 with factor 2 and shift 1 gives 7.
      FAtom->SetRX(i, FAtom->RX(i) * shift[2] + shift[0]);
      FAtom->SetRY(i, FAtom->RY(i) * shift[2] + shift[1]);
    }
  return static_cast<int>(got);
}

void TSimpleMolecule::deleteAtom(int an, bool calcConnection) {
  // Another number would renumber the bonds without removing an atom.
  if (an < 1 || an > static_cast<int>(FAtom->NAtoms())) return;
  DefineConn();
  FAtom->Delete(static_cast<uint32_t>(an), 1);
  // Runs downwards because deleting a bond moves the later ones down; going up would skip the one
  // that takes its place.
  for (uint32_t b = FBond->NBonds(); b >= 1; --b) {
    TSingleBond bond = FBond->Data(b);
    if (bond.AT[0] == an || bond.AT[1] == an) {
      FBond->Delete(b, 1);
      continue;
    }
    // Atoms behind the deleted one moved down by one. With atom 3 deleted, bond 2-5 becomes 2-4,
    // while bond 3-4 was removed above.
    for (uint16_t& a : bond.AT)
      if (a > an) --a;
    FBond->SetData(b, bond);
  }
  // With calcConnection false the connection data is not computed again for the reduced molecule,
  // so the caller has to run DefineConn before relying on it.
  if (calcConnection) DefineConn();
}

// Here an is compared with NA, not with an atom's position as in deleteAtom. With 0 or below,
// every atom without neighbours goes.
void TSimpleMolecule::deleteUnconnected(int an) {
  // The neighbour counts tested below must be up to date, or a bonded atom could be deleted.
  DefineConn();
  // Going down keeps the positions of the atoms still to be tested valid after a deletion.
  for (uint32_t i = FAtom->NAtoms(); i >= 1; --i) {
    if (FAtom->NB(i) != 0 || (an > 0 && FAtom->NA(i) != an)) continue;
    FAtom->Delete(i, 1);
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
      // An atom without neighbours has no bond to remove, so the bonds are only renumbered: with
      // atom 2 gone, bond 3-4 becomes 2-3.
      TSingleBond bond = FBond->Data(b);
      for (uint16_t& a : bond.AT)
        if (a > i) --a;
      FBond->SetData(b, bond);
    }
  }
  DefineConn();
}
