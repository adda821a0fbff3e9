// Writing the molecule record, current and old compact form.

#include "molecule/molrecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "molecule/molrecordio.h"
#include "molecule/molrecordpack.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// Turns a molecule into a byte record, either the versioned form or the compact one that carries
// no version. Both writers check the limits, work out the exact size, allocate once and then
// append fields in a fixed order through TAppender, so the size sums and the append calls must
// change together. The pack and unpack functions for atom and bond words sit side by side here
// because the readers use the unpacking halves. A molecule that does not fit raises
// EMoleculeRecordError rather than being cut down.
constexpr int STooMany = 60303;
constexpr int SElementNotStorable = 60304;
constexpr int SVersionNotWritable = 60305;
constexpr int SRecordTooLarge = 60306;

[[noreturn]] void TooMany(const char* what, int64_t count, int limit) {
  throw EMoleculeRecordError(Format(GetResString(STooMany), count, what, limit));
}

// Writes little-endian fields byte by byte, whatever the byte order of the machine. It has no end
// pointer and checks no bounds, so the buffer must already have its full size.
class TAppender {
 public:
  explicit TAppender(uint8_t* p) : FP(p) {}
  void U8(uint8_t v) { *FP++ = v; }
  void U16(uint16_t v) {
    FP[0] = static_cast<uint8_t>(v);
    FP[1] = static_cast<uint8_t>(v >> 8);
    FP += 2;
  }
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) FP[k] = static_cast<uint8_t>(v >> (8 * k));
    FP += 4;
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  // n bytes of src, padded with zeros to n when src holds fewer (have).
  void Bytes(const void* src, size_t have, size_t n) {
    const size_t k = std::min(have, n);
    if (k > 0) std::memcpy(FP, src, k);
    if (n > k) std::memset(FP + k, 0, n - k);
    FP += n;
  }
  uint8_t* Pos() const { return FP; }

 private:
  uint8_t* FP;
};

// The list ends at the first 0 or after 30 entries, and counts as empty unless a list flag is set
// in Special. The size sum and the writing loop both use this, so they agree on the block's
// length.
int ListLength(const TSingleAtom& a) {
  if (!(a.Special & (asAtomList | asNegatedList))) return 0;
  int n = 0;
  while (n < MaxRecordAtomList && a.AList[n] != 0) ++n;
  return n;
}

// Bond types that the 3-bit type code gives back as they were.
bool TypeCodeRestores(uint8_t tb) {
  return (tb >= 1 && tb <= 4) || tb == btSingleOrAromatic || (tb >= btWedgeUp && tb <= btWedgeEither);
}

// Runs before any size is computed. The limits keep both counts within their 16-bit fields and
// atom numbers within the 10 bits of the bond word.
void CheckAtomsAndBonds(const TSimpleMolecule& m) {
  if (m.FAtom->NAtoms() > MaxRecordAtoms) TooMany("atoms", m.FAtom->NAtoms(), MaxRecordAtoms);
  if (m.FBond->NBonds() > MaxRecordBonds) TooMany("bonds", m.FBond->NBonds(), MaxRecordBonds);
}

// The element code an atom is stored with: records before data version 1032 keep the older
// coding, which the reader converts back; an element without an old code would come back as
// another one and is refused.
uint8_t StoredElement(const TSingleAtom& a, uint32_t atomNo, int version) {
  if (version >= dvBrackets) return a.NA;
  const int old = OldElementCode(a.NA);
  if (old == 0)
    throw EMoleculeRecordError(Format(GetResString(SElementNotStorable), atomNo, int{a.NA}, version));
  return static_cast<uint8_t>(old);
}

}  // namespace

// Moves the codes into the gaps of the older numbering: 175 to 180 become 105 to 110, 141 to 146
// become 115 to 120, and 137 becomes 121. The result 0 means that there is no old code, which
// StoredElement turns into an error.
int OldElementCode(int na) {
  if (na >= 1 && na <= 103) return na;
  if (na == naDeuterium) return 104;
  if (na >= 175 && na <= 180) return na - 70;
  if (na >= naMetal && na <= naHetero) return na - 100;
  if (na >= 141 && na <= 146) return na - 26;
  if (na == 137) return 121;
  return 0;
}

// Bit 0 is the radical, bits 1-4 the charge, 5-7 the valence, 8-9 the stereo descriptor, and the
// isotope starts at bit 10. With newIsotope, charge +1 and all else 0 gives 8 << 1 plus 15 << 10,
// which is 15376.
uint16_t PackAtomWord(const TSingleAtom& a, bool newIsotope, bool groupRule) {
  if (groupRule && a.NA == naGroup) return a.GroupID;
  // One bit cannot tell radical 1 from 2, and unpacking gives 1. FBiradNo carries the value 2 for
  // a single atom separately.
  uint32_t w = (a.RL & 3) != 0 ? 1 : 0;
  w |= static_cast<uint32_t>(std::clamp(a.NC + 7, 0, 15)) << 1;
  w |= static_cast<uint32_t>(std::min<int>(a.NV, 7)) << 5;
  w |= static_cast<uint32_t>(std::min<int>(a.AStereo, 3)) << 8;
  if (newIsotope) {
    // Code 31 stands for -128. Other values are shifted by 15, so 0 is stored as 15 and -3 as 12.
    const int iz = a.IZ == -128 ? 31 : std::clamp(a.IZ + 15, 0, 31);
    w |= static_cast<uint32_t>(iz) << 10;
    if (a.RL & 4) w |= 0x8000;
  } else {
    const int iz = a.IZ == -128 ? 63 : std::clamp(a.IZ + 31, 0, 63);
    w |= static_cast<uint32_t>(iz) << 10;
  }
  return static_cast<uint16_t>(w);
}

// Sets only the fields held in the word, so the caller must start from a zeroed atom.
void UnpackAtomWord(uint16_t w, bool newIsotope, TSingleAtom& a) {
  a.RL = static_cast<uint8_t>(w & 1);
  a.NC = static_cast<int8_t>(((w >> 1) & 15) - 7);
  a.NV = static_cast<uint8_t>((w >> 5) & 7);
  a.AStereo = static_cast<uint8_t>((w >> 8) & 3);
  if (newIsotope) {
    const int iz = (w >> 10) & 31;
    a.IZ = static_cast<int8_t>(iz == 31 ? -128 : iz - 15);
    if (w & 0x8000) a.RL |= 4;
  } else {
    const int iz = (w >> 10) & 63;
    a.IZ = static_cast<int8_t>(iz == 63 ? -128 : iz - 31);
  }
}

// For atoms 1 and 2, type code 2 and no stereo or ring code, the word is 1 + (2 << 10) + (2 << 20)
// = 2099201.
uint32_t PackBondWord(const TSingleBond& b) {
  uint32_t code;
  switch (b.TB) {
    case btSingle:
    case btDouble:
    case btTriple:
      code = b.TB;
      break;
    case btSingleOrAromatic:
      code = 0;
      break;
    case btWedgeUp:
    case btWedgeDown:
    case btWedgeEither:
      code = b.TB - 5u;
      break;
    default:
      // Every other type shares this code and unpacks as btAromatic; the current record restores
      // the real type from its query block.
      code = 7;
  }
  return std::min<uint32_t>(b.AT[0], 1023) | std::min<uint32_t>(b.AT[1], 1023) << 10 | code << 20 |
         std::min<uint32_t>(b.BStereo, 3) << 23 | std::min<uint32_t>(b.DB, 127) << 25;
}

void UnpackBondWord(uint32_t w, TSingleBond& b) {
  // Indexed by the type code, so the order must mirror the switch in PackBondWord.
  static constexpr uint8_t kTypes[8] = {btSingleOrAromatic, btSingle,    btDouble,      btTriple,
                                        btWedgeUp,          btWedgeDown, btWedgeEither, btAromatic};
  b.AT[0] = static_cast<uint16_t>(w & 1023);
  b.AT[1] = static_cast<uint16_t>((w >> 10) & 1023);
  b.TB = kTypes[(w >> 20) & 7];
  b.BStereo = static_cast<uint8_t>((w >> 23) & 3);
  b.DB = static_cast<uint8_t>(w >> 25);
}

float CoordinateScale(const TAtomArray& atoms) {
  float m = 0;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i)
    for (float v : {atoms.RX(i), atoms.RY(i)})
      if (std::isfinite(v)) m = std::max(m, std::fabs(v));
  // The 1 keeps ScaledCoordinate from dividing by zero when all atoms lie at the origin.
  return m == 0 ? 1.0f : m;
}

// With the scale from CoordinateScale the result stays within ±32000 and fits 16 bits. For
// example, 1.5 at scale 6 gives 8000, which the reader divides by 2000 to get 4; the drawing keeps
// its proportions but not its absolute size.
int16_t ScaledCoordinate(float v, float scale) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::nearbyint(static_cast<double>(v) * 32000.0 / scale));
}

void TMoleculeRecordIO::UpdateBiradNo(TSimpleMolecule& m) {
  m.FBiradNo = 0;
  // FBiradNo is a single byte, so atoms after 255 cannot be named.
  const uint32_t n = std::min<uint32_t>(m.FAtom->NAtoms(), 255);
  for (uint32_t i = 1; i <= n; ++i)
    if (m.FAtom->RadVal(i) == 2) {
      m.FBiradNo = static_cast<uint8_t>(i);
      return;
    }
}

void TMoleculeRecordIO::ApplyBiradNo(TSimpleMolecule& m) {
  if (m.FBiradNo != 0 && m.FBiradNo <= m.FAtom->NAtoms()) m.FAtom->SetRL(m.FBiradNo, 2);
}

bool TSimpleMolecule::IsQuery() const {
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i)
    if (FAtom->Special(i) != 0) return true;
  for (uint32_t i = 1; i <= FBond->NBonds(); ++i) {
    const uint8_t tb = FBond->TB(i);
    if (tb == btAromatic || tb == btSingleOrDouble || tb == btAny || FBond->Special(i) != 0) return true;
  }
  return false;
}

AnsiString TSimpleMolecule::getFragCode(int index) const {
  if (index < 0 || index >= fnFrag) return AnsiString();
  // The offset is capped at the string's end because substr throws beyond it; a missing or short
  // key is then padded with zero bytes.
  AnsiString key =
      fFragments.substr(std::min<size_t>(fFragments.size(), size_t(index) * InChIKeyLength), InChIKeyLength);
  key.resize(InChIKeyLength, '\0');
  return key;
}

// Returns the record's size, 2 for an empty molecule (a zero version word) or -1 when memory runs
// out. Blocks come and go with the data version, and ReadCurrent must test the same versions in
// the same order.
int TSimpleMolecule::CreateMolecularRecordEx(std::vector<uint8_t>& PMem) {
  PMem.clear();
  TMoleculeRecordIO::UpdateBiradNo(*this);
  const int v = DataVersion();
  const uint32_t nAtoms = FAtom->NAtoms();
  if (nAtoms == 0) {
    PMem.assign(2, 0);
    return 2;
  }
  if (v < dvFirstCurrent) throw EMoleculeRecordError(Format(GetResString(SVersionNotWritable), v));
  CheckAtomsAndBonds(*this);
  const uint32_t nBonds = FBond->NBonds();
  const uint32_t nBrackets = v >= dvBrackets ? FBrackets->MaxIndex() : 0;
  if (nBrackets > MaxRecordBrackets) TooMany("brackets", nBrackets, MaxRecordBrackets);
  const uint32_t nCodes = FFragmentCodeList ? FFragmentCodeList->MaxIndex() : 0;
  if (nCodes > MaxRecordFragmentCodes) TooMany("fragment codes", nCodes, MaxRecordFragmentCodes);
  const bool strCodes = v >= dvStructureCodes && v < dvInChIKey;
  const uint32_t nStrCodes = strCodes && FStrCodes ? FStrCodes->MaxIndex() : 0;
  if (nStrCodes > 0xFFFF) TooMany("structure codes", nStrCodes, 0xFFFF);

  // The query blocks also carry every bond type that the type code cannot give back.
  bool query = false;
  if (v >= dvQueryBlocks) {
    // The mark costs extra blocks for all atoms and bonds, so it is set only when some atom or
    // bond needs it.
    query = IsQuery();
    for (uint32_t i = 1; i <= nBonds && !query; ++i) query = !TypeCodeRestores(FBond->TB(i));
  }

  // At version 1030, three atoms and two bonds without codes or query blocks take 2 + 8 + 4 + 20 +
  // 2 + 5 = 41 bytes, plus 21 for atoms and 8 for bonds, 70 in all.
  int64_t size = 2 + (v < dvInChIKey ? 8 : InChIKeyLength) + 4;
  size += v == dvQueryBlocks ? 8 : v >= dvFiveScreens ? 20 : 0;
  if (strCodes) size += 2 + int64_t{StructureCodeSize} * nStrCodes;
  if (v >= dvInChIKey) size += 2 + int64_t{InChIKeyLength} * fnFrag;
  size += 2 + int64_t{FragmentCodeSize} * nCodes + 5 + (v >= dvBrackets ? 3 : 0);
  size += 7 * int64_t{nAtoms} + 4 * int64_t{nBonds} + 12 * int64_t{nBrackets};
  if (query) {
    size += 2 * int64_t{nAtoms} + 2 * int64_t{nBonds};
    for (uint32_t i = 1; i <= nAtoms; ++i) size += ListLength(FAtom->Data(i));
  }
  if (size > MaxRecordSize)
    throw EMoleculeRecordError(Format(GetResString(SRecordTooLarge), size, MaxRecordSize));
  try {
    PMem.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    // Assigning a fresh vector also gives back any capacity still held, which clear would keep.
    PMem = std::vector<uint8_t>();
    return -1;
  }

  TAppender out(PMem.data());
  out.U16(static_cast<uint16_t>(v | (query ? QueryMark : 0)));
  if (v < dvInChIKey) {
    out.U32(static_cast<uint32_t>(FUnC1));
    out.U32(static_cast<uint32_t>(FUnC2));
  } else {
    out.Bytes(fInchiKey, InChIKeyLength, InChIKeyLength);
  }
  out.F32(FMolWeight);
  const int nScreens = v == dvQueryBlocks ? 2 : v >= dvFiveScreens ? 5 : 0;
  for (int k = 0; k < nScreens; ++k) out.U32(FScreens[k]);
  if (strCodes) {
    out.U16(static_cast<uint16_t>(nStrCodes));
    // A count above 0 also proves that the list exists, since a null pointer counts as 0.
    if (nStrCodes > 0)
      out.Bytes(FStrCodes->Memory(), FStrCodes->MemSize(), size_t{StructureCodeSize} * nStrCodes);
  }
  if (v >= dvInChIKey) {
    out.U16(fnFrag);
    out.Bytes(fFragments.data(), fFragments.size(), size_t{InChIKeyLength} * fnFrag);
  }
  out.U16(static_cast<uint16_t>(nCodes));
  if (nCodes > 0)
    out.Bytes(FFragmentCodeList->Memory(), FFragmentCodeList->MemSize(), size_t{FragmentCodeSize} * nCodes);
  out.U16(static_cast<uint16_t>(nAtoms));
  out.U16(static_cast<uint16_t>(nBonds));
  out.U8(FChiral);
  if (v >= dvBrackets) {
    out.U8(static_cast<uint8_t>(nBrackets));
    out.U8(FBiradNo);
    out.U8(FDummy2);
  }
  const bool newCoding = v >= dvBrackets;
  const float scale = CoordinateScale(*FAtom);
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    const uint8_t na = StoredElement(a, i, v);
    out.U16(PackAtomWord(a, newCoding, newCoding));
    out.I16(ScaledCoordinate(a.RX, scale));
    out.I16(ScaledCoordinate(a.RY, scale));
    out.U8(na);
  }
  // The atom query block follows all atoms, and the bond query block all bonds, because the reader
  // fills the tables first and then overlays these bytes.
  if (query)
    for (uint32_t i = 1; i <= nAtoms; ++i) {
      const TSingleAtom a = FAtom->Data(i);
      const int n = ListLength(a);
      out.U8(a.Special);
      out.U8(static_cast<uint8_t>(n));
      out.Bytes(a.AList, static_cast<size_t>(n), static_cast<size_t>(n));
    }
  const uint32_t mask = static_cast<uint32_t>(FProtectCode);
  // XOR undoes itself, so a reader with the same protect code recovers the word by applying it
  // again.
  for (uint32_t i = 1; i <= nBonds; ++i) out.U32(PackBondWord(FBond->Data(i)) ^ mask);
  if (query)
    for (uint32_t i = 1; i <= nBonds; ++i) {
      out.U8(FBond->TB(i));
      out.U8(FBond->Special(i));
    }
  for (uint32_t k = 1; k <= nBrackets; ++k) out.Bytes(FBrackets->ItemPtr(k), 12, 12);
  return static_cast<int>(size);
}

int TSimpleMolecule::CreateMolecularRecord(std::vector<uint8_t>& PMem) {
  PMem.clear();
  const uint32_t nAtoms = FAtom->NAtoms();
  if (nAtoms == 0) {
    PMem.assign(2, 0);
    return 2;
  }
  CheckAtomsAndBonds(*this);
  const uint32_t nBonds = FBond->NBonds();
  // This form holds no version word, so the molecule's own version decides, and ReadOld makes the
  // same choice from the molecule it fills.
  const bool groupRule = DataVersion() >= dvBrackets;
  // Three atoms and two bonds take 15 + 21 + 8 = 44 bytes.
  const size_t size = 2 + 2 + 1 + 2 + 8 + 7 * size_t{nAtoms} + 4 * size_t{nBonds};
  PMem.resize(size);
  TAppender out(PMem.data());
  out.U16(static_cast<uint16_t>(nAtoms));
  out.U16(static_cast<uint16_t>(nBonds));
  out.U8(FChiral);
  out.U16(0);  // no leading carbon atoms without element byte
  out.U32(static_cast<uint32_t>(FUnC1));
  out.U32(static_cast<uint32_t>(FUnC2));
  const float scale = CoordinateScale(*FAtom);
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    // Without the group rule a group atom would come back as group 0.
    if (a.NA == naGroup && !groupRule)
      throw EMoleculeRecordError(Format(GetResString(SElementNotStorable), i, int{a.NA}, int{DataVersion()}));
    out.U16(PackAtomWord(a, false, groupRule));
    out.I16(ScaledCoordinate(a.RX, scale));
    out.I16(ScaledCoordinate(a.RY, scale));
    out.U8(a.NA);
  }
  for (uint32_t i = 1; i <= nBonds; ++i) out.U32(PackBondWord(FBond->Data(i)));
  return static_cast<int>(size);
}
