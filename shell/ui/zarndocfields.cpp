// The document object's members on the fields and values of the window's records. Every index a
// client passes is checked before use; record data go out only with the database's export right
// and come in only with its edit right, and a refusal gives the member's empty answer.
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "molecule/atomarray.h"
#include "molecule/drawingservices.h"
#include "molecule/formula.h"
#include "platform/gui/comctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/recordstrings.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/plugintypes.h"
#include "schema/viewform.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/zarndocobject.h"

namespace {

TDataControl* ControlOf(const TSingleForm& Item) {
  return dynamic_cast<TDataControl*>(Item.FControlStore);
}

// The calculated value's text: a gross formula for a "BRUTTOFORMULA" equation, else the number
// as a single-precision real in general format (empty when undefined).
AnsiString CalculatedText(TSingleEntry& Value, TFullEntryContent& Record) {
  const AnsiString& equation = Value.FSingleField->SimpleEquation;
  if (UpperCase(equation).find(GetResString(sBruttoFormula)) != AnsiString::npos) {
    TFormula formula{};
    CalculateFormulaField(equation, Record, NoRow, formula);
    return FormulaToString(formula);
  }
  return RealToText(CalculateFieldValue(equation, Record, NoRow, 0));
}

// The records a part of maxFieldValue's reading holds at least.
constexpr int32_t kMaxValuePart = 20000;

// The greatest value of an integer or text line field over the records taken: an integer above
// the greatest so far, or a text greater by its 16-bit code units; an equal one taken later does
// not replace it.
class TGreatestValue {
 public:
  explicit TGreatestValue(bool Integer) : FIntegerField(Integer) {}
  void Take(TSingleEntry& Value) {
    if (FIntegerField) {
      if (Value.FL[0] != UndefInteger && Value.FL[0] > FInteger) FInteger = Value.FL[0];
      return;
    }
    const AnsiString text = Value.AsString();
    WideString wide = AnsiToWide(text);
    if (wide > FWide) {
      FWide = std::move(wide);
      FText = text;
    }
  }
  // The greatest of a later run of records.
  void Take(const TGreatestValue& Later) {
    if (Later.FInteger > FInteger) FInteger = Later.FInteger;
    if (Later.FWide > FWide) {
      FWide = Later.FWide;
      FText = Later.FText;
    }
  }
  // The greatest integer when it is above 0, else the greatest text.
  AnsiString Result() const { return FInteger > 0 ? IntToStr(FInteger) : FText; }

 private:
  bool FIntegerField;
  int32_t FInteger = 0;
  WideString FWide;
  AnsiString FText;
};

}  // namespace

TSingleEntry* TZarnDocObject::ShownValue(int32_t Index) {
  TDBManager* engine = Engine();
  if (!engine || Index < 0 || Index >= engine->FOneEntry->Count()) return nullptr;
  int32_t physical = FDataBase->ShownRecord();
  if (physical == 0 && FDataBase->ENumerator()->Count() > 0)
    physical = FDataBase->ENumerator()->LogicalToPhysical(1);
  if (physical <= 0) return nullptr;
  if (engine->FLastReadEntry != physical && !engine->ReadEntry(physical)) return nullptr;
  return engine->FOneEntry->EntryContent(static_cast<uint32_t>(Index));
}

bool TZarnDocObject::GetFieldInfo(int32_t Index, int32_t& DataType, int32_t& ArraySize,
                                  bool& IsAssignedToAtom, bool& IsRange, bool& IsAutoIncrementedField) {
  if (Index < 0 || Index >= FieldCount()) return false;
  const TSingleBase& field = *Engine()->FDBContent->GetItem(Index);
  DataType = field.FieldType;
  ArraySize = field.ArraySize;
  IsAssignedToAtom = (field.TypeFlag & 0x01) != 0;
  IsRange = (field.TypeFlag & 0x02) != 0;
  IsAutoIncrementedField = (field.TypeFlag & 0x04) != 0;
  return true;
}

bool TZarnDocObject::GetFieldInfoEx(int32_t FieldNo, int32_t& ThisID, int32_t& ParentID, AnsiString& DataGUID,
                                    AnsiString& DLLNameCustom) {
  ThisID = UndefInteger;
  ParentID = UndefInteger;
  DataGUID.clear();
  DLLNameCustom.clear();
  if (FieldNo < 0 || FieldNo >= FieldCount()) return false;
  const TSingleBase& field = *Engine()->FDBContent->GetItem(FieldNo);
  ThisID = field.ThisID;
  ParentID = field.ParentID;
  DataGUID = GUIDToString(field.FDLLID);
  if (!PluginTypeWindowDLL(field.FDLLID, DLLNameCustom))
    DLLNameCustom = PluginTypeIsMetafile(field.FDLLID) ? CustomGraphicDLLName(field.FDLLID) : AnsiString();
  return true;
}

Variant TZarnDocObject::Get_Data(int32_t DataIndex) {
  if (!FDataBase || DataIndex < 0 || DataIndex >= FieldCount() || !CurrentRecordValid()) return {};
  if (!Engine()->ExportAccess() || !FDataBase->SaveModifications()) return {};
  TSingleEntry* value = ShownValue(DataIndex);
  return value ? value->VariantData() : Variant();
}

bool TZarnDocObject::ReadCurrentForWrite(int32_t& Record, int32_t& Physical) {
  TDBManager& engine = *Engine();
  if (engine.FIsReadOnly || !FDataBase->UpdateEnable() || !engine.EditAccess()) return false;
  if (!FDataBase->SaveModifications()) return false;
  Record = FDataBase->DBNavigator()->CurrentRecord();
  Physical = FDataBase->ENumerator()->LogicalToPhysical(Record);
  return engine.ReadEntry(Physical);
}

void TZarnDocObject::Set_Data(int32_t DataIndex, const Variant& Value) {
  if (!FDataBase || DataIndex < 0 || DataIndex >= FieldCount() || !CurrentRecordValid()) return;
  TDBManager& engine = *Engine();
  // The record buffer is changed only when it can be written: a value left in it unwritten would
  // be read back as if it were stored.
  int32_t record = 0, physical = 0;
  if (!ReadCurrentForWrite(record, physical)) return;
  engine.FOneEntry->EntryContent(static_cast<uint32_t>(DataIndex))->SetVariantData(Value);
  if (!engine.EditEntry(physical)) {
    engine.ReadEntry(physical);
    return;
  }
  FDataBase->ShowFormData(FDataBase->ViewForm(), record);
  FDataBase->FillGridRow(record - FDataBase->TableRowStart() + 1);
}

AnsiString TZarnDocObject::Get_AsText(int32_t RecordIndex) {
  if (!Engine() || !Engine()->ExportAccess()) return {};
  TSingleEntry* value = ShownValue(RecordIndex);
  if (!value) return {};
  if (value->FFieldType == ftv::Calculated && value->FSingleField)
    return CalculatedText(*value, *Engine()->FOneEntry);
  return value->AsText();
}

void TZarnDocObject::Set_AsText(int32_t RecordIndex, const AnsiString& Value) {
  if (!FDataBase || RecordIndex < 0 || RecordIndex >= Engine()->FOneEntry->Count() || !CurrentRecordValid())
    return;
  TDBManager& engine = *Engine();
  // The text goes into the current record as it is stored: the pending edit is saved and the
  // record read first, so that neither another record's values nor the form's are written with it.
  int32_t record = 0, physical = 0;
  if (!ReadCurrentForWrite(record, physical)) return;
  if (!engine.FOneEntry->EntryContent(static_cast<uint32_t>(RecordIndex))->ContentFromText(Value.c_str()))
    return;
  FDataBase->SetEntryModified(true);
  TFormDescription* form = FDataBase->ExchangeViewForm(nullptr);
  const bool saved = FDataBase->SaveModifications();
  FDataBase->ExchangeViewForm(form);
  FDataBase->WriteModified(false);
  if (!saved) {
    engine.ReadEntry(physical);
    return;
  }
  // The form shows what was written, so that its next save does not put the old text back.
  FDataBase->ShowFormData(form, record);
  FDataBase->FillGridRow(record - FDataBase->TableRowStart() + 1);
}

Variant TZarnDocObject::Get_Structure() {
  if (!FDataBase || !FDataBase->CurrentStructure() || !Engine()->ExportAccess()) return {};
  ShownValue(0);
  return FDataBase->CurrentStructure()->MoleculeToVariant();
}

void TZarnDocObject::Set_Structure(const Variant& Value) {
  if (!FDataBase || !FDataBase->CurrentStructure() || !FDataBase->UpdateEnable() || !Engine()->EditAccess())
    return;
  TDrawMolecule& molecule = *FDataBase->CurrentStructure();
  molecule.VariantToMolecule(Value);
  if (DrawingServices().CalculateAllIndeces) DrawingServices().CalculateAllIndeces(molecule);
  TAtomArray& atoms = *molecule.FAtom;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) atoms.SetAEnumerator(i, 0);
  const TFormDescription* form = FDataBase->ViewForm();
  for (uint32_t i = 1; form && i <= form->DataCount(); ++i) {
    const TSingleForm item = form->GetData(i);
    const TSingleBase* field = Engine()->FDBContent->SBFromID(item.FFieldID);
    TDataControl* control = field && field->FieldType == ftStructure ? ControlOf(item) : nullptr;
    auto* window = control ? dynamic_cast<TStructureWindow*>(control->MainControl()) : nullptr;
    if (!window) continue;
    window->ReadMolecule(&molecule);
    window->RescaleStructure();
    FDataBase->StructureEdited(window);
    break;
  }
  FDataBase->WriteModified(true);
}

void TZarnDocObject::ShowField(int32_t FieldIndex, int32_t ValueIndex, int32_t AtomIndex) {
  if (!FDataBase || !FDataBase->ViewForm() || FieldIndex < 0 || FieldIndex >= Engine()->FOneEntry->Count())
    return;
  FDataBase->FindData(FieldIndex, ValueIndex);
  const TSingleBase* field = Engine()->FDBContent->GetItem(FieldIndex);
  const TFormDescription& form = *FDataBase->ViewForm();
  for (uint32_t i = 1; field && i <= form.DataCount(); ++i) {
    const TSingleForm item = form.GetData(i);
    TDataControl* control = item.FFieldID == field->ThisID ? ControlOf(item) : nullptr;
    if (!control) continue;
    THighlightStructure* display = control->StructureConnected();
    if (!display) display = dynamic_cast<THighlightStructure*>(control->MainControl());
    if (display) {
      display->SetAtomShowNumber(AtomIndex);
      display->Invalidate();
    }
    break;
  }
}

AnsiString TZarnDocObject::maxFieldValue(const AnsiString& fieldName) {
  TDBManager* engine = Engine();
  if (!engine) return {};
  THourGlass hourglass;
  TFullEntryContent content(engine->FDBContent.get(), engine->FAllList, 0, 0);
  TSingleEntry* value = content.ContentFromName(fieldName);
  if (!value || (value->FFieldType != ftv::Integer && value->FFieldType != ftv::ANSIString)) return {};
  if (engine->FIsBusy) return {};
  const bool integer = value->FFieldType == ftv::Integer;
  const int32_t count = engine->NTotalPhysical();
  TGreatestValue greatest(integer);
  if (engine->InEditBatch()) {
    // A batch of edits still waiting is seen through the ordinary read, which writes it first.
    for (int32_t n = 1; n <= count; ++n)
      if (engine->ReadExternalContent(n, &content)) greatest.Take(*value);
  } else {
    // Only the table holding the field is read, with its structures left closed: the value is the
    // same as from the whole record, without the atoms and bonds decoded. Large databases are
    // read in consecutive parts at once, each with its own record content and data file, and the
    // parts' results are taken in record order, so that the first of equal texts stays the answer.
    const int32_t parts = count >= 2 * kMaxValuePart
                              ? std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, 16)
                              : 1;
    std::vector<std::unique_ptr<TFullEntryContent>> contents;
    for (int32_t p = 1; p < parts; ++p)
      contents.push_back(
          std::make_unique<TFullEntryContent>(engine->FDBContent.get(), engine->FAllList, 0, 0));
    std::vector<TGreatestValue> found(static_cast<size_t>(parts), TGreatestValue(integer));
    const auto scan = [&](int32_t Part) {
      TFullEntryContent& own = Part == 0 ? content : *contents[static_cast<size_t>(Part - 1)];
      TSingleEntry& read = *own.ContentFromName(fieldName);
      const int32_t from = 1 + static_cast<int32_t>(int64_t{count} * Part / parts),
                    to = 1 + static_cast<int32_t>(int64_t{count} * (Part + 1) / parts);
      int handle = -1;
      int32_t open = -1;
      for (int32_t n = from; n < to; ++n)
        if (engine->ReadQuickEntryInExternal(&own, handle, n, open, false, read.FTableIndex))
          found[static_cast<size_t>(Part)].Take(read);
      if (open >= 0 && handle >= 0) FileClose(handle);
    };
    {
      std::vector<std::jthread> pool;
      for (int32_t p = 1; p < parts; ++p) pool.emplace_back(scan, p);
      scan(0);
    }
    for (const TGreatestValue& part : found) greatest.Take(part);
  }
  return greatest.Result();
}
