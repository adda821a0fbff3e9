// The started program on a database whose view form shows a Record field of structures with their
// yield, count and name. In update mode the user fills the grid from SD files that RDKit wrote
// from NCI structures: item names in other letter case come in directly, other names open the
// data field mapping, whose Cancel takes the structures only; the record saved and shown again
// keeps the rows, which are then written out as an SD file. With ZARN_SCREENSHOT_DIR set, the screen is saved at each step (run it under a
// virtual X server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/recordgridprogram.h"
#include "app/tests/startedprogram.h"
#include "core/ui/graphmatch.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/sdselect.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/localmatching.h"
#include "forms/ui/navigator.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/process.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"

using namespace gui_test;

namespace {

constexpr int32_t RecordID = 6001;
enum : int32_t { cStructure = 1, cYield, cCount, cName };

class RecordGridSDProgramTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
    base = MakeDatabase();
  }

  // Two records of one row each, of the sample structure.
  AnsiString MakeDatabase() {
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    auto add = [&](const char* name, int32_t type, int32_t id, int32_t parent) {
      auto field = std::make_unique<TSingleBase>();
      field->FieldName = name;
      field->FieldType = type;
      field->ThisID = id;
      field->ArraySize = 1;
      field->ParentID = parent;
      list.Add(field.get());
      fields.push_back(std::move(field));
    };
    add("Analogues", ftv::Record, RecordID, 0);
    add("Structure", ftv::ChemStructure, RecordID + 1, RecordID);
    add("Yield", ftv::Real, RecordID + 2, RecordID);
    add("Count", ftv::Integer, RecordID + 3, RecordID);
    add("Name", ftv::ANSIString, RecordID + 4, RecordID);
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), "analogues", list);
    TFullEntryContent& entry = *db->FOneEntry;
    for (int32_t k = 1; k <= 4; ++k) entry.ContentFromID(RecordID + k)->AddEmptyRow();
    entry.ContentFromID(RecordID + 1)->FRowMolecules[0] = FixtureStructure(4);
    EXPECT_TRUE(entry.ContentFromID(RecordID + 4)->EditLastRow("parent compound", 1));
    EXPECT_EQ(db->AppendEntry(true), 1);
    EXPECT_EQ(db->AppendEntry(true), 2);
    // The view form shows the Record field large below its default elements.
    ShowFieldLarge(*db, RecordID, 700, 300);
    return folder.Path() + "/analogues";
  }

  // An SD file of the first Count NCI structures written by RDKit, its items named as given.
  AnsiString NCIFile(const std::string& Name, int Count, const std::vector<AnsiString>& Items) {
    const AnsiString file = folder.Name(Name);
    TProcessOptions options;
    options.Program = "/usr/bin/python3";
    options.Arguments = {std::string(ZARN_SOURCE_DIR) + "/forms/ui/tests/data/sdgrid_rdkit.py", "write", file,
                         std::to_string(Count)};
    options.Arguments.insert(options.Arguments.end(), Items.begin(), Items.end());
    EXPECT_EQ(RunProcess(options).ExitCode, 0);
    return file;
  }

  // A right click on the grid's first data cell opens its menu; the item is chosen in it.
  static void ChooseFromMenu(TAllGrid& Grid, int32_t Item, const std::string& ShotName = "") {
    const TRect cell = Grid.CellRect(cName, 1);
    Grid.SetFocus();
    Click(&Grid, cell.Left + 10, cell.Top + 10, mbRight);
    ProcessEvents();
    ASSERT_TRUE(Grid.MenuItem(Item)->Visible());
    ASSERT_TRUE(Grid.MenuItem(Item)->Enabled());
    if (!ShotName.empty()) Shot(ShotName);
    Grid.Popup()->ClosePopup();
    ProcessEvents();
    PickMenuItem(Grid.MenuItem(Item));
    ProcessEvents();
  }
  static std::vector<std::string> Names(const TAllGrid& Grid) {
    std::vector<std::string> names;
    for (int32_t r = 1; r < Grid.RowCount(); ++r) names.push_back(Grid.Cells(cName, r));
    return names;
  }

  AnsiString base;
};

TEST_F(RecordGridSDProgramTest, SDFilesFillTheGridWithAndWithoutTheMapping) {
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 900, 700);
  ProcessEvents();
  TAllGrid* grid = FindComponent<TAllGrid>(child);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->DataRows(), 1);
  Click(child->rxSwitchUpdate);
  ProcessEvents();
  ASSERT_TRUE(grid->CanModify());

  // Item names of the column titles in other letter case: no mapping dialog.
  const AnsiString same = NCIFile("same.sdf", 5, {"YIELD", "count", "name"});
  AnswerFileDialog(same, "SD file", "recordgridsdf_2_file.png");
  int32_t listed = 0;
  OnNextModal([&](TForm* form) {
    auto* selection = dynamic_cast<TFormSelectRecords*>(form);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Caption(), "Select structures for import");
    listed = selection->CheckListSelected->Items().Count();
    Shot("recordgridsdf_3_select.png");
    ClickModalButton(form, mrOk);
  });
  ChooseFromMenu(*grid, agSDImport, "recordgridsdf_1_menu.png");
  EXPECT_EQ(listed, 5);
  ASSERT_EQ(grid->DataRows(), 6);
  EXPECT_EQ(grid->Cells(cName, 2), "NCI 1 sample");
  EXPECT_EQ(grid->Column(cCount).Values[1].L[0], -6);
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[3].R[0], 0.02f);
  EXPECT_NE(grid->CellMolecule(cStructure, 6), nullptr);
  Shot("recordgridsdf_4_imported.png");

  // Other names: the mapping dialog; its Cancel takes the structures only.
  const AnsiString other = NCIFile("other.sdf", 3, {"Yield %", "Count", "Compound"});
  AnswerFileDialog(other, "SD file", "");
  bool mapped = false;
  OnNextModal([](TForm* form) { ClickModalButton(form, mrOk); });
  OnNextModal([&](TForm* form) {
    auto* matching = dynamic_cast<TFormLocalMatching*>(form);
    ASSERT_NE(matching, nullptr);
    mapped = true;
    EXPECT_EQ(matching->Label1->Caption(), "other.sdf fields");
    // "Count" was connected by its name; the user draws two more lines.
    EXPECT_EQ(matching->GraphMatch->Match(1), 1);
    matching->GraphMatch->SetMatch(0, 0);
    matching->GraphMatch->SetMatch(2, 2);
    matching->GraphMatch->Invalidate();
    Shot("recordgridsdf_5_mapping.png");
    ClickModalButton(form, mrCancel);
  });
  ChooseFromMenu(*grid, agSDImport);
  EXPECT_TRUE(mapped);
  ASSERT_EQ(grid->DataRows(), 9);
  for (int32_t r = 7; r <= 9; ++r) {
    EXPECT_NE(grid->CellMolecule(cStructure, r), nullptr) << r;
    EXPECT_EQ(Trim(grid->Cells(cName, r)), "") << r;
    EXPECT_EQ(grid->Column(cCount).Values[r - 1].L[0], UndefInteger) << r;
  }
  const std::vector<std::string> names = Names(*grid);

  // Saved with the navigator's post button; record 2 and back again.
  Click(child->Navigator->Button(nbPost));
  ProcessEvents();
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  ProcessEvents();
  EXPECT_EQ(grid->DataRows(), 1);
  child->Navigator->Clickulator(-TZOVNavigator::cdPrior);
  ProcessEvents();
  ASSERT_EQ(grid->DataRows(), 9);
  EXPECT_EQ(Names(*grid), names);
  EXPECT_EQ(grid->Column(cCount).Values[1].L[0], -6);
  EXPECT_NE(grid->CellMolecule(cStructure, 9), nullptr);
  Shot("recordgridsdf_6_saved.png");

  // The rows written out: one record each.
  const AnsiString out = folder.Name("analogues.sdf");
  AnswerFileDialog(out, "SD file", "recordgridsdf_7_export.png");
  ChooseFromMenu(*grid, agSDExport);
  const std::string text = ScratchFolder::Read(out);
  size_t records = 0;
  for (size_t at = text.find("$$$$"); at != std::string::npos; at = text.find("$$$$", at + 4)) ++records;
  EXPECT_EQ(records, 9u);
  EXPECT_NE(text.find(">  <Name>\r\nNCI 1 sample\r\n"), std::string::npos);
}

}  // namespace
