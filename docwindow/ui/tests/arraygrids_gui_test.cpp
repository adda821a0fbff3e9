// Array fields edited on a form as a user does: a cell typed into a peak table and an item picked
// in a list array are stored when the user moves to the next record, and read back after the
// database is opened again.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/virtarray.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/navigator.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/ui/listcontrols.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// SetUp gives these ids to the fields and StoreForm repeats them in the form's elements, which is
// how each control finds its field.
constexpr int32_t PeaksID = 4801, ColoursID = 4802;

// Looks through the database's current record, FOneEntry, and hands out the entry itself, so
// writing through the pointer changes what AppendEntry stores next. An unknown name gives null.
TSingleEntry* Value(TDBManager& db, const char* name) {
  for (int32_t i = 0; i < db.FOneEntry->Count(); ++i) {
    TSingleEntry* entry = db.FOneEntry->EntryContent(static_cast<uint32_t>(i));
    if (entry->FSingleField && entry->FSingleField->FieldName == name) return entry;
  }
  return nullptr;
}

// Fills an entry with a single row. ReDim has to come before ItemPtr, and the bytes are copied
// raw, so T and the number of cells must match the field: two floats for Peaks, one int32_t for
// Colours.
template <class T>
void SetRow(TSingleEntry& value, const std::vector<T>& cells) {
  value.FRows->ReDim(1);
  std::memcpy(value.FRows->ItemPtr(1), cells.data(), cells.size() * sizeof(T));
  value.FNRow = 1;
}

// Slots count from 0 and take four bytes each, so slot 1 of a Peaks row is read at byte 4. T has
// to be a four-byte type.
template <class T>
T Cell(const TSingleEntry& value, uint32_t slot) {
  T x;
  std::memcpy(&x, value.FRows->ItemPtr(1) + 4 * slot, 4);
  return x;
}

class ArrayGridsOnAForm : public testing::Test {
 protected:
  void SetUp() override {
    // The number before each text is what a record stores: 1 stands for Red, 2 for Green.
    folder.Write("COLOURS.lds", "1 Red\r\n2 Green\r\n3 Blue\r\n");
    lists = std::make_unique<TListMaintain>(folder.Path(), folder.Path());
    TSingleBase peaksField, coloursField;
    peaksField.FieldName = "Peaks";
    peaksField.FieldType = ftv::Real;
    peaksField.ArraySize = 2;
    coloursField.FieldName = "Colours";
    coloursField.FieldType = ftv::List;
    coloursField.ArraySize = 1;
    coloursField.ListName[1] = "COLOURS";
    peaksField.ThisID = PeaksID;
    coloursField.ThisID = ColoursID;
    TList fields;
    fields.Add(&peaksField);
    fields.Add(&coloursField);
    {
      // The inner block ends db's scope before the window opens the same database below.
      RegisterPrintForms();
      base = folder.Path() + "/spectra";
      auto db = OpenOrCreateDatabase(nullptr, lists.get(), base, "", true, false, &fields);
      ASSERT_NE(db, nullptr);
      for (int32_t k = 1; k <= 2; ++k) {
        // 7.2634 has more digits than the grid shows (7.26), so a value written back from the
        // cell's text would be noticed. The second cell is 100 in record 1 and 200 in record 2.
        SetRow(*Value(*db, "Peaks"), std::vector<float>{7.2634f, 100.0f * static_cast<float>(k)});
        SetRow(*Value(*db, "Colours"), std::vector<int32_t>{1});
        ASSERT_EQ(db->AppendEntry(true), k);
      }
      StoreForm(*db);
    }
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 800);
    frame->Show();
    RegisterMainWindowServices(&main);
    child =
        new TMDIChild(OpenOrCreateDatabase(nullptr, lists.get(), base + ".zov", "", false, false, nullptr),
                      700, 500, false);
    // Form elements count from 1 in the order StoreForm adds them: the peak table, then the list
    // array.
    peaks = dynamic_cast<TDataControl*>(child->ViewForm()->GetData(1).FControlStore);
    colours = dynamic_cast<TDataControl*>(child->ViewForm()->GetData(2).FControlStore);
    ASSERT_NE(peaks, nullptr);
    ASSERT_NE(colours, nullptr);
    // The answer is queued before the switch is turned, because a box opened with no answer
    // waiting would hold up the test.
    AnswerNextMessageBox(mrOk);
    child->rxSwitchUpdate->SetStateOn(true);
    child->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The registration goes first, as it points to a member of this fixture.
    RegisterMainWindowServices(nullptr);
    delete frame;
    ProcessEvents();
  }
  // The database's form: one page with the peak table and the list array.
  static void StoreForm(TDBManager& db) {
    TFormDescription form;
    form.SetFormName("Spectra");
    form.SetPageName(0, "Main");
    int32_t top = 10;
    for (int32_t id : {PeaksID, ColoursID}) {
      TSingleForm element;
      element.FFieldID = id;
      element.FRealStyle = 2;
      element.X = 10;
      element.Y = top;
      element.W = 300;
      element.H = 110;
      // Boxes 110 high at steps of 120 leave a gap of 10: the tops are 10 and 130.
      top += 120;
      form.SetData(form.DataCount() + 1, element);
    }
    db.FDBFormContent->SetItem(0, &form);
    db.FSelectedForm = form.FormName();
    ASSERT_TRUE(db.SaveDBFile("", db.FCurrentDataVersion));
  }

  // Declared first and so destroyed last, after the lists that were given its path.
  ScratchFolder folder;
  std::unique_ptr<TListMaintain> lists;
  AnsiString base;
  TMainWindowDouble main;
  TForm* frame = nullptr;
  TMDIChild* child = nullptr;
  TDataControl* peaks = nullptr;
  TDataControl* colours = nullptr;
};

TEST_F(ArrayGridsOnAForm, TypedCellAndPickedItemAreStoredOnTheNextRecord) {
  auto* table = dynamic_cast<TSpecialStringGrid*>(peaks->MainControl());
  auto* items = dynamic_cast<TListGrid*>(colours->MainControl());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_EQ(table->Cells(1, 1), "7.26");
  EXPECT_EQ(table->Cells(2, 1), "100.00");
  EXPECT_EQ(items->Cells(1, 0), "Red");

  table->SetCol(2);
  table->SetRow(1);
  table->SetEditorMode(true);
  // With the old text selected, typing replaces 100.00 instead of adding to it.
  table->InplaceEditor()->SelectAll();
  TypeText(table, "123.5");
  EXPECT_EQ(table->Cells(2, 1), "123.5");

  const TRect cell = items->CellRect(1, 0);
  Click(items, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  TListEditCombo* combo = items->Combo();
  ASSERT_NE(combo, nullptr);
  combo->SetDroppedDown(true);
  ProcessEvents();
  const char* shot = std::getenv("ZARN_SCREENSHOT_DIR");
  const std::string shots = shot ? shot : folder.Path();
  EXPECT_TRUE(GrabToPng(child, shots + "/arraygrids.png"));
  // The open list is a window of its own.
  auto* box = qobject_cast<QComboBox*>(combo->Widget());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->view()->window()->grab().save(QString::fromStdString(shots + "/arraygrids-list.png")));
  combo->SetDroppedDown(false);
  combo->SetSelection(2);
  combo->Select();
  ProcessEvents();
  EXPECT_EQ(items->Cells(1, 0), "Green");
  EXPECT_EQ(items->Combo(), nullptr);

  // Clickulator takes a positive number as a record and a negated code as a button. This step from
  // record 1 to 2 is what stores both edits.
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  // The window goes before the database is opened again, so the checks below read what reached the
  // file.
  delete child;
  child = nullptr;
  ProcessEvents();

  auto db = OpenOrCreateDatabase(nullptr, lists.get(), base + ".zov", "", false, false, nullptr);
  ASSERT_NE(db, nullptr);
  // Value looks only at the current record, so record 1 has to be read in first.
  ASSERT_TRUE(db->ReadEntry(1));
  const TSingleEntry* stored = Value(*db, "Peaks");
  ASSERT_EQ(stored->FNRow, 1);
  // The untouched cell keeps every digit; the typed one is the typed number.
  EXPECT_EQ(Cell<float>(*stored, 0), 7.2634f);
  // 123.5 is exact in binary, so the comparison needs no tolerance.
  EXPECT_EQ(Cell<float>(*stored, 1), 123.5f);
  const TSingleEntry* chosen = Value(*db, "Colours");
  ASSERT_EQ(chosen->FNRow, 1);
  // The record holds the item's number, not its text: 2 for Green.
  EXPECT_EQ(Cell<int32_t>(*chosen, 0), 2);
}

}  // namespace
