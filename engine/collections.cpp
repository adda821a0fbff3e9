// Bulk reads of whole columns for automation clients and the diversity tools: per record its
// structure codes, field values, molecules or the codes of its distinct structures, into a stream,
// a file or a diversity object. Everything that hands record data out asks the export right first.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/diversitycalc.h"
#include "core/int32list.h"
#include "core/undef.h"
#include "engine/bulkreads.h"
#include "engine/dbmanager.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "records/calcdata.h"
#include "records/singleentry.h"
#include "recordsets/sort/sortarray.h"
#include "recordsets/sort/sortstrings.h"
#include "schema/fielddef.h"

namespace {

// Records between two steps of the scan window, the first record included: 0, 100, 200 and so on.
// A cancel is noticed only at these steps.
constexpr int32_t StreamEvery = 100;
constexpr int32_t SortedEvery = 10000;
// Room added at a time to a key array whose final size is unknown; the passes trim the array to
// the stored count when they end.
constexpr uint32_t StrCodesGrowth = 1000;
constexpr int32_t FragmentItemSize = 8;

// Empties the stream before a collection writes it.
void Empty(TStream& Stream) {
  Stream.SetSize(0);
  Stream.SetPosition(0);
}

void AppendInt32(std::string& Bytes, int32_t X) {
  Bytes.append(reinterpret_cast<const char*>(&X), 4);
}

// Copies as many bytes as TSortData holds, so that type must not be larger than the 12-byte key.
TSortData SortDataOf(const std::array<uint8_t, 12>& Key) {
  TSortData data;
  std::memcpy(data.data(), Key.data(), sizeof data);
  return data;
}

// Adds a record's codes to a diversity object; true when the object took the molecule.
bool AddCodes(TDiversityObject& Object, int32_t Record, const std::array<uint8_t, 12>& Key,
              const TVirtArray* Codes, bool IsReference) {
  // The object's two output values are not needed here. A record without codes is not offered to
  // the object and gives false.
  int32_t screens = 0;
  bool isNew = false;
  return Codes && Object.AddMolecularScreens(Record, Key.data(), 0, static_cast<int32_t>(Codes->MaxIndex()),
                                             Codes->Memory(), IsReference, screens, isNew);
}

// The sorted record list written back into the caller's list.
std::vector<int32_t> SortInPlace(const TDBManager& DB, TInt32List& List) {
  // The passes store results by position in the ascending list. Writing that order back into the
  // caller's list keeps item i of the list and result i on the same record.
  std::vector<int32_t> records = AscendingRecords(DB, &List);
  for (size_t i = 0; i < records.size(); ++i) List.setAsLongint(static_cast<int32_t>(i), records[i]);
  return records;
}

// Orders the list and the values (and the lists beside them) together by value, highest first,
// undefined values last; equal values keep their order.
void OrderTogether(TInt32List& List, TFloatListar& Values, std::vector<TInt32List*> Beside) {
  const int32_t n = List.Count();
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // List positions start at 0, items of Values at 1.
  const auto value = [&Values](int32_t i) { return Values.Data(static_cast<uint32_t>(i + 1)); };
  // Sorting positions rather than values lets one order serve all the lists. The values 0.2,
  // undefined, 0.9, 0.2 give the positions 2, 0, 3, 1.
  std::stable_sort(order.begin(), order.end(), [&](int32_t A, int32_t B) {
    const bool undefA = IsUndefReal(value(A)), undefB = IsUndefReal(value(B));
    if (undefA != undefB) return undefB;
    return !undefA && value(A) > value(B);
  });
  Beside.push_back(&List);
  for (TInt32List* list : Beside) {
    // A nil list or one with fewer than n items is left as it is, since the order would reach past
    // its end.
    if (!list || list->Count() < n) continue;
    // The items are gathered in a copy first; writing them straight into the list would overwrite
    // items still to be moved.
    std::vector<int32_t> items(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
      items[static_cast<size_t>(i)] = list->getAsLongint(order[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < n; ++i) list->setAsLongint(i, items[static_cast<size_t>(i)]);
  }
  std::vector<float> values(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) values[static_cast<size_t>(i)] = value(order[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < n; ++i)
    Values.PutData(static_cast<uint32_t>(i + 1), values[static_cast<size_t>(i)]);
}

// Count, sum, minimum and maximum of a field's defined values.
struct TFieldStatistics {
  int64_t Count = 0;
  double Sum = 0;
  float Min = 0, Max = 0;
  void Add(float X) {
    // The first value sets both limits, so the initial zeros never count as a minimum or maximum.
    if (Count == 0 || X < Min) Min = X;
    if (Count == 0 || X > Max) Max = X;
    ++Count;
    Sum += X;
  }
  // The replacement of an undefined value for MissedType 3 (mean), 4 (minimum), 5 (maximum).
  float Fill(int32_t MissedType) const {
    // With no defined value there is no mean or limit, and the gap stays undefined. For the values
    // 2, 5 and 11 the fills are 6 for type 3, 2 for type 4 and 11 for type 5.
    if (Count == 0) return MissedType >= 3 && MissedType <= 5 ? UndefReal : 0.0f;
    switch (MissedType) {
      case 3:
        return static_cast<float>(Sum / static_cast<double>(Count));
      case 4:
        return Min;
      case 5:
        return Max;
      default:
        return 0.0f;
    }
  }
};

// The records' structures for the code and diversity passes, with the scan window stepped every
// StreamEvery records: Use(K, record K, its structure head) in the list's order. False when a record
// could not be read or the user cancelled.
bool WalkStructures(const TDBManager& DB, const std::vector<int32_t>& Records,
                    const std::function<void(int32_t K, int32_t Record, const TStructureHead& Head)>& Use) {
  TScanWindow window(DB, true, static_cast<int32_t>(Records.size()));
  const TRecordWalk walk(DB, false);
  // One head for each slot of a batch, reused by the batches that follow. A head passed to Use is
  // valid during that call only.
  std::vector<TStructureHead> heads(std::min(walk.Batch(), Records.size()));
  return walk.RunStructures(
      Records, [&](const TStructureView& View, size_t J) { heads[J].TakeFrom(View); },
      [&](size_t P, size_t J, bool Read) {
        const auto k = static_cast<int32_t>(P);
        if (k % StreamEvery == 0 && window.Step(k + 1)) return false;
        // One unreadable record ends the whole walk, so a caller that gets true has seen every
        // record of the list.
        if (!Read) return false;
        Use(k, Records[P], heads[J]);
        return true;
      });
}

}  // namespace

bool TDBManager::CollectStrCodesForExternal(const TInt32List* ELPhysical, TStream* Stream,
                                            int32_t NAlreadyRead, int32_t NTotal, int32_t IDFieldNumber,
                                            bool ShowProgress) {
  if (!ELPhysical || !Stream || !ExportAccess()) return false;
  // A batch of edits under way is written before the records are read; if that fails, nothing is
  // collected and the stream is left as it was.
  if (FEditBatch && !WriteEditBatch()) return false;
  Empty(*Stream);
  const std::vector<int32_t> records = AscendingRecords(*this, ELPhysical);
  if (records.empty()) return false;
  // Field 0 cannot serve as the ID. A number outside the fields is no error: the ID text is just
  // left out.
  const bool withID = IDFieldNumber > 0 && IDFieldNumber < FDBContent->Count();
  TScanWindow window(*this, ShowProgress, NTotal);
  // The stream starts with the record count. Each record follows with its 12-byte key, a 4-byte
  // count of code items and the items: three items of 8 bytes make 40 bytes. With an ID, a 4-byte
  // length and the text come after them.
  Stream->WriteInt32(static_cast<int32_t>(records.size()));
  // Each record's bytes are put together on the thread that read it; only the ID text needs the
  // whole record.
  const TRecordWalk walk(*this, false);
  std::vector<std::string> parts(std::min(walk.Batch(), records.size()));
  const auto take = [&](const TStructureView& View, size_t J) {
    std::string& part = parts[J];
    // Slots are reused by later batches, so assign has to drop the former record's bytes before
    // anything is appended.
    part.assign(reinterpret_cast<const char*>(View.Key.data()), View.Key.size());
    AppendInt32(part, View.Codes ? static_cast<int32_t>(View.Codes->MaxIndex()) : 0);
    if (View.Codes) part.append(reinterpret_cast<const char*>(View.Codes->Memory()), View.Codes->MemSize());
  };
  const auto use = [&](size_t P, size_t J, bool Read) {
    // NAlreadyRead shifts the display for a caller that collects one total in several calls: with
    // 500 read before, P = 200 shows 701.
    if (P % StreamEvery == 0 && window.Step(static_cast<int32_t>(P) + NAlreadyRead + 1)) return false;
    if (!Read) return false;
    Stream->WriteBuffer(parts[J].data(), static_cast<int64_t>(parts[J].size()));
    return true;
  };
  if (!withID) return walk.RunStructures(records, take, use);
  return walk.Run(
      records,
      [&](TFullEntryContent& Content, size_t J) {
        // This comes before the ID is appended, because take starts the slot anew and would erase
        // it.
        take(StructureViewOf(Content), J);
        TSingleEntry* value = Content.GetEntryContent(static_cast<uint32_t>(IDFieldNumber));
        const AnsiString text = value ? value->GridString(-1) : AnsiString();
        AppendInt32(parts[J], static_cast<int32_t>(text.size()));
        parts[J] += text;
      },
      use);
}

bool TDBManager::CollectAllForExternal(const std::vector<int32_t>& FieldNumbers, const TInt32List* ELPhysical,
                                       TStream* Stream, int32_t NAlreadyRead, int32_t NTotal) {
  if (!ELPhysical || !Stream || !ExportAccess()) return false;
  // Field numbers are checked before the stream is emptied, so a wrong one leaves its content
  // alone.
  for (const int32_t f : FieldNumbers)
    if (f < 0 || f >= FDBContent->Count()) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  Empty(*Stream);
  const std::vector<int32_t> records = AscendingRecords(*this, ELPhysical);
  if (records.empty()) return false;
  TScanWindow window(*this, true, NTotal);
  TFullEntryContent record(FDBContent.get(), FAllList, 0, 0);
  for (size_t p = 0; p < records.size(); ++p) {
    if (p % StreamEvery == 0 && window.Step(static_cast<int32_t>(p) + NAlreadyRead + 1)) return false;
    if (!ReadExternalContent(records[p], &record)) return false;
    for (const int32_t f : FieldNumbers) {
      const TSingleBase* field = FDBContent->GetItem(f);
      // A calculated field is worked out from the record just read and written as a 4-byte single;
      // the other fields write their own stored form.
      if (field->FieldType == ftv::Calculated) {
        Stream->WriteSingle(CalculateFieldValue(field->SimpleEquation, record, -1, 0));
        continue;
      }
      TSingleEntry* value = record.ContentFromBase(field);
      // A value that is absent or cannot be saved ends the collection, since skipping it would
      // shift everything after it in the stream.
      if (!value || value->SaveToStream(*Stream) < 0) return false;
    }
  }
  return true;
}

bool TDBManager::CollectStructuresForExternal(const TInt32List* ELPhysical, TStream* Stream) {
  if (!ELPhysical || !Stream || !ExportAccess()) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  Empty(*Stream);
  const std::vector<int32_t> records = AscendingRecords(*this, ELPhysical);
  if (records.empty()) return false;
  const TMainWindowDisabled disabled;
  // Whole molecules are written, so the records are decoded with their atoms, unlike in the code
  // passes.
  TBulkReader reader(*this, true);
  // Stands in for a record without a structure, so that the stream holds as many molecules as its
  // count states.
  TSimpleMolecule none;
  Stream->WriteInt32(static_cast<int32_t>(records.size()));
  for (const int32_t r : records) {
    if (!reader.Read(r)) return false;
    TSimpleMolecule* structure = reader.Structure();
    (structure ? structure : &none)->SaveToStream(*Stream);
  }
  return true;
}

// Works in two phases. The walk appends each record's property and codes to a work file and keeps
// its key and end position in memory; then the keys are sorted, and the distinct ones are written
// to TempFileName with their parts fetched from the work file. A nil list takes every record.
bool TDBManager::CollectSortedStrCodes(const AnsiString& TempFileName, const TInt32List* ELPhysical,
                                       bool ShowProgress, int32_t PropertyFieldNo, int32_t PropertyMissed) {
  if (TempFileName.empty() || !ExportAccess()) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  const std::vector<int32_t> records = AscendingRecords(*this, ELPhysical);
  const auto n = static_cast<int32_t>(records.size());
  if (n == 0) return false;
  const TSingleBase* property = PropertyFieldNo > 0 ? FDBContent->GetItem(PropertyFieldNo) : nullptr;
  // A field that is not numeric is treated as if no property had been asked for.
  if (property && property->FieldType != ftv::Real && property->FieldType != ftv::RealUnits &&
      property->FieldType != ftv::Integer)
    property = nullptr;
  // The records' parts wait in a private work file beside the result until the keys are sorted.
  const AnsiString workName = CreateTempFile(ExtractFilePath(TempFileName), "codes");
  if (workName.empty()) return false;
  // Deletes the work file on every way out. The stream on it lives inside the try block and is
  // closed before this runs.
  struct TRemove {
    AnsiString Name;
    ~TRemove() { DeleteFile(Name); }
  } removeWork{workName};
  TScanWindow window(*this, ShowProgress, n);
  TSortArray keys(static_cast<uint32_t>(n));
  // Item i, counted from 1, has its bytes between ends[i - 1] and ends[i]; the extra first entry
  // is the 0 where item 1 begins.
  std::vector<int64_t> ends(static_cast<size_t>(n) + 1, 0);
  TFieldStatistics statistics;
  try {
    TFileStream work(workName, fmOpenReadWrite);
    // What each record gives is taken on the thread that read it; only a property needs the whole
    // record.
    struct TSortedPart {
      std::array<uint8_t, 12> Key{};
      float Value = UndefReal;
      std::string Codes;
    };
    const TRecordWalk walk(*this, false);
    std::vector<TSortedPart> parts(std::min(walk.Batch(), records.size()));
    const auto take = [&](const TStructureView& View, size_t J) {
      TSortedPart& part = parts[J];
      // The start of the InChIKey serves as the key here, not the structure key with its weight.
      part.Key = View.KeyStart;
      part.Codes.assign(View.Codes ? reinterpret_cast<const char*>(View.Codes->Memory()) : "",
                        View.Codes ? static_cast<size_t>(View.Codes->MemSize()) : 0);
    };
    const auto use = [&](size_t P, size_t J, bool Read) {
      const auto k = static_cast<int32_t>(P);
      if (k % SortedEvery == 0 && window.Step(k + 1)) return false;
      if (!Read) return false;
      TSortedPart& part = parts[J];
      // PropertyMissed decides about an undefined value: 0 clears the key, which drops the record
      // after the sort; 1 fails the collection; 2 writes zero. For 3 to 5 the value stays
      // undefined in the work file, because mean and limits are known only after the last record.
      if (property) {
        float x = part.Value;
        if (!IsUndefReal(x)) {
          statistics.Add(x);
        } else if (PropertyMissed == 0) {
          part.Key = {};
        } else if (PropertyMissed == 1) {
          return false;
        } else if (PropertyMissed == 2) {
          x = 0.0f;
        }
        // With a property each part begins with these 4 bytes, even for a record that is dropped
        // later; the second phase counts on it.
        work.WriteSingle(x);
      }
      if (!part.Codes.empty()) work.WriteBuffer(part.Codes.data(), static_cast<int64_t>(part.Codes.size()));
      ends[P + 1] = work.Position();
      keys.PutData(static_cast<uint32_t>(k + 1), SortDataOf(part.Key));
      return true;
    };
    const bool done = property ? walk.Run(
                                     records,
                                     [&](TFullEntryContent& Content, size_t J) {
                                       take(StructureViewOf(Content), J);
                                       TSingleEntry* value = Content.ContentFromBase(property);
                                       parts[J].Value = value ? value->AsSingle() : UndefReal;
                                     },
                                     use)
                               : walk.RunStructures(records, take, use);
    // TempFileName has not been touched up to here, so a cancel or an unreadable record leaves an
    // earlier result in place.
    if (!done) return false;
    window.SetCaption(GetResString(sSortingCaption));
    keys.SortEnumerator(n);
    std::vector<int32_t> kept;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t item = keys.Enumerator()->getAsLongint(i);
      const TSortData key = keys.Data(static_cast<uint32_t>(item));
      // A zero key start means a record without an InChIKey or one cleared for its missing
      // property.
      if (key[0] == 0 && key[1] == 0) continue;
      // Equal keys are neighbours after the sort, so comparing with the last kept item is enough:
      // the keys A, A, B keep two items.
      if (!kept.empty() && CompareSortData(key, keys.Data(static_cast<uint32_t>(kept.back()))) == 0) continue;
      kept.push_back(item);
    }
    // The statistics cover all defined values of the walk, including those of records dropped as
    // duplicates.
    const float fill = statistics.Fill(PropertyMissed);
    AtomicReplace(TempFileName, [&](TStream& out) {
      // The result starts with the count and the item numbers, which are positions from 1 in the
      // ascending record list. The parts follow in the same order: key, property if there is one,
      // length and codes.
      out.WriteInt32(static_cast<int32_t>(kept.size()));
      for (const int32_t item : kept) out.WriteInt32(item);
      std::vector<uint8_t> part;
      for (const int32_t item : kept) {
        const TSortData key = keys.Data(static_cast<uint32_t>(item));
        out.WriteBuffer(key.data(), 12);
        // With ends 0, 20 and 40, item 2 has the 20 bytes from position 20: with a property, 4 for
        // its value and 16 of codes.
        const int64_t from = ends[static_cast<size_t>(item) - 1], to = ends[static_cast<size_t>(item)];
        part.resize(static_cast<size_t>(to - from));
        work.SetPosition(from);
        if (!part.empty()) work.ReadBuffer(part.data(), static_cast<int64_t>(part.size()));
        size_t offset = 0;
        if (property) {
          float x;
          std::memcpy(&x, part.data(), 4);
          if (IsUndefReal(x) && PropertyMissed >= 3 && PropertyMissed <= 5) x = fill;
          out.WriteSingle(x);
          offset = 4;
        }
        // This length is in bytes, unlike the count of items that CollectStrCodesForExternal
        // writes.
        out.WriteInt32(static_cast<int32_t>(part.size() - offset));
        if (part.size() > offset)
          out.WriteBuffer(part.data() + offset, static_cast<int64_t>(part.size() - offset));
      }
    });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TDBManager::CollectStrCodes(TDiversityCalculations* DivObject, TInt32List* EL, TSortArray* StrCodes,
                                 bool IsReference) {
  if (!DivObject || !EL || !StrCodes) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  const std::vector<int32_t> records = SortInPlace(*this, *EL);
  // The keys are stored anew, one for each record, duplicates and records without a structure
  // included, so that key i belongs to item i of the sorted list. For 2300 records the array grows
  // to 1000, 2000 and 3000 and is trimmed to 2300.
  StrCodes->ReDim(0);
  uint32_t stored = 0;
  const bool done = WalkStructures(*this, records, [&](int32_t, int32_t Record, const TStructureHead& Head) {
    if (stored == StrCodes->MaxIndex()) StrCodes->ReDim(stored + StrCodesGrowth);
    StrCodes->PutData(++stored, SortDataOf(Head.Key));
    AddCodes(*DivObject, Record, Head.Key, Head.CodesOrNil(), IsReference);
  });
  if (!done) return false;
  StrCodes->ReDim(stored);
  return true;
}

// The arguments choose the work. With RF each record is only compared with the object. Otherwise
// records are added to it: with StrCodes and ELStore only those whose key is new, with StrCodes
// alone all of them, their keys stored in list order.
bool TDBManager::DiversityCollect(TDiversityCalculations* DivObject, TInt32List* EL, TFloatListar* RF,
                                  TSortArray* StrCodes, TInt32List* ELStore, TVirtArray* ErrorList,
                                  bool IsReference) {
  if (!DivObject || !EL) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  const std::vector<int32_t> records = SortInPlace(*this, *EL);
  const auto n = static_cast<int32_t>(records.size());
  // The search and the sorted insertion below rely on the stored keys in ascending order.
  uint32_t stored = StrCodes && ELStore ? StrCodes->MaxIndex() : 0;
  if (StrCodes && ELStore) SortSortArray(StrCodes, false, static_cast<int32_t>(stored));
  if (ErrorList) {
    // One flag for each physical record, all cleared first; a flag becomes 1 when the object takes
    // that record's molecule.
    ErrorList->ReDim(static_cast<uint32_t>(std::max(NTotalPhysical(), 0)));
    if (ErrorList->MemSize() > 0) std::memset(ErrorList->Memory(), 0, ErrorList->MemSize());
  }
  if (RF && RF->MaxIndex() < static_cast<uint32_t>(n)) RF->ReDim(static_cast<uint32_t>(n));
  const bool done =
      WalkStructures(*this, records, [&](int32_t K, int32_t Record, const TStructureHead& Head) {
        const TVirtArray* codes = Head.CodesOrNil();
        if (RF) {
          // A record without codes is compared as an empty list, so RF has a value for every
          // position.
          static const TVirtArray none(0, FragmentItemSize);
          RF->PutData(static_cast<uint32_t>(K + 1), DivObject->CalculateSimilarity(codes ? *codes : none));
          return;
        }
        const TSortData data = SortDataOf(Head.Key);
        if (StrCodes && ELStore) {
          int32_t position = 0;
          // A key already present ends the work on this record: it reaches neither ELStore nor the
          // object. For a new key the search yields the place where inserting it keeps the array
          // ascending.
          if (FindInSortArray(StrCodes, data, static_cast<int32_t>(stored), position)) return;
          StrCodes->Insert(data.data(), static_cast<uint32_t>(position), 1);
          ++stored;
          ELStore->Add(Record);
        } else if (StrCodes) {
          if (stored == StrCodes->MaxIndex()) StrCodes->ReDim(stored + StrCodesGrowth);
          StrCodes->PutData(++stored, data);
        }
        if (AddCodes(*DivObject, Record, Head.Key, codes, IsReference) && ErrorList &&
            ErrorList->ValidIndex(static_cast<uint32_t>(Record)))
          *ErrorList->ItemPtr(static_cast<uint32_t>(Record)) = 1;
      });
  if (!done) return false;
  // Until now RF item K + 1 belonged to item K of the sorted list; both are reordered together to
  // keep that pairing.
  if (RF) OrderTogether(*EL, *RF, {});
  // The insertions of the distinct pass leave no spare room, so only the array grown in steps is
  // trimmed.
  if (StrCodes && !ELStore) StrCodes->ReDim(stored);
  return true;
}

bool TDBManager::MaxDiversityCollect(TDiversityObject* DivObject, TInt32List* EL, TFloatListar* RF,
                                     int32_t SimilarityMetric, TInt32List* L1, TInt32List* L2) {
  if (!DivObject || !EL) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  const std::vector<int32_t> records = SortInPlace(*this, *EL);
  const auto n = static_cast<int32_t>(records.size());
  // In the RF mode nothing is added to the object, so the molecule count taken here holds for the
  // whole walk.
  const int32_t m = DivObject->NMolecules();
  if (RF && RF->MaxIndex() < static_cast<uint32_t>(n)) RF->ReDim(static_cast<uint32_t>(n));
  if (L1) L1->Clear();
  if (L2) L2->Clear();
  const bool done =
      WalkStructures(*this, records, [&](int32_t K, int32_t Record, const TStructureHead& Head) {
        const TVirtArray* codes = Head.CodesOrNil();
        if (!RF) {
          AddCodes(*DivObject, Record, Head.Key, codes, false);
          return;
        }
        int32_t nearest = 0;
        // The best similarity to the object's molecules is stored, and nearest receives the
        // matching one. A record without codes scores 0 and keeps nearest at 0.
        const float x = codes ? DivObject->CalculateMaxSimilarity(m, static_cast<int32_t>(codes->MaxIndex()),
                                                                  SimilarityMetric, codes->Memory(), nearest)
                              : 0.0f;
        RF->PutData(static_cast<uint32_t>(K + 1), x);
        // L1 and L2 grow by one item for each record, in step with RF, which lets OrderTogether
        // move all of them by the same order.
        if (L1) L1->Add(Record);
        if (L2) L2->Add(nearest);
      });
  if (!done) return false;
  if (RF) OrderTogether(*EL, *RF, {L1, L2});
  return true;
}
