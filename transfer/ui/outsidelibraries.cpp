/*
 * Loads a shared library at run time and exchanges database records with it through callbacks. On
 * export the library receives a field list and pulls records through PullRecord, which has
 * GetRecordData turn the record shown in the navigator into strings and global memory blocks and
 * then step forward. On import the library hands its values to PushRecord, which passes them on to
 * ImportRecordData. The library handle and both entry points sit in one shared static, so
 * LoadSqlExportLibrary must have succeeded before either exchange can take place.
 */
#include "transfer/ui/outsidelibraries.h"

#include <algorithm>
#include <memory>

#include "core/int32list.h"
#include "core/story.h"
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/standins/quorvel/quorvel.h"
#include "printing/fieldmetafile.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/exportitems.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/tableimport.h"

namespace {

constexpr int32_t sUpdateForbidden = 5046;

// An entry point can be null while Handle is set, because GetProcAddress returns null for a name
// it does not find; callers therefore test the pointer they need, not the handle.
struct TSqlExportLibrary {
  HMODULE Handle = nullptr;
  TExportToSQLProc ExportToSQL = nullptr;
  TImportDataProc ImportData = nullptr;
};

TSqlExportLibrary& SqlLibrary() {
  static TSqlExportLibrary library;
  return library;
}

// What the record callback of one export keeps between its calls.
struct TRecordSource {
  TMDIChild& Child;
  // The objects of this list are global memory handles, which the list itself does not free; the
  // destructor releases those of the last record.
  TStringList Data;
  int32_t Moves = 0;
  ~TRecordSource() { ClearRecordData(Data); }
};

// Data points at the source's own list, so its contents hold only until the next call, which
// clears them. A false result still comes with a filled list.
bool PullRecord(void* Context, const std::vector<int32_t>& Fields, TStringList*& Data) {
  auto& source = *static_cast<TRecordSource*>(Context);
  Data = &source.Data;
  return GetRecordData(source.Child, Fields, source.Data, source.Moves);
}

// Context is the window itself here, not a TRecordSource as in PullRecord; it must match what
// ImportExcelAccess passes.
int32_t PushRecord(void* Context, const AnsiString& IDFieldName, const AnsiString& IDFieldValue,
                   const std::vector<int32_t>& Fields, const TStringList& Data, int32_t ImportType) {
  TInt32List list;
  for (const int32_t field : Fields) list.Add(field);
  return ImportRecordData(*static_cast<TMDIChild*>(Context), IDFieldName, IDFieldValue, list, Data,
                          ImportType);
}

bool IsRealType(int32_t Type) {
  return Type == ftv::Real || Type == ftv::RealUnits;
}

// An undefined value becomes an empty string rather than a number. The float is widened before
// printing, so 0.1 comes out as 0.100000001490.
AnsiString FixedText(float Value) {
  return IsUndefReal(Value) ? AnsiString() : Format("%.12f", static_cast<double>(Value));
}

// The value of a scalar field as the library gets it.
AnsiString ValueText(TFullEntryContent& Record, TSingleEntry& Value) {
  if (Value.IsEmpty()) return "";
  const int32_t type = Value.FFieldType;
  if (type == ftv::Calculated) return FixedText(CalculatedValue(Record, Value));
  if (type == ftv::Text) return Value.FText ? *Value.FText : AnsiString();
  if (IsRealType(type)) return FixedText(Value.FR[0]);
  AnsiString text = Value.AsString();
  // Spaces are dropped, so "C6 H12 O6" goes out as "C6H12O6".
  if (type == ftv::BruttoFormula) std::erase(text, ' ');
  return text;
}

// Fields whose values go out as pictures: arrays and the kinds without a text.
bool PictureValue(const TSingleEntry& Value) {
  const int32_t type = Value.FFieldType;
  return Value.IsArrayValue() || type == ftv::Picture || type == ftv::Object || type == ftv::Function ||
         type == ftv::PackedArray || type == ftv::ChemStructure;
}

// A new block holding the bytes; nil for none or when memory runs out.
HGLOBAL SharedBlock(const std::string& Bytes) {
  if (Bytes.empty()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Bytes.size());
  if (!block) return nullptr;
  // The block is movable, so its handle must be locked to get an address to copy to.
  std::copy_n(Bytes.data(), Bytes.size(), static_cast<char*>(GlobalLock(block)));
  GlobalUnlock(block);
  return block;
}

// Field 0 goes out as the molecule's own stream, other fields as a drawn metafile. A standard
// exception becomes a null block, so one value that cannot be drawn does not end the export.
HGLOBAL PictureBlock(TFullEntryContent& Record, int32_t Field) {
  try {
    if (Field == 0) {
      TDrawMolecule* molecule = Record.GetEntryContent(0)->FMolecule.get();
      if (!molecule) return nullptr;
      TMemoryStream stream;
      molecule->SaveToStream(stream);
      return SharedBlock(
          std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())));
    }
    // A square of 100 pixels: a height of 0 would draw nothing.
    const std::unique_ptr<TMetafile> picture =
        FieldToMetafile(Record, Field, 100, 100, 1, 1, false, false, true, 100);
    return picture ? SharedBlock(picture->SaveToBytes()) : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The window's record that the navigator shows, read into the engine's record buffer; nil when none.
TFullEntryContent* ShownRecord(TMDIChild& Child) {
  // Record numbers start at 1 and list positions at 0: record 1 is read from element 0. The
  // manager keeps ownership of the returned entry.
  const int32_t current = Child.DBNavigator()->CurrentRecord();
  TEnumerator* list = Child.ENumerator();
  if (current < 1 || current > list->Count()) return nullptr;
  TDBManager* manager = Child.Manager();
  return manager->ReadEntry(list->getAsLongint(current - 1)) ? manager->FOneEntry.get() : nullptr;
}

void FirstRecord(TMDIChild& Child) {
  if (Child.DBNavigator()->RecordCount() > 0) Child.DBNavigator()->SetCurrentRecord(1);
}

}  // namespace

void LoadSqlExportLibrary() {
  TSqlExportLibrary& library = SqlLibrary();
  const AnsiString name = ProgramFolder() + "Quorvel.so";
  if (library.Handle || !FileExists(name)) return;
  library.Handle = LoadLibrary(name);
  if (!library.Handle) return;
  library.ExportToSQL = reinterpret_cast<TExportToSQLProc>(GetProcAddress(library.Handle, "ExportToSQL"));
  library.ImportData = reinterpret_cast<TImportDataProc>(GetProcAddress(library.Handle, "ImportData"));
}

bool SqlExportAvailable() {
  return SqlLibrary().ExportToSQL != nullptr;
}

// Clearing the whole structure leaves no pointers into the unloaded library and lets
// LoadSqlExportLibrary load it again.
void FreeSqlExportLibrary() {
  TSqlExportLibrary& library = SqlLibrary();
  if (library.Handle) FreeLibrary(library.Handle);
  library = {};
}

// The blocks must be freed before Clear, which drops their handles. Plain text items carry a zero
// object and are skipped.
void ClearRecordData(TStringList& Data) {
  for (int32_t i = 0; i < Data.Count(); ++i)
    if (auto block = reinterpret_cast<HGLOBAL>(ObjToInt(Data.Objects(i)))) GlobalFree(block);
  Data.Clear();
}

// Adds one item per requested field, in the order of Fields, with an empty string where there is
// no value, so positions keep matching. Pictures carry the field number as text and the block as
// object.
bool GetRecordData(TMDIChild& Child, const std::vector<int32_t>& Fields, TStringList& Data, int32_t& Moves) {
  ClearRecordData(Data);
  TFullEntryContent* record = ShownRecord(Child);
  for (const int32_t k : Fields) {
    TSingleEntry* value = record ? record->GetEntryContent(static_cast<uint32_t>(k)) : nullptr;
    if (!value) {
      Data.Add("");
    } else if (k != 0 && !PictureValue(*value)) {
      Data.Add(ValueText(*record, *value));
    } else {
      Data.AddObject(IntToStr(k), IntToObj(reinterpret_cast<intptr_t>(PictureBlock(*record, k))));
    }
  }
  // Stepping comes after the values are read, since it changes the shown record. With three
  // records, starting at the first, the calls return true, true, false and Moves ends at 2.
  TZOVNavigator* navigator = Child.DBNavigator();
  if (navigator->CurrentRecord() >= navigator->RecordCount()) return false;
  navigator->SetCurrentRecord(navigator->CurrentRecord() + 1);
  ++Moves;
  return true;
}

void ExportExcelAccess(TMDIChild& Child) {
  TDBManager* manager = Child.Manager();
  if (!manager->ExportAccess()) return;
  TStringList fields;
  const TFullDBContent& content = *manager->FDBContent;
  // Each object packs the field type into the high 16 bits and the field's index into the low 16:
  // type 3 at index 5 gives 196613.
  for (int32_t i = 0; i < content.Count(); ++i)
    if (const TSingleBase* field = content.GetItem(i); ExchangedField(field))
      fields.AddObject(field->FieldName, IntToObj((field->FieldType << 16) | (i & 0xFFFF)));
  FirstRecord(Child);
  TSqlExportLibrary& library = SqlLibrary();
  if (!library.ExportToSQL) return;
  // The source must outlive the library call, which holds its address as context.
  TRecordSource source{Child, {}, 0};
  library.ExportToSQL(manager->DatabaseName().c_str(), &fields, Child.DBNavigator()->RecordCount(),
                      {&source, PullRecord});
}

void ImportExcelAccess(TMDIChild& Child) {
  TDBManager* manager = Child.Manager();
  if (!Child.UpdateEnable()) {
    const AnsiString text = GetResString(sUpdateForbidden);
    if (Child.DisplayMessage()) MessageDlg(text, mtWarning, {mbOK});
    StoryAdd(&Child, text);
    return;
  }
  // A temporary database is refused by an exception, whereas forbidden updates above end with a
  // logged message and a normal return.
  if (manager->FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  TStringList fields;
  ImportableFields(*manager->FDBContent, fields);
  FirstRecord(Child);
  TSqlExportLibrary& library = SqlLibrary();
  if (!library.ImportData) return;
  library.ImportData(manager->DatabaseName().c_str(), &fields, {&Child, PushRecord});
  manager->SetNewEditDate();
  Child.ExtractAllData();
}

void ExportAccessExcelJet(TMDIChild& Child, const AnsiString& FN) {
  if (!Child.SaveModifications() || Child.DBNavigator()->RecordCount() < 1) return;
  const bool access = UpperCase(FN).find(".MDB") != AnsiString::npos;
  // Declared before the dialog, which holds its address, so that it is destroyed after it.
  TInt32List chosen;
  const auto dialog =
      std::make_unique<TFormSelectField>(&Child, Child.Manager()->FDBContent.get(), true, true, true, false,
                                         false, !access, access, &chosen, false, false, false, true);
  if (dialog->ShowModal() != mrOk) return;
  // No library on this platform writes these targets: the command ends after its dialog.
}
