// The started program on a database whose view form shows a Record field: measurements of a
// structure with its yield, temperature, count, solvent, colour, purity, date, source link and a
// range. In update mode the user edits the grid's cells in place, meets the refusal of a number
// that does not read, opens the link editor with the keyboard, saves the record and finds the value
// again, and opens the grid's popup menu. With ZARN_SCREENSHOT_DIR set, the screen is saved at each
// step (run it under a virtual X server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <functional>
#include <memory>
#include <string>

#include "app/tests/recordgridprogram.h"
#include "app/tests/startedprogram.h"
#include "core/ui/rangeedit.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/navigator.h"
#include "forms/ui/refedit.h"
#include "platform/gui/application.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/messages.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/viewform.h"
#include "shell/ui/mainform.h"

using namespace gui_test;

namespace {

constexpr int32_t RecordID = 5001;
// The sub-fields, in their grid columns' order.
struct TSubField {
  const char* Name;
  int32_t Type;
  uint8_t Flag = 0;
  const char* List = "";
  const char* Rows[2] = {"", ""};  // the two rows of record 1 as texts
};
const TSubField SubFields[] = {
    {"Structure", ftv::ChemStructure},
    {"Yield", ftv::Real, 0, "", {"0.82", "0.64"}},
    {"T", ftv::RealUnits, 0, "TEMP", {"25", "40"}},
    {"Count", ftv::Integer, 0, "", {"3", "5"}},
    {"Solvent", ftv::ANSIString, 0, "", {"ethanol", "toluene"}},
    {"Colour", ftv::List, 0, "COLOURS", {"", ""}},
    {"Pure", ftv::Boolean, 0, "", {"True", "False"}},
    {"Measured", ftv::Date, 0, "", {"03/04/2021", "05/06/2022"}},
    {"Source", ftv::DatabaseLink},
    {"Window", ftv::Real, tfRange, "", {"", ""}},
};
enum : int32_t { cStructure = 1, cYield, cT, cCount, cSolvent, cColour, cPure, cMeasured, cSource, cWindow };

class RecordGridProgramTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
    folder.Write("lists/TEMP.lde", "1 1 0 Celsius\r\n2 1 273.15 Kelvin\r\n");
    folder.Write("lists/COLOURS.lds", "1 Red\r\n2 Green\r\n3 Blue\r\n");
    base = MakeDatabase();
  }

  // Two records; record 1 has two rows of measurements, the first of the sample structure.
  AnsiString MakeDatabase() {
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    auto add = [&](const char* name, int32_t type, int32_t id, int32_t parent, uint8_t flag,
                   const char* listName) {
      auto field = std::make_unique<TSingleBase>();
      field->FieldName = name;
      field->FieldType = type;
      field->ThisID = id;
      field->ArraySize = 1;
      field->ParentID = parent;
      field->TypeFlag = flag;
      field->ListName[1] = listName;
      list.Add(field.get());
      fields.push_back(std::move(field));
    };
    add("Measurements", ftv::Record, RecordID, 0, 0, "");
    for (size_t k = 0; k < std::size(SubFields); ++k)
      add(SubFields[k].Name, SubFields[k].Type, RecordID + 1 + static_cast<int32_t>(k), RecordID,
          SubFields[k].Flag, SubFields[k].List);
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), "measurements", list);
    TFullEntryContent& entry = *db->FOneEntry;
    for (size_t k = 0; k < std::size(SubFields); ++k) {
      TSingleEntry& value = *entry.ContentFromID(RecordID + 1 + static_cast<int32_t>(k));
      for (int r = 0; r < 2; ++r) {
        value.AddEmptyRow();
        if (*SubFields[k].Rows[r]) {
          EXPECT_TRUE(value.EditLastRow(SubFields[k].Rows[r], 1)) << SubFields[k].Name;
        }
      }
      if (SubFields[k].Type == ftv::ChemStructure) value.FRowMolecules[0] = FixtureStructure(4);
      if (SubFields[k].Type == ftv::RealUnits) value.FUnitMeasure[0] = 1;
      if (SubFields[k].Type == ftv::DatabaseLink) {
        value.FStrings->Clear();
        for (const char* source : {"NCI sample", "Lab notebook"}) {
          value.FStrings->AddObject(source, TObjSlot::FromInt(0));
          value.FStrings->AddObject(std::string(source) + " key", TObjSlot::FromInt(0));
        }
      }
    }
    EXPECT_EQ(db->AppendEntry(true), 1);
    EXPECT_EQ(db->AppendEntry(true), 2);
    // The view form shows the Record field large below its default elements.
    ShowFieldLarge(*db, RecordID, 900, 220);
    return folder.Path() + "/measurements";
  }

  static void ClickCell(TAllGrid& Grid, int32_t Col, int32_t Row, TMouseButton Button = mbLeft) {
    const TRect cell = Grid.CellRect(Col, Row);
    Click(&Grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, Button);
    ProcessEvents();
  }
  static void Leave(TAllGrid& Grid) {
    Grid.SetFocus();
    ProcessEvents();
  }

  AnsiString base;
};

TEST_F(RecordGridProgramTest, TheGridIsEditedInPlaceSavedAndItsMenuOpens) {
  ASSERT_NE(MainZarnForm, nullptr);
  ASSERT_TRUE(Application->ShowMainForm());
  MainZarnForm->Show();
  MainZarnForm->FAllList->ScanDirectory(folder.Name("lists/"));
  MainZarnForm->OpenFirstDatabase({base + ".zov"}, folder.Path());
  TMDIChild* child = MainZarnForm->FindOpenDatabase(base + ".zov");
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 1000, 700);
  ProcessEvents();
  TAllGrid* grid = FindComponent<TAllGrid>(child);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->ColumnCount(), static_cast<int32_t>(std::size(SubFields)));
  ASSERT_EQ(grid->DataRows(), 2);
  EXPECT_EQ(grid->Cells(cSolvent, 1), "ethanol");
  for (int32_t c = 1; c < grid->ColCount(); ++c) grid->SetColWidths(c, 84);
  Shot("recordgrid_1_shown.png");

  // Update mode, as the window's switch turns it on.
  Click(child->rxSwitchUpdate);
  ProcessEvents();
  ASSERT_TRUE(child->UpdateEnable());
  ASSERT_TRUE(grid->CanModify());
  // The switch tells that the database is in update mode.
  const size_t told = boxes->Requests().size();

  // Every column type opens its editor.
  struct {
    int32_t Col;
    TWinControl* Editor;
  } const editors[] = {
      {cStructure, grid->ButtonEditor()}, {cYield, grid->TextEditor()},    {cT, grid->TextEditor()},
      {cCount, grid->TextEditor()},       {cSolvent, grid->TextEditor()},  {cColour, grid->ComboEditor()},
      {cPure, grid->CheckEditor()},       {cMeasured, grid->DateEditor()}, {cWindow, grid->RangeEditor()}};
  for (const auto& e : editors) {
    SCOPED_TRACE(SubFields[e.Col - 1].Name);
    ClickCell(*grid, e.Col, 2);
    EXPECT_TRUE(e.Editor->Visible());
    EXPECT_EQ(grid->ColEdited(), e.Col);
    if (e.Col == cWindow) Shot("recordgrid_2_range_editor.png");
    Leave(*grid);
    EXPECT_FALSE(e.Editor->Visible());
  }
  EXPECT_EQ(boxes->Requests().size(), told);

  // "abc" in a real cell is refused and holds the editor over its cell.
  ClickCell(*grid, cYield, 1);
  TEdit* edit = grid->TextEditor();
  edit->SelectAll();
  TypeText(edit, "abc");
  Leave(*grid);
  ASSERT_EQ(boxes->Requests().size(), told + 1);
  EXPECT_EQ(boxes->Requests().back().Text, "Illegal numeric value in edit control");
  EXPECT_TRUE(edit->Visible());
  ClickCell(*grid, cSolvent, 2);
  EXPECT_EQ(grid->ColEdited(), cYield);
  EXPECT_FALSE(grid->CanEditNew());
  Shot("recordgrid_3_refused_number.png");
  // Emptied, the cell holds the undefined real.
  edit->SetFocus();
  edit->SetText("");
  Leave(*grid);
  EXPECT_FALSE(edit->Visible());
  EXPECT_TRUE(IsUndefReal(grid->Column(cYield).Values[0].R[0]));
  // A new number in the second row.
  ClickCell(*grid, cYield, 2);
  edit->SelectAll();
  TypeText(edit, "0.715");
  Leave(*grid);
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[1].R[0], 0.715f);

  // The link cell chosen with the keyboard shows the link editor.
  grid->SetFocus();
  grid->SetCol(cMeasured);
  grid->SetRow(1);
  PressKey(grid, VK_RIGHT);
  ProcessMessages();
  ProcessEvents();
  ASSERT_EQ(grid->Col(), cSource);
  TRefEdit* link = grid->LinkEditor();
  ASSERT_TRUE(link->Visible());
  EXPECT_EQ(link->Edit()->Text(), "NCI sample");
  Shot("recordgrid_4_link_editor.png");

  // The popup menu on a structure cell.
  const TRect cell = grid->CellRect(cStructure, 1);
  grid->SetFocus();
  Click(grid, cell.Left + 10, cell.Top + 10, mbRight);
  ProcessEvents();
  EXPECT_EQ(grid->Col(), cStructure);
  EXPECT_TRUE(grid->MenuItem(agCopy)->Enabled());
  EXPECT_TRUE(grid->MenuItem(agClearCell)->Visible());
  EXPECT_FALSE(grid->MenuItem(agSort)->Visible());
  Shot("recordgrid_5_menu.png");
  grid->Popup()->ClosePopup();
  ProcessEvents();

  // Saved with the navigator's post button; the record shown again keeps the values.
  Click(child->Navigator->Button(nbPost));
  ProcessEvents();
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  ProcessEvents();
  // Record 2 was appended with the same measurements.
  EXPECT_EQ(grid->Cells(cYield, 1), "0.82");
  child->Navigator->Clickulator(-TZOVNavigator::cdPrior);
  ProcessEvents();
  ASSERT_EQ(grid->DataRows(), 2);
  EXPECT_TRUE(IsUndefReal(grid->Column(cYield).Values[0].R[0]));
  EXPECT_EQ(grid->Cells(cYield, 1), "");
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[1].R[0], 0.715f);
  EXPECT_EQ(grid->Cells(cSolvent, 2), "toluene");
  Shot("recordgrid_6_saved.png");
}

}  // namespace
