#include "engine/fieldrewrite.h"

#include <cstring>

#include "core/int32list.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Puts value Record (counted from 1) of the values supplied with a new field into its entry.
void PutSuppliedValue(const TSingleBase& Field, TSingleEntry& Entry, int32_t Record) {
  const TObject* values = Field.FO.get();
  if (values == nullptr) return;
  const auto index = Record - 1;
  if (const auto* numbers = dynamic_cast<const TInt32List*>(values)) {
    if (index >= numbers->Count()) return;
    if (Field.FieldType == 3 || Field.FieldType == 4)
      Entry.FR[0] = numbers->AsSingle(index);
    else if (Field.FieldType == 14)
      Entry.FD = numbers->AsSingle(index);  // a date's value is kept in FD
    else if (Field.FieldType == 5)
      Entry.FL[0] = numbers->AsLongint(index);
  } else if (const auto* texts = dynamic_cast<const TStringList*>(values)) {
    if (Field.FieldType == 6 && index < texts->Count()) Entry.FS[0] = texts->Strings(index);
  }
}

// Types whose reading, copying into a field of the same type and writing use only the value
// itself: units and choice lists reach shared lists, pictures and objects other libraries.
bool KeepsToItsValue(int32_t Type) {
  switch (Type) {
    case ftv::Structure:
    case ftv::BruttoFormula:
    case ftv::Real:
    case ftv::Integer:
    case ftv::ANSIString:
    case ftv::FileLink:
    case ftv::Text:
    case ftv::Date:
    case ftv::Boolean:
      return true;
    default:
      return false;
  }
}

constexpr uint8_t kShapeFlags = tfAtomAssigned | tfRange;

}  // namespace

bool RewritesRecordsAlone(TFullDBContent& OldList, TFullDBContent& NewList) {
  for (int32_t q = 0; q < OldList.Count(); ++q)
    if (const TSingleBase* old = OldList.GetItem(q); old != nullptr && !KeepsToItsValue(old->FieldType))
      return false;
  for (int32_t q = 0; q < NewList.Count(); ++q) {
    const TSingleBase* field = NewList.GetItem(q);
    if (field == nullptr) continue;
    if (!KeepsToItsValue(field->FieldType) || (field->TypeFlag & tfAutoIncrement) != 0) return false;
    const TSingleBase* old = q < OldList.Count() ? OldList.GetItem(q) : nullptr;
    // A new date takes the clock's time as its record is rewritten: the times rise with the record
    // numbers only when the files are rewritten one after another.
    if (old == nullptr && field->FieldType == ftv::Date) return false;
    if (old != nullptr && (old->FieldType != field->FieldType || old->ArraySize != field->ArraySize ||
                           (old->TypeFlag & kShapeFlags) != (field->TypeFlag & kShapeFlags)))
      return false;
  }
  return true;
}

TFieldRewriter::TFieldRewriter(TFullDBContent& OldList, TFullDBContent& NewList, TListMaintain* AllList,
                               const std::array<bool, MaxTables>& Used,
                               const std::array<bool, MaxTables>& Present)
    : FOldList(OldList),
      FNewList(NewList),
      FUsed(Used),
      FPresent(Present),
      FOldRecord(&OldList, AllList, 0, 0),
      FNewRecord(&NewList, AllList, 0, 0) {}

// The next part of the table from File.Old at Position, as a read from the old data file takes it:
// a table without a file, or at its end, gives empty values.
bool TFieldRewriter::ReadPart(TFileRewrite& File, int32_t Table, size_t& Position) {
  const std::vector<uint8_t>& bytes = File.Old[static_cast<size_t>(Table)];
  if (!File.HasOld[static_cast<size_t>(Table)] || Position >= bytes.size()) {
    for (int32_t i = 0; i < FOldRecord.Count(); ++i)
      if (TSingleEntry* value = FOldRecord.GetEntryContent(static_cast<uint32_t>(i));
          value != nullptr && value->FTableIndex == Table)
        value->EntryZero(false, "");
    return true;
  }
  const size_t remaining = bytes.size() - Position;
  if (remaining < 4) return false;
  int32_t n = 0;
  std::memcpy(&n, bytes.data() + Position, 4);
  if (n < 0 || n > MaxRecordLength || static_cast<size_t>(n) > remaining - 4) return false;
  if (FOldRecord.LoadFromMemoryAt(bytes.data() + Position, n + 4, true, true, Table) < 0) return false;
  Position += static_cast<size_t>(n) + 4;
  return true;
}

// Appends the record's part of one table, length first, and the offset just past it to Ends.
bool TFieldRewriter::WritePart(int32_t Table, std::vector<uint8_t>& Target, std::vector<int32_t>& Ends) {
  FBytes.SetPosition(0);
  FBytes.SetSize(0);
  int32_t n = 0;
  FBytes.WriteBuffer(&n, 4);
  n = FNewRecord.SaveToStream(FBytes, Table);
  if (n <= 0) return false;
  std::memcpy(FBytes.Memory(), &n, 4);
  const auto* p = static_cast<const uint8_t*>(FBytes.Memory());
  Target.insert(Target.end(), p, p + n + 4);
  // Taken as addresses only while the file's size fits in 32 bits (TRewrittenAddresses).
  Ends.push_back(static_cast<int32_t>(Target.size()));
  return true;
}

void TFieldRewriter::Rewrite(TFileRewrite& File, const std::function<void()>& EveryTenth) {
  try {
    std::array<size_t, MaxTables> positions{};
    for (int32_t t = 0; t < MaxTables; ++t)
      if (FUsed[static_cast<size_t>(t)]) {
        File.New[static_cast<size_t>(t)].reserve(File.Old[static_cast<size_t>(t)].size() + 4096);
        File.Ends[static_cast<size_t>(t)].reserve(static_cast<size_t>(File.Records) + 1);
        File.Ends[static_cast<size_t>(t)].assign(1, 0);
      }
    for (int32_t i = 0; i < File.Records; ++i) {
      const int32_t k = File.FirstRecord + i;
      for (int32_t t = 0; t < MaxTables; ++t)
        if (FPresent[static_cast<size_t>(t)] && !ReadPart(File, t, positions[static_cast<size_t>(t)])) {
          File.Failed = true;
          return;
        }
      for (int32_t q = 0; q < FNewList.Count(); ++q) {
        const TSingleBase* field = FNewList.GetItem(q);
        if (field == nullptr) continue;
        TSingleEntry* source =
            q < FOldList.Count() && FOldList.GetItem(q) != nullptr ? FOldRecord.EntryContent(q) : nullptr;
        TSingleEntry* target = FNewRecord.EntryContent(q);
        if (!target->ReadDataFrom(source, (field->TypeFlag & tfAutoIncrement) != 0, field->DefaultValue) &&
            source != nullptr)
          File.Errors.emplace_back(k, q);
        PutSuppliedValue(*field, *target, k);
      }
      for (int32_t t = 0; t < MaxTables; ++t)
        if (FUsed[static_cast<size_t>(t)] &&
            !WritePart(t, File.New[static_cast<size_t>(t)], File.Ends[static_cast<size_t>(t)])) {
          File.Failed = true;
          return;
        }
      if (EveryTenth && k % 10 == 0) EveryTenth();
    }
  } catch (const std::exception&) {
    File.Failed = true;
  }
}
