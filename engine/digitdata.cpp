// Numbers of many records at once: the values of number fields into a caller's table of Singles, and
// a table of numbers written back into the records in place.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "engine/bulkreads.h"
#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/storednumbers.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "records/calcdata.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t MaxDigitalFields = 501;
constexpr int32_t CollectEvery = 10000;
constexpr int32_t WriteEvery = 1000;

bool CollectableType(int32_t Type) {
  return Type == ftv::Real || Type == ftv::RealUnits || Type == ftv::Integer || Type == ftv::Boolean ||
         Type == ftv::Calculated || Type == ftv::Date;
}

bool SingleNumber(const TSingleBase& Field) {
  return Field.ArraySize == 0 && (Field.TypeFlag & tfRange) == 0;
}

// A field's value as a Single; the undefined real for an undefined value.
float DigitOf(const TSingleBase& Field, TFullEntryContent& Record) {
  if (Field.FieldType == ftv::Calculated) return CalculateFieldValue(Field.SimpleEquation, Record, -1, 0);
  const TSingleEntry* value = Record.ContentFromBase(&Field);
  if (!value) return UndefReal;
  return NumberAsSingle(Field.FieldType, value->FR[0], value->FL[0], value->FB, value->FD);
}

struct TStatistics {
  int64_t Count = 0;
  double Sum = 0;
  float Min = 0, Max = 0;
};

}  // namespace

int32_t TDBManager::CollectDigitalForExternal(int32_t MissedType, int32_t NRecords, bool ShowProgress,
                                              const TInt32List* FieldNoList, const int32_t* ELPhysical,
                                              float* AData) {
  if (!FieldNoList || !AData || NRecords < 0 || FieldNoList->Count() > MaxDigitalFields) return 2;
  std::vector<const TSingleBase*> fields;
  // Stored numbers of the main table come from a record's head alone; a calculated value may need
  // the whole record (its structure, a sub-table's values).
  bool stored = true;
  for (int32_t j = 0; j < FieldNoList->Count(); ++j) {
    const TSingleBase* field = FDBContent ? FDBContent->GetItem(FieldNoList->getAsLongint(j)) : nullptr;
    if (!field || !CollectableType(field->FieldType) || !SingleNumber(*field)) return 2;
    stored = stored && field->FieldType != ftv::Calculated && field->FTableIndex == 0;
    fields.push_back(field);
  }
  if (!ExportAccess()) return 5;
  if (FEditBatch && !WriteEditBatch()) return 3;
  const size_t width = fields.size();
  std::fill(AData, AData + static_cast<size_t>(NRecords) * width, UndefReal);
  // Rows in the order the records are visited: ascending physical numbers.
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (int32_t r = 0; r < NRecords; ++r) rows.emplace_back(ELPhysical ? ELPhysical[r] : r + 1, r);
  if (!std::is_sorted(rows.begin(), rows.end())) std::stable_sort(rows.begin(), rows.end());
  TScanWindow window(*this, ShowProgress, NRecords);
  TFullEntryContent record(FDBContent.get(), FAllList, 0, 0);
  std::vector<TStatistics> statistics(width);
  bool missing = false;
  int32_t result = 0;
  // Row P of the visit takes Values; false when the collection ends there.
  const auto put = [&](size_t P, const float* Values) {
    float* row = AData + static_cast<size_t>(rows[P].second) * width;
    for (size_t j = 0; j < width; ++j) {
      const float x = Values[j];
      row[j] = x;
      if (IsUndefReal(x)) {
        if (MissedType == 1) {
          result = 4;
          return false;
        }
        missing = true;
        continue;
      }
      TStatistics& s = statistics[j];
      if (s.Count == 0 || x < s.Min) s.Min = x;
      if (s.Count == 0 || x > s.Max) s.Max = x;
      ++s.Count;
      s.Sum += x;
    }
    return true;
  };
  std::vector<float> values(width);
  // Row P read whole, as an entry read reads it.
  const auto readWhole = [&](size_t P) {
    if (!ReadExternalContent(rows[P].first, &record)) {
      result = 3;
      return false;
    }
    for (size_t j = 0; j < width; ++j) values[j] = DigitOf(*fields[j], record);
    return put(P, values.data());
  };
  const auto step = [&](size_t P) {
    if (P % CollectEvery != 0 || !window.Step(static_cast<int32_t>(P) + 1)) return true;
    result = 1;
    return false;
  };
  if (!stored) {
    for (size_t p = 0; p < rows.size() && step(p) && readWhole(p);) ++p;
  } else {
    // The main table's parts are read in batches over several threads, decoded only as far as
    // a structure's head, and their numbers taken on the thread that read them; the rows are then
    // filled in the visit's order. A part the walk cannot read is read whole, so that a missing
    // data file or a damaged record answers as an entry read does; so do the sub-tables' parts.
    std::vector<int32_t> records(rows.size());
    for (size_t p = 0; p < rows.size(); ++p) records[p] = rows[p].first;
    const size_t batch = std::max<size_t>(1024, TRecordWalk::DefaultBatch * 8 / std::max<size_t>(width, 8));
    const TRecordWalk walk(*this, false, batch);
    std::vector<float> taken(std::min(batch, records.size()) * width);
    bool subTables = false;
    for (int32_t t = 1; t < MaxTables; ++t) subTables = subTables || FFileList[t] != nullptr;
    TFullEntryContent parts(FDBContent.get(), FAllList, 0, 0);
    // The numbers come straight from the stored bytes where the record's values allow it.
    const TStoredNumbers storedNumbers(record, fields);
    walk.RunStored(
        records,
        [&](TBatchReader::TReader&, const uint8_t* Bytes, int32_t Size, size_t J) {
          return storedNumbers.Usable() && storedNumbers.Read(Bytes, Size, &taken[J * width]);
        },
        [&](TFullEntryContent& Content, size_t J) {
          for (size_t j = 0; j < width; ++j) taken[J * width + j] = DigitOf(*fields[j], Content);
        },
        [&](size_t P, size_t J, bool Read) {
          if (!step(P)) return false;
          if (!Read || FIsBusy) return readWhole(P);
          if (subTables) {
            int32_t n = -1, k = 0, mainStart = -1;
            GetSO(records[P], n, k);
            if (n < 0 || !ReadTables(n, k, parts, mainStart, 1)) {
              result = 3;
              return false;
            }
          }
          return put(P, &taken[J * width]);
        });
  }
  if (result != 0 || !missing) return result;
  for (size_t j = 0; j < width; ++j) {
    const TStatistics& s = statistics[j];
    float fill = 0.0f;
    if (MissedType == 3)
      fill = s.Count > 0 ? static_cast<float>(s.Sum / static_cast<double>(s.Count)) : UndefReal;
    if (MissedType == 4) fill = s.Count > 0 ? s.Min : UndefReal;
    if (MissedType == 5) fill = s.Count > 0 ? s.Max : UndefReal;
    for (int32_t r = 0; r < NRecords; ++r) {
      float& cell = AData[static_cast<size_t>(r) * width + j];
      if (IsUndefReal(cell)) cell = fill;
    }
  }
  return 0;
}

int32_t TDBManager::EditDigitData(const TInt32List* IndexList, const TInt32List* EntryList, const void* Data,
                                  int32_t Size, int32_t CurrentLogical, bool DisplayProgress) {
  if (!MayWrite()) return 7;
  if (!IndexList || !EntryList || !Data || IndexList->Count() == 0) return 2;
  std::vector<const TSingleBase*> fields;
  bool keyField = false, indexed = false;
  for (int32_t j = 0; j < IndexList->Count(); ++j) {
    const int32_t number = IndexList->getAsLongint(j);
    const TSingleBase* field = FDBContent->GetItem(number);
    if (!field) return 2;
    if (field->FTableIndex != 0) return 8;
    // Only single numbers have a cell's worth of stored value.
    if ((field->FieldType != ftv::Real && field->FieldType != ftv::RealUnits &&
         field->FieldType != ftv::Integer) ||
        !SingleNumber(*field))
      return 2;
    keyField = keyField || number == FIDFieldNumber;
    indexed = indexed || FieldIndexed(number);
    fields.push_back(field);
  }
  if (FEditBatch && !WriteEditBatch()) return 2;
  const auto width = static_cast<int64_t>(fields.size());
  const auto* cells = static_cast<const uint8_t*>(Data);
  // (record, row) in the order they are written: ascending physical numbers.
  std::vector<std::pair<int32_t, int32_t>> rows;
  if (Size == 4 * width) {
    if (CurrentLogical < 1 || CurrentLogical > EntryList->Count()) return 2;
    rows.emplace_back(EntryList->getAsLongint(CurrentLogical - 1), 0);
  } else {
    // The caller's table must hold a row for every record.
    if (Size < 0 || int64_t{Size} < 4 * width * EntryList->Count()) return 2;
    for (int32_t r = 0; r < EntryList->Count(); ++r) rows.emplace_back(EntryList->getAsLongint(r), r);
    std::stable_sort(rows.begin(), rows.end());
  }
  std::unique_ptr<TMainWindowDisabled> disabled;
  std::unique_ptr<TEngineProcessWindow> window;
  if (rows.size() > 1 && DisplayProgress && EngineHasMainWindow()) {
    disabled = std::make_unique<TMainWindowDisabled>();
    window = ShowEngineProcess(nullptr, GetResString(sDataWriting), static_cast<int64_t>(rows.size()));
  }

  TFullEntryContent record(FDBContent.get(), FAllList, 0, 0);
  TMemoryStream part;
  // The edits of one data file go in as one change; the index follows each written record.
  std::unique_ptr<TDataFileChange> change;
  std::vector<int32_t> waiting;
  int32_t file = -1;
  int handle = -1;
  bool failed = false;
  const auto commit = [&] {
    if (handle >= 0) FileClose(handle);
    handle = -1;
    if (change && !waiting.empty()) {
      if (!change->Commit()) {
        failed = true;
      } else if (FIM && indexed) {
        TFullEntryContent written(FDBContent.get(), FAllList, 0, 0);
        for (const int32_t en : waiting)
          if (ReadExternalContent(en, &written)) FIM->EditEntry(en, &written, true);
      }
    }
    change.reset();
    waiting.clear();
  };
  int32_t result = 0;
  for (size_t p = 0; p < rows.size() && result == 0 && !failed; ++p) {
    if (window && p > 0 && p % WriteEvery == 0) {
      window->SetNTotal(static_cast<int64_t>(p));
      EngineProcessMessages();
      if (window->IsCancelled()) {
        result = 10;
        break;
      }
    }
    const int32_t en = rows[p].first;
    int32_t n = -1, k = 0;
    GetSO(en, n, k);
    const TLongListar* list = n >= 0 ? FFileList[0]->Items(n) : nullptr;
    if (!list || static_cast<uint32_t>(k + 1) > list->MaxIndex()) {
      failed = true;
      break;
    }
    if (n != file) {
      commit();
      file = n;
      change = std::make_unique<TDataFileChange>(*this, n);
      handle = FileOpen(DataFileName(0, n), fmOpenRead | fmShareDenyNone);
      if (handle < 0) {
        failed = true;
        break;
      }
    }
    const int32_t from = list->Data(static_cast<uint32_t>(k)), to = list->Data(static_cast<uint32_t>(k + 1));
    std::string old(static_cast<size_t>(to - from), '\0');
    if (FileSeek(handle, from, 0) != from || FileRead(handle, old.data(), to - from) != to - from ||
        FileSeek(handle, from, 0) != from ||
        record.LoadFromShareFile(handle, true, true, nullptr, 0) != to - from) {
      failed = true;
      break;
    }
    const uint8_t* row = cells + static_cast<int64_t>(rows[p].second) * 4 * width;
    for (size_t j = 0; j < fields.size(); ++j) {
      TSingleEntry* value = record.ContentFromBase(fields[j]);
      if (!value) continue;
      if (fields[j]->FieldType == ftv::Integer)
        std::memcpy(&value->FL[0], row + 4 * j, 4);
      else
        std::memcpy(&value->FR[0], row + 4 * j, 4);
    }
    part.SetPosition(0);
    part.SetSize(0);
    int32_t length = 0;
    part.WriteBuffer(&length, 4);
    length = record.SaveToStream(part, 0);
    std::memcpy(part.Memory(), &length, 4);
    // A record whose stored form would change its length is not written.
    if (length < 0 || part.Size() != to - from) {
      result = 9;
      break;
    }
    change->WriteInPlace(0, from, std::string_view(static_cast<const char*>(part.Memory()), old.size()), old);
    waiting.push_back(en);
  }
  commit();
  if (keyField) InitializeIDField(FIDFieldNumber);
  if (failed && result == 0) result = 2;
  return result;
}
