// The comparisons of keys by field type and of complete field values.

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "core/undef.h"
#include "formats/inchikey.h"
#include "molecule/elements.h"
#include "records/singleentry.h"
#include "recordsets/sort/sortarray.h"

namespace {

// Orders field values in two stages. CompareFieldValues compares the short keys of two records by
// field type. CompareEntries compares complete values; when told that the keys are equal, it goes
// on only for formulas and texts, whose keys may hold just a beginning. Both return -1, 0 or 1,
// and CompareEntries also returns -2 when the two sides cannot be compared. Undefined numbers,
// dates and formulas come first, whereas a missing long text, picture or object comes last in the
// comparison of complete values.
int Sign(double a, double b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Element symbols by code, made once, so that comparing formula keys allocates nothing.
const std::string& ElementSymbol(uint8_t code) {
  // Filled on the first call and kept for the whole run. Code 0 keeps an empty symbol, which sorts
  // before any other.
  static const auto symbols = [] {
    std::array<std::string, 256> s;
    for (int k = 1; k < 256; ++k) s[k] = TAtomTableLookups::SymbolOfAtom(k);
    return s;
  }();
  return symbols[code];
}

// Symbols as byte strings (C before Cl before H), then the counts.
int CompareElements(uint8_t elementA, uint32_t countA, uint8_t elementB, uint32_t countB) {
  if (const int c = ElementSymbol(elementA).compare(ElementSymbol(elementB)); c != 0) return c < 0 ? -1 : 1;
  // Counts compare as numbers, so C6 comes before C10, which a comparison as text would reverse.
  return countA < countB ? -1 : (countA > countB ? 1 : 0);
}

// Undefined values first: both undefined 0, A's only -1, B's only 1; else 2 (decide by value).
int UndefinedOrder(bool undefinedA, bool undefinedB) {
  if (undefinedA && undefinedB) return 0;
  if (undefinedA) return -1;
  if (undefinedB) return 1;
  return 2;
}

// Bytes 0 to 3 hold up to four element codes and bytes 4 to 11 their 16-bit counts; code 0 ends
// the list, and the formula that ends first comes first. Four equal elements give 0 although more
// may follow in the complete formulas, so CompareEntries looks at those even when the keys are
// equal.
int CompareFormulaKeys(const TSortData& A, const TSortData& B) {
  uint8_t a[12], b[12];
  std::memcpy(a, A.data(), 12);
  std::memcpy(b, B.data(), 12);
  for (int k = 0; k < 4; ++k) {
    if (a[k] == 0 && b[k] == 0) return 0;
    if (a[k] == 0) return -1;
    if (b[k] == 0) return 1;
    const auto count = [](const uint8_t* key, int n) {
      // Low byte first: the bytes 44 and 1 make 44 + 256 = 300.
      return uint32_t{key[4 + 2 * n]} | uint32_t{key[5 + 2 * n]} << 8;
    };
    if (const int c = CompareElements(a[k], count(a, k), b[k], count(b, k)); c != 0) return c;
  }
  return 0;
}

// Compares bytes as stored, without folding case, up to a zero byte. Twelve equal bytes also give
// 0, though the texts may differ after them.
int CompareTextKeyBytes(const TSortData& A, const TSortData& B) {
  uint8_t a[12], b[12];
  std::memcpy(a, A.data(), 12);
  std::memcpy(b, B.data(), 12);
  for (int k = 0; k < 12; ++k) {
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    if (a[k] == 0) return 0;
  }
  return 0;
}

// ---- Complete values ----

// The structure key of one side for identity: its stored InChIKey, or its first fragment key with
// the salt-part option; Length characters, zero-padded.
std::string IdentityKey(const TSimpleMolecule& mol, int32_t SaltPartTypeCompare, size_t Length) {
  AnsiString key = SaltPartTypeCompare > 0 && mol.nFrag() > 0 ? mol.getFragCode(0) : mol.inChIKey();
  // Cuts as well as pads: with Length 14, a key of 27 characters keeps only its first block.
  key.resize(Length, '\0');
  return key;
}

// The mirror image's key: wedges up and down exchanged in a copy; empty when no bond changed.
std::string MirrorKey(const TSimpleMolecule& mol, size_t Length) {
  TSimpleMolecule copy;
  // The wedges are changed in a copy because the caller's molecule must stay as it is. Bonds are
  // numbered from 1.
  copy.MoleculeCopy(&mol);
  bool changed = false;
  for (uint32_t k = 1; k <= copy.FBond->NBonds(); ++k) {
    const uint8_t tb = copy.FBond->TB(k);
    if (tb != btWedgeUp && tb != btWedgeDown) continue;
    copy.FBond->SetTB(k, tb == btWedgeUp ? btWedgeDown : btWedgeUp);
    changed = true;
  }
  if (!changed) return {};
  std::string key = GetStructureKey(copy, InChIAtomLimit, false);
  key.resize(Length, '\0');
  return key;
}

// -1 when the structure keys differ (after the mirror image's key with StereoSearchType 1), else 0.
int CompareStructureIdentity(const TSimpleMolecule& a, const TSimpleMolecule& b, int32_t StereoSearchType,
                             int32_t SaltPartTypeCompare) {
  // The first 14 characters of an InChIKey stand for the skeleton without stereochemistry; 27
  // characters are the whole key.
  const size_t length = StereoSearchType < 0 ? 14 : 27;
  const std::string keyA = IdentityKey(a, SaltPartTypeCompare, length);
  std::string keyB = IdentityKey(b, SaltPartTypeCompare, length);
  // Mirroring leaves the skeleton alone, so when the first 14 characters differ the second key
  // cannot help and its cost is spared.
  if (keyA != keyB && StereoSearchType == 1 && keyA.compare(0, 14, keyB, 0, 14) == 0) {
    if (std::string mirror = MirrorKey(b, length); !mirror.empty()) keyB = std::move(mirror);
  }
  // Gives -1 whichever side comes first, so it tells same from different but sets no order.
  return keyA == keyB ? 0 : -1;
}

// A null pointer and a formula without elements both count as undefined. If all common elements
// agree, the formula with fewer elements comes first.
int CompareFormulas(const TFormula* a, const TFormula* b) {
  const int na = a != nullptr ? a->ND : 0, nb = b != nullptr ? b->ND : 0;
  if (const int u = UndefinedOrder(na == 0, nb == 0); u != 2) return u;
  for (int k = 0; k < std::min(na, nb); ++k)
    if (const int c = CompareElements(a->EList[k], a->ENumber[k], b->EList[k], b->ENumber[k]); c != 0)
      return c;
  return Sign(na, nb);
}

// One number of a side: a range counts as the midpoint of two defined ends, as its upper end when
// the lower one is undefined.
double RangeValue(double low, double high, bool isRange, double undefined) {
  // Missing ends are recognised by exact equality, so the caller must pass the very value it uses
  // for them. The range 2 to 6 gives 4, a missing lower end with 6 gives 6, and two missing ends
  // give the undefined value.
  if (!isRange) return low;
  if (low == undefined) return high;
  if (high == undefined) return low;
  return (low + high) / 2;
}

// -2 when a real with units has no unit list.
bool NumberOf(const TSingleEntry& e, double& value) {
  const double undefReal = UndefReal;
  switch (e.FFieldType) {
    case ftv::Integer: {
      // The undefined integer takes part as a number, below every defined one.
      auto number = [](int32_t v) { return static_cast<double>(v == UndefInteger ? -2147483647 : v); };
      // The marker passed here equals the number put in for an undefined end, so a range with one
      // missing end takes the other. The sum is formed in double and cannot overflow: 1 to 4 gives
      // 2.5.
      value = RangeValue(number(e.FL[0]), number(e.FL[1]), e.FIsRange, -2147483647.0);
      return true;
    }
    case ftv::RealUnits: {
      if (e.FUnitPointer[0] == nullptr) return false;
      const double low = e.Recalculate(e.FR[0], e.FUnitMeasure[0], e.FUnitPointer[0]);
      const double high = e.Recalculate(e.FR[1], e.FUnitMeasure[0], e.FUnitPointer[0]);
      // RangeValue tests for exact equality, so whatever IsUndefReal accepts after the conversion
      // is first set to that one value.
      value = RangeValue(IsUndefReal(low) ? undefReal : low, IsUndefReal(high) ? undefReal : high, e.FIsRange,
                         undefReal);
      return true;
    }
    default:
      value = RangeValue(e.FR[0], e.FR[1], e.FIsRange, undefReal);
      return true;
  }
}

int CompareNumbers(const TSingleEntry& a, const TSingleEntry& b) {
  double x, y;
  if (!NumberOf(a, x) || !NumberOf(b, y)) return -2;
  if (const int u = UndefinedOrder(IsUndefReal(x), IsUndefReal(y)); u != 2) return u;
  return Sign(x, y);
}

uint8_t FoldAscii(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

// Bytes as unsigned codes, ASCII letters folded unless caseSensitive; a proper prefix first.
int CompareBytes(std::string_view a, std::string_view b, bool caseSensitive) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    // Read as unsigned because char may be signed, and a byte such as 0xE9 would then sort before
    // 'A'.
    uint8_t x = static_cast<uint8_t>(a[k]), y = static_cast<uint8_t>(b[k]);
    if (!caseSensitive) {
      x = FoldAscii(x);
      y = FoldAscii(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return Sign(static_cast<double>(a.size()), static_cast<double>(b.size()));
}

// A result of 2 means that both are present and their values must decide. Unlike in
// UndefinedOrder, the side that has a value comes first.
int ComparePresence(bool hasA, bool hasB) {
  if (hasA && hasB) return 2;
  if (hasA) return -1;
  return hasB ? 1 : 0;
}

uint32_t ObjectDataSize(const std::vector<uint8_t>& block) {
  // The size lies in bytes 8 to 11 of the header, so a block shorter than the header counts as
  // size 0. It is copied out with memcpy because its address need not be aligned.
  if (block.size() < OleHeaderSize) return 0;
  uint32_t size;
  std::memcpy(&size, block.data() + 8, 4);
  return size;
}

}  // namespace

// The view may point into E or into Mid, so both must outlive it. For a range with two ends, the
// bytes of the common length are averaged and the rest comes from the longer end: "AC" to "CEX"
// gives "BDX".
std::string_view TextLineOf(const TSingleEntry& E, std::string& Mid) {
  const AnsiString& low = E.FS[0];
  if (!E.FIsRange) return low;
  const AnsiString& high = E.FS[1];
  if (low.empty()) return high;
  if (high.empty()) return low;
  const size_t shorter = std::min(low.size(), high.size());
  Mid = low.size() >= high.size() ? low : high;
  for (size_t k = 0; k < shorter; ++k)
    Mid[k] = static_cast<char>((static_cast<uint8_t>(low[k]) + static_cast<uint8_t>(high[k])) / 2);
  return Mid;
}

int CompareTextLines(std::string_view A, std::string_view B, bool CaseSensitive, bool ByLength) {
  // Lines of equal length count as equal here, and CaseSensitive has no effect.
  if (ByLength) return Sign(static_cast<double>(A.size()), static_cast<double>(B.size()));
  return CompareBytes(A, B, CaseSensitive);
}

int CompareFieldValues(const TSortData& A, const TSortData& B, int32_t FieldType) {
  switch (FieldType) {
    case ftv::BruttoFormula:
      return CompareFormulaKeys(A, B);
    case ftv::Real:
    case ftv::RealUnits:
      // The undefined mark is an integer in the word that otherwise holds the bits of a float, so
      // it is tested before those bits are read as a number.
      if (const int u = UndefinedOrder(A[0] == UndefInteger, B[0] == UndefInteger); u != 2) return u;
      return Sign(std::bit_cast<float>(A[0]), std::bit_cast<float>(B[0]));
    case ftv::ANSIString:
    case ftv::Text:
      return CompareTextKeyBytes(A, B);
    case ftv::Date: {
      double a, b;
      // A date key is a double that fills the first two words.
      std::memcpy(&a, A.data(), 8);
      std::memcpy(&b, B.data(), 8);
      if (const int u = UndefinedOrder(IsUndefReal(a), IsUndefReal(b)); u != 2) return u;
      return Sign(a, b);
    }
    default:
      if (const int u = UndefinedOrder(A[0] == UndefInteger, B[0] == UndefInteger); u != 2) return u;
      return A[0] < B[0] ? -1 : (A[0] > B[0] ? 1 : 0);
  }
}

int CompareEntries(TSingleEntry* A, TSingleEntry* B, int32_t CaseSensitive, int32_t StereoSearchType,
                   int32_t SaltPartTypeCompare, bool KeysEqual, bool ByLength) {
  // Values of different types are never compared field by field.
  if (A == nullptr || B == nullptr || A->FFieldType != B->FFieldType) return -2;
  const int32_t type = A->FFieldType;
  int result = 0;
  // Any of the three options asks for the identity test. Its result is returned when the keys are
  // equal or A is an array; otherwise the atom and bond counts below decide.
  if (type == ftv::Structure && (CaseSensitive > 0 || StereoSearchType >= 0 || SaltPartTypeCompare > 0)) {
    if (!A->FMolecule || !B->FMolecule) return -2;
    result = CompareStructureIdentity(*A->FMolecule, *B->FMolecule, StereoSearchType, SaltPartTypeCompare);
  }
  // Equal keys leave the three excepted types open, since their keys can end before the value
  // does. For an array nothing is compared beyond the identity test.
  if ((KeysEqual && type != ftv::BruttoFormula && type != ftv::ANSIString && type != ftv::Text) ||
      A->FArraySize != 0)
    return result;
  switch (type) {
    case ftv::Structure: {
      // Needed again, as the first test runs only when one of the options is set.
      if (!A->FMolecule || !B->FMolecule) return -2;
      const auto& a = *A->FMolecule;
      const auto& b = *B->FMolecule;
      // Compares size alone: two structures with the same numbers of atoms and bonds give 0,
      // whatever their elements.
      if (a.FAtom->NAtoms() != b.FAtom->NAtoms()) return a.FAtom->NAtoms() < b.FAtom->NAtoms() ? -1 : 1;
      return Sign(a.FBond->NBonds(), b.FBond->NBonds());
    }
    case ftv::BruttoFormula:
      return CompareFormulas(A->FFormula.get(), B->FFormula.get());
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
      return CompareNumbers(*A, *B);
    case ftv::ANSIString: {
      // These own the averaged texts the views may point into, so they must live until the
      // comparison is done.
      std::string midA, midB;
      return CompareTextLines(TextLineOf(*A, midA), TextLineOf(*B, midB), CaseSensitive != 0, ByLength);
    }
    case ftv::Text: {
      // An empty text counts as missing. ByLength is not applied to this type.
      const bool hasA = A->FText && !A->FText->empty(), hasB = B->FText && !B->FText->empty();
      if (const int p = ComparePresence(hasA, hasB); p != 2) return p;
      return CompareBytes(*A->FText, *B->FText, CaseSensitive != 0);
    }
    case ftv::Boolean:
      return A->FB == B->FB ? 0 : (A->FB ? 1 : -1);
    case ftv::Picture: {
      const auto has = [](const TSingleEntry* e) { return e->FPicture && e->FPicture->Graphic() != nullptr; };
      if (const int p = ComparePresence(has(A), has(B)); p != 2) return p;
      const auto area = [](const TSingleEntry* e) {
        // Multiplied as double, so that the area of a large picture does not overflow an integer.
        return static_cast<double>(e->FPicture->Width()) * e->FPicture->Height();
      };
      return Sign(area(A), area(B));
    }
    case ftv::Object: {
      if (const int p = ComparePresence(A->FBlock != nullptr, B->FBlock != nullptr); p != 2) return p;
      return Sign(ObjectDataSize(*A->FBlock), ObjectDataSize(*B->FBlock));
    }
    case ftv::Date:
      if (const int u = UndefinedOrder(IsUndefReal(A->FD), IsUndefReal(B->FD)); u != 2) return u;
      return Sign(A->FD, B->FD);
    default:
      return 0;
  }
}
