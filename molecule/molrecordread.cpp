// Reading the molecule record from streams, untyped files and file handles.

#include <algorithm>
#include <cstring>

#include "molecule/molrecord.h"
#include "molecule/molrecordio.h"
#include "molecule/molrecordpack.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"

namespace {

// Rebuilds molecules from stored records, whatever delivers the bytes. Small source types give
// streams, file handles, untyped files and a read-ahead buffer one Read call, and the two
// templates ReadCurrent and ReadOld parse from any of them. The public Load methods mostly just
// choose a source and a TRecordReadMode, then turn the outcome into a byte count or an error code.
// The last method parses by itself, returning header data and stepping over the rest without
// touching the molecule's tables. Fields must be read in exactly the order in which the writers
// append them.
constexpr int SOldStructureFormat = 60300;
constexpr int SLoadFastVersion = 60301;
constexpr int SStreamError = 60302;

[[noreturn]] void OldFormat() {
  throw EInOutError(GetResString(SOldStructureFormat));
}

// The low byte comes first, so the bytes 0x09 0x04 give 1033.
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift, so a high top byte cannot run into a sign
  // bit.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

struct TStreamSource {
  TStream& S;
  int64_t Read(void* d, uint32_t n) { return S.Read(d, n); }
};

struct THandleSource {
  int H;
  // A failed read reports a negative count, which is taken as no bytes at all.
  int64_t Read(void* d, uint32_t n) { return std::max<int64_t>(FileRead(H, d, n), 0); }
};

struct TFileSource {
  File& F;
  int64_t Read(void* d, uint32_t n) {
    // Starts at 0 so that the count is defined even if the read fails without setting it.
    int32_t r = 0;
    BlockRead(F, d, n, r);
    return r;
  }
};

// Through the caller's read-ahead buffer; the bytes that were really there are counted, so that a
// record cut short is noticed here too.
struct TBufferedSource {
  File& F;
  TDescrType& Buffer;
  uint16_t& Count;
  uint16_t& Pos;
  // BufferedBlockRead is not asked how much it delivered; that is worked out from the buffer's
  // fill level and position. Requests are cut into pieces of 4096 bytes, and the first piece that
  // comes up short ends the loop.
  int64_t Read(void* d, uint32_t n) {
    int64_t delivered = 0;
    auto* out = static_cast<uint8_t*>(d);
    while (n > 0) {
      const uint16_t size = static_cast<uint16_t>(std::min<uint32_t>(n, 4096));
      // Foretells whether the call below refills the buffer, so this condition has to match the
      // one used there. After a refill the data starts at position 1.
      const bool refill = Count == 0 || (Pos > 50000 && Count == ReadFastBufferSize);
      const int32_t start = refill ? 1 : Pos;
      BufferedBlockRead(F, out, size, Buffer, Count, Pos);
      // Positions count from 1. With 150 bytes in the buffer, a start at 101 and 100 bytes wanted,
      // 150 - 101 + 1 = 50 were really there.
      const int32_t got = std::clamp<int32_t>(Count - start + 1, 0, size);
      delivered += got;
      if (got < size) break;
      out += size;
      n -= size;
    }
    return delivered;
  }
};

// Reads n bytes, counting what came; false when fewer came.
template <class Src>
bool Get(Src& src, void* d, uint32_t n, int64_t& bytes) {
  // Empty blocks succeed without a call to the source, so a list of length 0 may pass whatever
  // pointer it has.
  if (n == 0) return true;
  const int64_t r = std::max<int64_t>(src.Read(d, n), 0);
  bytes += r;
  return r == n;
}

// Reads and drops n bytes.
template <class Src>
bool Skip(Src& src, int64_t n, int64_t& bytes) {
  uint8_t scratch[4096];
  while (n > 0) {
    const uint32_t k = static_cast<uint32_t>(std::min<int64_t>(n, sizeof scratch));
    if (!Get(src, scratch, k, bytes)) return false;
    n -= k;
  }
  return true;
}

// A carbon with every field at its default: the start of every atom read.
TSingleAtom MakeZeroAtom() {
  TSingleAtom a{};
  TAtomArray::AtomZero(a);
  return a;
}
const TSingleAtom ZeroAtom = MakeZeroAtom();

void ZeroAtoms(TAtomArray& atoms, uint32_t from, uint32_t to) {
  for (uint32_t i = from; i <= to; ++i) atoms.SetData(i, ZeroAtom);
}

void ZeroBonds(TBondArray& bonds, uint32_t from, uint32_t to) {
  TSingleBond b{};
  TBondArray::BondZero(b);
  for (uint32_t i = from; i <= to; ++i) bonds.SetData(i, b);
}

// ReDim alone is not relied on to clear the added entries, so those past the old count are zeroed
// here. Entries up to the old count keep their contents.
void ResizeAtoms(TAtomArray& atoms, uint32_t n) {
  const uint32_t old = atoms.NAtoms();
  atoms.ReDim(n);
  if (n > old) ZeroAtoms(atoms, old + 1, n);
}

void ResizeBonds(TBondArray& bonds, uint32_t n) {
  const uint32_t old = bonds.NBonds();
  bonds.ReDim(n);
  if (n > old) ZeroBonds(bonds, old + 1, n);
}

// The seven bytes are the atom word, x, y and the element. Dividing by 2000 maps the stored ±32000
// to ±16. convert is for current records before version 1032, whose element codes follow the older
// numbering; the compact form stores the element unchanged.
TSingleAtom DecodeAtom(const uint8_t* p, bool groupRule, bool newIsotope, bool convert) {
  TSingleAtom a = ZeroAtom;
  const uint16_t w = Le16(p);
  a.RX = static_cast<float>(static_cast<int16_t>(Le16(p + 2))) / 2000.0f;
  a.RY = static_cast<float>(static_cast<int16_t>(Le16(p + 4))) / 2000.0f;
  a.NA = p[6];
  if (groupRule && a.NA == naGroup) {
    // For a group the whole word is its number, so the fields normally unpacked from it are set to
    // 0.
    a.GroupID = w;
    a.NV = 0;
    a.RL = 0;
    a.NC = 0;
    a.IZ = 0;
  } else {
    UnpackAtomWord(w, newIsotope, a);
    if (convert) TAtomTableLookups::RecalculateNA(a);
  }
  return a;
}

}  // namespace

// Parses the versioned record in one pass and fills the molecule as it goes, so after a short read
// the fields already read stay changed. A version from 1 to 1023 raises an exception whatever the
// mode; a short read gives a code only when mode.Checked is set.
template <class Src>
int TMoleculeRecordIO::ReadCurrent(TSimpleMolecule& m, Src& src, const TRecordReadMode& mode,
                                   int64_t& bytes) {
  bytes = 0;
  // A short read ends the reading: with its code for the file readers, quietly for the others.
  auto fail = [&mode](int code) { return mode.Checked ? code : 0; };
  uint8_t b[32];
  if (!Get(src, b, 2, bytes)) return fail(mrAtomCount);
  const uint16_t word = Le16(b);
  // The whole word is kept, query mark included; the low 15 bits alone are the version.
  m.FDataVersionInt = word;
  const int v = word & 0x7FFF;
  const bool query = (word & QueryMark) != 0;
  // The writer stores an empty molecule as just these two zero bytes, so nothing more is read.
  if (v == 0) {
    m.MoleculeZero();
    return 0;
  }
  if (v < dvFirstCurrent) OldFormat();
  // Version 1028 fills only two of the five words and earlier ones none, so without this the rest
  // would keep values from a previous molecule.
  if (mode.ClearScreens) std::memset(m.FScreens, 0, sizeof m.FScreens);

  if (v < dvInChIKey) {
    if (!Get(src, b, 8, bytes)) return fail(mrAtomCount);
    m.FUnC1 = static_cast<int32_t>(Le32(b));
    m.FUnC2 = static_cast<int32_t>(Le32(b + 4));
  } else if (!Get(src, m.fInchiKey, InChIKeyLength, bytes)) {
    return fail(mrAtomCount);
  }
  if (!Get(src, b, 4, bytes)) return fail(mrAtomCount);
  uint32_t bits = Le32(b);
  std::memcpy(&m.FMolWeight, &bits, 4);
  const int nScreens = v == dvQueryBlocks ? 2 : v >= dvFiveScreens ? 5 : 0;
  if (nScreens > 0) {
    if (!Get(src, b, 4 * nScreens, bytes)) return fail(mrAtomCount);
    for (int k = 0; k < nScreens; ++k) m.FScreens[k] = Le32(b + 4 * k);
  }
  if (v >= dvStructureCodes && v < dvInChIKey) {
    if (!Get(src, b, 2, bytes)) return fail(mrAtomCount);
    // The list may not exist yet. It must have its new length before the read, since both the
    // target address and the byte count come from it.
    if (!m.FStrCodes) m.FStrCodes = std::make_unique<TVirtArray>(0, StructureCodeSize);
    m.FStrCodes->ReDim(Le16(b));
    if (!Get(src, m.FStrCodes->Memory(), static_cast<uint32_t>(m.FStrCodes->MemSize()), bytes))
      return fail(mrAtomCount);
  }
  if (v >= dvInChIKey) {
    if (!Get(src, b, 2, bytes)) return fail(mrAtomCount);
    m.fnFrag = Le16(b);
    m.fFragments.assign(size_t{InChIKeyLength} * m.fnFrag, '\0');
    if (!Get(src, m.fFragments.data(), static_cast<uint32_t>(m.fFragments.size()), bytes))
      return fail(mrAtomCount);
  }
  if (!Get(src, b, 2, bytes)) return fail(mrAtomCount);
  if (!m.FFragmentCodeList) m.FFragmentCodeList = std::make_unique<TVirtArray>(0, FragmentCodeSize);
  m.FFragmentCodeList->ReDim(Le16(b));
  if (!Get(src, m.FFragmentCodeList->Memory(), static_cast<uint32_t>(m.FFragmentCodeList->MemSize()), bytes))
    return fail(mrAtomCount);
  // Stops before the atom count is read, so the atom, bond and bracket tables stay as they were.
  if (mode.HeaderOnly) return 0;

  // When this is false the counts are still read and the bytes consumed, but the tables are left
  // alone.
  const bool store = mode.IsOpen || mode.ResizeClosed;
  TAtomArray& atoms = *m.FAtom;
  TBondArray& bonds = *m.FBond;
  // Decoded, every new entry is written whole: the zeros that a resize gives the entries past the
  // old count are then only due to those a short read leaves unwritten.
  uint32_t oldAtoms = 0, oldBonds = 0, nAtoms = 0, nBonds = 0, atomsSet = 0, bondsSet = 0;
  // If the table had 10 atoms, the record announces 50 and 20 were decoded, atoms 21 to 50 are
  // zeroed. With only 5 decoded, zeroing starts at 11, and atoms 6 to 10 keep their old contents,
  // as a plain resize would leave them.
  const auto settle = [&] {
    if (mode.IsOpen) {
      ZeroAtoms(atoms, std::max(oldAtoms, atomsSet) + 1, nAtoms);
      ZeroBonds(bonds, std::max(oldBonds, bondsSet) + 1, nBonds);
    }
  };
  const auto failAfterResize = [&](int code) {
    settle();
    return fail(code);
  };
  if (!Get(src, b, 2, bytes)) return fail(mrAtomCount);
  nAtoms = Le16(b);
  if (store) {
    // A record without brackets must not leave those of an earlier molecule behind.
    m.FBrackets->ReDim(0);
    oldAtoms = atoms.NAtoms();
    // Decoding overwrites every entry, so zeroing the new ones first would be wasted work; settle
    // makes up for it after a short read.
    if (mode.IsOpen) atoms.ReDim(nAtoms);
    else ResizeAtoms(atoms, nAtoms);
  }
  if (!Get(src, b, 2, bytes)) return failAfterResize(mrAtomCount);
  nBonds = Le16(b);
  if (store) {
    oldBonds = bonds.NBonds();
    if (mode.IsOpen) bonds.ReDim(nBonds);
    else ResizeBonds(bonds, nBonds);
  }
  if (!Get(src, &m.FChiral, 1, bytes)) return failAfterResize(mrAtomCount);
  uint32_t nBrackets = 0;
  if (v >= dvBrackets) {
    if (!Get(src, b, 3, bytes)) return failAfterResize(mrAtomCount);
    nBrackets = b[0];
    m.FBiradNo = b[1];
    m.FDummy2 = b[2];
  } else {
    m.FBiradNo = 0;  // older records hold no biradical; an earlier value must not apply
  }

  const bool newCoding = v >= dvBrackets;
  // Atoms are fetched 256 at a time to save calls to the source. The bond loop reuses this buffer,
  // needing only 4 bytes an entry.
  uint8_t chunk[7 * 256];
  for (uint32_t first = 1; first <= nAtoms;) {
    const uint32_t k = std::min<uint32_t>(nAtoms - first + 1, 256);
    const int64_t before = bytes;
    const bool whole = Get(src, chunk, 7 * k, bytes);
    // Atoms that arrived whole are still decoded after a short read: 20 bytes hold two of them.
    const uint32_t complete = whole ? k : static_cast<uint32_t>((bytes - before) / 7);
    if (mode.IsOpen) {
      for (uint32_t j = 0; j < complete; ++j)
        atoms.SetData(first + j, DecodeAtom(chunk + 7 * j, newCoding, newCoding, !newCoding));
      atomsSet = first + complete - 1;
    }
    // Six bytes left over mean that only the element byte is missing. So 20 bytes give mrElement
    // (20 % 7 = 6), and 17 bytes give mrAtom (17 % 7 = 3).
    if (!whole) return failAfterResize((bytes - before) % 7 < 6 ? mrAtom : mrElement);
    first += k;
  }
  if (query)
    for (uint32_t i = 1; i <= nAtoms; ++i) {
      if (!Get(src, b, 2, bytes)) return failAfterResize(mrElement);
      // A list longer than the atom's 30 entries is kept to its first 30.
      const uint32_t n = b[1];
      // Sized for the largest length a byte can give, so the whole list is consumed and the next
      // atom's bytes stay in step.
      uint8_t list[255] = {};
      if (!Get(src, list, n, bytes)) return failAfterResize(mrElement);
      if (store) {
        TSingleAtom a = atoms.Data(i);
        a.Special = b[0];
        std::memcpy(a.AList, list, std::min<uint32_t>(n, MaxRecordAtomList));
        atoms.SetData(i, a);
      }
    }

  // A mask of 0 leaves the bond words as stored. It must equal the writer's protect code for the
  // atoms and types to come out right.
  const uint32_t mask = mode.ApplyProtect ? static_cast<uint32_t>(m.FProtectCode) : 0;
  for (uint32_t first = 1; first <= nBonds;) {
    const uint32_t k = std::min<uint32_t>(nBonds - first + 1, 256);
    const int64_t before = bytes;
    const bool whole = Get(src, chunk, 4 * k, bytes);
    const uint32_t complete = whole ? k : static_cast<uint32_t>((bytes - before) / 4);
    if (mode.IsOpen)
      for (uint32_t j = 0; j < complete; ++j) {
        TSingleBond bond{};
        TBondArray::BondZero(bond);
        UnpackBondWord(Le32(chunk + 4 * j) ^ mask, bond);
        bonds.SetData(first + j, bond);
      }
    if (mode.IsOpen) bondsSet = first + complete - 1;
    if (!whole) return failAfterResize(mrBond);
    first += k;
  }
  if (query)
    for (uint32_t i = 1; i <= nBonds; ++i) {
      if (!Get(src, b, 2, bytes)) return failAfterResize(mrElement);
      if (store) {
        TSingleBond bond = bonds.Data(i);
        // Replaces the type from the 3-bit code with the exact one, so this has to follow the
        // decoding of the bond words.
        bond.TB = b[0];
        bond.Special = b[1];
        bonds.SetData(i, bond);
      }
    }

  if (nBrackets > 0) {
    if (store) m.FBrackets->ReDim(nBrackets);
    for (uint32_t k = 1; k <= nBrackets; ++k) {
      // Plain fail is enough here: by now every atom and bond has been written, so there is
      // nothing left to zero.
      if (!Get(src, b, 12, bytes)) return fail(mrEnd);
      if (store) {
        TSingleBracket br{};
        TBracketArray::BracketZero(br);
        std::memcpy(&br, b, 12);
        m.FBrackets->SetData(k, br);
      }
    }
  }
  // Has to follow the atom loop, since decoding an atom resets its radical to 0 or 1.
  if (store) ApplyBiradNo(m);
  // Connections and formula are derived last, from the final bond types and radicals.
  if (mode.IsOpen && mode.IsConnection) {
    m.DefineConn();
    WorkOutFormula(m, false);
  }
  return 0;
}

template <class Src>
int TMoleculeRecordIO::ReadOld(TSimpleMolecule& m, Src& src, const TRecordReadMode& mode, int64_t& bytes) {
  bytes = 0;
  auto fail = [&mode](int code) { return mode.Checked ? code : 0; };
  uint8_t b[8];
  if (!Get(src, b, 2, bytes)) return fail(mrAtomCount);
  const uint32_t nAtoms = Le16(b);
  m.FBrackets->ReDim(0);
  ResizeAtoms(*m.FAtom, nAtoms);
  if (nAtoms == 0) {
    m.MoleculeZero();
    return 0;
  }
  if (!Get(src, b, 2, bytes)) return fail(mrBondCount);
  const uint32_t nBonds = Le16(b);
  ResizeBonds(*m.FBond, nBonds);
  if (!Get(src, &m.FChiral, 1, bytes)) return fail(mrChiral);
  if (!Get(src, b, 2, bytes)) return fail(mrCarbonCount);
  const uint32_t carbons = Le16(b);
  if (!Get(src, b, 4, bytes)) return fail(mrUnC1);
  m.FUnC1 = static_cast<int32_t>(Le32(b));
  if (!Get(src, b, 4, bytes)) return fail(mrUnC2);
  m.FUnC2 = static_cast<int32_t>(Le32(b));

  // The record has no version of its own; the molecule's current version must match the one it was
  // written under for group atoms to be read correctly.
  const bool groupRule = m.DataVersion() >= dvBrackets;
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    uint8_t p[7];
    if (!Get(src, p, 6, bytes)) return fail(mrAtom);
    // The first atoms, as many as carbons says, have no element byte and take 6. With 5 atoms and
    // 3 such carbons the atom block is 3 * 6 + 2 * 7 = 32 bytes.
    p[6] = 6;
    if (i > carbons && !Get(src, p + 6, 1, bytes)) return fail(mrElement);
    if (mode.IsOpen) m.FAtom->SetData(i, DecodeAtom(p, groupRule, false, false));
  }
  for (uint32_t i = 1; i <= nBonds; ++i) {
    if (!Get(src, b, 4, bytes)) return fail(mrBond);
    if (mode.IsOpen) {
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      UnpackBondWord(Le32(b), bond);
      m.FBond->SetData(i, bond);
    }
  }
  if (mode.IsOpen && mode.IsConnection) {
    m.DefineConn();
    WorkOutFormula(m, false);
  }
  return 0;
}

namespace {

// Runs a file reader with the runtime's I/O checks off: short reads and I/O errors become codes.
template <class Reader>
int ReadFileRecord(File& F, uint16_t& BufPos, uint16_t& BufLen, TDescrType* Buffer, Reader reader) {
  TIOCheckScope noChecks(false);
  int64_t bytes = 0;
  int code;
  if (Buffer) {
    // The source takes the fill level before the position, the reverse of this function's
    // parameters.
    TBufferedSource src{F, *Buffer, BufLen, BufPos};
    code = reader(src, bytes);
  } else {
    TFileSource src{F};
    code = reader(src, bytes);
  }
  if (code < 0) return code;
  // The parse can finish and still leave an I/O error pending, which is reported as a failure at
  // the end of the record.
  if (IOResult() != 0) return mrEnd;
  return static_cast<int>(bytes);
}

}  // namespace

// With Checked off, a short read shows only as a smaller byte count. With IsOpen false the tables
// still take the record's sizes, but the atoms and bonds are not decoded.
int TSimpleMolecule::LoadFromStreamEx(TStream& Stream, bool IsOpen, bool IsConnection) {
  TRecordReadMode mode;
  mode.IsOpen = IsOpen;
  mode.IsConnection = IsConnection;
  mode.ApplyProtect = true;
  mode.ResizeClosed = true;
  TStreamSource src{Stream};
  int64_t bytes = 0;
  TMoleculeRecordIO::ReadCurrent(*this, src, mode, bytes);
  return static_cast<int>(bytes);
}

int TSimpleMolecule::LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection) {
  TRecordReadMode mode;
  mode.IsOpen = IsOpen;
  mode.IsConnection = IsConnection;
  TStreamSource src{Stream};
  int64_t bytes = 0;
  TMoleculeRecordIO::ReadOld(*this, src, mode, bytes);
  return static_cast<int>(bytes);
}

int TSimpleMolecule::LoadFastFromShareFile(int& F, bool IsOpen) {
  TRecordReadMode mode;
  mode.IsOpen = IsOpen;
  mode.IsConnection = true;
  // A closed load ends after the fragment codes, leaving the handle just before the atom count.
  mode.HeaderOnly = !IsOpen;
  THandleSource src{F};
  int64_t bytes = 0;
  TMoleculeRecordIO::ReadCurrent(*this, src, mode, bytes);
  return static_cast<int>(bytes);
}

int TSimpleMolecule::LoadFromFileEx(File& F, uint16_t& BufPos, uint16_t& BufLen, TDescrType* Buffer,
                                    bool IsOpen, bool IsConnection) {
  TRecordReadMode mode;
  mode.IsOpen = IsOpen;
  mode.IsConnection = IsConnection;
  mode.Checked = true;
  mode.ClearScreens = true;
  return ReadFileRecord(F, BufPos, BufLen, Buffer, [&](auto& src, int64_t& bytes) {
    return TMoleculeRecordIO::ReadCurrent(*this, src, mode, bytes);
  });
}

// mode.IsOpen keeps its default of true, so atoms and bonds are decoded either way; the parameter
// only decides, with IsConnection, whether connections are worked out.
int TSimpleMolecule::LoadFromFile(File& F, uint16_t& BufPos, uint16_t& BufLen, TDescrType* Buffer,
                                  bool IsOpen, bool IsConnection) {
  TRecordReadMode mode;
  mode.IsConnection = IsOpen && IsConnection;
  mode.Checked = true;
  return ReadFileRecord(F, BufPos, BufLen, Buffer, [&](auto& src, int64_t& bytes) {
    return TMoleculeRecordIO::ReadOld(*this, src, mode, bytes);
  });
}

int TSimpleMolecule::LoadFromShareFile(int F, bool IsOpen, bool IsConnection) {
  TRecordReadMode mode;
  mode.IsConnection = IsOpen && IsConnection;
  mode.Checked = true;
  THandleSource src{F};
  int64_t bytes = 0;
  const int code = TMoleculeRecordIO::ReadOld(*this, src, mode, bytes);
  return code < 0 ? code : static_cast<int>(bytes);
}

// Returns the header data of one record and leaves the stream just after that record, so that
// calls can follow one another. Unlike the other stream loaders it throws on a short read. The two
// pointer arguments may be null, and their blocks are then skipped while the counts are still
// returned.
int TSimpleMolecule::LoadFastFromStreamEx(TStream& Stream, AnsiString& InChIKey, float& MolWeight,
                                          uint32_t (&ScreensOut)[5], uint16_t& NFrag, AnsiString* FragKeys,
                                          uint16_t& NCodes, AnsiString* FragCodes) {
  TStreamSource src{Stream};
  int64_t bytes = 0;
  uint8_t b[32];
  auto need = [&](void* d, uint32_t n) {
    if (!Get(src, d, n, bytes)) throw EInOutError(GetResString(SStreamError));
  };
  auto skip = [&](int64_t n) {
    if (!Skip(src, n, bytes)) throw EInOutError(GetResString(SStreamError));
  };
  // Outputs are cleared before the first read, so an empty record or an exception does not leave
  // old keys or counts in them. MolWeight is not among them and stays unchanged for an empty
  // record.
  std::memset(ScreensOut, 0, sizeof ScreensOut);
  InChIKey.clear();
  NFrag = 0;
  NCodes = 0;
  if (FragKeys) FragKeys->clear();
  if (FragCodes) FragCodes->clear();
  need(b, 2);
  const uint16_t word = Le16(b);
  const int v = word & 0x7FFF;
  const bool query = (word & QueryMark) != 0;
  if (v == 0) return 2;
  if (v < dvFirstCurrent) OldFormat();
  // These two versions carry a structure code block, which the steps below do not handle.
  if (v == dvStructureCodes || v == dvBrackets) throw EInOutError(GetResString(SLoadFastVersion));
  if (v < dvInChIKey) {
    skip(8);
  } else {
    need(b, InChIKeyLength);
    InChIKey.assign(reinterpret_cast<const char*>(b), InChIKeyLength);
  }
  need(b, 4);
  std::memcpy(&MolWeight, b, 4);
  const int nScreens = v == dvQueryBlocks ? 2 : v >= dvFiveScreens ? 5 : 0;
  for (int k = 0; k < nScreens; ++k) {
    need(b, 4);
    ScreensOut[k] = Le32(b);
  }
  if (v >= dvInChIKey) {
    need(b, 2);
    NFrag = Le16(b);
    if (FragKeys) {
      FragKeys->assign(size_t{InChIKeyLength} * NFrag, '\0');
      need(FragKeys->data(), static_cast<uint32_t>(FragKeys->size()));
    } else {
      skip(int64_t{InChIKeyLength} * NFrag);
    }
  }
  need(b, 2);
  NCodes = Le16(b);
  // The count is checked before it is used to size the string or to skip.
  if (NCodes >= MaxRecordFragmentCodes + 1) throw EInOutError(GetResString(SStreamError));
  if (FragCodes) {
    FragCodes->assign(size_t{FragmentCodeSize} * NCodes, '\0');
    need(FragCodes->data(), static_cast<uint32_t>(FragCodes->size()));
  } else {
    skip(int64_t{FragmentCodeSize} * NCodes);
  }
  // Two counts of two bytes each and the chiral byte, which is not used here.
  need(b, 5);
  const uint32_t nAtoms = Le16(b);
  const uint32_t nBonds = Le16(b + 2);
  if (nAtoms > MaxRecordAtoms || nBonds > MaxRecordBonds) throw EInOutError(GetResString(SStreamError));
  uint32_t nBrackets = 0;
  if (v >= dvBrackets) {
    need(b, 3);
    nBrackets = b[0];
  }
  // From here on nothing is kept, but each block's length must match the writer's, or the stream
  // would end up inside the record.
  skip(7 * int64_t{nAtoms});
  if (query)
    for (uint32_t i = 0; i < nAtoms; ++i) {
      need(b, 2);
      // Each atom's list has its own length, so this block has to be walked atom by atom.
      skip(b[1]);
    }
  skip(4 * int64_t{nBonds});
  if (query) skip(2 * int64_t{nBonds});
  skip(12 * int64_t{nBrackets});
  return static_cast<int>(bytes);
}
