// The document object's members on the database's fields and the window's table view: fields
// added to the database (which is then opened anew in the window), columns added to the selected
// table, and a column's real style. Each changes the database only with the edit right.
#include <vector>

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "shell/ui/zarndocobject.h"

namespace {

// The pieces of Text between ",", each trimmed of blanks.
std::vector<AnsiString> CommaPieces(const AnsiString& Text) {
  std::vector<AnsiString> pieces;
  size_t from = 0;
  for (;;) {
    const size_t comma = Text.find(',', from);
    pieces.push_back(Trim(Text.substr(from, comma == AnsiString::npos ? AnsiString::npos : comma - from)));
    if (comma == AnsiString::npos) return pieces;
    from = comma + 1;
  }
}

// Whether a field gets a table column of its own: not an array, and of a type a cell can show.
bool TakesColumn(const TSingleBase& Field) {
  switch (Field.FieldType) {
    case ftv::Structure:
    case ftv::Text:
    case ftv::Picture:
    case ftv::Object:
    case ftv::Record:
    case ftv::Function:
    case ftv::PackedArray:
    case ftv::ChemStructure:
    case ftv::Binary:
      return false;
    default:
      return Field.ArraySize == 0;
  }
}

bool HasColumn(const TTableDescription& Table, int32_t FieldID) {
  for (uint32_t i = 1; i <= Table.DataCount(); ++i)
    if (Table.GetData(i).FieldID == FieldID) return true;
  return false;
}

// Appends the column of a new field: the default column at twice its width.
void AppendColumn(TTableDescription& Table, const TSingleBase& Field) {
  TSingleTable column;
  TTableDescription::ZeroSingleTable(column);
  column.FieldID = Field.ThisID;
  column.ColWidth *= 2;
  Table.SetData(Table.DataCount() + 1, column);
}

}  // namespace

void TZarnDocObject::TableChanged() {
  TMDIChild& window = *FDataBase;
  window.LayoutTableGrid(window.ViewTable());
  // The grid's rows are filled anew around the current record.
  if (CurrentRecordValid()) window.ScrollGridTo(window.DBNavigator()->CurrentRecord(), -1);
  Engine()->SaveEditedFormTable();
}

bool TZarnDocObject::InsertFields(const AnsiString& FieldDescr) {
  if (FieldDescr.empty() || !MayWriteRecords() || !FDataBase->SaveModifications()) return false;
  TStringList fields;
  for (AnsiString rest = Trim(FieldDescr); !rest.empty();) {
    const size_t nameEnd = rest.find(',');
    const AnsiString name = Trim(rest.substr(0, nameEnd));
    AnsiString type;
    if (nameEnd == AnsiString::npos) {
      rest.clear();
    } else {
      const size_t typeEnd = rest.find(',', nameEnd + 1);
      type = Trim(
          rest.substr(nameEnd + 1, typeEnd == AnsiString::npos ? AnsiString::npos : typeEnd - nameEnd - 1));
      rest = typeEnd == AnsiString::npos ? AnsiString() : Trim(rest.substr(typeEnd + 1));
    }
    int32_t typeNo = 0;
    if (!name.empty() && !type.empty() && TryStrToInt(type, typeNo)) fields.AddObject(name, IntToObj(typeNo));
  }
  // A description that adds nothing, or fields the engine refuses, changed nothing: not a success.
  if (fields.Count() == 0) return false;
  TInt32List aside;
  aside.Assign(*FDataBase->ENumerator());
  if (!Engine()->AddFields(fields, nullptr)) return false;
  // The engine removed the caches of the old layout; the window takes the new definition with a
  // new engine. One that cannot be opened leaves the window nothing to show: it closes, and this
  // object then answers as a document without a window.
  if (!FDataBase->ReopenDatabase()) {
    Close();
    return true;
  }
  TMDIChild& window = *FDataBase;
  if (TTableDescription* table = window.ViewTable()) {
    bool appended = false;
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const TSingleBase* field = Engine()->FDBContent->SBFromName(fields.Strings(i));
      if (!field || !TakesColumn(*field)) continue;
      AppendColumn(*table, *field);
      appended = true;
    }
    if (appended) TableChanged();
  }
  window.SetList(aside);
  return true;
}

bool TZarnDocObject::InsertTableColumns(const AnsiString& FieldDescription, bool DeleteUnsp) {
  if (FieldDescription.empty() || !FDataBase || !MayWriteRecords()) return false;
  TTableDescription* table = FDataBase->ViewTable();
  if (!table) return true;
  bool changed = false;
  if (DeleteUnsp) {
    table->Clear();
    changed = true;
  }
  for (const AnsiString& name : CommaPieces(FieldDescription)) {
    const TSingleBase* field = Engine()->FDBContent->SBFromName(name);
    if (!field || !TakesColumn(*field) || HasColumn(*table, field->ThisID)) continue;
    AppendColumn(*table, *field);
    changed = true;
  }
  if (!changed) return true;
  if (table->DataCount() == 0) table->AddSingle();
  TableChanged();
  return true;
}

void TZarnDocObject::EditTableRealStyle(const AnsiString& ColumnName, int32_t RealStyle) {
  if (!FDataBase || !MayWriteRecords()) return;
  const TSingleBase* field = Engine()->FDBContent->SBFromName(ColumnName);
  TTableDescription* table = FDataBase->ViewTable();
  if (!field || !table) return;
  for (uint32_t i = 1; i <= table->DataCount(); ++i) {
    TSingleTable column = table->GetData(i);
    if (column.FieldID != field->ThisID) continue;
    column.RealStyle = RealStyle;
    table->SetData(i, column);
    TableChanged();
    return;
  }
}
