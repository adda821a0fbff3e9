/*
 * Writes the chosen columns of the listed records as delimited text, one line a record in list
 * order. The constructor works out from the columns which tables must be read and whether
 * structures must be decoded; Transfer then opens the target, writes the header and picks one of
 * two ways through the records. Small lists, indexed columns and single-core machines go record by
 * record, larger ones in batches decoded by several threads. Both ways form lines with RecordLine
 * and hand them to PutLine on the list's own thread, which alone writes to the file and sets the
 * error code.
 */
#include "transfer/listthread.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <thread>

#include "core/int32list.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/indexmanager.h"
#include "molecule/formula.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/exportitems.h"

namespace {

constexpr int32_t BufferSize = 65500;
// Records decoded together, and the most threads that decode them besides the list's own.
constexpr int32_t BatchSize = 1024;
constexpr int32_t MaxWorkers = 7;

bool IsField(int32_t Column) {
  return Column != lcRecordNumber && Column != lcLikeness && Column >= 0;
}

void Replace(AnsiString& Text, char From, char To) {
  if (From == To) return;
  for (char& c : Text)
    if (c == From) c = To;
}

}  // namespace

AnsiString ListFileName(const AnsiString& FileName, const AnsiString& Delimiter, bool IsMDLList) {
  // "hits" becomes "hits.csv" with a comma and "hits.txt" with a blank or a full stop; with a tab
  // or a semicolon it stays "hits".
  if (IsMDLList || FileName.find('.') != AnsiString::npos || Delimiter.empty()) return FileName;
  if (Delimiter[0] == ' ' || Delimiter[0] == '.') return FileName + ".txt";
  if (Delimiter[0] == ',') return FileName + ".csv";
  return FileName;
}

TListThread::TListThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
                         TDataMoveWindow* AFormMove, std::unique_ptr<TInt32List> ASelField,
                         std::unique_ptr<TInt32List> ARealStyle, std::unique_ptr<TFloatListar> RFactors,
                         const AnsiString& Delimiter, bool SaveFieldNames, bool IsMDLList,
                         char ADecimalSeparator, char ATextSeparator)
    : TExportThread(ListFileName(AFileName, Delimiter.empty() ? AnsiString("\t") : Delimiter, IsMDLList),
                    AManager, AListEntries, AFormMove),
      FSelField(std::move(ASelField)),
      FRealStyle(std::move(ARealStyle)),
      FRFactors(std::move(RFactors)),
      FDelimiter(Delimiter.empty() ? AnsiString("\t") : Delimiter),
      FDecimalSeparator(ADecimalSeparator),
      fDelimText(ATextSeparator),
      FSaveFieldNames(SaveFieldNames),
      FIsMDLList(IsMDLList) {
  if (!FSelField) return;
  // The tables of the chosen fields are read; with every column an indexed field other than a
  // text line, no data file is read at all.
  TInt32List needed;
  const int32_t fieldCount = AManager->FDBContent ? AManager->FDBContent->Count() : 0;
  // One item per field, 0 until a column asks for it; MarkTablesNeeded turns these marks into the
  // tables to read.
  for (int32_t i = 0; i < fieldCount; ++i) needed.Add(0);
  const TIndexManager* index = AManager->IndexManager();
  bool allIndex = index != nullptr && FSelField->Count() > 0;
  for (int32_t c = 0; c < FSelField->Count(); ++c) {
    const int32_t column = FSelField->AsLongint(c);
    // Record number, likeness and columns beyond the fields have no field to look up; one of them
    // is enough to rule out the way through the index alone.
    if (!IsField(column) || column >= fieldCount) {
      allIndex = false;
      continue;
    }
    needed.setAsLongint(column, 1);
    const TSingleBase* field = AManager->FDBContent->GetItem(column);
    // Structures, and what is drawn or weighed from them, need the atoms and bonds; every other
    // value is read as stored, with the structures before it read over.
    FDecodeStructures =
        FDecodeStructures ||
        (field != nullptr && (field->FieldType == ftv::Structure || field->FieldType == ftv::ChemStructure ||
                              field->FieldType == ftv::Reaction || field->FieldType == ftv::Calculated));
    allIndex =
        allIndex && field != nullptr && field->FieldType != ftv::ANSIString && index->GetIsIndexField(column);
  }
  FTableDataNeeded = {false, false, false, false};
  MarkTablesNeeded(*AManager, needed, FTableDataNeeded);
  FAllIndex = allIndex;
}

TListThread::~TListThread() = default;

void TListThread::Transfer() {
  if (!FSelField) return;
  TIOCheckScope noRaise(false);
  // Names and count are fetched once through Synchronize before any writing, and WriteHeader uses
  // these copies.
  Synchronize([this] {
    FFieldNames = FieldNames(*FManagerBase);
    FPhysicalCount = GetPhysicalCount();
  });
  if (!FTarget.Open(FFileName, false, BufferSize)) {
    // The code is -2 when the target cannot be opened or a record cannot be read, and -1 when
    // writing fails.
    FErrCode = -2;
    return;
  }
  if (!WriteHeader()) {
    FErrCode = -1;
    return;
  }
  const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
  // One core is left to the list's own thread, which decodes too: 4 cores give 3 workers, 16 give
  // 7. A core count of 0, meaning unknown, gives none.
  const int32_t workers = std::clamp(cores - 1, 0, MaxWorkers);
  if (FAllIndex || workers == 0 || FTotalNumber < 2 * BatchSize)
    TransferInTurn();
  else
    TransferInBatches(workers);
  // Complete is called only for a full, error-free run; every other outcome goes straight to
  // Abandon.
  if (FErrCode == 0 && !Terminated() && !FTarget.Complete()) FErrCode = -1;
  // A cancelled or failed export leaves an older file of that name as it was.
  FTarget.Abandon();
}

void TListThread::TransferInTurn() {
  for (int32_t j = 1; j <= FTotalNumber && !Terminated(); ++j) {
    // J counts from 1 and the list from 0; without a list the position is the record number.
    const int32_t en = FListEntries ? FListEntries->AsLongint(j - 1) : j;
    if (!ReadListed(en)) {
      FErrCode = -2;
      return;
    }
    const bool any = RecordLine(*FEntry, FLine, j, en);
    if (!PutLine(j, en, any, FLine)) return;
  }
}

// Each batch has three steps: this thread reads the stored blocks into memory, all threads decode
// them, and this thread writes the lines in order. Files and target are thus touched by one thread
// only. The workers wait at the barrier except during the middle step, and the shared variables
// are changed only while they wait.
void TListThread::TransferInBatches(int32_t Workers) {
  // A record of the batch: its stored tables (Blocks[First, First + Count)), and what the decoding
  // made of them. Undecoded records are read again here, from the files, as one at a time would be.
  struct TRecord {
    int32_t EN = 0;
    size_t First = 0, Count = 0;
    bool Stored = false, Decoded = false, Any = false;
    AnsiString Line;
  };
  struct TBlock {
    int32_t Table;
    // An offset and not a pointer, because bytes may move as it grows.
    size_t Offset;
    int32_t Size;
  };
  std::vector<TRecord> records(static_cast<size_t>(BatchSize));
  std::vector<TBlock> blocks;
  std::vector<uint8_t> bytes;
  size_t batchCount = 0;
  int32_t batchFirst = 1;
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};

  const auto decode = [&](TFullEntryContent& entry) {
    // Each thread draws the next index from the shared counter, so no record is decoded twice and
    // a slow one does not hold up the others.
    for (size_t i = next++; i < batchCount; i = next++) {
      TRecord& r = records[i];
      r.Decoded = false;
      if (!r.Stored) continue;
      // An exception leaving a worker thread would end the program. The record is only marked as
      // not decoded, and the writing step reads it again, where an error can be raised normally.
      try {
        bool ok = true;
        for (size_t b = r.First; ok && b < r.First + r.Count; ++b)
          ok = entry.LoadFromMemoryAt(bytes.data() + blocks[b].Offset, blocks[b].Size, FDecodeStructures,
                                      FDecodeStructures, blocks[b].Table) >= 0;
        if (ok) r.Any = RecordLine(entry, r.Line, batchFirst + static_cast<int32_t>(i), r.EN);
        r.Decoded = ok;
      } catch (...) {
        r.Decoded = false;
      }
    }
  };

  std::vector<std::unique_ptr<TFullEntryContent>> entries;
  // Decoding fills the entry, so each worker needs its own; the list's own thread uses FEntry.
  for (int32_t w = 0; w < Workers; ++w)
    entries.push_back(
        std::make_unique<TFullEntryContent>(FManagerBase->FDBContent.get(), FManagerBase->FAllList, 0, 0));
  std::barrier sync(Workers + 1);
  // Declared after the barrier, the entries and the buffers, so that it is destroyed first and its
  // threads are joined while these still exist.
  std::vector<std::jthread> pool;
  for (int32_t w = 0; w < Workers; ++w)
    pool.emplace_back([&, w] {
      for (;;) {
        sync.arrive_and_wait();
        // Tested only after the first of the two waits, so a worker can be stopped only between
        // batches.
        if (stop) return;
        decode(*entries[static_cast<size_t>(w)]);
        sync.arrive_and_wait();
      }
    });
  // Every way out must pass here once while the workers stand at the first wait; otherwise joining
  // them would never end. That holds for exceptions too, since decode lets none out between the
  // two waits.
  const auto release = [&] {
    stop = true;
    sync.arrive_and_wait();
  };

  try {
    for (batchFirst = 1; batchFirst <= FTotalNumber && !Terminated(); batchFirst += BatchSize) {
      // 2500 records make batches of 1024, 1024 and 452.
      batchCount = static_cast<size_t>(std::min(BatchSize, FTotalNumber - batchFirst + 1));
      blocks.clear();
      bytes.clear();
      for (size_t i = 0; i < batchCount; ++i) {
        const int32_t j = batchFirst + static_cast<int32_t>(i);
        TRecord& r = records[i];
        r.EN = FListEntries ? FListEntries->AsLongint(j - 1) : j;
        r.First = blocks.size();
        int32_t entry = 0;
        r.Stored = LocateRecord(r.EN, entry);
        for (int32_t t = 0; r.Stored && t < MaxTables; ++t) {
          if (!FTableDataNeeded[t]) continue;
          int32_t length = -1;
          const uint8_t* block = ReadBlock(t, entry, length);
          // One unreadable block makes the whole record not stored; decode then skips it and the
          // writing step tries it again.
          r.Stored = block != nullptr;
          if (!r.Stored) break;
          // The offset is taken before the bytes are added, so it marks the block's start.
          blocks.push_back({t, bytes.size(), length + 4});
          bytes.insert(bytes.end(), block, block + length + 4);
        }
        r.Count = blocks.size() - r.First;
      }
      // Must be reset before the wait that lets the workers go, or they would find the counter
      // used up.
      next = 0;
      sync.arrive_and_wait();
      decode(*FEntry);
      sync.arrive_and_wait();
      for (size_t i = 0; i < batchCount; ++i) {
        const int32_t j = batchFirst + static_cast<int32_t>(i);
        if (Terminated()) break;
        TRecord& r = records[i];
        // The fallback runs in list order, so an unreadable record stops the export with all lines
        // before it already handed over, as in TransferInTurn.
        if (!r.Decoded) {
          if (!ReadRecord(*FEntry, r.EN)) {
            FErrCode = -2;
            release();
            return;
          }
          r.Any = RecordLine(*FEntry, r.Line, j, r.EN);
        }
        if (!PutLine(j, r.EN, r.Any, r.Line)) {
          release();
          return;
        }
      }
    }
  } catch (...) {
    release();
    throw;
  }
  release();
}

// An empty record gets a message instead of a line, so the file can hold fewer lines than the list
// has records. Progress is shown at every tenth record, but write errors are checked at each one.
bool TListThread::PutLine(int32_t J, int32_t EN, bool Any, const AnsiString& Line) {
  if (Any)
    Writeln(FTarget.File(), Line);
  else
    PostError(Format(sListRecordEmpty, EN));
  FIndex = J;
  if (J % 10 == 0) ShowProgress();
  if (FTarget.WritesOk()) return true;
  FErrCode = -1;
  return false;
}

bool TListThread::WriteHeader() {
  if (FIsMDLList) {
    // The program's component name stays empty, so two blanks follow the date.
    Writeln(FTarget.File(), "*E*" + Format("%9d", FTotalNumber) + AnsiString(10, ' ') +
                                FormatDateTime("ddddd", Now()) + "  " + FManagerBase->DatabaseName() + " " +
                                IntToStr(FPhysicalCount));
  }
  if (FSaveFieldNames || FIsMDLList) {
    AnsiString names;
    for (int32_t c = 0; c < FSelField->Count(); ++c) {
      const int32_t column = FSelField->AsLongint(c);
      if (c > 0) names += FDelimiter;
      if (column == lcRecordNumber)
        names += "<Entry number>";
      else if (column == lcLikeness)
        names += "MATCH";
      else if (column >= 0 && static_cast<size_t>(column) < FFieldNames.size())
        names += FFieldNames[static_cast<size_t>(column)];
    }
    Writeln(FTarget.File(), names);
  }
  return FTarget.WritesOk();
}

bool TListThread::ReadListed(int32_t EN) {
  if (FAllIndex) return ReadRecord(*FEntry, EN);
  // The records lie in the data files in the order they are read: through the read-ahead buffers.
  return ReadRecordAhead(*FEntry, EN, FDecodeStructures);
}

// Runs on several threads at once, so it may change only Entry and Line, which belong to the
// caller. Delimiters do not count as content: three empty columns give two delimiters and false,
// while "a", "" and "c" keep the empty middle cell and give true.
bool TListThread::RecordLine(TFullEntryContent& Entry, AnsiString& Line, int32_t J, int32_t EN) const {
  Line.clear();
  bool anything = false;
  for (int32_t c = 0; c < FSelField->Count(); ++c) {
    if (c > 0) Line += FDelimiter;
    const size_t before = Line.size();
    AppendCell(Entry, Line, static_cast<size_t>(c), J, EN);
    anything = anything || Line.size() > before;
  }
  return anything;
}

void TListThread::AppendCell(TFullEntryContent& Entry, AnsiString& Line, size_t Column, int32_t J,
                             int32_t EN) const {
  const int32_t column = FSelField->AsLongint(static_cast<int32_t>(Column));
  if (column == lcRecordNumber) {
    Line += IntToStr(EN);
    return;
  }
  if (column == lcLikeness) {
    // Likeness goes by the position J in the list, not by the record number; a position without a
    // value leaves the cell empty.
    if (!FRFactors || J < 1 || static_cast<uint32_t>(J) > FRFactors->MaxIndex()) return;
    AnsiString text = RealToTextStyle(4, FRFactors->Data(static_cast<uint32_t>(J)));
    Replace(text, '.', FDecimalSeparator);
    Line += text;
    return;
  }
  TSingleEntry* value = column >= 0 ? Entry.GetEntryContent(static_cast<uint32_t>(column)) : nullptr;
  if (value == nullptr) return;
  switch (value->FFieldType) {
    case ftv::Calculated: {
      const AnsiString equation = value->FSingleField ? value->FSingleField->SimpleEquation : AnsiString();
      if (equation.find("BRUTTOFORMULA") != AnsiString::npos) {
        TFormula formula{};
        CalculateFormulaField(equation, Entry, -1, formula);
        Line += FormulaToString(formula);
        return;
      }
      Line += RealCell(Column, CalculatedValue(Entry, *value));
      return;
    }
    case ftv::Text:
      AppendText(Line, *value);
      return;
    case ftv::ANSIString:
      // A text line is its stored text, copied once.
      if (value->IsArrayValue() || value->FIsRange) break;
      Line += value->FS[0];
      return;
    case ftv::Real:
    case ftv::RealUnits:
      // Only a single number can follow the column's number style; arrays and ranges keep the text
      // of GridString and just get the decimal separator.
      if (!value->FIsRange && value->FArraySize == 0) {
        Line += RealCell(Column, value->AsSingle());
        return;
      }
      {
        AnsiString text = value->GridString(-1);
        Replace(text, '.', FDecimalSeparator);
        Line += text;
        return;
      }
    default:
      break;
  }
  AnsiString text = value->GridString(-1);
  if (value->FFieldType == ftv::BruttoFormula) std::erase(text, ' ');
  Line += text;
}

AnsiString TListThread::RealCell(size_t Column, float Value) const {
  // An undefined number leaves the cell empty, so it does not count as content in RecordLine.
  if (IsUndefReal(Value)) return "";
  // The style -1 stands for no style of its own, also for columns beyond the end of the style
  // list.
  const int32_t style = FRealStyle && Column < static_cast<size_t>(FRealStyle->Count())
                            ? FRealStyle->AsLongint(static_cast<int32_t>(Column))
                            : -1;
  AnsiString text = style >= 0 ? RealToTextStyle(style, Value) : RealToText(Value);
  Replace(text, '.', FDecimalSeparator);
  return text;
}

void TListThread::AppendText(AnsiString& Line, TSingleEntry& Value) const {
  const AnsiString text = Value.AsText();
  // Remembers where this cell begins, so that the separator goes between its own lines and not
  // after the cells before it.
  const size_t first = Line.size();
  size_t start = 0;
  while (start <= text.size()) {
    // CR and LF each end a line, and the empty line between them is dropped: "ab\r\n\r\n cd" with
    // the separator "|" gives "ab|cd".
    size_t end = text.find_first_of("\r\n", start);
    if (end == AnsiString::npos) end = text.size();
    const AnsiString line = Trim(text.substr(start, end - start));
    if (!line.empty()) {
      if (Line.size() > first) Line += fDelimText;
      Line += line;
    }
    // After the last line this passes the text's size, which ends the loop.
    start = end + 1;
  }
}
