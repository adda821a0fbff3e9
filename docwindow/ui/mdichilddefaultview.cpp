// The document window's default view form and table, built from the database's field list.
#include <cmath>
#include <set>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/ansi.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace {

// The field types a table cell cannot show: structure, long text, picture, OLE object, record,
// function, packed array, chemical structure and binary data.
const std::set<int32_t> NoColumnTypes = {ftv::Structure,   ftv::Text,          ftv::Picture,
                                         ftv::Object,      ftv::Record,        ftv::Function,
                                         ftv::PackedArray, ftv::ChemStructure, ftv::Binary};

// A spectrum field's page is named after its kind, whose element draws the spectrum.
void NameSpectrumPage(const AnsiString& FieldName, TSingleForm& Element, AnsiString& Page) {
  const AnsiString name = AnsiUpperCase(FieldName);
  const auto has = [&name](const char* part) { return name.find(part) != AnsiString::npos; };
  if (!has("SPECTRUM")) return;
  if (has("MASS")) {
    Page = "MASS spectrum";
    Element.FPictureStyle = 2;
  } else if (has("NMR") && !has("PEAK")) {
    Page = "NMR spectrum";
    Element.FPictureStyle = 1;
    Element.FIsDescendent = true;
  } else if (has("IR") || has("INFRARED")) {
    Page = "IR spectrum";
    Element.FPictureStyle = 1;
    Element.FIsDescendent = true;
  }
}

}  // namespace

void TMDIChild::ChangeDefaultFormTable() {
  TFullDBContent* fields = DBManager->FDBContent.get();
  if (!fields) return;
  if (FSelectedTable && FSelectedTable->DataCount() > 0) {
    TSingleTable first = FSelectedTable->GetData(1);
    first.ColWidth = static_cast<int32_t>(std::lround(1.5 * first.ColWidth));
    FSelectedTable->SetData(1, first);
  }
  bool columns = false, pages = false;
  for (int32_t i = 3; i < fields->Count(); ++i) {
    const TSingleBase* field = fields->SingleBase(i);
    if (!field) continue;
    if (field->ArraySize == 0 && NoColumnTypes.count(field->FieldType) == 0) {
      if (!FSelectedTable) continue;
      TSingleTable column;
      column.FieldID = field->ThisID;
      column.ColWidth = 2 * TSingleTable{}.ColWidth;
      FSelectedTable->SetData(FSelectedTable->DataCount() + 1, column);
      columns = true;
    } else if (field->FieldType != ftv::Record && FSelectedForm) {
      TSingleForm element;
      element.FPictureStyle = 0;
      element.FFieldID = field->ThisID;
      element.FPageNumber = FSelectedForm->PageCount();
      element.FFitPage = true;
      AnsiString page = field->FieldName;
      NameSpectrumPage(field->FieldName, element, page);
      FSelectedForm->SetPageName(static_cast<uint32_t>(element.FPageNumber), page);
      FSelectedForm->SetData(FSelectedForm->DataCount() + 1, element);
      pages = true;
    }
  }
  const int32_t record = Navigator->CurrentRecord();
  if (columns) {
    // The likeness column stays in front of the table's columns.
    const bool match = RFInserted();
    RemoveRFactorCells();
    LayoutTableGrid(FSelectedTable);
    if (match) InsertRFactorCells();
    if (record > 0) ScrollGridTo(record, -1);
  }
  if (pages) {
    LayoutFormPages(FSelectedForm);
    if (record > 0) {
      DBManager->ReadEntry(PhysicalOfRecord(record));
      ShowFormData(FSelectedForm, record);
    }
  }
  DBManager->SaveDBFile("", DBManager->FCurrentDataVersion);
}
