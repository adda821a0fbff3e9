// Sort keys and raw values of one field for a list of records: from the index when the field has
// one, else read from the data files into the shared record buffer.
#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "analysis/nonreallocateselect.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/readahead.h"
#include "engine/sortkeys.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/strtable.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// Records read together; a run shorter than two batches is read by the calling thread alone.
constexpr int32_t BatchSize = 8192, MaxHelpers = 7;

// One reader of a run: its record buffer, read-ahead and open data file.
struct TRunReader {
  TFullEntryContent* Content = nullptr;
  std::unique_ptr<TFullEntryContent> Own;
  TQuickReadAhead Ahead;
  int File = -1;
  int32_t Last = -1;
  TRunReader() = default;
  TRunReader(const TRunReader&) = delete;
  TRunReader& operator=(const TRunReader&) = delete;
  ~TRunReader() {
    if (Last >= 0) FileClose(File);
  }
};

// The records of a list read into record buffers, with the "Data copy" window. A long run is read a
// batch at a time by several threads, each a slice of the batch into a buffer of its own, read ahead
// in large blocks; the calling thread reads the last slice into the shared record buffer, which so
// ends holding the run's last record, as a run read in turn leaves it. What the records give is
// stored, and the window advanced, in the list's order on the calling thread.
class TRecordRun {
 public:
  // What Take made of entry I of the list (read into Content, on the thread that read it) and what
  // Store does with it, in the list's order; Store gives false to stop the run.
  using TTake = std::function<void(TFullEntryContent& Content, int32_t I)>;
  using TStore = std::function<void(int32_t I, bool Read)>;

  TRecordRun(TDBManager& DB, const TInt32List* SortedEntries, int32_t Table, int32_t Total, bool Visual,
             bool Windowed)
      : FDB(DB), FEntries(SortedEntries), FTable(Table), FRestoreFocus(SaveEngineFocus()) {
    if (Windowed) FWindow = CreateEngineDataMove(DB.FOwner, Total, "", DB.DatabaseName());
    if (FWindow && Visual) {
      FWindow->SetCaption(GetResString(sReadDataCaption));
      FWindow->Show();
    }
  }
  ~TRecordRun() {
    if (FRestoreFocus) FRestoreFocus();
    FWindow.reset();
  }
  TRecordRun(const TRecordRun&) = delete;
  TRecordRun& operator=(const TRecordRun&) = delete;

  // Reads entries From..To - 1; false in Cancelled when the user cancelled, false as the result when
  // a record could not be decoded (a data file that does not open only leaves the record unread).
  bool Run(int32_t From, int32_t To, const TTake& Take, const TStore& Store, bool& Cancelled) {
    Cancelled = false;
    const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    const int32_t helpers = To - From >= 2 * BatchSize ? std::clamp(cores - 1, 0, MaxHelpers) : 0;
    std::vector<std::unique_ptr<TRunReader>> readers;
    for (int32_t r = 0; r <= helpers; ++r) {
      auto reader = std::make_unique<TRunReader>();
      if (r < helpers) {
        reader->Own = std::make_unique<TFullEntryContent>(FDB.FDBContent.get(), FDB.FAllList, 0, 0);
        reader->Content = reader->Own.get();
      } else {
        reader->Content = FDB.FOneEntry.get();
      }
      readers.push_back(std::move(reader));
    }
    std::vector<uint8_t> read, failed;
    bool result = true;
    for (int32_t first = From; first < To; first += BatchSize) {
      const int32_t count = std::min(BatchSize, To - first);
      read.assign(static_cast<size_t>(count), 0);
      failed.assign(static_cast<size_t>(count), 0);
      const auto slice = [&](size_t r) {
        const auto parts = static_cast<int32_t>(readers.size());
        const int32_t a = count * static_cast<int32_t>(r) / parts,
                      b = count * static_cast<int32_t>(r + 1) / parts;
        ReadSlice(*readers[r], first, a, b, Take, read, failed);
      };
      {
        std::vector<std::jthread> pool;
        for (size_t r = 0; r + 1 < readers.size(); ++r) pool.emplace_back(slice, r);
        slice(readers.size() - 1);
      }
      for (int32_t j = 0; j < count; ++j) {
        if (failed[static_cast<size_t>(j)] != 0) result = false;
        Store(first + j, read[static_cast<size_t>(j)] != 0);
        if (!Progress(first + j)) {
          Cancelled = true;
          return false;
        }
      }
    }
    return result;
  }

 private:
  // Reads entries First + A .. First + B - 1 through Reader, read ahead where they ascend.
  void ReadSlice(TRunReader& Reader, int32_t First, int32_t A, int32_t B, const TTake& Take,
                 std::vector<uint8_t>& Read, std::vector<uint8_t>& Failed) const {
    std::vector<int32_t> records;
    for (int32_t j = A; j < B; ++j) records.push_back(Entry(First + j));
    // The read-ahead passes only forwards: a slice out of order is read record by record.
    if (std::is_sorted(records.begin(), records.end(), std::less_equal<>()) || records.size() < 2)
      Reader.Ahead.Expect(records.data(), records.size());
    else
      Reader.Ahead.Expect(nullptr, 0);
    for (int32_t j = A; j < B; ++j) {
      const int32_t en = records[static_cast<size_t>(j - A)];
      int32_t n = 0, k = 0;
      if (en < 0) continue;
      FDB.GetSO(en, n, k);
      if (n < 0) continue;
      bool ok = false;
      try {
        ok = Reader.Ahead.Read(FDB, *Reader.Content, Reader.File, en, Reader.Last, false, FTable, false);
        if (ok) Take(*Reader.Content, First + j);
      } catch (...) {
        ok = false;
      }
      Read[static_cast<size_t>(j)] = ok ? 1 : 0;
      Failed[static_cast<size_t>(j)] = !ok && Reader.File >= 0 ? 1 : 0;
    }
  }
  int32_t Entry(int32_t I) const { return FEntries != nullptr ? FEntries->getAsLongint(I) : I + 1; }
  // Entry I was stored: false when the user cancelled.
  bool Progress(int32_t I) {
    if (!FWindow) return true;
    EngineProcessMessages();
    FWindow->SetCurrentEntry(I + 1);
    if ((I + 1) % 100 == 0) FWindow->DisplayCurrentEntry();
    return !FWindow->IsCancelled();
  }

  TDBManager& FDB;
  const TInt32List* FEntries;
  int32_t FTable;
  std::function<void()> FRestoreFocus;
  std::unique_ptr<TEngineDataMoveWindow> FWindow;
};

}  // namespace

bool TDBManager::FieldIndexed(int32_t FieldN) const {
  const TSingleBase* field = FDBContent ? FDBContent->GetItem(FieldN) : nullptr;
  if (field == nullptr || (field->TypeFlag & tfIndex) == 0 || !FIM) return false;
  for (int32_t i = 1; i <= FIM->DescriptorCount(); ++i)
    if (FIM->Descriptor(i).FieldNo == FieldN) return true;
  return false;
}

bool TDBManager::FillSortData(const TInt32List* SortedEntries, TObject* SortData, int32_t FieldN,
                              int32_t StartIndex, bool IsCase, bool IsVisual, int32_t SaltPartType) {
  TSingleEntry* v = FOneEntry ? FOneEntry->EntryContent(static_cast<uint32_t>(FieldN)) : nullptr;
  if (SortData == nullptr || v == nullptr || v->FTableIndex < 0 || v->FTableIndex >= MaxTables ||
      !FFileList[v->FTableIndex])
    return false;
  const int32_t t = v->FTableIndex;
  // A fill thread stopped on this array and field keyed its items by its own kind: the rest must
  // match them.
  const bool continuesFill = FStoppedFill.SortData == SortData && FStoppedFill.FieldNumber == FieldN &&
                             FStoppedFill.Stored == StartIndex;
  FStoppedFill = {};
  const int32_t n = SortedEntries != nullptr ? SortedEntries->Count() : NTotalPhysical();
  if (n == 0 || StartIndex >= n) return true;
  auto* sortArray = dynamic_cast<TSortArray*>(SortData);
  auto* select = dynamic_cast<TNonreallocateSelect*>(SortData);
  if (sortArray == nullptr && select == nullptr) return false;
  if (sortArray != nullptr && sortArray->MaxIndex() < static_cast<uint32_t>(n))
    sortArray->ReDim(static_cast<uint32_t>(n));
  // The index holds texts upper-cased, and structures by their whole key only.
  const bool structure = v->FFieldType == ftv::Structure;
  const bool textCase = IsCase && v->FFieldType == ftv::ANSIString;
  if (!continuesFill && !textCase && !(structure && SaltPartType == 1) && FieldIndexed(FieldN)) {
    FIM->FillSortData(SortedEntries, SortData, StartIndex, FieldN, n, false);
    return true;
  }
  if (FEditBatch && !WriteEditBatch()) return false;
  const TSortKeyKind kind = continuesFill ? TSortKeyKind::FillThread : TSortKeyKind::Record;
  std::vector<TSortData> keys(static_cast<size_t>(std::min(n - StartIndex, BatchSize)));
  const auto slot = [&](int32_t I) -> TSortData& {
    return keys[static_cast<size_t>((I - StartIndex) % BatchSize)];
  };
  TRecordRun run(*this, SortedEntries, t, n, IsVisual, true);
  bool cancelled = false;
  const bool result = run.Run(
      StartIndex, n,
      [&](TFullEntryContent& Content, int32_t I) {
        slot(I) = SortKeyOf(Content.EntryContent(static_cast<uint32_t>(FieldN)), Content, kind, IsCase,
                            SaltPartType);
      },
      [&](int32_t I, bool Read) {
        const TSortData key = Read ? slot(I) : UndefinedSortKey();
        const auto item = static_cast<uint32_t>(I + 1);
        if (sortArray != nullptr) {
          sortArray->PutData(item, key);
        } else if (select->Data().ValidIndex(item)) {
          std::memcpy(select->Data().ItemPtr(item), key.data(),
                      std::min<size_t>(select->Data().ItemSize(), sizeof key));
        }
      },
      cancelled);
  return result && !cancelled;
}

bool TDBManager::FillStringsInteger(const TInt32List* SortedEntries, TObject* SortData, int32_t FieldN,
                                    bool IsCase, bool IsVisual) {
  (void)IsCase;  // texts are always upper-cased
  TSingleEntry* v = FOneEntry ? FOneEntry->EntryContent(static_cast<uint32_t>(FieldN)) : nullptr;
  if (SortData == nullptr || v == nullptr || v->FTableIndex < 0 || v->FTableIndex >= MaxTables ||
      !FFileList[v->FTableIndex])
    return false;
  const int32_t t = v->FTableIndex;
  const int32_t n = SortedEntries != nullptr ? SortedEntries->Count() : NTotalPhysical();
  if (n == 0) return true;
  auto* integers = dynamic_cast<TInt32List*>(SortData);
  auto* texts = dynamic_cast<TStringList*>(SortData);
  auto* codes = dynamic_cast<TVirtArray*>(SortData);
  if (integers != nullptr) {
    integers->SetCount(n);
  } else if (texts != nullptr) {
    texts->Clear();
    for (int32_t i = 0; i < n; ++i) texts->Add("");
  } else if (codes != nullptr) {
    codes->ReDim(static_cast<uint32_t>(n));
  } else {
    return false;
  }
  if (FieldIndexed(FieldN)) {
    if (texts != nullptr) {
      // The index's texts are upper-cased already.
      TANSIStringList values;
      for (int32_t i = 0; i < n; ++i) values.add("");
      FIM->FillSortData(SortedEntries, &values, 0, FieldN, n, false);
      for (int32_t i = 0; i < n; ++i) texts->SetStrings(i, values.getString(i));
    } else {
      FIM->FillSortData(SortedEntries, SortData, 0, FieldN, n, false);
    }
    return true;
  }
  if (FEditBatch && !WriteEditBatch()) return false;
  // What each record gives: the structure's codes, the integer's key or the upper-cased text.
  struct TValue {
    TSortData Key = UndefinedSortKey();
    AnsiString Text;
    bool Any = false;
  };
  std::vector<TValue> values(static_cast<size_t>(std::min(n, BatchSize)));
  const auto slot = [&](int32_t I) -> TValue& { return values[static_cast<size_t>(I % BatchSize)]; };
  TRecordRun run(*this, SortedEntries, t, n, IsVisual, EngineHasMainWindow());
  bool cancelled = false;
  const bool result = run.Run(
      0, n,
      [&](TFullEntryContent& Content, int32_t I) {
        TValue& out = slot(I);
        out.Any = false;
        TSingleEntry* value = Content.EntryContent(static_cast<uint32_t>(FieldN));
        if (value == nullptr) return;
        if (value->FFieldType == ftv::Structure && codes != nullptr) {
          out.Key = SortKeyOf(value, Content, TSortKeyKind::FillThread, false, 0);
          out.Any = true;
        } else if (value->FFieldType == ftv::Integer && integers != nullptr && !value->IsArrayValue()) {
          out.Key = SortKeyOf(value, Content, TSortKeyKind::FillThread, false, 0);
          out.Any = true;
        } else if (value->FFieldType == ftv::ANSIString && texts != nullptr && !value->IsArrayValue()) {
          out.Text = AnsiUpperCase(value->FS[0]);
          out.Any = true;
        }
      },
      [&](int32_t I, bool Read) {
        TValue& got = slot(I);
        if (!Read || !got.Any) return;
        if (codes != nullptr) {
          if (codes->ValidIndex(static_cast<uint32_t>(I + 1)))
            std::memcpy(codes->ItemPtr(static_cast<uint32_t>(I + 1)), got.Key.data(),
                        std::min<size_t>(codes->ItemSize(), sizeof got.Key));
        } else if (integers != nullptr) {
          integers->setAsLongint(I, got.Key[0]);
        } else {
          texts->SetStrings(I, std::move(got.Text));
        }
      },
      cancelled);
  return result && !cancelled;
}
