#pragma once
// The sort of a database's records (or of a record list) by one or more fields, in the
// background. A 12-byte key is built per record from the first sort field and the records are
// sorted by the keys; then every run of records whose keys cannot tell them apart is sorted again
// by comparing their full values over all sort fields. The data files are read once, in order:
// the full values of the sort fields are kept from that pass for the runs. The sorted physical
// numbers are handed to OnEndLoad on the main thread; a failure (ErrCode -2) or a cancel hands on
// nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recordsets/sort/sortarray.h"
#include "transfer/exportthread.h"

class TSortThread : public TExportThread {
 public:
  // AFieldList: the sort field words (the field's index in the low 16 bits, the sfAscendent,
  // sfCaseSensitive and sfByLength flags in the high ones), copied here.
  TSortThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
              const TInt32List& AFieldList, TDataMoveWindow* AFormMove);
  ~TSortThread() override;

  // Sender: the sorted list of physical record numbers, owned by the thread.
  std::function<void(TObject* Sender)> OnEndLoad;

 protected:
  void Transfer() override;

 private:
  uint32_t FieldIndex(int32_t k) const { return static_cast<uint32_t>(FFieldList.AsLongint(k)) & 0xFFFFu; }
  uint32_t FieldFlags(int32_t k) const { return static_cast<uint32_t>(FFieldList.AsLongint(k)) >> 16; }
  bool BuildKeys();
  // Reads the sort fields' tables of physical record EN with the kept handles, the structures
  // decoded only when a sort field needs them; a failure is posted as ReadRecord posts it.
  // ReadSorted reads the one record; ReadInTurn reads through the read-ahead buffers, for records
  // taken in their files' order, and keeps the sort fields' stored values when FKeepValues is set.
  bool ReadSorted(TFullEntryContent& EC, int32_t EN);
  bool ReadInTurn(TFullEntryContent& EC, int32_t EN);
  // The sort fields of the record read at key position Slot, from the kept values, into EC.
  bool LoadKept(int32_t Slot, TFullEntryContent& EC);
  // A record buffer for the kept run, reused from an earlier run when there is one.
  std::unique_ptr<TFullEntryContent> RunBuffer();
  TSortData KeyOf(TFullEntryContent& Record) const;
  // The first field's order of two keys, descending inverted; undefined values last.
  int CompareKeys(const TSortData& A, const TSortData& B) const;
  void SortKeys(int32_t L, int32_t R);
  // One sort field whose keys order the records completely.
  bool KeysAreExact() const;
  // Runs of equal keys ordered by the full values; false when a record could not be read.
  bool RefineEqualRuns();
  bool KeyIsFull(const TSortData& Key) const;
  bool SortRun(int32_t L, int32_t R);
  bool SortRunPart(int32_t L, int32_t R);
  // The record at a position of the run: kept, or read into Buffer; nil when it cannot be read.
  TFullEntryContent* RunRecord(int32_t Position, TFullEntryContent& Buffer);
  void SwapPositions(int32_t I, int32_t J);
  // The order of two records over all sort fields.
  int CompareRecords(TFullEntryContent& A, TFullEntryContent& B) const;
  // Where one text of a run's record stands in FRunTexts.
  struct TTextSpan {
    size_t Start = 0, Length = 0;
  };
  // The pivot of a partition: its record (kept, or read into TempFullEntry), or its texts.
  struct TPivot {
    TFullEntryContent* Record = nullptr;
    std::vector<TTextSpan> Texts;
  };
  bool TakePivot(int32_t Position, TPivot& Pivot);
  // The order of the record at Position against the pivot; false when it cannot be read.
  bool ComparePosition(int32_t Position, const TPivot& Pivot, int& Result);
  // The texts of the run's records, when every sort field is a single text line: then the
  // records compare by these texts alone, as CompareRecords would order them.
  bool TakeRunTexts(int32_t L, int32_t R);
  int CompareTexts(const TTextSpan* A, const TTextSpan* B) const;
  void ShowStatus(const AnsiString& Status);
  void ShowSortProgress();

  TInt32List FFieldList;
  std::unique_ptr<TFullEntryContent> TempFullEntry;
  int32_t FFirstType = 0;
  bool FDecodeStructures = false;
  int32_t FNMod = 100;
  int64_t FSteps = 0;
  std::vector<TSortData> FKeys;
  std::vector<int32_t> FOrder;
  // The records of the run being sorted, by position from FRunStart, when it is short enough, and
  // buffers of earlier runs.
  static constexpr int32_t MaxCachedRun = 20000;
  std::vector<std::unique_ptr<TFullEntryContent>> FRun, FSpareRun;
  int32_t FRunStart = 0;
  // When runs of equal keys may need the full values, the key pass keeps the stored bytes of the
  // sort fields of every record (FKeptFields: the fields in the order of their tables, then of the
  // sort), so that the runs are compared without reading records again: the bytes of key position
  // i's record are FValues[FValueStarts[i] .. FValueStarts[i + 1]), and FSlot[p] is the key
  // position of the record now at list position p. Past MaxKeptBytes the records are read again.
  static constexpr size_t MaxKeptBytes = size_t{512} << 20;
  bool FKeepValues = false;
  std::vector<uint32_t> FKeptFields;
  std::vector<TFullEntryContent::TValueSpan> FSpans;
  std::vector<uint8_t> FValues;
  std::vector<size_t> FValueStarts;
  std::vector<int32_t> FSlot;
  bool FTextLines = false;
  std::string FRunTexts;
  // Per position of the run from FRunStart, one span of FRunTexts per sort field.
  std::vector<TTextSpan> FRunSpans;
};
