#pragma once
// A document window in an MDI frame on a fixture database of real structures whose table view the
// test chooses, with helpers to read the grid and the stored records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/framewindow.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace grid_window_test {

inline constexpr int32_t StructureID = 1, BruttoFormulaID = 2, MissingFieldID = 9999;

// A view column: a field given by name ("" for the structure, "formula" for its gross formula,
// "missing" for a deleted field).
struct TColumnSpec {
  const char* Field;
  int32_t Width;
  int32_t Color;
};

class GridWindowTest : public frame_window_test::FrameWindowTest {
 protected:
  // A database of Count records (record k: NCI structure k - 1, its SMILES, Index k) whose table
  // view shows Columns in NRows rows.
  void MakeDatabase(int32_t Count, const std::vector<TColumnSpec>& Columns, int32_t NRows) {
    base = MakeFixtureDatabase(folder.Path(), "grid", Count, lists.get());
    auto db = OpenFixtureDatabase(base, lists.get());
    GiveFieldsIDs(*db);
    TTableDescription& table = *db->FDBTableContent->GetItem(0);
    table.Clear();
    for (const TColumnSpec& spec : Columns) {
      TSingleTable column;
      const AnsiString name = spec.Field;
      column.FieldID = name.empty()        ? StructureID
                       : name == "formula" ? BruttoFormulaID
                       : name == "missing" ? MissingFieldID
                                           : db->FDBContent->SBFromName(name)->ThisID;
      column.ColWidth = spec.Width;
      column.ColColor = spec.Color;
      table.SetData(table.DataCount() + 1, column);
    }
    table.SetNRows(NRows);
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  // The fixture's own fields get identifiers of their own, as fields defined by a user do.
  static void GiveFieldsIDs(TDBManager& db) {
    db.FDBContent->SBFromName("SMILES")->ThisID = 4711;
    db.FDBContent->SBFromName("Index")->ThisID = 4712;
  }
  void Open(int32_t Width = 900, int32_t Height = 640) {
    auto db = OpenFixtureDatabase(base, lists.get());
    engine = db.get();
    child = new TMDIChild(std::move(db), Width, Height, false);
    child->Show();
    gui_test::ProcessEvents();
  }
  // Update mode on, as its switch turns it on.
  void UpdateOn() {
    child->Manager()->FIsUpdateEnabled = true;
    child->Navigator->SetCanUpdate(true);
    child->SetFormCanModify(true);
  }
  // A form page with an element for the text field "SMILES" that reports its edits to the window.
  TDataControl* AddSmilesElement() {
    auto* page = new TTabSheet(child->FormPages);
    page->SetPageControl(child->FormPages);
    TFormDescription* form = child->ViewForm();
    TFormDescription laid;
    laid.SetFormName(form->FormName());
    laid.SetPageName(0, "Main");
    TSingleForm element;
    element.FFieldID = child->Manager()->FDBContent->SBFromName("SMILES")->ThisID;
    element.FRealStyle = 2;
    element.X = 10;
    element.Y = 10;
    element.W = 400;
    element.H = 50;
    auto* control = new TDataControl(page, child->Manager(), element);
    control->OnChange = [this](TObject* Sender) { child->DataControlChanged(Sender); };
    element.FControlStore = control;
    laid.SetData(1, element);
    form->Assign(laid);
    child->ShowFormData(form, child->Navigator->CurrentRecord());
    return control;
  }
  // The marked records by the navigator, and by the mark cells of the grid's rows.
  std::vector<int32_t> Marked() const {
    std::vector<int32_t> records;
    for (int32_t k = 1; k <= child->Navigator->RecordCount(); ++k)
      if (child->Navigator->GetBookmark(k)) records.push_back(k);
    return records;
  }
  std::vector<int32_t> MarkCells() const {
    std::vector<int32_t> records;
    for (int32_t r = 1; r <= Grid()->DataRowCount(); ++r)
      if (Grid()->GetSelection(static_cast<uint32_t>(r))) records.push_back(child->TableRowStart() + r - 1);
    return records;
  }
  int64_t Reads() const { return engine->FRecordReads; }
  TModifiedStringGrid* Grid() const { return child->GridData; }
  // The grid column whose header reads Header.
  int32_t Column(const AnsiString& Header) const {
    for (int32_t c = 0; c < Grid()->ColCount(); ++c)
      if (Grid()->Cells(c, 0) == Header) return c;
    return -1;
  }
  // The texts of a column over the data rows.
  std::vector<std::string> ColumnTexts(int32_t Col) const {
    std::vector<std::string> texts;
    for (int32_t r = 1; r < Grid()->RowCount(); ++r) texts.push_back(Grid()->Cells(Col, r));
    return texts;
  }
  static std::vector<std::string> Numbers(int32_t From, int32_t To, bool Padded) {
    std::vector<std::string> texts;
    for (int32_t k = From; k <= To; ++k) {
      std::string text = std::to_string(k);
      if (Padded && text.size() < 7) text.insert(0, 7 - text.size(), '0');
      texts.push_back(text);
    }
    return texts;
  }
  // The stored text of field Name of physical record EN, read by an engine of its own.
  AnsiString StoredText(int32_t EN, const AnsiString& Name) {
    auto db = OpenFixtureDatabase(base, lists.get());
    EXPECT_TRUE(db->ReadEntry(EN));
    return db->FOneEntry->ContentFromName(Name)->GridString(2);
  }
  // Client point inside cell (Col, Row).
  TPoint CellCentre(int32_t Col, int32_t Row) const {
    const TRect r = Grid()->CellRect(Col, Row);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  // The list directory of the databases with a list field; none for the others.
  std::unique_ptr<TListMaintain> lists;
  AnsiString base;
  TDBManager* engine = nullptr;
  TMDIChild* child = nullptr;
};

}  // namespace grid_window_test
