// The default views of a field list: a field a table cell can show gets a column, every other one
// (but a record field) a page of the view form named after it or after its kind of spectrum; the
// window shows them at once and they are stored with the database.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/framewindow.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/comctrls.h"
#include "platform/rtl/classes.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// A row holds both the field to create and the view expected for it. Page is read just when Column
// is false, so the empty strings of the column rows mean nothing, while nullptr says that the
// field gets neither a column nor a page.
struct TFieldCase {
  const char* Name;
  int32_t Type;
  uint8_t ArraySize;
  // What the default views give it: a column, or a page of this name with this picture style.
  bool Column;
  const char* Page;
  int32_t PictureStyle;
  bool Descendent;
};

// Identifiers from 4, in this order.
const std::vector<TFieldCase>& Fields() {
  // Of the fourteen rows three give columns, ten give pages and the record field gives nothing.
  // Several names lead to one page title: "EI mass spectrum" and "MASS spectrum" both get "MASS
  // spectrum", but on a page of their own. "NMR peak spectrum" keeps its name and picture style 0.
  static const std::vector<TFieldCase> fields = {
      {"NSC_ID", ftv::ANSIString, 0, true, "", 0, false},
      {"Boiling point", ftv::Real, 0, true, "", 0, false},
      {"Heavy atoms", ftv::Integer, 0, true, "", 0, false},
      {"Remarks", ftv::Text, 0, false, "Remarks", 0, false},
      {"Shifts", ftv::Real, 1, false, "Shifts", 0, false},
      {"EI mass spectrum", ftv::Real, 2, false, "MASS spectrum", 2, false},
      {"1H NMR spectrum", ftv::Real, 2, false, "NMR spectrum", 1, true},
      {"NMR peak spectrum", ftv::Real, 2, false, "NMR peak spectrum", 0, false},
      {"Infrared spectrum", ftv::Real, 2, false, "IR spectrum", 1, true},
      {"Proton NMR spectrum", ftv::Real, 2, false, "NMR spectrum", 1, true},
      {"IR spectrum data", ftv::Real, 2, false, "IR spectrum", 1, true},
      {"MASS spectrum", ftv::Real, 2, false, "MASS spectrum", 2, false},
      {"Drawing", ftv::Structure, 0, false, "Drawing", 0, false},
      {"Synthesis", ftv::Record, 0, false, nullptr, 0, false},
  };
  return fields;
}

class DefaultViewTest : public frame_window_test::FrameWindowTest {
 protected:
  void SetUp() override {
    FrameWindowTest::SetUp();
    // Owns the field definitions while the list holds bare pointers to them. The vector may move
    // its unique_ptr elements as it grows, but the fields stay where they are, so those pointers
    // remain good until SetUp ends.
    std::vector<std::unique_ptr<TSingleBase>> made;
    TList list;
    int32_t id = 4;
    for (const TFieldCase& c : Fields()) {
      made.push_back(std::make_unique<TSingleBase>());
      made.back()->FieldName = c.Name;
      made.back()->FieldType = c.Type;
      made.back()->ArraySize = c.ArraySize;
      made.back()->ThisID = id++;
      list.Add(made.back().get());
    }
    ASSERT_NE(CreateFixtureDatabase(folder.Path(), "views", list), nullptr);
    child = new TMDIChild(OpenFixtureDatabase(folder.Path() + "/views"), 1000, 780, false);
    child->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The window goes before the base class takes down what SetUp built first.
    delete child;
    FrameWindowTest::TearDown();
  }
  TMDIChild* child = nullptr;
};

TEST_F(DefaultViewTest, ColumnsAndPagesFollowTheFieldsAndAreStored) {
  // The default views are added behind what the window already has, so the counts are taken before
  // the change and the new entries are looked for after them.
  const uint32_t columnsBefore = child->ViewTable()->DataCount();
  const int32_t pagesBefore = child->ViewForm()->PageCount();
  const uint32_t elementsBefore = child->ViewForm()->DataCount();
  // Taken by value, because the change below alters this column: a width of 100 is expected to
  // become 150.
  const TSingleTable first = child->ViewTable()->GetData(1);
  child->ChangeDefaultFormTable();

  // The same checks run twice, on the open window and on one opened afresh from the database. The
  // references and counters are set up anew in the loop, as the second pass has another window.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "shown" : "opened again");
    const TTableDescription& table = *child->ViewTable();
    const TFormDescription& form = *child->ViewForm();
    EXPECT_EQ(table.GetData(1).ColWidth, first.ColWidth * 3 / 2);
    uint32_t column = columnsBefore;
    int32_t page = pagesBefore;
    uint32_t element = elementsBefore;
    int32_t id = 4;
    for (const TFieldCase& c : Fields()) {
      SCOPED_TRACE(c.Name);
      if (c.Column) {
        ASSERT_LT(column, table.DataCount());
        // GetData counts from 1 while column holds the number already seen. With three columns
        // before, the assertion asks for 3 < count and the increment then reads column 4.
        const TSingleTable cell = table.GetData(++column);
        EXPECT_EQ(cell.FieldID, id);
        EXPECT_EQ(cell.ColWidth, 88);
      } else if (c.Page) {
        ASSERT_LT(element, form.DataCount());
        const TSingleForm shown = form.GetData(++element);
        EXPECT_EQ(shown.FFieldID, id);
        // Page numbers count from 0, so page is compared first and raised at the end of the
        // branch.
        EXPECT_EQ(shown.FPageNumber, page);
        EXPECT_EQ(form.GetPageName(static_cast<uint32_t>(page)), c.Page);
        EXPECT_EQ(shown.FPictureStyle, c.PictureStyle);
        EXPECT_EQ(shown.FIsDescendent, c.Descendent);
        EXPECT_TRUE(shown.FFitPage);
        // The window has the page and the element's control on it.
        ASSERT_LT(page, child->FormPages->PageCount());
        EXPECT_EQ(child->FormPages->Pages(page)->Caption(), c.Page);
        EXPECT_NE(shown.FControlStore, nullptr);
        ++page;
      }
      // Advances for the record field too: it has an identifier though it has no view.
      ++id;
    }
    // Equal totals show that nothing was added beyond the rows above, for instance for the record
    // field.
    EXPECT_EQ(column, table.DataCount());
    EXPECT_EQ(element, form.DataCount());
    EXPECT_EQ(page, form.PageCount());
    if (pass == 0) {
      // Nothing is saved by hand before the window goes, so what the second pass finds was stored
      // by the change itself or by the closing.
      delete child;
      child = new TMDIChild(OpenFixtureDatabase(folder.Path() + "/views"), 1000, 780, false);
      child->Show();
      ProcessEvents();
    }
  }
}

}  // namespace
