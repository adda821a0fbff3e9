#pragma once
// Delimited list export in the background: chosen fields of each record as one line of a text
// file, with an optional line of column names, or in set-file form with a "*E*" header line of its
// own. Besides fields, a column may hold the record's physical number or its likeness value from
// the last similarity search. An existing target is replaced only once the new file is complete.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/types.h"
#include "transfer/exporttarget.h"
#include "transfer/exportthread.h"

class TFloatListar;
class TFullEntryContent;
class TInt32List;
class TSingleEntry;

// The column markers of the two computed columns.
inline constexpr int32_t lcRecordNumber = 2147483647;
inline constexpr int32_t lcLikeness = 1000000;

// The warning posted for a record whose cells are all empty (with its physical number).
inline constexpr char sListRecordEmpty[] =
    "Warning! Data for physical entry %d are absent - they were not included to list file.";

// The name the list is written under: a name without any dot gets ".txt" for a delimiter that
// begins with a blank or ".", ".csv" for one that begins with ","; other delimiters, names with a
// dot anywhere in their path and the set-file form keep the name.
AnsiString ListFileName(const AnsiString& FileName, const AnsiString& Delimiter, bool IsMDLList);

class TListThread : public TExportThread {
 public:
  // Created suspended (Start starts it); the lists belong to the thread. ASelField: the columns in
  // order (field indexes, lcRecordNumber, lcLikeness; nil: nothing is written). ARealStyle (may be
  // nil): per column the decimals of real values, -1 general format. RFactors (may be nil): the
  // likeness values, 1-based by the record's position in the list. Delimiter: a tab when empty.
  // IsMDLList: the set-file form (the "*E*" header, always the column names).
  TListThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
              TDataMoveWindow* AFormMove, std::unique_ptr<TInt32List> ASelField,
              std::unique_ptr<TInt32List> ARealStyle, std::unique_ptr<TFloatListar> RFactors,
              const AnsiString& Delimiter, bool SaveFieldNames, bool IsMDLList, char ADecimalSeparator,
              char ATextSeparator);
  ~TListThread() override;

 protected:
  void Transfer() override;

  // Record EN into FEntry, from the index or the data files; false (posted) when it is not read.
  bool ReadListed(int32_t EN);
  // The cell of column Column appended to Line.
  void AppendCell(TFullEntryContent& Entry, AnsiString& Line, size_t Column, int32_t J, int32_t EN) const;

  std::unique_ptr<TInt32List> FSelField;
  std::unique_ptr<TInt32List> FRealStyle;
  // Read on the main thread at the start: the field names and the database's record count.
  std::vector<AnsiString> FFieldNames;
  int32_t FPhysicalCount = 0;

 private:
  // The header lines; false when they could not be written.
  bool WriteHeader();
  // One record after another, on this thread alone (lists filled from the index).
  void TransferInTurn();
  // Batches of records: their stored bytes are read here, decoded and made lines by Workers more
  // threads and this one, and written here in the list's order.
  void TransferInBatches(int32_t Workers);
  // The line of record EN at position J of the list from Entry into Line; false when its cells are
  // all empty.
  bool RecordLine(TFullEntryContent& Entry, AnsiString& Line, int32_t J, int32_t EN) const;
  AnsiString RealCell(size_t Column, float Value) const;
  // A text's trimmed, non-empty lines, joined by the text separator, appended to Line.
  void AppendText(AnsiString& Line, TSingleEntry& Value) const;
  // Line J (record EN) written, or the warning for an empty one, and the progress; false when the
  // file can no longer be written.
  bool PutLine(int32_t J, int32_t EN, bool Any, const AnsiString& Line);

  std::unique_ptr<TFloatListar> FRFactors;
  AnsiString FDelimiter;
  char FDecimalSeparator;
  char fDelimText;
  bool FSaveFieldNames;
  bool FIsMDLList;
  TExportTarget FTarget;
  bool FDecodeStructures = false;
  AnsiString FLine;  // reused for every line
};
