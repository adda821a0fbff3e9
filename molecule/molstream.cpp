// The molecule record in streams and untyped files, the special form with per-atom and per-bond
// data, the variant form (property Structure) and the topology file.

#include "molecule/molstream.h"

#include <algorithm>
#include <cstring>

#include "molecule/molrecord.h"
#include "molecule/molrecordio.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/variant.h"

namespace {

constexpr int STemplatesName = 2201;
constexpr int STemplatesExt = 2202;

// A negative length means that no record could be built. Nothing is written then and -1 goes back,
// so callers can tell a failure from a byte count by its sign.
int WriteRecord(TStream& Stream, std::vector<uint8_t>& block, int length) {
  if (length < 0) return -1;
  Stream.WriteBuffer(block.data(), length);
  return length;
}

bool WriteRecord(File& F, const std::vector<uint8_t>& block, int length) {
  if (length < 0) return false;
  // Checks are off so that a failed write shows in IOResult instead of as an exception; the count
  // is compared as well, because a write can stop short.
  TIOCheckScope noChecks(false);
  int32_t written = 0;
  BlockWrite(F, block.data(), length, written);
  return IOResult() == 0 && written == length;
}

// The list ends at its first 0, or at MaxRecordAtomList when it is full: 6, 7, 0 gives 2.
int AtomListLength(const TSingleAtom& a) {
  int n = 0;
  while (n < MaxRecordAtomList && a.AList[n] != 0) ++n;
  return n;
}

bool HasAtomList(uint8_t special) {
  return (special & (asAtomList | asNegatedList)) != 0;
}

}  // namespace

AnsiString TemplatesFileName() {
  return GetResString(STemplatesName).substr(0, 21);
}

AnsiString TemplatesFileExt() {
  return GetResString(STemplatesExt).substr(0, 4);
}

int TSimpleMolecule::SaveToStream(TStream& Stream) {
  std::vector<uint8_t> block;
  const int length = CreateMolecularRecord(block);
  return WriteRecord(Stream, block, length);
}

int TSimpleMolecule::SaveToStreamEx(TStream& Stream) {
  std::vector<uint8_t> block;
  const int length = CreateMolecularRecordEx(block);
  return WriteRecord(Stream, block, length);
}

bool TSimpleMolecule::SaveToFile(File& F) {
  std::vector<uint8_t> block;
  const int length = CreateMolecularRecord(block);
  return WriteRecord(F, block, length);
}

bool TSimpleMolecule::SaveToFileEx(File& F) {
  std::vector<uint8_t> block;
  const int length = CreateMolecularRecordEx(block);
  return WriteRecord(F, block, length);
}

namespace {

// Items behind the record in the special form.
int WriteSpecialTail(TSimpleMolecule& m, TStream& Stream, int32_t L1, int32_t L2) {
  // The order is L1 and L2, the enumerators of the atoms, their Special bytes, then a Special and
  // TB pair for each bond. ReadSpecialTail must follow the same order, since the tail carries no
  // counts or marks of its own.
  Stream.WriteInt32(L1);
  Stream.WriteInt32(L2);
  const uint32_t nAtoms = m.FAtom->NAtoms();
  if (nAtoms == 0) return 8;
  const uint32_t nBonds = m.FBond->NBonds();
  for (uint32_t i = 1; i <= nAtoms; ++i) Stream.WriteUInt16(m.FAtom->AEnumerator(i));
  for (uint32_t i = 1; i <= nAtoms; ++i) Stream.WriteUInt8(m.FAtom->Special(i));
  for (uint32_t i = 1; i <= nBonds; ++i) {
    Stream.WriteUInt8(m.FBond->Special(i));
    Stream.WriteUInt8(m.FBond->TB(i));
  }
  // 8 bytes for the two integers, 3 for an atom and 2 for a bond: 3 atoms and 2 bonds give 8 + 9 +
  // 4 = 21.
  return static_cast<int>(8 + 3 * nAtoms + 2 * nBonds);
}

// Reads whatever of a value the stream still has; the rest of Value stays as it was.
template <class T>
int ReadSome(TStream& Stream, T& value) {
  uint8_t b[sizeof(T)];
  const int64_t n = Stream.Read(b, sizeof(T));
  // The value changes only when all its bytes arrived. With one byte left for a uint16_t the byte
  // is consumed and counted, but the value stays.
  if (n == static_cast<int64_t>(sizeof(T))) std::memcpy(&value, b, sizeof(T));
  return static_cast<int>(std::max<int64_t>(n, 0));
}

// The record must be loaded into m first, because its atom and bond numbers decide how much is
// read here.
int ReadSpecialTail(TSimpleMolecule& m, TStream& Stream, int32_t& L1, int32_t& L2) {
  int n = ReadSome(Stream, L1) + ReadSome(Stream, L2);
  const uint32_t nAtoms = m.FAtom->NAtoms();
  if (nAtoms == 0) return n;
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    // Each item starts from its present value, so a stream that ends early leaves the remaining
    // atoms and bonds as the record set them.
    uint16_t e = m.FAtom->AEnumerator(i);
    n += ReadSome(Stream, e);
    m.FAtom->SetAEnumerator(i, e);
  }
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    uint8_t s = m.FAtom->Special(i);
    n += ReadSome(Stream, s);
    m.FAtom->SetSpecial(i, s);
  }
  for (uint32_t i = 1; i <= m.FBond->NBonds(); ++i) {
    uint8_t s = m.FBond->Special(i), t = m.FBond->TB(i);
    n += ReadSome(Stream, s);
    n += ReadSome(Stream, t);
    m.FBond->SetSpecial(i, s);
    m.FBond->SetTB(i, t);
  }
  return n;
}

}  // namespace

int TSimpleMolecule::SaveToStreamSpecial(TStream& Stream, int32_t L1, int32_t L2) {
  const int length = SaveToStream(Stream);
  if (length < 0) return length;
  return length + WriteSpecialTail(*this, Stream, L1, L2);
}

int TSimpleMolecule::SaveToStreamSpecialEx(TStream& Stream, int32_t L1, int32_t L2) {
  const int length = SaveToStreamEx(Stream);
  if (length < 0) return length;
  return length + WriteSpecialTail(*this, Stream, L1, L2);
}

int TSimpleMolecule::LoadFromStreamSpecial(TStream& Stream, int32_t& L1, int32_t& L2) {
  const int length = LoadFromStream(Stream, true, true);
  // After a failed record load the tail is not read, and L1 and L2 keep the caller's values.
  if (length < 0) return length;
  return length + ReadSpecialTail(*this, Stream, L1, L2);
}

int TSimpleMolecule::LoadFromStreamSpecialEx(TStream& Stream, int32_t& L1, int32_t& L2) {
  const int length = LoadFromStreamEx(Stream, true, true);
  if (length < 0) return length;
  return length + ReadSpecialTail(*this, Stream, L1, L2);
}

// Behind the special form come the labels, the atom lists, a group number and RC byte for each
// atom, the bracket count with two more bytes, and the brackets. VariantToMolecule reads the parts
// in this order, so a change here needs the same change there.
Variant TSimpleMolecule::MoleculeToVariant() {
  // Must run before the BiradNo byte is written further down.
  TMoleculeRecordIO::UpdateBiradNo(*this);
  TMemoryStream s;
  // The exchange keeps every element and group number: a record version before those had their
  // codes is replaced by the current one for the variant.
  const uint16_t version = TMoleculeRecordIO::VersionWord(*this);
  if (DataVersion() < dvBrackets) SetDataVersion(CurrentDataVersion);
  try {
    SaveToStreamSpecialEx(s, 0, 0);
  } catch (...) {
    // The version is put back on this path and on the normal one, so the export leaves the
    // molecule's own version unchanged.
    TMoleculeRecordIO::SetVersionWord(*this, version);
    throw;
  }
  TMoleculeRecordIO::SetVersionWord(*this, version);
  const uint32_t nAtoms = FAtom->NAtoms();
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    const AnsiString label = FAtom->ANum(i);
    s.WriteUInt8(static_cast<uint8_t>(label.size()));
    s.WriteBytes(label);
  }
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    const TSingleAtom a = FAtom->Data(i);
    // Atoms without a list write nothing, not even a zero length. The reader can make the same
    // test because the Special bytes precede this part in the stream.
    if (!HasAtomList(a.Special)) continue;
    const int n = AtomListLength(a);
    s.WriteUInt8(static_cast<uint8_t>(n));
    s.WriteBuffer(a.AList, n);
  }
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    s.WriteUInt16(FAtom->Data(i).GroupID);
    s.WriteUInt8(FAtom->RC(i) ? 1 : 0);
  }
  const uint32_t nBrackets = FBrackets->MaxIndex();
  s.WriteUInt8(static_cast<uint8_t>(nBrackets));
  s.WriteUInt8(TMoleculeRecordIO::BiradNo(*this));
  s.WriteUInt8(TMoleculeRecordIO::Dummy2(*this));
  for (uint32_t k = 1; k <= nBrackets; ++k) s.WriteBuffer(FBrackets->ItemPtr(k), 12);
  if (s.Size() == 0) return Variant();
  // The lower bound is 1 because VariantToMolecule ignores an array with any other.
  Variant result = VarArrayCreate({1, static_cast<int32_t>(s.Size())}, varByte);
  std::memcpy(VarArrayLock(result), s.Memory(), static_cast<size_t>(s.Size()));
  VarArrayUnlock(result);
  return result;
}

void TSimpleMolecule::VariantToMolecule(const Variant& Value) {
  if (VarIsEmpty(Value)) {
    MoleculeZero();
    return;
  }
  // A value of another type or shape is ignored and the molecule stays as it was, whereas the
  // empty value above clears it.
  if (VarType(Value) != (varArray | varByte) || VarArrayDimCount(Value) != 1 ||
      VarArrayLowBound(Value, 1) != 1)
    return;
  const int32_t high = VarArrayHighBound(Value, 1);
  TMemoryStream s;
  if (high > 0) {
    Variant copy = Value;
    s.WriteBuffer(VarArrayLock(copy), high);
    VarArrayUnlock(copy);
    // Writing left the position at the end, so it goes back to the start for the reads below.
    s.SetPosition(0);
  }
  // These two only take up the integers at the head of the tail; MoleculeToVariant writes both as
  // 0.
  int32_t L1 = 0, L2 = 0;
  LoadFromStreamSpecialEx(s, L1, L2);
  const uint32_t nAtoms = FAtom->NAtoms();
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    uint8_t n = 0;
    ReadSome(s, n);
    char text[255];
    // The length byte is at most 255, so it fits the buffer. If the stream ends inside a label,
    // the characters that came are kept.
    const int64_t got = std::max<int64_t>(s.Read(text, n), 0);
    FAtom->SetANum(i, AnsiString(text, static_cast<size_t>(got)));
  }
  for (uint32_t i = 1; i <= nAtoms && s.Position() < s.Size(); ++i) {
    TSingleAtom a = FAtom->Data(i);
    if (!HasAtomList(a.Special)) continue;
    // Cleared first so that zeros follow a shorter list, which is how AtomListLength finds its
    // end.
    std::memset(a.AList, 0, sizeof a.AList);
    uint8_t n = 0;
    ReadSome(s, n);
    // A longer list is not one of ours: it stays empty and its bytes unread.
    if (n >= 1 && n <= MaxRecordAtomList && s.Position() < s.Size()) s.Read(a.AList, n);
    FAtom->SetData(i, a);
  }
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    TSingleAtom a = FAtom->Data(i);
    ReadSome(s, a.GroupID);
    FAtom->SetData(i, a);
    uint8_t rc = FAtom->RC(i) ? 1 : 0;
    ReadSome(s, rc);
    FAtom->SetRC(i, rc != 0);
  }
  uint8_t nBrackets = 0;
  ReadSome(s, nBrackets);
  ReadSome(s, TMoleculeRecordIO::BiradNo(*this));
  ReadSome(s, TMoleculeRecordIO::Dummy2(*this));
  if (nBrackets != 0) {
    FBrackets->ReDim(nBrackets);
    for (uint32_t k = 1; k <= nBrackets; ++k) {
      TSingleBracket br{};
      // Defaults go in first, so a short read leaves them in the bytes that did not arrive.
      TBracketArray::BracketZero(br);
      s.Read(&br, 12);
      FBrackets->SetData(k, br);
    }
  }
  // Comes last because it works from the BiradNo byte read above.
  TMoleculeRecordIO::ApplyBiradNo(*this);
}

Variant TSimpleMolecule::Structure() {
  return MoleculeToVariant();
}

void TSimpleMolecule::SetStructure(const Variant& Value) {
  VariantToMolecule(Value);
}

// The layout is two 16-bit counts, an x and y float for each atom and two 16-bit atom numbers for
// each bond: 3 atoms and 2 bonds take 4 + 24 + 8 = 36 bytes.
void TSimpleMolecule::SaveTopologyToFile(File& F) {
  const uint32_t nAtoms = FAtom->NAtoms();
  const uint32_t nBonds = FBond->NBonds();
  TMemoryStream s;
  s.WriteUInt16(static_cast<uint16_t>(nAtoms));
  s.WriteUInt16(static_cast<uint16_t>(nBonds));
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    s.WriteSingle(FAtom->RX(i));
    s.WriteSingle(FAtom->RY(i));
  }
  for (uint32_t i = 1; i <= nBonds; ++i) {
    s.WriteUInt16(FBond->AT(i, 1));
    s.WriteUInt16(FBond->AT(i, 2));
  }
  BlockWrite(F, s.Memory(), s.Size());
}

int LoadStructureFile(TSimpleMolecule& Mol, const AnsiString& FileName) {
  File f;
  AssignFile(f, FileName);
  uint16_t pos = 0, len = 0;
  TIOCheckScope noChecks(false);
  Reset(f, 1);
  if (IOResult() != 0) return -1;
  const int64_t size = FileSize(f);
  uint8_t head[2] = {0, 0};
  int32_t got = 0;
  BlockRead(f, head, 2, got);
  Seek(f, 0);
  int result = -1;
  try {
    // A current record starts with its data version (bit 15 the query mark): 0 or 1024 and above.
    // Only a record that takes the whole file counts, in either form.
    const int word = (head[0] | head[1] << 8) & 0x7FFF;
    // The trial load goes into a separate molecule, so Mol is not touched until the form is known.
    // As an example of the word, the bytes 00 84 give 8400 hex, and without the query bit 0400,
    // which is 1024.
    TSimpleMolecule probe;
    const bool current = got == 2 && (word == 0 || word >= dvFirstCurrent) &&
                         probe.LoadFromFileEx(f, pos, len, nullptr, false, false) == size;
    // The two head bytes and the trial load have moved the file position; the real load has to
    // start at 0 again.
    Seek(f, 0);
    result = current ? Mol.LoadFromFileEx(f, pos, len, nullptr, true, true)
                     : Mol.LoadFromFile(f, pos, len, nullptr, true, true);
    // A record shorter than the file means another format, even though it could be read. Results
    // of 0 or below pass through unchanged.
    if (result > 0 && result != size) result = -1;
  } catch (const EInOutError&) {
    result = -1;
  }
  CloseFile(f);
  // Fetching the code clears it, so an error from closing does not turn up in the caller's next
  // IOResult.
  IOResult();
  return result;
}
