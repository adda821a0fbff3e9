/*
 * Sorts record numbers in a background thread, in two stages driven by Transfer. BuildKeys reads
 * the records in list order and fills FKeys; SortKeys then orders the keys and moves FOrder, and
 * FSlot when values are kept, along with them. RefineEqualRuns walks the sorted keys and hands the
 * runs they may not settle to SortRun, which compares texts, cached records or records loaded one
 * at a time. FOrder and FSlot run parallel by list position, so a swap must reach both.
 */
#include "transfer/sortthread.h"

#include <bit>
#include <cstring>
#include <utility>

#include "core/undef.h"
#include "engine/sortkeys.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr char sScanning[] = "Database scanning...";
constexpr char sPreliminary[] = "Prelimenary sorting...";
constexpr char sFinal[] = "Final sorting...";
constexpr char sCurrentRecord[] = "Current record";

// Whether the key holds no value: such keys sort after all others.
bool KeyUndefined(const TSortData& Key, int32_t FieldType) {
  switch (FieldType) {
    case ftv::BruttoFormula:
    case ftv::ANSIString:
    case ftv::Text:
      return false;
    case ftv::Date: {
      // A date key carries a double in its first 8 of 12 bytes, so it is copied out; the types
      // below show an undefined value in the first integer alone.
      double value;
      std::memcpy(&value, Key.data(), sizeof value);
      return IsUndefReal(value);
    }
    default:
      return Key[0] == UndefInteger;
  }
}

// The two structure codes, then the molecular weight (undefined first).
int StructureKeyOrder(const TSortData& A, const TSortData& B) {
  for (size_t k = 0; k < 2; ++k)
    if (A[k] != B[k]) return A[k] < B[k] ? -1 : 1;
  if (A[2] == B[2]) return 0;
  if (A[2] == UndefInteger || B[2] == UndefInteger) return A[2] == UndefInteger ? -1 : 1;
  const float a = std::bit_cast<float>(A[2]), b = std::bit_cast<float>(B[2]);
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

TSortThread::TSortThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
                         const TInt32List& AFieldList, TDataMoveWindow* AFormMove)
    : TExportThread(AFileName, AManager, AListEntries, AFormMove) {
  FFieldList.Assign(AFieldList);
  FFileName = AManager->DatabaseName();
  TempFullEntry = std::make_unique<TFullEntryContent>(AManager->FDBContent.get(), AManager->FAllList, 0, 0);
  FTableDataNeeded.fill(false);
  // The values are kept only when each is its own stored bytes: a calculated value depends on the
  // other fields of its record.
  FKeepValues = true;
  for (int32_t k = 0; k < FFieldList.Count(); ++k)
    if (const TSingleBase* field = AManager->FDBContent->GetItem(static_cast<int32_t>(FieldIndex(k)));
        field != nullptr && field->FTableIndex >= 0 && field->FTableIndex < MaxTables) {
      FTableDataNeeded[field->FTableIndex] = true;
      // Structures, and equations that may weigh them, need the atoms and bonds.
      FDecodeStructures = FDecodeStructures || field->FieldType == ftv::Structure ||
                          field->FieldType == ftv::ChemStructure || field->FieldType == ftv::Calculated;
      FKeepValues = FKeepValues && field->FieldType != ftv::Calculated;
      // True only while each field so far is a single ANSI string: the first field starts the test
      // and later ones can only turn it off. A missing field does not clear it here; BuildKeys
      // does that through FKeepValues.
      FTextLines = (k == 0 || FTextLines) && field->FieldType == ftv::ANSIString && field->ArraySize == 0;
    } else {
      FKeepValues = false;
    }
  // ReadInTurn appends the values table by table and LoadKept reads them back as one sequence, so
  // both rely on this order. Sort fields A in table 1 and B in table 0 are kept as B, A.
  for (int32_t t = 0; t < MaxTables && FKeepValues; ++t)
    for (int32_t k = 0; k < FFieldList.Count(); ++k)
      if (AManager->FDBContent->GetItem(static_cast<int32_t>(FieldIndex(k)))->FTableIndex == t)
        FKeptFields.push_back(FieldIndex(k));
}

bool TSortThread::ReadSorted(TFullEntryContent& EC, int32_t EN) {
  int32_t entry = 0;
  bool read = LocateRecord(EN, entry);
  for (int32_t t = 0; read && t < MaxTables; ++t) {
    if (!FTableDataNeeded[t]) continue;
    const int64_t offset = RecordOffset(t, entry);
    const int handle = SourceHandle(t);
    read = offset >= 0 && handle >= 0 && FileSeek(handle, offset, 0) == offset &&
           EC.LoadFromShareFile(handle, FDecodeStructures, FDecodeStructures, nullptr, t) >= 0;
  }
  if (!read) PostError(Format(sRecordNotRead, EN));
  return read;
}

bool TSortThread::ReadInTurn(TFullEntryContent& EC, int32_t EN) {
  int32_t entry = 0;
  bool read = LocateRecord(EN, entry);
  for (int32_t t = 0; read && t < MaxTables; ++t) {
    if (!FTableDataNeeded[t]) continue;
    int32_t length = -1;
    const uint8_t* block = ReadBlock(t, entry, length);
    read = block != nullptr && EC.LoadFromMemoryAt(block, length + 4, FDecodeStructures, FDecodeStructures, t,
                                                   FKeepValues ? &FSpans : nullptr) >= 0;
    if (!read || !FKeepValues) continue;
    for (uint32_t field : FKeptFields) {
      if (EC.EntryContent(field)->FTableIndex != t) continue;
      const TFullEntryContent::TValueSpan span = FSpans[field];
      const uint8_t* value = block + 4 + span.Start;
      FValues.insert(FValues.end(), value, value + span.Length);
    }
  }
  if (!read) PostError(Format(sRecordNotRead, EN));
  return read;
}

// Slot is the record's key position from the first pass, not its present list position; callers
// translate through FSlot. FValueStarts has one element more than there are records, so Slot + 1
// is valid for the last one too.
bool TSortThread::LoadKept(int32_t Slot, TFullEntryContent& EC) {
  const size_t start = FValueStarts[static_cast<size_t>(Slot)],
               end = FValueStarts[static_cast<size_t>(Slot) + 1];
  TMyMemoryStream stream;
  stream.IncludePointer(end > start ? FValues.data() + start : nullptr, static_cast<int32_t>(end - start));
  bool loaded = true;
  for (uint32_t field : FKeptFields) {
    TSingleEntry* value = EC.EntryContent(field);
    // EC serves many records in turn, so each value is reset before it is loaded. The fields share
    // one stream, and their order decides which bytes each one gets.
    value->EntryZero(false, "");
    if (value->LoadFromStream(stream, FDecodeStructures, FDecodeStructures) < 0) loaded = false;
  }
  // The bytes belong to FValues, so the stream lets go of them before it is destroyed.
  stream.IncludePointer(nullptr, 0);
  return loaded;
}

std::unique_ptr<TFullEntryContent> TSortThread::RunBuffer() {
  if (FSpareRun.empty())
    return std::make_unique<TFullEntryContent>(FManagerBase->FDBContent.get(), FManagerBase->FAllList, 0, 0);
  std::unique_ptr<TFullEntryContent> buffer = std::move(FSpareRun.back());
  FSpareRun.pop_back();
  return buffer;
}

TSortThread::~TSortThread() = default;

void TSortThread::ShowStatus(const AnsiString& Status) {
  if (FFormMove == nullptr) return;
  Synchronize([&] {
    FFormMove->SetStatus(Status);
    if (FFormMove->IsCancelled()) Terminate();
  });
}

void TSortThread::ShowSortProgress() {
  ShowProgress();
  // FNMod is 100 during the scan and 1 in the final stage, where FIndex jumps from run to run and
  // could miss the multiples of 100.
  if (FFormMove == nullptr || FIndex % FNMod != 0) return;
  Synchronize([this] { FFormMove->SetListCounts(FIndex, FTotalNumber); });
}

void TSortThread::Transfer() {
  // Closes the source files on every way out of Transfer, the early returns included.
  struct TCloseSources {
    TSortThread& Thread;
    ~TCloseSources() { Thread.CloseSourceFiles(); }
  } closeSources{*this};
  if (FFormMove != nullptr)
    Synchronize([this] {
      FFormMove->SetListStatus(FFileName, sScanning, 1, FTotalNumber);
      FFormMove->SetListNumberTitle(sCurrentRecord);
    });
  FErrCode = 0;
  if (FTotalNumber == 0 || FFieldList.Count() == 0) return;
  if (!BuildKeys()) {
    FErrCode = -2;
    return;
  }
  // BuildKeys also returns true after a cancel, with part of the keys unset, so this test must
  // come before the sort.
  if (Terminated()) return;
  // Sized only now, because BuildKeys may have raised FTotalNumber. Without a list the record
  // numbers start at 1, so position 0 holds record 1.
  FOrder.resize(static_cast<size_t>(FTotalNumber));
  for (int32_t i = 0; i < FTotalNumber; ++i) FOrder[static_cast<size_t>(i)] = FListEntries ? FListEntries->AsLongint(i) : i + 1;
  if (FKeepValues) {
    FSlot.resize(static_cast<size_t>(FTotalNumber));
    for (int32_t i = 0; i < FTotalNumber; ++i) FSlot[static_cast<size_t>(i)] = i;
  }
  ShowStatus(sPreliminary);
  FSteps = 0;
  if (FTotalNumber > 1) SortKeys(0, FTotalNumber - 1);
  if (Terminated()) return;
  ShowStatus(sFinal);
  FNMod = 1;
  if (!RefineEqualRuns()) {
    FErrCode = -2;
    return;
  }
  FKeys = {};
  FRun.clear();
  FSpareRun.clear();
  FValues = {};
  FValueStarts = {};
  FSlot = {};
  // A cancel up to here leaves FListEntries as it was; below, its contents are replaced by the
  // sorted numbers.
  if (Terminated()) return;
  if (!FListEntries) FListEntries = std::make_unique<TInt32List>();
  FListEntries->Clear();
  FListEntries->SetCapacity(FTotalNumber);
  for (int32_t en : FOrder) FListEntries->Add(en);
  FOrder = {};
  if (OnEndLoad) Synchronize([this] { OnEndLoad(FListEntries.get()); });
}

bool TSortThread::BuildKeys() {
  const uint32_t first = FieldIndex(0);
  Synchronize([&] {
    const TSingleBase* field = FManagerBase->FDBContent->GetItem(static_cast<int32_t>(first));
    FFirstType = field != nullptr ? field->FieldType : 0;
  });
  // Decided only here because KeysAreExact needs FFirstType. With exact keys no run is refined, so
  // kept values would only take memory. The text route loads from the kept values and therefore
  // falls with them.
  FKeepValues = FKeepValues && !KeysAreExact();
  FTextLines = FTextLines && FKeepValues;
  FKeys.assign(static_cast<size_t>(FTotalNumber), UndefinedSortKey());
  if (FKeepValues) FValueStarts.assign(1, 0);
  for (int32_t i = 0; i < FTotalNumber && !Terminated(); ++i) {
    if (!ReadInTurn(*FEntry, FListEntries ? FListEntries->AsLongint(i) : i + 1)) return false;
    FKeys[static_cast<size_t>(i)] = KeyOf(*FEntry);
    if (FKeepValues) {
      // The end of one record is the start of the next: records of 10 and 6 bytes give 0, 10, 16.
      FValueStarts.push_back(FValues.size());
      if (FValues.size() > MaxKeptBytes) {
        // Past the limit of 512 MB the whole store is given up, not just the rest, because the
        // runs need the values of all records or none. ReadInTurn then stops collecting, and the
        // runs read their records from the files.
        FKeepValues = FTextLines = false;
        FValues = {};
        FValueStarts = {};
      }
    }
    FIndex = i + 1;
    if (!FListEntries && FIndex % 1000 == 0) {
      // Records appended meanwhile are sorted too.
      const int32_t total = GetPhysicalCount();
      // FTotalNumber is the loop's own bound, so raising it carries the scan on into the new
      // records. FKeys is written by index and has to grow with it.
      if (total > FTotalNumber) {
        FTotalNumber = total;
        FKeys.resize(static_cast<size_t>(total), UndefinedSortKey());
      }
    }
    if (FIndex % 100 == 0) ShowSortProgress();
  }
  return true;
}

TSortData TSortThread::KeyOf(TFullEntryContent& Record) const {
  const uint32_t flags = FieldFlags(0);
  TSingleEntry* value = Record.EntryContent(FieldIndex(0));
  if (value == nullptr) return UndefinedSortKey();
  if (value->FFieldType == ftv::ANSIString && (flags & sfByLength) != 0)
    return {value->IsArrayValue() ? 0 : static_cast<int32_t>(value->FS[0].size()), 0, 0};
  if (value->FFieldType == ftv::Text && !value->FText) return {0, 0, 0};
  if (value->FFieldType == ftv::Calculated) {
    // A calculated value is worked out here from the field's equation. Its float bits fill the
    // first word; an undefined result leaves the key undefined, so that CompareKeys can set it
    // apart.
    TSortData key = UndefinedSortKey();
    const TSingleBase* field = Record.DBContent()->GetItem(static_cast<int32_t>(FieldIndex(0)));
    if (field == nullptr) return key;
    const float result = CalculateFieldValue(field->SimpleEquation, Record, -1, 0);
    if (!IsUndefReal(result)) std::memcpy(key.data(), &result, sizeof result);
    return key;
  }
  return SortKeyOf(value, Record, TSortKeyKind::FillThread, (flags & sfCaseSensitive) != 0, 0);
}

int TSortThread::CompareKeys(const TSortData& A, const TSortData& B) const {
  const bool undefinedA = KeyUndefined(A, FFirstType), undefinedB = KeyUndefined(B, FFirstType);
  int result = 0;
  if (undefinedA || undefinedB)
    result = undefinedA == undefinedB ? 0 : (undefinedA ? 1 : -1);
  else if (FFirstType == ftv::Structure)
    result = StructureKeyOrder(A, B);
  else
    result = CompareFieldValues(A, B, FFirstType == ftv::Calculated ? ftv::Real : FFirstType);
  // The negation covers the undefined case as well: undefined keys come last in ascending order
  // and first in descending order.
  return (FieldFlags(0) & sfAscendent) != 0 ? result : -result;
}

void TSortThread::SortKeys(int32_t L, int32_t R) {
  // Quicksort with the middle item as pivot; the smaller side recursively, so the depth stays low.
  while (L < R && !Terminated()) {
    int32_t i = L, j = R;
    // The pivot is a copy, since the swaps may move the item it came from. Ascending keys 3, 1, 2
    // take pivot 1: 3 and 1 change places, i ends at 1 and j at 0, and only positions 1 to 2
    // remain to be sorted.
    const TSortData pivot = FKeys[static_cast<size_t>((L + R) / 2)];
    while (i <= j) {
      while (CompareKeys(FKeys[static_cast<size_t>(i)], pivot) < 0) ++i;
      while (CompareKeys(FKeys[static_cast<size_t>(j)], pivot) > 0) --j;
      if (i <= j) {
        std::swap(FKeys[static_cast<size_t>(i)], FKeys[static_cast<size_t>(j)]);
        std::swap(FOrder[static_cast<size_t>(i)], FOrder[static_cast<size_t>(j)]);
        if (FKeepValues) std::swap(FSlot[static_cast<size_t>(i)], FSlot[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    }
    if (++FSteps % 1000 == 0) {
      FIndex = static_cast<int32_t>(FSteps / 5);
      ShowProgress();
    }
    if (j - L < R - i) {
      SortKeys(L, j);
      L = i;
    } else {
      SortKeys(i, R);
      R = j;
    }
  }
}

// Tells whether records with equal keys may still differ. With several sort fields the key covers
// only the first, so they may. For formulas and texts a nonzero byte at the tested end of the key
// is taken to mean that the value may go on past it. A length key is already complete.
bool TSortThread::KeyIsFull(const TSortData& Key) const {
  if (FFieldList.Count() > 1) return true;
  const auto* bytes = reinterpret_cast<const uint8_t*>(Key.data());
  switch (FFirstType) {
    case ftv::BruttoFormula:
      return bytes[3] != 0;
    case ftv::ANSIString:
      return (FieldFlags(0) & sfByLength) == 0 && bytes[11] != 0;
    case ftv::Text:
      return bytes[11] != 0;
    default:
      return false;
  }
}

// BuildKeys uses this to skip keeping values and RefineEqualRuns to skip the second stage, so a
// type added here loses both.
bool TSortThread::KeysAreExact() const {
  return FFieldList.Count() == 1 && FFirstType != ftv::BruttoFormula && FFirstType != ftv::ANSIString &&
         FFirstType != ftv::Text;
}

bool TSortThread::RefineEqualRuns() {
  if (KeysAreExact()) return true;
  int32_t start = 0;
  while (start < FTotalNumber && !Terminated()) {
    int32_t end = start;
    // The sort has put equal keys side by side, so comparing with the run's first key is enough.
    // Keys a, a, b give the runs 0 to 1 and 2 to 2; a run of one record needs no sorting.
    while (end + 1 < FTotalNumber &&
           CompareKeys(FKeys[static_cast<size_t>(end + 1)], FKeys[static_cast<size_t>(start)]) == 0)
      ++end;
    FIndex = start + 1;
    ShowSortProgress();
    if (end > start && KeyIsFull(FKeys[static_cast<size_t>(start)]) && !SortRun(start, end)) return false;
    start = end + 1;
  }
  return true;
}

bool TSortThread::SortRun(int32_t L, int32_t R) {
  // A run of moderate length is read once: its records stay in memory while it is sorted, and the
  // sort compares them exactly as it would compare records read again.
  const auto spare = [this] {
    // The buffers wait in FSpareRun for the next run. FRun must end up empty, because RunRecord,
    // SwapPositions and TakePivot take an empty FRun to mean that no records are cached.
    for (auto& record : FRun) FSpareRun.push_back(std::move(record));
    FRun.clear();
  };
  FRunStart = L;
  if (FTextLines) {
    const bool sorted = TakeRunTexts(L, R) && SortRunPart(L, R);
    FRunTexts.clear();
    FRunSpans.clear();
    return sorted;
  }
  if (R - L + 1 <= MaxCachedRun) {
    // A cancel can leave FRun shorter than the run. SortRunPart tests Terminated before it touches
    // a position, so the missing entries are not indexed.
    for (int32_t k = L; k <= R && !Terminated(); ++k) {
      FRun.push_back(RunBuffer());
      if (!(FKeepValues ? LoadKept(FSlot[static_cast<size_t>(k)], *FRun.back())
                        : ReadSorted(*FRun.back(), FOrder[static_cast<size_t>(k)]))) {
        spare();
        return false;
      }
    }
  }
  const bool sorted = SortRunPart(L, R);
  spare();
  return sorted;
}

// Buffer is filled only when the run is not cached, and the result then holds just until Buffer is
// loaded again. That is why the pivot goes into TempFullEntry and the record compared with it into
// FEntry.
TFullEntryContent* TSortThread::RunRecord(int32_t Position, TFullEntryContent& Buffer) {
  if (!FRun.empty()) return FRun[static_cast<size_t>(Position - FRunStart)].get();
  if (FKeepValues) return LoadKept(FSlot[static_cast<size_t>(Position)], Buffer) ? &Buffer : nullptr;
  return ReadSorted(Buffer, FOrder[static_cast<size_t>(Position)]) ? &Buffer : nullptr;
}

// FKeys is left out of the swap: within a run the keys compare equal, so their order no longer
// matters.
void TSortThread::SwapPositions(int32_t I, int32_t J) {
  std::swap(FOrder[static_cast<size_t>(I)], FOrder[static_cast<size_t>(J)]);
  if (FKeepValues) std::swap(FSlot[static_cast<size_t>(I)], FSlot[static_cast<size_t>(J)]);
  if (!FRun.empty()) std::swap(FRun[static_cast<size_t>(I - FRunStart)], FRun[static_cast<size_t>(J - FRunStart)]);
  if (!FRunSpans.empty()) {
    // A position owns as many adjacent spans as there are sort fields: with 2 fields, the position
    // 3 places after FRunStart owns spans 6 and 7.
    const size_t fields = static_cast<size_t>(FFieldList.Count());
    std::swap_ranges(
        FRunSpans.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(I - FRunStart) * fields),
        FRunSpans.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(I - FRunStart + 1) * fields),
        FRunSpans.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(J - FRunStart) * fields));
  }
}

bool TSortThread::TakeRunTexts(int32_t L, int32_t R) {
  const size_t fields = static_cast<size_t>(FFieldList.Count());
  FRunSpans.assign(static_cast<size_t>(R - L + 1) * fields, TTextSpan{});
  std::string mid;
  for (int32_t k = L; k <= R; ++k) {
    if (!LoadKept(FSlot[static_cast<size_t>(k)], *FEntry)) return false;
    for (size_t f = 0; f < fields; ++f) {
      const std::string_view text =
          TextLineOf(*FEntry->EntryContent(FieldIndex(static_cast<int32_t>(f))), mid);
      // The start is taken before the text is appended. Offsets are stored instead of views
      // because FRunTexts may move its memory as it grows.
      FRunSpans[static_cast<size_t>(k - L) * fields + f] = {FRunTexts.size(), text.size()};
      FRunTexts.append(text);
    }
  }
  return true;
}

int TSortThread::CompareTexts(const TTextSpan* A, const TTextSpan* B) const {
  const std::string_view texts(FRunTexts);
  for (int32_t k = 0; k < FFieldList.Count(); ++k) {
    const uint32_t flags = FieldFlags(k);
    const int result =
        CompareTextLines(texts.substr(A[k].Start, A[k].Length), texts.substr(B[k].Start, B[k].Length),
                         (flags & sfCaseSensitive) != 0, (flags & sfByLength) != 0);
    if (result != 0) return (flags & sfAscendent) != 0 ? result : -result;
  }
  return 0;
}

bool TSortThread::TakePivot(int32_t Position, TPivot& Pivot) {
  if (!FRunSpans.empty()) {
    const auto first = FRunSpans.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(Position - FRunStart) *
                                                                  static_cast<size_t>(FFieldList.Count()));
    // The spans are copied because swaps move them within FRunSpans. The characters in FRunTexts
    // stay where they are, so the copies hold for the whole partition.
    Pivot.Texts.assign(first, first + FFieldList.Count());
    return true;
  }
  // A read pivot is a copy of the record; a kept one is the record itself, which swaps only move.
  Pivot.Record = FRun.empty() ? RunRecord(Position, *TempFullEntry)
                              : FRun[static_cast<size_t>(Position - FRunStart)].get();
  return Pivot.Record != nullptr;
}

bool TSortThread::ComparePosition(int32_t Position, const TPivot& Pivot, int& Result) {
  if (!FRunSpans.empty()) {
    Result = CompareTexts(
        &FRunSpans[static_cast<size_t>(Position - FRunStart) * static_cast<size_t>(FFieldList.Count())],
        Pivot.Texts.data());
    return true;
  }
  TFullEntryContent* record = RunRecord(Position, *FEntry);
  if (record == nullptr) return false;
  Result = CompareRecords(*record, *Pivot.Record);
  return true;
}

// Partitions as SortKeys does, but a comparison may have to load a record and can fail, so each
// one is tested and a false goes up to Transfer. The partly changed order is then not handed on.
bool TSortThread::SortRunPart(int32_t L, int32_t R) {
  while (L < R && !Terminated()) {
    int32_t i = L, j = R;
    TPivot pivot;
    if (!TakePivot((L + R) / 2, pivot)) return false;
    const auto compare = [&](int32_t k, int& result) { return ComparePosition(k, pivot, result); };
    int c = 0;
    while (i <= j) {
      for (;;) {
        if (!compare(i, c)) return false;
        if (c >= 0) break;
        ++i;
      }
      for (;;) {
        if (!compare(j, c)) return false;
        if (c <= 0) break;
        --j;
      }
      if (i <= j) {
        SwapPositions(i, j);
        ++i;
        --j;
      }
    }
    if (j - L < R - i) {
      // The pivot is no longer needed here, so the recursive call may overwrite TempFullEntry; the
      // next turn of the loop takes a new one.
      if (!SortRunPart(L, j)) return false;
      L = i;
    } else {
      if (!SortRunPart(i, R)) return false;
      R = j;
    }
  }
  return true;
}

int TSortThread::CompareRecords(TFullEntryContent& A, TFullEntryContent& B) const {
  for (int32_t k = 0; k < FFieldList.Count(); ++k) {
    const uint32_t flags = FieldFlags(k);
    int result = CompareEntries(A.EntryContent(FieldIndex(k)), B.EntryContent(FieldIndex(k)),
                                (flags & sfCaseSensitive) != 0 ? 1 : 0, -1, 0, false,
                                (flags & sfByLength) != 0);
    // A result of -2 counts as equal for this field and leaves the decision to the next one.
    if (result == -2) result = 0;
    if (result != 0) return (flags & sfAscendent) != 0 ? result : -result;
  }
  return 0;
}
