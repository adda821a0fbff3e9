// The started program on a database of NCI records opened through File > Open: the grid's
// structures drawn again after a paint, the wheel, the popups of the mark and "Match" columns, the
// table in a window of its own, the hierarchy window, the structure editor from a grid cell, and
// the coordinate strings of the "F&orm" label (judged with RDKit). With ZARN_SCREENSHOT_DIR set,
// the windows are saved as pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "core/ui/sgsel.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/scrollbar.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "recordsets/ui/childcaption.h"
#include "recordsets/ui/hierarchishow.h"
#include "recordsets/ui/tabledisplay.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// The tests share one route: Open builds and saves a database through the engine, opens it from
// the File menu and leaves the document window in child, which the other helpers read. Each test
// then drives that window with simulated clicks, wheel turns, timer ticks or direct calls, and
// lets ProcessEvents handle what was queued before it checks the result. Dialogs are answered by
// hooks registered with OnNextModal ahead of the action that could open them. The last test also
// hands the written file's counts to an outside program for comparison.
constexpr int32_t kRecords = 30;
// Field numbers the table columns below refer to; they have to agree with the fields
// MakeFixtureDatabase creates.
constexpr int32_t StructureID = 1, SmilesID = 4, IndexID = 5;

// Open has to run and succeed before any other helper is called, because they use child without a
// null check. base is the database path without its extension, so callers append ".zov".
class GridWindowProgramTest : public DocumentMenusTest {
 protected:
  // The fixture database whose table shows the structures, with a second table "Plain" of the
  // SMILES and the index, and a view form "Empty" without elements, all made through the engine.
  TMDIChild* Open() {
    base = MakeFixtureDatabase(folder.Path(), "compounds", kRecords);
    {
      // The inner block ends the manager's life before the program opens the same database through
      // the menu.
      std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base);
      TTableDescription* shown = db->FDBTableContent->GetItem(0);
      // Columns are numbered from 1, unlike the list of tables, whose first item is 0. Writing at
      // DataCount() + 1 therefore appends: a table with two columns gets this one as its third.
      shown->SetData(shown->DataCount() + 1,
                     TSingleTable{StructureID, 150, 2, static_cast<int32_t>(clWhite)});
      TTableDescription plain;
      plain.SetTableName("Plain");
      plain.SetData(1, TSingleTable{SmilesID, 120, 2, static_cast<int32_t>(clWhite)});
      plain.SetData(2, TSingleTable{IndexID, 60, 2, static_cast<int32_t>(clWhite)});
      db->FDBTableContent->Add(&plain);
      TFormDescription empty;
      empty.SetFormName("Empty");
      db->FDBFormContent->Add(&empty);
      // The extra column, table and form have to be in the file by now, since the program reads
      // the database from there.
      EXPECT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
    }
    child = OpenThroughFileMenu(base + ".zov");
    return child;
  }
  // Selects the entry by its name and then calls the window's change handler directly. Any combo
  // box other than ComboTable is treated as the form list.
  void Choose(TComboBox* Combo, const AnsiString& Name) {
    Combo->SetItemIndex(Combo->Items().IndexOf(Name));
    if (Combo == child->ComboTable)
      child->ComboTableChange(Combo);
    else
      child->ComboFormChange(Combo);
    ProcessEvents();
  }
  // Finds the column by its heading in row 0, ignoring case, and returns -1 when the shown table
  // has none. The index is looked up rather than fixed because it depends on the table chosen and
  // on the number of fixed columns.
  int32_t StructureColumn() const {
    for (int32_t c = 0; c < child->GridData->ColCount(); ++c)
      if (AnsiSameText(child->GridData->Cells(c, 0), "STRUCTURE")) return c;
    return -1;
  }
  // Gives the middle of a cell in the grid's own coordinates, column first: a cell from 100 to 150
  // across gives X = 125. The cell should be on screen for a click there to reach it.
  TPoint CellCentre(int32_t Col, int32_t Row) const {
    const TRect r = child->GridData->CellRect(Col, Row);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // Returns the first form element whose data control holds a structure view, or nullptr if there
  // is no form or no such element. The form is tested first in the loop condition, so a null form
  // ends the loop before its count is read.
  THighlightStructure* FormStructure() const {
    const TFormDescription* form = child->ViewForm();
    for (uint32_t i = 1; form && i <= form->DataCount(); ++i)
      if (auto* control = dynamic_cast<TDataControl*>(form->GetData(i).FControlStore))
        if (auto* structure = dynamic_cast<THighlightStructure*>(control->MainControl())) return structure;
    return nullptr;
  }
  AnsiString base;
  TMDIChild* child = nullptr;
};

TEST_F(GridWindowProgramTest, StructuresAreDrawnAgainTwiceAfterAPaintAndTheWheelPagesByTheRows) {
  ASSERT_NE(Open(), nullptr);
  const int32_t column = StructureColumn();
  ASSERT_GE(column, 0);
  // The interval set below is an hour (3,600,000 ms), so no tick of the timer's own can slip in
  // between the counted ones.
  TTimer* timer = child->TimerDrawGridCS;
  // The test drives the ticks itself.
  timer->SetInterval(3600 * 1000);
  int32_t drawn = 0;
  const TDrawCellEvent draw = child->GridData->OnDrawCell;
  // Wraps the window's own drawing handler: cells of the structure column below the heading row
  // are counted, then each call is passed on so the grid still looks as usual.
  child->GridData->OnDrawCell = [&](TObject* Sender, int32_t Col, int32_t Row, const TRect& Rect,
                                    TGridDrawState State) {
    if (Col == StructureColumn() && Row >= 1) ++drawn;
    draw(Sender, Col, Row, Rect, State);
  };
  // This paint is what starts the timer, as the assertion after it checks.
  child->GridData->Invalidate();
  ProcessEvents();
  ASSERT_TRUE(timer->Enabled());
  const int32_t rows = child->GridData->RowCount() - 1;
  for (int tick = 1; tick <= 2; ++tick) {
    SCOPED_TRACE(tick);
    // Reset for each tick, so the first redraw cannot make up for a missing second one. The check
    // is "at least" the number of data rows because a cell may be painted more than once.
    drawn = 0;
    TickTimer(timer);
    ProcessEvents();
    EXPECT_GE(drawn, rows);
  }
  // The redraws caused by the ticks are paints too; they must not start the timer again, or the
  // grid would keep redrawing itself.
  EXPECT_FALSE(timer->Enabled());
  Shot("gridwindow_1_structures.png");

  // Without a structure column the timer ticks twice and stops, drawing nothing.
  Choose(child->ComboTable, "Plain");
  ASSERT_EQ(StructureColumn(), -1);
  child->GridData->Invalidate();
  ProcessEvents();
  ASSERT_TRUE(timer->Enabled());
  drawn = 0;
  TickTimer(timer);
  EXPECT_TRUE(timer->Enabled());
  TickTimer(timer);
  ProcessEvents();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(drawn, 0);

  // With 8 data rows, Shift and the wheel move 8 records; a step back at the first does nothing.
  for (int32_t height = 60; child->GridData->RowCount() - 1 != 8 && height < 400; ++height) {
    // The panel grows one pixel at a time, and GrabBar1Move makes the window lay out the grid for
    // the new height. The limit of 400 ends the loop if 8 rows are never reached, and the
    // assertion after it then stops the test.
    child->PanelGrid->SetHeight(height);
    child->GrabBar1Move(child);
  }
  ASSERT_EQ(child->GridData->RowCount() - 1, 8);
  const TPoint cell = CellCentre(child->GridData->FixedCols(), 1);
  // A delta of -120 is one wheel notch downwards. With 8 rows showing, Shift makes it a page: from
  // record 1 to 1 + 8 = 9.
  Wheel(child->GridData, cell.X, cell.Y, -120, TShiftState{ssShift});
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 9);
  child->DBNavigator()->Clickulator(1);
  Wheel(child->GridData, cell.X, cell.Y, 120);
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 1);
}

TEST_F(GridWindowProgramTest, TheFixedColumnsOpenTheMarkAndMatchPopups) {
  ASSERT_NE(Open(), nullptr);
  TModifiedStringGrid* grid = child->GridData;
  // The mark column is the last fixed one, so its index is FixedCols() - 1, and FixedCols() itself
  // is the first data column.
  const TPoint mark = CellCentre(grid->FixedCols() - 1, 1);
  // The move comes before the click because moving over a column is what gives the grid that
  // column's popup menu; further down, a move over a data cell alone takes the menu away.
  MouseMove(grid, mark.X, mark.Y);
  Click(grid, mark.X, mark.Y, mbRight);
  ProcessEvents();
  EXPECT_EQ(grid->PopupMenu(), child->PopupSelect);
  EXPECT_NE(child->PopupSelect->Shown(), nullptr);
  Shot("gridwindow_2_mark_popup.png");
  child->PopupSelect->ClosePopup();
  ProcessEvents();
  const TPoint data = CellCentre(grid->FixedCols(), 1);
  MouseMove(grid, data.X, data.Y);
  EXPECT_EQ(grid->PopupMenu(), nullptr);

  // A similarity search's likeness values put the "Match" column before the mark column.
  TFloatListar rf(kRecords);
  // The list counts from 1 like the records: record 1 gets 99 and record 30 gets 70, so the values
  // differ for every record.
  for (int32_t i = 1; i <= kRecords; ++i)
    rf.PutData(static_cast<uint32_t>(i), 100.0f - static_cast<float>(i));
  child->SetExternalRF(rf);
  ProcessEvents();
  // With three fixed columns, "Match" is at index 1 and the marks are at 2. Cell positions worked
  // out before the column was added no longer apply, so they are computed again below.
  ASSERT_EQ(grid->FixedCols(), 3);
  EXPECT_EQ(grid->Cells(1, 0), "Match");
  const TPoint match = CellCentre(1, 1);
  MouseMove(grid, match.X, match.Y);
  Click(grid, match.X, match.Y, mbRight);
  ProcessEvents();
  EXPECT_EQ(grid->PopupMenu(), child->PopupSave);
  EXPECT_NE(child->PopupSave->Shown(), nullptr);
  Shot("gridwindow_3_match_popup.png");
  child->PopupSave->ClosePopup();
  const TPoint marks = CellCentre(2, 1);
  MouseMove(grid, marks.X, marks.Y);
  EXPECT_EQ(grid->PopupMenu(), child->PopupSelect);
}

TEST_F(GridWindowProgramTest, TheTableAndTheHierarchyOpenInWindowsOfTheirOwn) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(child->SpeedRemoveTable->Hint(), "View table in separate window");
  EXPECT_EQ(child->SpeedDisplayHierarchy->Hint(), "Display hierarchy");
  EXPECT_TRUE(child->SpeedRemoveTable->Visible());
  // The button's right edge lies 2 pixels inside the tool panel: for a client width of 100, left
  // plus width must be 98.
  EXPECT_EQ(child->SpeedRemoveTable->Left() + child->SpeedRemoveTable->Width(),
            child->PanelTools->ClientWidth() - 2);
  EXPECT_EQ(child->SpeedDisplayHierarchy->Left(), child->SpeedRemoveTable->Left());
  EXPECT_TRUE(child->SpeedCopy->Enabled());
  EXPECT_TRUE(child->SpeedCompare->Enabled());

  // Noted before the grid leaves, because the panel shrinks to 0 while the table is away and has
  // to return to exactly this height.
  const int32_t height = child->PanelGrid->Height();
  Click(child->SpeedRemoveTable);
  ProcessEvents();
  // The grid itself moves to the new window instead of being copied, so its parent tells which
  // window holds it. The scroll bar's base has to go with it.
  auto* table = dynamic_cast<TFormTableDisplay*>(child->GridData->Parent());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(MainZarnForm->ActiveMDIChild(), table);
  EXPECT_EQ(table->Caption(), CaptionBeforeBracket(child->Caption()));
  EXPECT_EQ(child->ScrollBase->Parent(), table);
  EXPECT_EQ(child->PanelGrid->Height(), 0);
  EXPECT_FALSE(child->SpeedRemoveTable->Enabled());
  EXPECT_GT(child->GridData->RowCount(), 1);
  Shot("gridwindow_4_table_window.png");
  table->Close();
  ProcessEvents();
  EXPECT_EQ(child->GridData->Parent(), child->PanelGrid);
  EXPECT_EQ(child->ScrollBase->Parent(), child->PanelGrid);
  EXPECT_EQ(child->PanelGrid->Height(), height);
  EXPECT_TRUE(child->SpeedRemoveTable->Enabled());
  EXPECT_TRUE(child->Splitter1->Visible());

  Click(child->SpeedDisplayHierarchy);
  ProcessEvents();
  auto* hierarchy = dynamic_cast<TFormDisplayHierarchi*>(child->HierarchyWindow());
  ASSERT_NE(hierarchy, nullptr);
  EXPECT_EQ(MainZarnForm->ActiveMDIChild(), hierarchy);
  EXPECT_FALSE(child->SpeedDisplayHierarchy->Enabled());
  Shot("gridwindow_5_hierarchy.png");
  hierarchy->Close();
  ProcessEvents();
  // The document window must forget the closed hierarchy window, and the local pointer is not used
  // after this either.
  EXPECT_EQ(child->HierarchyWindow(), nullptr);
  EXPECT_TRUE(child->SpeedDisplayHierarchy->Enabled());

  // Closing the window while its hierarchy and table windows show (clean under AddressSanitizer).
  Click(child->SpeedDisplayHierarchy);
  Click(child->SpeedRemoveTable);
  ProcessEvents();
  ASSERT_NE(child->HierarchyWindow(), nullptr);
  // The File menu's close command acts on the active window, and opening the other two has taken
  // the focus from this one.
  child->BringToFront();
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->ActiveMDIChild(), child);
  PickMenuItem(MainZarnForm->FileCloseItem);
  ProcessEvents();
  // child may no longer be used once its window is closed, so the check asks the main window by
  // file path.
  EXPECT_EQ(MainZarnForm->FindOpenDatabase(base + ".zov"), nullptr);
}

TEST_F(GridWindowProgramTest, ADoubleClickOnAStructureCellOpensTheEditorInUpdateMode) {
  ASSERT_NE(Open(), nullptr);
  child->rxSwitchUpdate->SetStateOn(true);
  ASSERT_TRUE(child->UpdateEnable());
  const int32_t column = StructureColumn();
  ASSERT_GE(column, 0);
  child->DBNavigator()->Clickulator(2);
  ProcessEvents();
  const int32_t row = child->GridData->Row();
  const uint32_t atoms = child->CurrentStructure()->FAtom->NAtoms();
  const std::unique_ptr<TDrawMolecule> other = FixtureStructure(20);
  // The replacement needs a different atom count, otherwise the checks at the end could not tell a
  // replaced structure from a kept one.
  ASSERT_NE(other->FAtom->NAtoms(), atoms);

  // The grid cell: the dialog shows the record's structure, and OK takes another one.
  uint32_t shownAtoms = 0;
  // Registered before the double click because the dialog runs its own modal loop: the click does
  // not return until this hook has closed it.
  OnNextModal([&](TForm* Form) {
    ProcessEvents();
    TSimpleMolecule shown;
    shown.VariantToMolecule(FormSEDialog->Molecule());
    shownAtoms = shown.FAtom->NAtoms();
    Shot("gridwindow_6_structure_editor.png");
    FormSEDialog->SetMolecule(other->MoleculeToVariant());
    FormSEDialog->SetModified(true);
    Click(FormSEDialog->SEActive->SE->BitOK);
    // If the button click left the dialog without a result, one is set here so that the modal loop
    // ends and the test does not hang.
    if (Form->ModalResult() == mrNone) Form->SetModalResult(mrOk);
  });
  const TPoint cell = CellCentre(column, row);
  DblClick(child->GridData, cell.X, cell.Y);
  ProcessEvents();
  EXPECT_EQ(shownAtoms, atoms);
  EXPECT_TRUE(child->Modified());
  EXPECT_TRUE(child->DBNavigator()->IsModified());
  ASSERT_NE(child->GridMolecule(row), nullptr);
  EXPECT_EQ(child->GridMolecule(row)->FAtom->NAtoms(), other->FAtom->NAtoms());

  // The form's structure element opens it as well.
  bool opened = false;
  OnNextModal([&opened](TForm* Form) {
    opened = true;
    Click(FormSEDialog->SEActive->SE->BitCancel);
    if (Form->ModalResult() == mrNone) Form->SetModalResult(mrCancel);
  });
  ASSERT_NE(FormStructure(), nullptr);
  DblClick(FormStructure());
  ProcessEvents();
  EXPECT_TRUE(opened);

  // Without a structure element on the form, nothing opens.
  ASSERT_TRUE(child->SaveModifications());
  Choose(child->ComboForm, "Empty");
  ASSERT_EQ(FormStructure(), nullptr);
  opened = false;
  OnNextModal([&opened](TForm* Form) {
    opened = true;
    Form->SetModalResult(mrCancel);
  });
  // The row is read again, since the current row may have changed after saving and switching the
  // form.
  const TPoint again = CellCentre(column, child->GridData->Row());
  DblClick(child->GridData, again.X, again.Y);
  ProcessEvents();
  EXPECT_FALSE(opened);
  // The hook is still waiting, which shows that no dialog ran at all. It is then cleared so that
  // it cannot answer a later dialog.
  EXPECT_EQ(PendingModalHooks(), 1);
  ClearModalHooks();
}

TEST_F(GridWindowProgramTest, ADoubleClickOnAStructureCellInViewModeOpensNoEditor) {
  ASSERT_NE(Open(), nullptr);
  // Update mode is off in a freshly opened window, so the test relies on the initial state and
  // does not touch the switch.
  ASSERT_FALSE(child->UpdateEnable());
  bool opened = false;
  OnNextModal([&opened](TForm* Form) {
    opened = true;
    Form->SetModalResult(mrCancel);
  });
  const TPoint cell = CellCentre(StructureColumn(), child->GridData->Row());
  DblClick(child->GridData, cell.X, cell.Y);
  ProcessEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(PendingModalHooks(), 1);
  ClearModalHooks();
}

// The atom and bond counts of RDKit for molfiles, one "atoms bonds" line each.
std::vector<std::string> RDKitCounts(const std::vector<std::string>& Molfiles, const std::string& Folder) {
  std::vector<std::string> counts;
  const std::string in = Folder + "/molfiles.sdf", out = Folder + "/counts.txt";
  {
    // "$$$$" on a line of its own ends a record in an SD file. The block closes the stream, so
    // everything is on disk before Python reads it.
    std::ofstream file(in, std::ios::binary);
    for (const std::string& m : Molfiles) file << m << "$$$$\n";
  }
  // Turning off sanitizing and hydrogen removal makes RDKit count the atoms and bonds as the
  // molfile lists them. A record it cannot parse comes back as None, the script then fails, and
  // the exit code check reports it.
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from rdkit import Chem; "
      "o=open(sys.argv[2],'w'); "
      "[o.write('%d %d\\n' % (m.GetNumAtoms(), m.GetNumBonds())) for m in "
      "Chem.SDMolSupplier(sys.argv[1], sanitize=False, removeHs=False)]\" " +
      in + " " + out;
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out);
  for (std::string line; std::getline(file, line);) counts.push_back(line);
  return counts;
}

// The atom and bond counts of a coordinate-string line: two digits of atoms, nine characters an
// atom, two digits of bonds.
std::string LineCounts(const std::string& Line) {
  // Takes the text between the opening quote at position 0 and the next quote. With "03" in front
  // there are 3 atoms in 3 * 9 = 27 characters, so the bond count is read at offset 2 + 27 = 29.
  const std::string text = Line.substr(1, Line.find('"', 1) - 1);
  const int atoms = std::stoi(text.substr(0, 2));
  const int bonds = std::stoi(text.substr(2 + 9 * static_cast<size_t>(atoms), 2));
  return std::to_string(atoms) + " " + std::to_string(bonds);
}

TEST_F(GridWindowProgramTest, TheFormLabelWritesTheCoordinateStringsOfTheSetToANewFile) {
  // A temp folder of the test's own, with a file and a link planted under the fixed name.
  const std::string temp = std::string(folder.Name("temp"));
  std::filesystem::create_directory(temp);
  const std::string victim = std::string(folder.Name("victim.txt"));
  std::ofstream(victim) << "keep";
  std::ofstream(temp + "/STRINGS.TXT") << "planted";
  // Writing to the link would change the victim file, so its unchanged text at the end shows that
  // the link was not followed.
  std::filesystem::create_symlink(victim, temp + "/STRINGSLINK.TXT");
  const char* old = std::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer be valid after setenv.
  const std::string kept = old ? old : "";
  setenv("TMPDIR", temp.c_str(), 1);
  // The destructor puts the variable back even when a failed assertion leaves the test early, and
  // removes it if it was not set before.
  struct TRestore {
    std::string Value;
    bool Had;
    ~TRestore() { Had ? setenv("TMPDIR", Value.c_str(), 1) : unsetenv("TMPDIR"); }
  } restore{kept, old != nullptr};

  ASSERT_NE(Open(), nullptr);
  for (int32_t r : {4, 11, 17}) child->SetRecordBookmark(r, true);
  Click(child->SpeedMakeSet);
  ProcessEvents();
  ASSERT_EQ(child->ENumerator()->Count(), 3);
  DblClick(child->Label4);
  ProcessEvents();
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::directory_iterator(temp)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 is a test for the prefix. The two planted names are left out, so only
    // files the program made are collected.
    if (name.rfind("STRINGS", 0) == 0 && name != "STRINGS.TXT" && name != "STRINGSLINK.TXT")
      made.push_back(entry.path());
  }
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].extension(), ".TXT");
  EXPECT_NE(Story().find(made[0].string()), std::string::npos);
  std::ifstream file(made[0], std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    ASSERT_FALSE(line.empty());
    // getline removes only the line feed, so the carriage return that stays behind proves the
    // lines end in CR LF.
    EXPECT_EQ(line.back(), '\r');
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::string> molfiles, ours;
  // The records are listed in the order of the set, because the counts are compared line by line.
  for (int32_t r : {4, 11, 17}) molfiles.push_back(NCISampleRecord(r).Molfile);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(line.size() - 3), "\",\r");
    ours.push_back(LineCounts(line));
  }
  EXPECT_EQ(ours, RDKitCounts(molfiles, folder.Path()));
  EXPECT_EQ(ScratchFolder::Read(victim), "keep");
  EXPECT_EQ(ScratchFolder::Read(temp + "/STRINGS.TXT"), "planted");
  EXPECT_TRUE(std::filesystem::is_symlink(temp + "/STRINGSLINK.TXT"));

  // A temp folder that cannot take a file: a message, and nothing written.
  const std::string blocked = std::string(folder.Name("blocked"));
  // A plain file stands where the temp folder should be, so nothing can be created beneath it.
  std::ofstream(blocked) << "not a folder";
  setenv("TMPDIR", blocked.c_str(), 1);
  // Counted beforehand so that exactly one new message is required, whatever was shown earlier.
  const size_t asked = Boxes().size();
  DblClick(child->Label4);
  ProcessEvents();
  ASSERT_EQ(Boxes().size(), asked + 1);
  EXPECT_NE(Boxes().back().find("Cannot create a file for the coordinate strings"), std::string::npos);
  EXPECT_EQ(ScratchFolder::Read(blocked), "not a folder");
}

}  // namespace
