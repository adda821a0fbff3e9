// The array grids' menu in the started program, as a user works with it: a database of peak tables
// (two real columns) and colour lists opens from the command line, editing is switched on, a right
// click on the peak table opens its menu, Copy on one record and Paste on the next carry the table
// over, the list array's menu adds a row, and after the database is opened again the pasted table
// holds the copied numbers to the last digit. "Copy selected values" offers the first column and
// puts exactly the chosen ones on the clipboard. With ZARN_SCREENSHOT_DIR set the screen is saved
// at each step (run it under a virtual X server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldformats.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/navigator.h"
#include "forms/ui/selectvalues.h"
#include "forms/ui/specialstringgrid.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/viewform.h"
#include "shell/ui/mainform.h"

namespace {

using namespace gui_test;

constexpr int32_t PeaksID = 4901, ColoursID = 4902;

TSingleEntry* Value(TDBManager& db, const char* name) {
  for (int32_t i = 0; i < db.FOneEntry->Count(); ++i) {
    TSingleEntry* entry = db.FOneEntry->EntryContent(static_cast<uint32_t>(i));
    if (entry->FSingleField && entry->FSingleField->FieldName == name) return entry;
  }
  return nullptr;
}

// Replaces an array value's rows by these cells (floats or integers), row after row.
template <class T>
void SetRows(TSingleEntry& value, const std::vector<std::vector<T>>& rows) {
  value.FRows->ReDim(static_cast<uint32_t>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    std::memcpy(value.FRows->ItemPtr(static_cast<uint32_t>(r + 1)), rows[r].data(),
                rows[r].size() * sizeof(T));
  value.FNRow = static_cast<uint16_t>(rows.size());
}

template <class T>
T Cell(const TSingleEntry& value, uint32_t row, uint32_t slot) {
  T x;
  std::memcpy(&x, value.FRows->ItemPtr(row) + 4 * slot, 4);
  return x;
}

const std::vector<std::vector<float>> FirstPeaks = {
    {1715.3217f, 0.8731946f}, {2954.0996f, 0.41274f}, {1450.5f, 1.0e-3f}};

class ProgramArrayGridTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
    // The colour list lies beside the database, where the program looks for it on opening.
    folder.Write("COLOURS.lds", "1 Red\r\n2 Green\r\n3 Blue\r\n");
    lists = std::make_unique<TListMaintain>(folder.Path(), folder.Path());
    base = folder.Path() + "/spectra";
    MakeDatabase();
  }
  void MakeDatabase() {
    TSingleBase peaksField, coloursField;
    peaksField.FieldName = "Peaks";
    peaksField.FieldType = ftv::Real;
    peaksField.ArraySize = 2;
    peaksField.ColomnDescription[1] = "Wavenumber";
    peaksField.ColomnDescription[2] = "Absorbance";
    peaksField.ThisID = PeaksID;
    coloursField.FieldName = "Colours";
    coloursField.FieldType = ftv::List;
    coloursField.ArraySize = 1;
    coloursField.ListName[1] = "COLOURS";
    coloursField.ThisID = ColoursID;
    TList fields;
    fields.Add(&peaksField);
    fields.Add(&coloursField);
    RegisterPrintForms();
    auto db = OpenOrCreateDatabase(nullptr, lists.get(), base, "", true, false, &fields);
    ASSERT_NE(db, nullptr);
    SetRows(*Value(*db, "Peaks"), FirstPeaks);
    SetRows(*Value(*db, "Colours"), std::vector<std::vector<int32_t>>{{1}, {3}});
    ASSERT_EQ(db->AppendEntry(true), 1);
    SetRows(*Value(*db, "Peaks"), std::vector<std::vector<float>>{{100, 1}});
    SetRows(*Value(*db, "Colours"), std::vector<std::vector<int32_t>>{{2}});
    ASSERT_EQ(db->AppendEntry(true), 2);
    // One page with the peak table and the colour list.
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
      element.W = 330;
      element.H = 130;
      top += 140;
      form.SetData(form.DataCount() + 1, element);
    }
    db->FDBFormContent->SetItem(0, &form);
    db->FSelectedForm = form.FormName();
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  template <class Grid>
  static Grid* GridOf(TMDIChild& child, int32_t element) {
    auto* control = dynamic_cast<TDataControl*>(child.ViewForm()->GetData(element).FControlStore);
    return control ? dynamic_cast<Grid*>(control->MainControl()) : nullptr;
  }
  // A right click on a cell of the grid, as the user opens its menu.
  template <class Grid>
  static void RightClick(Grid& grid, int32_t col, int32_t row) {
    grid.Popup()->ClosePopup();
    const TRect cell = grid.CellRect(col, row);
    Click(&grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, mbRight);
  }

  std::unique_ptr<TListMaintain> lists;
  AnsiString base;
};

TEST_F(ProgramArrayGridTest, TheMenuCopiesATableToAnotherRecordAndChosenValuesOut) {
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 760, 560);
  // Editing on: the database is writable and has no edit password.
  boxes->Answer(mrOk);
  child->rxSwitchUpdate->SetStateOn(true);
  ProcessEvents();
  auto* peaks = GridOf<TSpecialStringGrid>(*child, 1);
  auto* colours = GridOf<TListGrid>(*child, 2);
  ASSERT_NE(peaks, nullptr);
  ASSERT_NE(colours, nullptr);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_EQ(peaks->Cells(1, 0), "Wavenumber");
  EXPECT_EQ(peaks->Cells(1, 1), "1715.32");

  RightClick(*peaks, 1, 1);
  TPopupMenu* menu = peaks->Popup();
  EXPECT_TRUE(peaks->MenuItem(gmCopy)->Enabled());
  EXPECT_TRUE(peaks->MenuItem(gmCopySelected)->Enabled());
  // The element shows the table in a larger window; editing there needs update mode.
  EXPECT_TRUE(peaks->MenuItem(gmFullScreen)->Enabled());
  Shot("program_array_menu.png");
  PickMenuItem(peaks->MenuItem(gmCopy));
  EXPECT_TRUE(Clipboard()->HasFormat(FieldClipboardFormats().RealArray));
  EXPECT_NE(Clipboard()->AsText().find("1715.32"), AnsiString::npos);

  // "Copy selected values": the first column's exact values; the first and third are chosen.
  std::vector<AnsiString> offered;
  OnNextModal([&](TForm* form) {
    auto* select = dynamic_cast<TFormSelectValues*>(form);
    ASSERT_NE(select, nullptr);
    for (int32_t i = 0; i < select->ListBox->Items().Count(); ++i)
      offered.push_back(select->ListBox->Items().Strings(i));
    select->ListBox->SetSelected(0, true);
    select->ListBox->SetSelected(2, true);
    Shot("program_array_select_values.png");
    Click(select->BitOK);
  });
  RightClick(*peaks, 1, 2);
  PickMenuItem(peaks->MenuItem(gmCopySelected));
  EXPECT_EQ(offered, std::vector<AnsiString>({"1715.32", "2954.10", "1450.50"}));
  EXPECT_EQ(Clipboard()->GetAsBytes(FieldClipboardFormats().RealSelectedArray),
            EncodeSelectedReals({FirstPeaks[0][0], FirstPeaks[2][0]}));
  // Copy again: the table is what the next record takes.
  RightClick(*peaks, 1, 1);
  PickMenuItem(peaks->MenuItem(gmCopy));

  // The colour list's menu: a new row, its item picked later stays empty (no item).
  RightClick(*colours, 1, 0);
  EXPECT_EQ(menu->Name(), colours->Popup()->Name());
  EXPECT_TRUE(colours->MenuItem(gmNewRow)->Enabled());
  Shot("program_list_menu.png");
  PickMenuItem(colours->MenuItem(gmNewRow));
  EXPECT_EQ(colours->RowCount(), 3);

  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_EQ(peaks->Cells(1, 1), "100.00");
  RightClick(*peaks, 2, 1);
  ASSERT_TRUE(peaks->MenuItem(gmPaste)->Enabled());
  PickMenuItem(peaks->MenuItem(gmPaste));
  EXPECT_EQ(peaks->RowCount(), 4);
  EXPECT_EQ(peaks->Cells(2, 2), "0.41");
  Shot("program_array_pasted.png");
  // The list array's Delete row asks first.
  boxes->Answer(mrYes);
  RightClick(*colours, 1, 0);
  PickMenuItem(colours->MenuItem(gmDeleteRow));
  EXPECT_FALSE(colours->Visible());

  // Moving on saves the record; the user closes the window and opens the database again.
  child->Navigator->Clickulator(-TZOVNavigator::cdPrior);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 1);
  delete child;
  ProcessEvents();
  EXPECT_EQ(boxes->PendingAnswers(), 0);
  MainZarnForm->OpenFirstDatabase({base + ".zov"}, folder.Path());
  ProcessEvents();
  child = MainZarnForm->FindOpenDatabase(base + ".zov");
  ASSERT_NE(child, nullptr);
  TDBManager& db = *child->Manager();
  ASSERT_TRUE(db.ReadEntry(1));
  const TSingleEntry* first = Value(db, "Colours");
  ASSERT_EQ(first->FNRow, 3);
  EXPECT_EQ(Cell<int32_t>(*first, 3, 0), 0);
  ASSERT_TRUE(db.ReadEntry(2));
  const TSingleEntry* pasted = Value(db, "Peaks");
  ASSERT_EQ(pasted->FNRow, FirstPeaks.size());
  for (uint32_t r = 0; r < FirstPeaks.size(); ++r)
    for (uint32_t c = 0; c < 2; ++c)
      EXPECT_EQ(std::bit_cast<uint32_t>(Cell<float>(*pasted, r + 1, c)),
                std::bit_cast<uint32_t>(FirstPeaks[r][c]))
          << r << "," << c;
  EXPECT_EQ(Value(db, "Colours")->FNRow, 0);
}

}  // namespace
