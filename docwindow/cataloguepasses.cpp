#include "docwindow/cataloguepasses.h"

#include <cstring>
#include <functional>
#include <vector>

#include "core/filehelpers.h"
#include "core/textutils.h"
#include "drawing/drawmolecule.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/recordloop.h"

namespace {

// The supplier lists, in the order of the fields the pass looks up.
enum : size_t { kName, kIDs, kWeight, kCompoundIDs, kSalt, kPrice, kGramm, kChemist, kText };
const std::vector<const char*> kSupplierFields = {"SupplierName", "SupplierIDs", "Weight",
                                                  "CompoundIDs",  "Saltdata",    "Price",
                                                  "isGramm",      "chemistData", "Supplier_String"};

// A record of a sub-table belongs to the main-table record of the same number: dropping records
// from the main table alone would give them to other compounds.
void RequireMainTableOnly(const TDBManager& DB) {
  for (int32_t t = 1; t < MaxTables; ++t)
    if (DB.FFileList[static_cast<size_t>(t)])
      throw Exception(
          "The database " + DB.DatabaseName() +
          " keeps fields in sub-tables: its records cannot be dropped or moved between data files.");
}

int32_t MainFileCount(const TDBManager& DB) {
  return DB.FFileList[0] ? DB.FFileList[0]->Count() : 0;
}

// Reads every record of data file Name into Record and hands each to Each.
void ForEachRecord(const AnsiString& Name, TFullEntryContent& Record, const std::function<void()>& Each) {
  const int handle = FileOpen(Name, fmOpenRead);
  if (handle < 0) throw EFOpenError("Cannot open \"" + Name + "\".");
  try {
    for (int32_t k = 1; !IsHandleAtEnd(handle); ++k) {
      if (Record.LoadFromShareFile(handle, true, true, nullptr, 0) < 0)
        throw EReadError("Record " + IntToStr(k) + " of \"" + Name + "\" cannot be read.");
      Each();
    }
  } catch (...) {
    FileClose(handle);
    throw;
  }
  FileClose(handle);
}

// Appends the record with its length word to Target.
void WriteRecord(TFullEntryContent& Record, TMemoryStream& Bytes, TStream& Target) {
  Bytes.SetPosition(0);
  Bytes.SetSize(0);
  int32_t n = 0;
  Bytes.WriteBuffer(&n, 4);
  n = Record.SaveToStream(Bytes, 0);
  if (n <= 0) throw EWriteError("A record could not be written.");
  std::memcpy(Bytes.Memory(), &n, 4);
  Target.WriteBuffer(Bytes.Memory(), n + 4);
}

TSingleEntry& Value(const TFullEntryContent& Record, int32_t Field) {
  return *Record.EntryContent(static_cast<uint32_t>(Field));
}

AnsiString Cell(const TSingleEntry& List, int32_t Row) {
  AnsiString text;
  float number = 0;
  List.GetPropValue(Row, 1, text, number);
  return text;
}

// Empty rows appended, or rows removed from the end, until the list has Count rows.
void SetRowCount(TSingleEntry& List, int32_t Count, const char* Name) {
  while (List.NRow() != Count) {
    const int32_t before = List.NRow();
    if (before < Count) {
      List.AddEmptyRow();
      // The engine's empty text cell is a blank; the rows added here hold no text at all.
      if (List.FFieldType == ftv::ANSIString && List.NRow() > before)
        List.SetPropValue(List.NRow(), 1, "", 0);
    } else
      List.DeleteRow(before);
    if (List.NRow() == before) throw Exception(AnsiString("The field ") + Name + " holds no list of rows.");
  }
}

void TidySuppliers(const TFullEntryContent& Record, const std::vector<int32_t>& Fields) {
  TSingleEntry& names = Value(Record, Fields[kName]);
  const int32_t count = names.NRow();
  for (size_t f = kIDs; f <= kGramm; ++f) SetRowCount(Value(Record, Fields[f]), count, kSupplierFields[f]);
  // The first row of a name keeps its own data; later ones and nameless rows go.
  std::vector<bool> drop(static_cast<size_t>(count) + 1, false);
  for (int32_t i = 1; i <= count; ++i) {
    const AnsiString name = Cell(names, i);
    drop[static_cast<size_t>(i)] = name.empty();
    for (int32_t j = 1; j < i && !drop[static_cast<size_t>(i)]; ++j)
      drop[static_cast<size_t>(i)] = AnsiCompareText(name, Cell(names, j)) == 0;
  }
  for (int32_t i = count; i >= 1; --i)
    if (drop[static_cast<size_t>(i)])
      for (size_t f = kName; f <= kGramm; ++f) Value(Record, Fields[f]).DeleteRow(i);
  const TSingleEntry& ids = Value(Record, Fields[kIDs]);
  SetRowCount(Value(Record, Fields[kChemist]), names.NRow(), kSupplierFields[kChemist]);
  AnsiString text;
  for (int32_t i = 1; i <= names.NRow(); ++i) {
    if (!text.empty()) text += " ";
    text += Cell(names, i) + ": " + Cell(ids, i) + ";";
  }
  Value(Record, Fields[kText]).FS[0] = text;
}

bool HasAtoms(const TFullEntryContent& Record) {
  const TSingleEntry* structure = Record.EntryContent(0);
  return structure && structure->FMolecule && structure->FMolecule->FAtom &&
         structure->FMolecule->FAtom->NAtoms() > 0;
}

[[noreturn]] void ChangeFailed(const TDBManager& DB) {
  if (DB.FChangeUnfinished)
    throw EWriteError(
        "The data files of " + DB.DatabaseName() +
        " could not all be put in place; the change is finished when the database is opened again.");
  throw EWriteError("The new data files of " + DB.DatabaseName() +
                    " could not be written or put in place; every data file is as it was.");
}

bool Cancelled(const TDisplayRecCancelEvent& Progress, int32_t Total, int32_t Current) {
  bool cancel = false;
  if (Progress) Progress(nullptr, Total, Current, cancel);
  return cancel;
}

}  // namespace

bool PassMayChange(TDBManager& DB) {
  return !DB.FIsReadOnly && !DB.FChangeUnfinished && DB.EditAccess();
}

TPassEnd ConsolidateSupplierRows(TDBManager& DB, const TDisplayRecCancelEvent& Progress) {
  const std::vector<int32_t> fields = RequireFields(DB, kSupplierFields);
  RequireMainTableOnly(DB);
  const int32_t count = MainFileCount(DB);
  TFullEntryContent record(DB.FDBContent.get(), DB.FAllList, 0, 0);
  TMemoryStream bytes;
  TDataFileChange change(DB, 0);
  int32_t last = 0, inLast = 0;  // the new data file being written and its records
  TStream* out = &change.NewFile(0, 0);
  for (int32_t n = 0; n < count; ++n) {
    const AnsiString name = DB.DataFileName(0, n);
    if (!FileExists(name)) continue;
    ForEachRecord(name, record, [&] {
      TidySuppliers(record, fields);
      if (!HasAtoms(record)) return;
      if (inLast == MaxRecordsPerDataFile) {
        // A change of many files keeps few open.
        if (!change.FinishNewFiles()) ChangeFailed(DB);
        out = &change.NewFile(0, ++last);
        inLast = 0;
      }
      WriteRecord(record, bytes, *out);
      ++inLast;
    });
    if (Cancelled(Progress, count, n + 1)) return TPassEnd::Cancelled;
  }
  for (int32_t n = last + 1; n < count; ++n)
    if (FileExists(DB.DataFileName(0, n))) change.RemoveFile(0, n);
  if (!change.Commit()) ChangeFailed(DB);
  DB.ReloadAddressLists();
  return TPassEnd::Done;
}

TPassEnd RenumberCompoundIDs(TDBManager& DB, const AnsiString& LastID,
                             const TDisplayRecCancelEvent& Progress) {
  if (LastID.empty())
    throw Exception("No last compound identifier was given: the records of " + DB.DatabaseName() +
                    " keep their identifiers.");
  const int32_t field = RequireFields(DB, {"compoundID"})[0];
  const int32_t count = MainFileCount(DB);
  TFullEntryContent record(DB.FDBContent.get(), DB.FAllList, 0, 0);
  TMemoryStream bytes;
  AnsiString id = LastID;
  bool changed = false;
  try {
    for (int32_t n = 0; n < count; ++n) {
      const AnsiString name = DB.DataFileName(0, n);
      if (!FileExists(name)) continue;
      TDataFileChange change(DB, n);
      TStream& out = change.NewFile(0);
      ForEachRecord(name, record, [&] {
        IncrementIDText(id);
        Value(record, field).FS[0] = id;
        WriteRecord(record, bytes, out);
      });
      if (!change.Commit()) ChangeFailed(DB);
      changed = true;
      if (Cancelled(Progress, count, n + 1)) {
        DB.ReloadAddressLists();
        return TPassEnd::Cancelled;
      }
    }
  } catch (...) {
    // The engine reads the files already exchanged as they now are.
    if (changed && !DB.FChangeUnfinished) DB.ReloadAddressLists();
    throw;
  }
  if (changed) DB.ReloadAddressLists();
  return TPassEnd::Done;
}
