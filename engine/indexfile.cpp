// The index file of one table: written at close so that the next open need not read the records.
// The file is outside input: every count, length and record number is checked before use.
#include <algorithm>
#include <vector>

#include "core/filehelpers.h"
#include "engine/indexmanager.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr uint32_t IndexFileMagic = 0xDDA51E75;
// LoadIndexFile refuses a higher number; a lower one makes LoadSection read texts in their older
// layout.
constexpr int32_t IndexFileVersion = 2;

// The bytes not yet read. Sizes found in the file are compared with this before memory is taken
// for them.
int64_t Remaining(TStream& FF) {
  return FF.Size() - FF.Position();
}

// Whether field FieldNo of the field list is an indexed field of type Type in table Table.
bool FieldFits(TObject* AFieldContent, int32_t FieldNo, int32_t Type, int32_t Table) {
  // Array and range fields never fit, because EmptyIndexFields takes the index flag from them and
  // builds no index.
  auto* fields = dynamic_cast<TFullDBContent*>(AFieldContent);
  if (fields == nullptr || FieldNo < 0 || FieldNo >= fields->Count()) return false;
  const TSingleBase* field = fields->GetItem(FieldNo);
  return field != nullptr && field->FieldType == Type && field->FTableIndex == Table &&
         (field->TypeFlag & tfIndex) != 0 && field->ArraySize == 0 && (field->TypeFlag & tfRange) == 0;
}

// A short write becomes an exception, so CreateIndexFile cannot go on to commit an incomplete
// file.
void WriteAll(TStream& FF, const void* Data, int64_t Size) {
  if (!StreamWriteLarge(FF, Data, Size)) throw EWriteError("Stream write error");
}

}  // namespace

// Writes the indexes of one table as a header followed by one section per index: field number,
// type, count, values, order. LoadSection reads the same sequence, so both must change together,
// along with the version. False means that no usable file was written, or that HasIndex promised
// an index which does not exist.
bool TIndexManager::CreateIndexFile(const AnsiString& FileName, int32_t TableIndex, bool HasIndex) {
  SynchronizeIfNeeded();
  const bool any = std::any_of(FData.begin(), FData.end(), [TableIndex](const TIndexDescriptor& d) {
    return d.TableIndex == TableIndex;
  });
  if (!any) {
    // A file left from a time when the table had indexes would no longer match the field list.
    if (FileExists(FileName)) DeleteFile(FileName);
    return !HasIndex;
  }
  try {
    TAtomicFile file(FileName);
    TStream& FF = file.Stream();
    FF.WriteUInt32(IndexFileMagic);
    FF.WriteInt32(IndexFileVersion);
    // ReadHeader compares this moment with the time of the last edit, so a file written before
    // that edit is refused.
    FF.WriteDouble(Now());
    FF.WriteInt32(TableIndex);
    for (const TIndexDescriptor& d : FData) {
      if (d.TableIndex != TableIndex) continue;
      FF.WriteInt32(d.FieldNo);
      FF.WriteInt32(d.FieldType);
      // LoadSection accepts only a count equal to the table's number of records, so the spare room
      // that appends leave in a store must be gone by now.
      const int32_t n = d.StoreSize();
      FF.WriteInt32(n);
      if (d.Structures) {
        WriteAll(FF, d.Structures->Memory(), static_cast<int64_t>(n) * sizeof(TStructureIndexRecord));
      } else if (d.Integers) {
        WriteAll(FF, d.Integers->List(), static_cast<int64_t>(n) * 4);
      } else {
        const int64_t size = d.Texts->getBufferSize();
        std::vector<char> buffer(static_cast<size_t>(size));
        // The length is written ahead of the bytes, so a buffer filled to another length would
        // shift everything after it.
        if (d.Texts->fillBuffer(buffer.data()) != size) return false;
        FF.WriteInt64(size);
        WriteAll(FF, buffer.data(), size);
      }
      FF.WriteInt32(d.Order->Count());
      WriteAll(FF, d.Order->List(), static_cast<int64_t>(d.Order->Count()) * 4);
    }
    // Reached only when every section has been written in full.
    file.Commit();
    return true;
  } catch (const Exception&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Reads the first 16 bytes: magic, version and time stamp. The version is only handed back, and
// judging it is left to the caller; a file too short for the header gives false through the
// exception.
bool TIndexManager::ReadHeader(TStream& FF, int32_t& DVer, TDateTime EditDate) {
  SynchronizeIfNeeded();
  try {
    if (FF.ReadUInt32() != IndexFileMagic) return false;
    DVer = FF.ReadInt32();
    const double stamp = FF.ReadDouble();
    return stamp >= EditDate;  // a NaN stamp is rejected too
  } catch (const Exception&) {
    return false;
  }
}

bool TIndexManager::LoadIndexFile(const AnsiString& FileName, int32_t NEntry, TDateTime EditDate,
                                  bool HasIndex, TObject* AFieldContent) {
  SynchronizeIfNeeded();
  // A missing file is a success only when the table is not expected to have an index.
  if (!FileExists(FileName)) return !HasIndex;
  // Sections are added behind the indexes of tables loaded earlier, so cutting FData back to this
  // size undoes just this file.
  const size_t before = FData.size();
  bool ok = false;
  try {
    TFileStream FF(FileName, fmOpenRead | fmShareDenyNone);
    int32_t version = 0;
    if (ReadHeader(FF, version, EditDate) && version <= IndexFileVersion) {
      fDataVersion = version;
      const int32_t table = FF.ReadInt32();
      ok = table >= 0 && table <= 3;
      while (ok && Remaining(FF) > 12) ok = LoadSection(FF, version, table, NEntry, AFieldContent);
      // A whole file ends with its last section and holds every index of its table (or none).
      ok = ok && Remaining(FF) == 0 && (FData.size() == before || HoldsEveryIndex(AFieldContent, table));
    }
  } catch (const Exception&) {
    ok = false;
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    FData.resize(before);
    return false;
  }
  if (FData.size() > before) FHasIndexFields = true;
  return true;
}

// Looks for a field that is flagged for an index in this table but has none in FData. Each field's
// own type is passed to FieldFits, so there only the table and the flags decide.
bool TIndexManager::HoldsEveryIndex(TObject* AFieldContent, int32_t Table) const {
  auto* fields = dynamic_cast<TFullDBContent*>(AFieldContent);
  if (fields == nullptr) return false;
  for (int32_t i = 0; i < fields->Count(); ++i) {
    const TSingleBase* field = fields->GetItem(i);
    if (field != nullptr && FieldFits(AFieldContent, i, field->FieldType, Table) && !GetIsIndexField(i) &&
        (field->FieldType == ifStructure || field->FieldType == ifInteger || field->FieldType == ifText))
      return false;
  }
  return true;
}

// Reads one index into a local descriptor and adds it to FData only after the last check. A
// failure leaves the stream in the middle of the section, so the caller has to give up the whole
// file.
bool TIndexManager::LoadSection(TStream& FF, int32_t Version, int32_t Table, int32_t NEntry,
                                TObject* AFieldContent) {
  TIndexDescriptor d;
  d.FieldNo = FF.ReadInt32();
  d.FieldType = FF.ReadInt32();
  d.TableIndex = Table;
  const int32_t n = FF.ReadInt32();
  // Values are found by record number, so an index with more or fewer values than the table has
  // records is of no use.
  if (n != NEntry || n < 0) return false;
  if (d.FieldType != ifStructure && d.FieldType != ifInteger && d.FieldType != ifText) return false;
  if (!FieldFits(AFieldContent, d.FieldNo, d.FieldType, Table)) {
    // The field and type are noted although the load fails, and undoing the load does not remove
    // the note.
    FUnfitSections.emplace_back(d.FieldNo, d.FieldType);
    return false;
  }
  // A second section for the same field would give it two indexes.
  if (GetIsIndexField(d.FieldNo)) return false;
  d.Count = n;
  if (d.FieldType == ifStructure) {
    const int64_t size = static_cast<int64_t>(n) * sizeof(TStructureIndexRecord);
    // Checked in 64 bits and before ReDim, so a wrong count cannot ask for more memory than the
    // file could fill.
    if (size > Remaining(FF)) return false;
    d.Structures = std::make_unique<TVirtArray>(0, sizeof(TStructureIndexRecord));
    if (!d.Structures->ReDim(static_cast<uint32_t>(n))) return false;
    if (!StreamReadLarge(FF, d.Structures->Memory(), size)) return false;
  } else if (d.FieldType == ifInteger) {
    if (static_cast<int64_t>(n) * 4 > Remaining(FF)) return false;
    d.Integers = std::make_unique<TInt32List>();
    d.Integers->SetCount(n);
    if (!StreamReadLarge(FF, d.Integers->List(), static_cast<int64_t>(n) * 4)) return false;
  } else if (Version < IndexFileVersion) {
    // The older form: each text as a 32-bit length and its bytes.
    if (static_cast<int64_t>(n) * 4 > Remaining(FF)) return false;
    // The test above relies on each text taking at least the 4 bytes of its length, even when it
    // is empty.
    d.Texts = std::make_unique<TANSIStringList>();
    d.Texts->SetCapacity(n);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t length = FF.ReadInt32();
      if (length < 0 || length > Remaining(FF)) return false;
      d.Texts->add(FF.ReadBytes(length));
    }
  } else {
    const int64_t size = FF.ReadInt64();
    if (size < 0 || size > Remaining(FF)) return false;
    std::vector<char> buffer(static_cast<size_t>(size));
    if (!StreamReadLarge(FF, buffer.data(), size)) return false;
    d.Texts = std::make_unique<TANSIStringList>();
    if (!d.Texts->readFromBuffer(n, buffer.data(), size)) return false;
  }
  const int32_t m = FF.ReadInt32();
  // The order has to list as many records as the store holds.
  if (m != n || static_cast<int64_t>(m) * 4 > Remaining(FF)) return false;
  d.Order->SetCount(m);
  int32_t* order = d.Order->List();
  if (!StreamReadLarge(FF, order, static_cast<int64_t>(m) * 4)) return false;
  // An order naming a record outside 1..n would send later lookups outside the store.
  if (!std::all_of(order, order + m, [n](int32_t r) { return r >= 1 && r <= n; })) return false;
  FData.push_back(std::move(d));
  return true;
}
