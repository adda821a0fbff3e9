/*
 * Builds the values of one record from a field list and moves them between memory, streams and
 * files. Every reader first establishes the length N, then has LoadFromStream decode exactly those
 * bytes and compares the amount consumed with N, the only sign that bytes and field list fit
 * together. SaveToFile and the file readers reuse buffers kept in the object, so one content must
 * not serve two such calls at once. Loading overwrites values one by one, so a negative result can
 * leave the record partly replaced. Lookups, the stored maxima and the row padding of record
 * fields work on the same entry list.
 */
#include "records/fullentrycontent.h"

#include <algorithm>
#include <cstring>

#include "core/readfast.h"
#include "core/virtarray.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The writer's stream is sized once so that ordinary records need no reallocation.
constexpr int64_t WriteStreamCapacity = 0xFFFFF;

bool TakesPart(const TSingleEntry& E, int32_t TableIndex) {
  return TableIndex == -1 || E.FTableIndex == TableIndex;
}

// A record length read from a file is used only when it is one the file can hold.
bool LengthAcceptable(int32_t N, int64_t Remaining) {
  return N >= 0 && N <= MaxRecordLength && N <= Remaining;
}

// Bytes a TReadFast holds ahead of the file's position.
int64_t Buffered(const TReadFast* RFast) {
  // NT is the last filled position and CP the next to be read: with CP 5 and NT 8, four bytes are
  // left. An exhausted buffer has CP past NT, which the maximum turns into 0.
  return RFast ? std::max(RFast->NT() - RFast->CP() + 1, 0) : 0;
}

// The handle's bytes after its position, -1 when they cannot be had.
int64_t RemainingOf(int Handle) {
  const int64_t pos = FileSeek(Handle, 0, 1);
  if (pos < 0) return -1;
  const int64_t end = FileSeek(Handle, 0, 2);
  // The position is put back even when the end could not be found, because the caller goes on
  // reading from it.
  FileSeek(Handle, pos, 0);
  return end < 0 ? -1 : end - pos;
}

}  // namespace

TFullEntryContent::TFullEntryContent(TFullDBContent* DBContent, TListMaintain* FullList,
                                     int32_t IsOldVersionRead, int32_t IsOldVersionWrite)
    : FDBContent(DBContent) {
  const int32_t n = DBContent ? DBContent->Count() : 0;
  FEntries.reserve(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    TSingleBase* D = DBContent->GetItem(k);
    if (D == nullptr) {
      // An empty slot still gets a value, so that index k means the same field here and in the
      // field list. Such a value has no definition, which is why the lookups test FSingleField
      // before using it.
      FEntries.push_back(std::make_unique<TSingleEntry>(nullptr, 0, 0, false, false, FullList));
      continue;
    }
    auto E = std::make_unique<TSingleEntry>(D, D->FieldType, D->ArraySize, (D->TypeFlag & tfRange) != 0,
                                            (D->TypeFlag & tfAtomAssigned) != 0, FullList);
    if (D->FieldType == ftv::Structure || D->FieldType == ftv::ChemStructure ||
        D->FieldType == ftv::ANSIString || D->FieldType == ftv::FileLink) {
      E->FOldVersionRead = IsOldVersionRead;
      E->FOldVersionWrite = IsOldVersionWrite;
    }
    E->FTableIndex = D->FTableIndex;
    E->FIsProtected = (D->TypeFlag & tfProtected) != 0;
    FEntries.push_back(std::move(E));
  }
}

std::unique_ptr<TFullEntryContent> TFullEntryContent::CreateFromISAPI(const TVirtArray& AFieldData,
                                                                      bool IsForExternal) {
  std::unique_ptr<TFullEntryContent> C(new TFullEntryContent());
  // A description takes 4 + 4 + 1 + 1 = 10 bytes; with smaller items the reads below would run
  // past the item, so the content stays empty.
  if (AFieldData.ItemSize() < 10) return C;
  for (uint32_t i = 1; i <= AFieldData.MaxIndex(); ++i) {
    const uint8_t* item = AFieldData.ItemPtr(i);
    int32_t type = 0, arraySize = 0;
    std::memcpy(&type, item, 4);
    std::memcpy(&arraySize, item + 4, 4);
    auto E = std::make_unique<TSingleEntry>(nullptr, type, arraySize, item[8] != 0, item[9] != 0, nullptr);
    if (type == ftv::Calculated && IsForExternal) E->FIsForExternal = true;
    C->FEntries.push_back(std::move(E));
  }
  return C;
}

TFullEntryContent::~TFullEntryContent() = default;

TSingleEntry* TFullEntryContent::GetEntryContent(uint32_t index) const {
  // The index is unsigned, so a -1 passed in becomes a huge number and gives nullptr as well.
  return index < FEntries.size() ? FEntries[index].get() : nullptr;
}

TSingleEntry* TFullEntryContent::ContentFromName(const AnsiString& AName) const {
  AnsiString name = AName;
  // Text before "<" and after ">" is dropped, then the blanks: "Table<MW >" becomes "MW >", "MW "
  // and at last "MW". Either bracket may be missing. If two fields share the name, the first in
  // field order is returned.
  if (const size_t lt = name.find('<'); lt != AnsiString::npos) name = name.substr(lt + 1);
  if (const size_t gt = name.find('>'); gt != AnsiString::npos) name = name.substr(0, gt);
  name = Trim(name);
  for (const auto& E : FEntries)
    if (E->FSingleField && AnsiSameText(Trim(E->FSingleField->FieldName), name)) return E.get();
  return nullptr;
}

TSingleEntry* TFullEntryContent::ContentFromBase(const TSingleBase* Base) const {
  // A null Base matches the first value that has no definition.
  for (const auto& E : FEntries)
    if (E->FSingleField == Base) return E.get();
  return nullptr;
}

TSingleEntry* TFullEntryContent::ContentFromID(int32_t BaseID) const {
  for (const auto& E : FEntries)
    if (E->FSingleField && E->FSingleField->ThisID == BaseID) return E.get();
  return nullptr;
}

// The formula and weight follow the structure; without a molecule they are empty and 0.0.
void TFullEntryContent::RefreshDerived() {
  // The structure, formula and weight are found by position alone, as entries 0, 1 and 2; a
  // shorter content has nothing to derive.
  if (FEntries.size() < 3) return;
  const TDrawMolecule* mol = FEntries[0]->FMolecule.get();
  const bool hasMolecule = mol != nullptr && mol->FAtom->NAtoms() > 0;
  if (TFormula* formula = FEntries[1]->FFormula.get()) {
    if (hasMolecule) {
      *formula = mol->BFormula();
    } else {
      formula->ND = 0;
    }
  }
  FEntries[2]->FR[0] = hasMolecule ? mol->MolWeight() : 0.0f;
}

int32_t TFullEntryContent::SaveToStream(TStream& Stream, int32_t TableIndex, std::vector<TValueSpan>* Spans) {
  if (TableIndex == 0 || TableIndex == -1) RefreshDerived();
  if (Spans) Spans->assign(FEntries.size(), TValueSpan{});
  const int64_t start = Stream.Position();
  int32_t sum = 0;
  for (size_t i = 0; i < FEntries.size(); ++i) {
    TSingleEntry& E = *FEntries[i];
    if (!TakesPart(E, TableIndex)) continue;
    const int32_t n = E.SaveToStream(Stream);
    if (n < 0) {
      // Only the position goes back; bytes already written may remain behind it until the next
      // write covers them.
      Stream.Seek(start, soBeginning);
      return -1;
    }
    // Starts count from the first value, not from the beginning of the stream: values of 10 and 6
    // bytes give {0, 10} and {10, 6}. Values of other tables keep {0, 0}.
    if (Spans) (*Spans)[i] = {sum, n};
    sum += n;
  }
  return sum;
}

int32_t TFullEntryContent::LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection, int32_t TableIndex,
                                          std::vector<TValueSpan>* Spans) {
  if (Spans) Spans->assign(FEntries.size(), TValueSpan{});
  int32_t sum = 0;
  for (size_t k = 0; k < FEntries.size(); ++k) {
    TSingleEntry* E = FEntries[k].get();
    if (!TakesPart(*E, TableIndex)) continue;
    // Each value is cleared just before it is read, so after a failure the earlier values are new,
    // the failed one is undefined and the later ones are still those of the previous record.
    E->EntryZero(false, "");
    const int32_t n = E->LoadFromStream(Stream, IsOpen, IsConnection);
    if (n < 0) return -1;
    if (Spans) (*Spans)[k] = {sum, n};
    sum += n;
  }
  return sum;
}

int32_t TFullEntryContent::SaveToFile(File& F, int32_t TableIndex) {
  // One stream for every write: sized once, so that ordinary records need no allocation. The
  // length word goes in front of the values, so that the record reaches the file in one write.
  TMemoryStream& stream = FWriteStream;
  if (stream.Capacity() < WriteStreamCapacity) stream.SetCapacity(WriteStreamCapacity);
  // Only the position is reset, so the tail of a longer earlier record can still be in the stream;
  // the write below therefore counts N + 4 bytes and does not use the stream's size.
  stream.SetPosition(0);
  int32_t N = 0;
  stream.WriteBuffer(&N, 4);
  N = SaveToStream(stream, TableIndex);
  if (N < 0) return reValueFailed;
  // The placeholder word gets its real value now that the length is known. Memory() is asked for
  // after the values are written, since growing the stream can move its buffer.
  std::memcpy(stream.Memory(), &N, 4);
  TIOCheckScope checks(false);
  // With checks off, an error left by an earlier operation would stay pending and be taken for a
  // failure of this write; reading IOResult clears it.
  IOResult();
  int32_t written = 0;
  BlockWrite(F, stream.Memory(), N + 4, written);
  if (written < N + 4 || IOResult() != 0) return reShortIO;
  return N + 4;
}

void TFullEntryContent::GrowBuffer(int32_t N) {
  if (N > FNAlloc) {
    // The 4 extra bytes let LoadFromShareFileAt read the length word into the same buffer. FNAlloc
    // is set after the resize, so a bad_alloc leaves it matching the old buffer.
    FP.resize(static_cast<size_t>(N) + 4);
    FNAlloc = N;
  }
}

int32_t TFullEntryContent::DecodeBuffer(int32_t N, bool IsOpen, bool IsConnection, int32_t TableIndex,
                                        size_t From) {
  TMyMemoryStream stream;
  stream.IncludePointer(N > 0 ? FP.data() + From : nullptr, N);
  const int32_t used = LoadFromStream(stream, IsOpen, IsConnection, TableIndex);
  stream.IncludePointer(nullptr, 0);
  // Consuming less than N is an error too: with N = 20 and 18 bytes used the result is
  // reLengthDiffers, although the values have been loaded by then. A failed load gives -1, which
  // never equals N.
  return used == N ? N + 4 : reLengthDiffers;
}

int32_t TFullEntryContent::LoadFromFile(File& F, bool IsOpen, bool IsConnection, TReadFast* RFast,
                                        int32_t TableIndex) {
  TIOCheckScope checks(false);
  IOResult();
  const auto read = [&](void* buffer, int32_t count) {
    // InOutRes looks at the error without clearing it, so the failure paths below call IOResult to
    // keep it from reaching the next file operation.
    if (RFast) return RFast->Read(F, buffer, count) && InOutRes() == 0;
    int32_t got = 0;
    BlockRead(F, buffer, count, got);
    return got == count && InOutRes() == 0;
  };
  int32_t N = 0;
  if (!read(&N, 4)) {
    IOResult();
    return reShortIO;
  }
  // The file is asked only when the read-ahead buffer does not hold the record already.
  const int64_t buffered = Buffered(RFast);
  // The file's position is already past the read-ahead bytes, so they are added back: size 1000,
  // position 900 and 30 buffered bytes leave 130. A negative N takes the short way and is refused
  // by LengthAcceptable.
  const int64_t remaining = N <= buffered ? buffered : FileSize(F) - FilePos(F) + buffered;
  if (IOResult() != 0 || !LengthAcceptable(N, remaining)) return reShortIO;
  GrowBuffer(N);
  if (N > 0 && !read(FP.data(), N)) {
    IOResult();
    return reShortIO;
  }
  return DecodeBuffer(N, IsOpen, IsConnection, TableIndex);
}

int32_t TFullEntryContent::LoadFromShareFile(int FileHandle, bool IsOpen, bool IsConnection, TReadFast* RFast,
                                             int32_t TableIndex) {
  if (FileHandle < 0) return reShortIO;
  const auto read = [&](void* buffer, int32_t count) {
    if (RFast) return RFast->ReadHandle(FileHandle, buffer, count);
    return FileRead(FileHandle, buffer, count) == count;
  };
  try {
    int32_t N = 0;
    if (!read(&N, 4)) return reShortIO;
    const int64_t buffered = Buffered(RFast);
    // The 0 stands for "not asked": the buffered bytes are added in the next line and suffice on
    // their own. A negative value can thus only mean that RemainingOf failed.
    const int64_t remaining = N <= buffered ? 0 : RemainingOf(FileHandle);
    if (remaining < 0 || !LengthAcceptable(N, remaining + buffered)) return reShortIO;
    GrowBuffer(N);
    if (N > 0 && !read(FP.data(), N)) return reShortIO;
    return DecodeBuffer(N, IsOpen, IsConnection, TableIndex);
  } catch (...) {
    return reException;
  }
}

int32_t TFullEntryContent::LoadFromShareFileAt(int FileHandle, int64_t Offset, int32_t Size, bool IsOpen,
                                               bool IsConnection, int32_t TableIndex) {
  // Size is held only against the longest record here, not against the file; a Size beyond the
  // file's end shows up as a short read.
  if (FileHandle >= 0 && Size >= 4 && LengthAcceptable(Size - 4, MaxRecordLength)) {
    try {
      const int32_t N = Size - 4;
      GrowBuffer(N);  // room for the length word too
      int32_t length = -1;
      // After a short read length keeps its -1, which no N can equal, so control falls through to
      // the ordinary read below.
      if (FileReadAt(FileHandle, Offset, FP.data(), Size) == Size) std::memcpy(&length, FP.data(), 4);
      // The values start at byte 4 of the buffer, behind the length word.
      if (length == N) return DecodeBuffer(N, IsOpen, IsConnection, TableIndex, 4);
    } catch (...) {
      return reException;
    }
  }
  if (FileHandle < 0 || FileSeek(FileHandle, Offset, 0) != Offset) return reShortIO;
  return LoadFromShareFile(FileHandle, IsOpen, IsConnection, nullptr, TableIndex);
}

int32_t TFullEntryContent::LoadFromMemoryAt(const uint8_t* Record, int32_t Size, bool IsOpen,
                                            bool IsConnection, int32_t TableIndex,
                                            std::vector<TValueSpan>* Spans) {
  if (Record == nullptr || Size < 4 || !LengthAcceptable(Size - 4, MaxRecordLength)) return reShortIO;
  const int32_t N = Size - 4;
  int32_t length = -1;
  std::memcpy(&length, Record, 4);
  if (length != N) return reShortIO;
  try {
    TMyMemoryStream stream;
    // The cast only satisfies IncludePointer's parameter type; the stream is used for reading
    // alone. The values are decoded straight from the caller's memory, which must stay valid until
    // the call returns.
    stream.IncludePointer(N > 0 ? const_cast<uint8_t*>(Record) + 4 : nullptr, N);
    const int32_t used = LoadFromStream(stream, IsOpen, IsConnection, TableIndex, Spans);
    stream.IncludePointer(nullptr, 0);
    return used == N ? N + 4 : reLengthDiffers;
  } catch (...) {
    return reException;
  }
}

bool TFullEntryContent::saveMaxValues(TStream* Stream) const {
  if (Stream == nullptr) return false;
  const auto put = [&](const void* data, int64_t count) { return Stream->Write(data, count) == count; };
  const int32_t count = Count();
  if (!put(&count, 4)) return false;
  for (const auto& E : FEntries) {
    // A value without a definition is written with ID 0 so that the entries still pair up by
    // position when read back.
    const int32_t id = E->FSingleField ? E->FSingleField->ThisID : 0;
    // The length has one byte in the file, so a text of 300 characters is cut to its first 255.
    const uint8_t length = static_cast<uint8_t>(std::min<size_t>(E->FMaxValue.size(), 255));
    if (!put(&id, 4) || !put(&length, 1) || !put(E->FMaxValue.data(), length)) return false;
  }
  return true;
}

bool TFullEntryContent::SaveMaxValues(int FileHandle) const {
  if (FileHandle < 0) return false;
  // The block is built in memory first, so a failure while composing it leaves the file untouched.
  TMemoryStream block;
  if (!saveMaxValues(&block)) return false;
  return FileWrite(FileHandle, block.Memory(), block.Size()) == block.Size();
}

bool TFullEntryContent::LoadMaxValues(int FileHandle) {
  if (FileHandle < 0) return false;
  const auto get = [&](void* buffer, int64_t count) { return FileRead(FileHandle, buffer, count) == count; };
  int32_t count = 0;
  // A different count is refused before anything is assigned; a read that fails further on leaves
  // the maxima already taken over in place.
  if (!get(&count, 4) || count != Count()) return false;
  for (const auto& E : FEntries) {
    int32_t id = 0;
    uint8_t length = 0;
    if (!get(&id, 4) || !get(&length, 1)) return false;
    AnsiString text(length, '\0');
    if (length > 0 && !get(text.data(), length)) return false;
    // The text has been read even if the ID differs, because the next entry starts right behind
    // it.
    if (E->FSingleField && E->FSingleField->ThisID == id) E->FMaxValue = text;
  }
  return true;
}

void TFullEntryContent::SynchronizeRecords() {
  for (const auto& R : FEntries) {
    if (R->FFieldType != ftv::Record || R->FArraySize == 0 || R->FSingleField == nullptr) continue;
    const int32_t id = R->FSingleField->ThisID;
    const auto isMember = [id](const TSingleEntry& E) {
      return E.FSingleField && E.FSingleField->ParentID == id;
    };
    // The longest of the record field and its members sets the count: 2 rows in the field and
    // members of 3 and 5 give 5. Rows are only added, never removed.
    uint16_t rows = R->NRow();
    for (const auto& E : FEntries)
      if (isMember(*E)) rows = std::max(rows, E->NRow());
    for (const auto& E : FEntries) {
      if (!isMember(*E)) continue;
      // A member that takes no rows stays as it is.
      for (uint16_t before = E->NRow(); before < rows; before = E->NRow()) {
        E->AddEmptyRow();
        // Without this test a member whose count does not rise would keep the loop running for
        // ever.
        if (E->NRow() == before) break;
      }
    }
    if (R->NRow() < rows) R->SetNRow(rows);
  }
}
