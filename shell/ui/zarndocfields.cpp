// The document object's members on the fields and values of the window's records. Every index a
// client passes is checked before use; record data go out only with the database's export right
// and come in only with its edit right, and a refusal gives the member's empty answer.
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

void TZarnDocObject::Set_Data(int32_t DataIndex, const Variant& Value) {
  if (!FDataBase || DataIndex < 0 || DataIndex >= FieldCount() || !CurrentRecordValid()) return;
  TDBManager& engine = *Engine();
  // The record buffer is changed only when it can be written: a value left in it unwritten would
  // be read back as if it were stored.
  if (engine.FIsReadOnly || !FDataBase->UpdateEnable() || !engine.EditAccess()) return;
  if (!FDataBase->SaveModifications()) return;
  const int32_t record = FDataBase->DBNavigator()->CurrentRecord();
  const int32_t physical = FDataBase->ENumerator()->LogicalToPhysical(record);
  if (!engine.ReadEntry(physical)) return;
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
  if (engine.FIsReadOnly || !FDataBase->UpdateEnable() || !engine.EditAccess()) return;
  // The text goes into the current record as it is stored: the pending edit is saved and the
  // record read first, so that neither another record's values nor the form's are written with it.
  if (!FDataBase->SaveModifications()) return;
  const int32_t record = FDataBase->DBNavigator()->CurrentRecord();
  const int32_t physical = FDataBase->ENumerator()->LogicalToPhysical(record);
  if (!engine.ReadEntry(physical)) return;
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
  const bool integer = value->FFieldType == ftv::Integer;
  int32_t greatest = 0;
  WideString greatestText;
  AnsiString result;
  const int32_t count = engine->NTotalPhysical();
  for (int32_t n = 1; n <= count; ++n) {
    if (!engine->ReadExternalContent(n, &content)) continue;
    if (integer) {
      if (value->FL[0] != UndefInteger && value->FL[0] > greatest) greatest = value->FL[0];
    } else {
      // Texts compare by their 16-bit code units.
      const AnsiString text = value->AsString();
      const WideString wide = AnsiToWide(text);
      if (wide > greatestText) {
        greatestText = wide;
        result = text;
      }
    }
  }
  return greatest > 0 ? IntToStr(greatest) : result;
}
