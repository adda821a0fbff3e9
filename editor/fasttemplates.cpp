/*
 * Keeps a file of template molecules and an in-memory index of it in step. Loading walks the file
 * entry by entry and records each start position; the lookup and read functions go back through
 * that position and reopen the file for every molecule. The functions that change the store touch
 * the file first and the index only after that succeeded. Since an entry's length is not stored,
 * it is known only by reading its record, which is why loading, reading and deleting share one
 * record reader.
 */
#include "editor/fasttemplates.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/filehelpers.h"
#include "molecule/molrecord.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t SFastTemplatesFile = 2591;

// Assembled byte by byte, so neither the machine's byte order nor the pointer's alignment matters:
// bytes 34 12 (hex) give 0x1234.
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutFastTemplate(TVirtArray& Templates, uint32_t Index, const TFastTemplate& t) {
  Templates.PutItem(Index, &t);
}

// An open handle, closed at the end of the scope.
class THandle {
 public:
  explicit THandle(int h) : FH(h) {}
  ~THandle() {
    if (FH >= 0) FileClose(FH);
  }
  // Not copyable, because two objects holding one handle would both close it.
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  int Get() const { return FH; }
  bool Valid() const { return FH >= 0; }

 private:
  int FH;
};

// The distinction decides what loading does to the file: CutShort lets it truncate the store,
// while Damaged ends the index and leaves the bytes alone.
enum class TRecordRead : uint8_t { Whole, CutShort, Damaged };

// Reads the molecule record at position At of a store of Size bytes into Molecule. CutShort: the
// record runs past the end of the file; Damaged: its counts exceed what any record holds, a bond
// names a missing atom, or the file could not be read.
TRecordRead ReadRecord(int h, int64_t At, int64_t Size, TSimpleMolecule& Molecule, int32_t& Length) {
  if (FileSeek(h, At, 0) != At) return TRecordRead::Damaged;
  // Fewer than four bytes read is not an error yet: absent counts are taken as 0, and the full
  // load below finds out whether the file ended.
  uint8_t counts[4] = {};
  const int64_t got = FileRead(h, counts, 4);
  if (got < 0) return TRecordRead::Damaged;
  const uint32_t nAtoms = got >= 2 ? Le16(counts) : 0;
  const uint32_t nBonds = got >= 4 && nAtoms > 0 ? Le16(counts + 2) : 0;
  // The writers never store more: such counts are damage, not a record the file end cut short.
  if (nAtoms > MaxRecordAtoms || nBonds > MaxRecordBonds) return TRecordRead::Damaged;
  // Reading the counts moved the position, and the loader has to start at the record's first byte.
  if (FileSeek(h, At, 0) != At) return TRecordRead::Damaged;
  const int length = Molecule.LoadFromShareFile(h, true, true);
  // Seeking by 0 from the current position only reports where the failed load stopped. At or past
  // Size the data ran out; anywhere before it the content itself is bad.
  if (length < 0) return FileSeek(h, 0, 1) >= Size ? TRecordRead::CutShort : TRecordRead::Damaged;
  if (nAtoms > 0 && Molecule.FAtom->NAtoms() == 0) return TRecordRead::Damaged;
  Length = length;
  return TRecordRead::Whole;
}

// Reads the record of an index entry into a scratch molecule and copies it to Molecule.
bool ReadEntryMolecule(const TFastTemplate& t, TSimpleMolecule& Molecule, const AnsiString& FileName) {
  const THandle h(FileOpen(FileName, fmOpenRead | fmShareDenyNone));
  if (!h.Valid()) return false;
  const int64_t size = FileSeek(h.Get(), 0, 2);
  // Loading into a scratch molecule leaves the caller's one untouched when the record turns out
  // unreadable.
  TSimpleMolecule scratch;
  int32_t length = 0;
  // Offset is widened before the addition, since a 32-bit sum could wrap for an entry near the 4
  // GB limit.
  if (ReadRecord(h.Get(), int64_t{t.Offset} + FastTemplateHeaderSize, size, scratch, length) !=
      TRecordRead::Whole)
    return false;
  Molecule.MoleculeCopy(&scratch);
  return true;
}

}  // namespace

AnsiString FastTemplatesFileName() {
  return WritableProgramFileName(GetResString(SFastTemplatesFile));
}

std::unique_ptr<TVirtArray> NewFastTemplates() {
  return std::make_unique<TVirtArray>(0, static_cast<uint32_t>(sizeof(TFastTemplate)));
}

uint32_t FastTemplateCount(const TVirtArray* Templates) {
  // A null index counts as empty, so the search loops below need no check of their own.
  return Templates ? Templates->MaxIndex() : 0;
}

TFastTemplate GetFastTemplate(const TVirtArray& Templates, uint32_t Index) {
  TFastTemplate t;
  Templates.GetItem(Index, &t);
  return t;
}

void LoadFastTemplates(TVirtArray* Templates, const AnsiString& FileName) {
  if (!Templates) return;
  // Emptied before any check, so a missing or unopenable file leaves an empty index and no stale
  // entries.
  Templates->ReDim(0);
  if (!FileExists(FileName)) return;
  // Stays -1 unless the last entry is incomplete; then it holds that entry's start, the length the
  // file is cut to.
  int64_t cutAt = -1;
  {
    const THandle h(FileOpen(FileName, fmOpenRead | fmShareDenyNone));
    if (!h.Valid()) return;
    const int64_t size = FileSeek(h.Get(), 0, 2);
    TSimpleMolecule scratch;
    int64_t p = 0;
    // The index stores positions in 32 bits, so entries starting beyond that range are not
    // indexed.
    while (p < size && p <= UINT32_MAX) {
      uint8_t head[FastTemplateHeaderSize];
      // A remainder of 1 to 5 bytes cannot even hold the header, so it is treated as a cut-off
      // entry.
      if (size - p < FastTemplateHeaderSize) {
        cutAt = p;
        break;
      }
      if (FileSeek(h.Get(), p, 0) != p ||
          FileRead(h.Get(), head, FastTemplateHeaderSize) != FastTemplateHeaderSize)
        break;
      int32_t length = 0;
      const TRecordRead read = ReadRecord(h.Get(), p + FastTemplateHeaderSize, size, scratch, length);
      if (read == TRecordRead::CutShort) cutAt = p;
      if (read != TRecordRead::Whole) break;
      const TFastTemplate t{Le16(head), Le16(head + 2), Le16(head + 4), static_cast<uint32_t>(p)};
      Templates->Append(&t, 1);
      // The next entry starts right after this one: a 50-byte record at position 0 puts it at 56.
      p += FastTemplateHeaderSize + length;
    }
  }
  // The store ends after its last whole entry.
  if (cutAt >= 0) {
    // The reading handle was closed with its scope above; the file is opened for writing only when
    // there is something to cut.
    const THandle w(FileOpen(FileName, fmOpenWrite | fmShareDenyNone));
    if (w.Valid()) FileTruncate(w.Get(), cutAt);
  }
}

int32_t FindFastTemplate(uint16_t HotKey, const TVirtArray* Templates) {
  for (uint32_t i = 1; i <= FastTemplateCount(Templates); ++i)
    if (GetFastTemplate(*Templates, i).HotKey == HotKey) return static_cast<int32_t>(i);
  return 0;
}

bool LoadFastTemplate(uint16_t HotKey, const TVirtArray* Templates, TSimpleMolecule* Molecule,
                      uint16_t& AtomNo, uint16_t& BondNo, const AnsiString& FileName) {
  if (!Molecule) return false;
  for (uint32_t i = 1; i <= FastTemplateCount(Templates); ++i) {
    const TFastTemplate t = GetFastTemplate(*Templates, i);
    // An entry whose record fails to read is passed over, so a later entry with the same shortcut
    // can still serve.
    if (t.HotKey != HotKey || !ReadEntryMolecule(t, *Molecule, FileName)) continue;
    AtomNo = t.AtomNo;
    BondNo = t.BondNo;
    const float mean = Molecule->AverageBondLength();
    // A mean of 0 gives no scale and would divide by zero, so the coordinates then stay as stored.
    // A mean of 1.5 gives the factor 20.
    if (mean > 0) {
      const float scale = FastTemplateBondLength / mean;
      for (uint32_t a = 1; a <= Molecule->FAtom->NAtoms(); ++a) {
        Molecule->FAtom->SetRX(a, Molecule->FAtom->RX(a) * scale);
        Molecule->FAtom->SetRY(a, Molecule->FAtom->RY(a) * scale);
        Molecule->FAtom->SetRZ(a, Molecule->FAtom->RZ(a) * scale);
      }
    }
    return true;
  }
  return false;
}

bool ReadFastTemplate(const TVirtArray& Templates, uint32_t Index, TSimpleMolecule& Molecule,
                      uint16_t& AtomNo, uint16_t& BondNo, const AnsiString& FileName) {
  if (!Templates.ValidIndex(Index)) return false;
  const TFastTemplate t = GetFastTemplate(Templates, Index);
  // The attachment as the file holds it.
  uint8_t numbers[4];
  {
    const THandle h(FileOpen(FileName, fmOpenRead | fmShareDenyNone));
    // Skips the two HotKey bytes; the four read next are the atom and the bond number.
    const int64_t at = int64_t{t.Offset} + 2;
    if (!h.Valid() || FileSeek(h.Get(), at, 0) != at || FileRead(h.Get(), numbers, 4) != 4) return false;
  }
  if (!ReadEntryMolecule(t, Molecule, FileName)) return false;
  // Assigned only after the molecule was read too, so a failure leaves all three outputs as they
  // were.
  AtomNo = Le16(numbers);
  BondNo = Le16(numbers + 2);
  return true;
}

bool AppendFastTemplate(TVirtArray& Templates, uint16_t HotKey, TSimpleMolecule& Molecule, uint16_t Atom,
                        uint16_t Bond, const AnsiString& FileName) {
  // Every atom and bond keeps its own number through the record's possible reordering.
  for (uint32_t a = 1; a <= Molecule.FAtom->NAtoms(); ++a)
    Molecule.FAtom->SetAEnumerator(a, static_cast<uint16_t>(a));
  for (uint32_t b = 1; b <= Molecule.FBond->NBonds(); ++b)
    Molecule.FBond->SetBEnumerator(b, static_cast<uint16_t>(b));
  std::vector<uint8_t> record;
  try {
    // The record is built before the file is opened, so a molecule that cannot be stored never
    // creates or changes the store.
    if (Molecule.CreateMolecularRecord(record) <= 0) return false;
  } catch (const Exception&) {
    return false;
  }
  // Atom and Bond are numbers from before the reordering; the enumerators lead to the new
  // positions. If old atom 3 now stands first, atomNo becomes 1. A number that is not found stays
  // 0, meaning no attachment.
  uint16_t atomNo = 0, bondNo = 0;
  if (Atom != 0)
    for (uint32_t a = 1; a <= Molecule.FAtom->NAtoms() && atomNo == 0; ++a)
      if (Molecule.FAtom->AEnumerator(a) == Atom) atomNo = static_cast<uint16_t>(a);
  if (Bond != 0)
    for (uint32_t b = 1; b <= Molecule.FBond->NBonds() && bondNo == 0; ++b)
      if (Molecule.FBond->BEnumerator(b) == Bond) bondNo = static_cast<uint16_t>(b);
  std::vector<uint8_t> entry(FastTemplateHeaderSize);
  PutLe16(entry.data(), HotKey);
  PutLe16(entry.data() + 2, atomNo);
  PutLe16(entry.data() + 4, bondNo);
  entry.insert(entry.end(), record.begin(), record.end());

  // A store that exists is never emptied, even when it could not be read at start: the entry goes
  // after its last byte.
  const THandle h(FileExists(FileName) ? FileOpen(FileName, fmOpenReadWrite | fmShareDenyNone)
                                       : FileCreate(FileName));
  if (!h.Valid()) return false;
  const int64_t s = FileSeek(h.Get(), 0, 2);
  // The entry's start must fit the 32-bit Offset of the index.
  if (s < 0 || s > UINT32_MAX) return false;
  const int64_t size = static_cast<int64_t>(entry.size());
  if (FileWrite(h.Get(), entry.data(), size) != size) {
    // Takes back a partial write, which would otherwise remain as a broken entry at the end.
    FileTruncate(h.Get(), s);
    return false;
  }
  const TFastTemplate t{HotKey, atomNo, bondNo, static_cast<uint32_t>(s)};
  return Templates.Append(&t, 1);
}

bool WriteFastTemplateKey(TVirtArray& Templates, uint32_t Index, uint16_t HotKey,
                          const AnsiString& FileName) {
  if (!Templates.ValidIndex(Index)) return false;
  TFastTemplate t = GetFastTemplate(Templates, Index);
  uint8_t key[2];
  PutLe16(key, HotKey);
  const THandle h(FileOpen(FileName, fmOpenWrite | fmShareDenyNone));
  // HotKey is the first field of an entry, so two bytes at Offset are overwritten and nothing
  // moves. The index is changed only after the write succeeded.
  if (!h.Valid() || FileSeek(h.Get(), t.Offset, 0) != t.Offset || FileWrite(h.Get(), key, 2) != 2)
    return false;
  t.HotKey = HotKey;
  PutFastTemplate(Templates, Index, t);
  return true;
}

bool DeleteFastTemplate(TVirtArray& Templates, uint32_t Index, const AnsiString& FileName) {
  if (!Templates.ValidIndex(Index)) return false;
  AnsiString content;
  if (!ReadWholeFile(FileName, content)) return false;
  const uint64_t size = content.size();
  const uint64_t a = GetFastTemplate(Templates, Index).Offset;
  // Provisional end of the entry: the start of the next indexed one, or the end of the file for
  // the last.
  uint64_t b = Index < Templates.MaxIndex() ? GetFastTemplate(Templates, Index + 1).Offset : size;
  // Positions that are out of order or beyond the content mean the index no longer fits the file,
  // so nothing is cut.
  if (a > b || b > size) return false;
  // Bytes between the entry and the next indexed one that the program could not read stay.
  {
    const THandle h(FileOpen(FileName, fmOpenRead | fmShareDenyNone));
    TSimpleMolecule scratch;
    int32_t length = 0;
    // The record's real length can only bring the end nearer. With an entry at 100, a 44-byte
    // record and a next start at 400, only 100 to 150 goes. If the record does not read, the
    // provisional end stands.
    if (h.Valid() && ReadRecord(h.Get(), static_cast<int64_t>(a) + FastTemplateHeaderSize,
                                static_cast<int64_t>(size), scratch, length) == TRecordRead::Whole)
      b = std::min<uint64_t>(b, a + FastTemplateHeaderSize + static_cast<uint64_t>(length));
  }
  try {
    AtomicReplace(FileName, [&](TStream& out) {
      // The new content is everything before a followed by everything from b on.
      out.WriteBuffer(content.data(), static_cast<int64_t>(a));
      out.WriteBuffer(content.data() + b, static_cast<int64_t>(size - b));
    });
  } catch (const Exception&) {
    return false;
  }
  const uint32_t removed = static_cast<uint32_t>(b - a);
  // Later entries moved towards the start by the bytes removed. This runs before Delete, while
  // Index + 1 still names the first of them.
  for (uint32_t i = Index + 1; i <= Templates.MaxIndex(); ++i) {
    TFastTemplate t = GetFastTemplate(Templates, i);
    t.Offset -= removed;
    PutFastTemplate(Templates, i, t);
  }
  Templates.Delete(Index, 1);
  return true;
}
