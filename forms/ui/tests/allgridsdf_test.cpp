// The record field grid and SD files: rows imported from the records of a file, their items going
// into the columns of their names (connected by hand where names differ), damaged files, and rows
// exported as SD records that RDKit and Open Babel read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "core/tests/scratchfolder.h"
#include "core/ui/graphmatch.h"
#include "editor/ui/sdselect.h"
#include "forms/ui/localmatching.h"
#include "forms/ui/tests/allgridedittest.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/modal.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/process.h"

using namespace gui_test;

namespace {

// A V2000 molfile of a carbon chain of Atoms atoms, up to "M  END".
std::string Chain(int Atoms) {
  // The text follows from Atoms alone: Chain(3) has the counts "  3  2", atoms at x 0, 1.5 and
  // 3.0, and bonds 1-2 and 2-3. The damage test searches this text for exact pieces, so changing
  // the column widths or the spacing of the atoms breaks its searches.
  std::string text = "chain\n  test\n\n";
  char line[100];
  // A chain has one bond less than atoms; the test for zero keeps Chain(0) from writing -1, so it
  // gives a well-formed molfile with no atoms.
  std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", Atoms, Atoms > 0 ? Atoms - 1 : 0);
  text += line;
  for (int a = 0; a < Atoms; ++a) {
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n", 1.5 * a,
                  0.0, 0.0);
    text += line;
  }
  for (int a = 1; a < Atoms; ++a) {
    std::snprintf(line, sizeof line, "%3d%3d  1  0\n", a, a + 1);
    text += line;
  }
  return text + "M  END\n";
}

// One SD record: a molfile and its data items.
std::string Record(const std::string& Molfile, const std::vector<std::pair<std::string, std::string>>& Items,
                   bool Ended = true) {
  std::string text = Molfile;
  // The blank line after the value ends the item, so a value may hold single line breaks, as
  // "first\nof two lines" does, but no blank line.
  for (const auto& [name, value] : Items) text += ">  <" + name + ">\n" + value + "\n\n";
  // Without Ended the text stops after its last item, as in a file whose last record lacks the
  // closing line.
  return Ended ? text + "$$$$\n" : text;
}

std::string RunTool(const std::string& Program, const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = Program;
  options.Arguments = Arguments;
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  // A failing exit code is recorded without stopping, so the output is still returned and compared
  // by the caller.
  EXPECT_EQ(r.ExitCode, 0) << Program;
  return r.Output;
}

// The script has two uses here: "write" makes the source file, and "judge" compares the exported
// file with that source.
const std::string Judge = std::string(ZARN_TEST_DATA_DIR) + "/sdgrid_rdkit.py";

// Fixture for driving import and export through the grid's own popup menu, with the file dialog
// and the modal forms answered by hooks. A hook must be set before the click, as the dialogs open
// and close while the click is still running.
class AllGridSD : public TAllGridEditTest {
 protected:
  void TearDown() override {
    // The hook set by AnswerFile is static and captures this fixture, so it has to go before the
    // fixture does; otherwise a later file dialog would call into a destroyed object.
    TCommonDialog::SetExecuteHook(nullptr);
    ClearModalHooks();
    TAllGridEditTest::TearDown();
  }
  // An empty grid of the fixture's Record, editable.
  TAllGrid* Empty() {
    TAllGrid* grid = Grid(RecordID);
    grid->SetBounds(0, 0, 880, 360);
    grid->SetData(ValueOf(RecordID), true);
    // SetData loads whatever the record holds at this point, which may be rows from an earlier
    // step of the test; ZeroData then drops them, so the grid starts without content.
    grid->ZeroData();
    grid->SetCanModify(true);
    ProcessEvents();
    return grid;
  }
  // The file dialog answers with FileName; an empty name cancels it.
  void AnswerFile(const AnsiString& FileName) {
    // FileName is captured by value because the hook outlives this call. Returning false is the
    // cancel answer, and the dialog is counted in both cases.
    TCommonDialog::SetExecuteHook([this, FileName](TCommonDialog* d) {
      ++dialogs;
      if (FileName.empty()) return false;
      static_cast<TOpenDialog*>(d)->SetFileName(FileName);
      return true;
    });
  }
  // Imports the file through the menu: the record selection (Choose may uncheck records) is
  // answered with Selection, a mapping dialog, when one shows, by Mapping.
  void Import(TAllGrid& Grid, const AnsiString& FileName, TModalResult Selection = mrOk,
              std::function<void(TFormSelectRecords&)> Choose = {},
              std::function<TModalResult(TFormLocalMatching&)> Mapping = {}) {
    AnswerFile(FileName);
    // The two handlers are queued in the order in which the forms appear: the first modal form
    // must be the record selection, a second one the mapping. Swapping them would make both casts
    // fail.
    OnNextModal([&, Selection, Choose](TForm* form) {
      auto* selection = dynamic_cast<TFormSelectRecords*>(form);
      ASSERT_NE(selection, nullptr);
      if (Choose) Choose(*selection);
      ClickModalButton(form, Selection);
    });
    // The mapping form is optional, so a test learns from the mappings counter whether it
    // appeared. Without a Mapping function it is cancelled.
    OnNextModal([&, Mapping](TForm* form) {
      auto* matching = dynamic_cast<TFormLocalMatching*>(form);
      ASSERT_NE(matching, nullptr) << form->Caption();
      ++mappings;
      ClickModalButton(form, Mapping ? Mapping(*matching) : mrCancel);
    });
    // PopupClick brings the menu items up to date with the grid's state, so it has to run before
    // an item is picked.
    Grid.PopupClick(Grid.Popup());
    PickMenuItem(Grid.MenuItem(agSDImport));
    // Removes a mapping handler that was not used, or both handlers when the file dialog was
    // cancelled; left in the queue, they would answer the forms of the next import.
    ClearModalHooks();
  }
  void Export(TAllGrid& Grid, const AnsiString& FileName) {
    AnswerFile(FileName);
    Grid.PopupClick(Grid.Popup());
    // A failed assertion leaves Export only, not the calling test, so a disabled item is reported
    // and not clicked.
    ASSERT_TRUE(Grid.MenuItem(agSDExport)->Enabled());
    PickMenuItem(Grid.MenuItem(agSDExport));
  }
  static std::vector<std::string> Column(const TAllGrid& Grid, int32_t Col) {
    std::vector<std::string> texts;
    // Row 0 holds the headings, so the data begin at row 1.
    for (int32_t r = 1; r < Grid.RowCount(); ++r) texts.push_back(Grid.Cells(Col, r));
    return texts;
  }

  ScratchFolder files;
  // Both counters run on over several imports of one test; a test that needs a fresh count sets it
  // to zero first.
  int32_t dialogs = 0, mappings = 0;
};

// Import depends on the grid being modifiable, Export on its having content. The test passes
// through three states: filled and read-only, filled and modifiable, then cleared, where Export is
// off and Import stays on. PopupClick is repeated after each change to refresh the items.
TEST_F(AllGridSD, TheItemsAreShownAndEnabledAsTheGridStands) {
  TAllGrid* grid = Filled(false);
  grid->PopupClick(grid->Popup());
  EXPECT_FALSE(grid->MenuItem(agSDImport)->Enabled());
  EXPECT_TRUE(grid->MenuItem(agSDExport)->Enabled());
  EXPECT_TRUE(grid->MenuItem(agSDLine)->IsLine());
  grid->SetCanModify(true);
  grid->PopupClick(grid->Popup());
  EXPECT_TRUE(grid->MenuItem(agSDImport)->Enabled());
  // The answer is prepared before the click because the confirmation is asked while the click
  // runs.
  boxes->Answer(mrYes);
  PickMenuItem(grid->MenuItem(agClearAll));
  grid->PopupClick(grid->Popup());
  EXPECT_FALSE(grid->MenuItem(agSDExport)->Enabled());
  EXPECT_TRUE(grid->MenuItem(agSDImport)->Enabled());
}

TEST_F(AllGridSD, NamesInOtherCaseComeInWithoutTheMappingAndEachRecordKeepsItsFlag) {
  // The second record has neither atoms nor items. It is offered in the selection list but gives
  // no row, so three checked records make two rows. The line break inside the first name becomes a
  // space in the cell.
  const AnsiString file = files.Write(
      "same.sdf", Record(Chain(3), {{"YIELD", "0.5"}, {"count", "7"}, {"name", "first\nof two lines"},
                                    {"Colour", "Blue"}, {"Pure", "True"}}) +
                      Record(Chain(0), {}) +
                      Record(Chain(2), {{"Yield", "abc"}, {"Count", "12"}, {"Name", "third"}, {"measured", ""}}));
  struct {
    const char* Name;
    int Unchecked;  // the record left unchecked, 0 for none
    std::vector<std::string> Names;
  } const cases[] = {{"all", 0, {"first of two lines", "third"}},
                     {"without the first", 1, {"third"}},
                     {"without the empty record", 2, {"first of two lines", "third"}},
                     {"without the third", 3, {"first of two lines"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAllGrid* grid = Empty();
    int modified = 0;
    // One import counts as one modification, however many rows it adds.
    grid->OnModify = [&](TObject*) { ++modified; };
    mappings = 0;
    Import(*grid, file, mrOk, [&](TFormSelectRecords& s) {
      ASSERT_EQ(s.CheckListSelected->Items().Count(), 3);
      // Unchecked counts records from 1 and the check list from 0, so record 2 is the list's item
      // 1.
      if (c.Unchecked) s.CheckListSelected->SetChecked(c.Unchecked - 1, false);
    });
    EXPECT_EQ(mappings, 0);
    EXPECT_EQ(Column(*grid, cName), c.Names);
    EXPECT_TRUE(grid->IsModified());
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(grid->Visible());
    // The grid goes before the counter that its OnModify handler refers to.
    delete grid;
  }

  TAllGrid* grid = Empty();
  Import(*grid, file);
  ASSERT_EQ(grid->DataRows(), 2);
  ASSERT_NE(grid->CellMolecule(cStructure, 1), nullptr);
  EXPECT_EQ(grid->CellMolecule(cStructure, 1)->FAtom->NAtoms(), 3u);
  EXPECT_EQ(grid->CellMolecule(cStructure, 2)->FAtom->NAtoms(), 2u);
  // Values counts rows from 0 and Cells from 1: Values[0] belongs to row 1. The row without a
  // record is left out, so Values[1] and row 2 come from the file's third record, whose yield
  // "abc" is no number.
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[0].R[0], 0.5f);
  EXPECT_EQ(grid->Cells(cYield, 1), "0.5");
  EXPECT_EQ(grid->Column(cCount).Values[0].L[0], 7);
  // A list column takes the text only; a number that does not read is undefined.
  EXPECT_EQ(grid->Cells(cColour, 1), "Blue");
  EXPECT_EQ(grid->Objects(cColour, 1), nullptr);
  EXPECT_EQ(grid->Cells(cPure, 1), "True");
  EXPECT_TRUE(IsUndefReal(grid->Column(cYield).Values[1].R[0]));
  EXPECT_EQ(grid->Cells(cYield, 2), " ");
  EXPECT_EQ(grid->Column(cCount).Values[1].L[0], 12);
  // Saved into the record and shown again.
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  TAllGrid* again = Grid(RecordID);
  again->SetData(ValueOf(RecordID), true);
  EXPECT_EQ(Column(*again, cName), Column(*grid, cName));
  EXPECT_FLOAT_EQ(again->Column(cYield).Values[0].R[0], 0.5f);
  EXPECT_EQ(again->Column(cCount).Values[1].L[0], 12);
  EXPECT_EQ(again->CellMolecule(cStructure, 1)->FAtom->NAtoms(), 3u);
}

TEST_F(AllGridSD, OtherNamesAreConnectedInTheMappingDialogAndItsCancelTakesStructuresOnly) {
  const AnsiString file = files.Write("other.sdf", Record(Chain(4), {{"Solvent name", "water"}, {"Yield", "0.25"}}) +
                                                       Record(Chain(1), {{"Solvent name", "ethanol"}}));
  TAllGrid* grid = Empty();
  // Cancelling the mapping does not cancel the import: both rows arrive with their structures, but
  // no items are taken, not even "Yield", whose name fits a column.
  Import(*grid, file, mrOk, {}, [](TFormLocalMatching&) { return mrCancel; });
  EXPECT_EQ(mappings, 1);
  ASSERT_EQ(grid->DataRows(), 2);
  EXPECT_EQ(grid->CellMolecule(cStructure, 2)->FAtom->NAtoms(), 1u);
  EXPECT_EQ(Column(*grid, cYield), std::vector<std::string>({" ", " "}));
  EXPECT_EQ(Column(*grid, cName), std::vector<std::string>({" ", " "}));

  // Connected by hand: "Solvent name" to "Name"; "Yield" was proposed.
  Import(*grid, file, mrOk, {}, [](TFormLocalMatching& m) {
    EXPECT_EQ(m.Label1->Caption(), "other.sdf fields");
    EXPECT_EQ(m.ListBoxFile->Items().Strings(0), "SOLVENT NAME");
    // Match gives the base list index connected to a file field, or -1 for none. Field 0, the
    // solvent name, has no proposal; field 1 already points to YIELD.
    EXPECT_EQ(m.GraphMatch->Match(0), -1);
    const int32_t name = m.ListBoxBase->Items().IndexOf("NAME");
    EXPECT_EQ(m.ListBoxBase->Items().Strings(m.GraphMatch->Match(1)), "YIELD");
    // Both arguments are list positions, so the place of NAME is looked up and not assumed.
    m.GraphMatch->SetMatch(0, name);
    return mrOk;
  });
  // A second import adds its rows below the existing ones: two and two make four. The new yield
  // 0.25 is therefore in Values[2], which is row 3.
  ASSERT_EQ(grid->DataRows(), 4);
  EXPECT_EQ(Column(*grid, cName), std::vector<std::string>({" ", " ", "water", "ethanol"}));
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[2].R[0], 0.25f);
}

TEST_F(AllGridSD, ADamagedFileBringsEveryGoodRecordAndCancelChangesNothing) {
  std::string cut = Chain(5);
  // Cuts before the third atom line, so the counts line promises five atoms and only two follow.
  cut.resize(cut.find("    3.0000"));
  std::string letters = Chain(2);
  // The first match is the counts line, so the numbers of atoms and bonds become letters.
  letters.replace(letters.find("  2  1"), 6, "  x  y");
  std::string binary = Chain(2);
  // Starts inside the counts line, which begins at byte 14, and puts a byte of 0x80 or higher at
  // each seventh place from byte 20 on. The sum stays at or below 0xE3 and so fits one byte.
  for (size_t k = 20; k < binary.size(); k += 7) binary[k] = static_cast<char>(0x80 + k % 100);
  // Eight records, four of them readable: the three named "good" and the one with a name of two
  // million characters. The last has no closing line and still counts. The cut, lettered, binary
  // and single-line records are skipped without ending the import.
  const std::string text =
      Record(Chain(2), {{"Name", "good 1"}}) + Record(cut, {}) + Record(Chain(3), {{"Name", "good 2"}}) +
      Record(letters, {}) + Record(binary, {}) + Record(Chain(2), {{"Name", std::string(2'000'000, 'w')}}) +
      Record(std::string(2'500'000, 'z') + "\n", {}) + Record(Chain(4), {{"Name", "good 3"}}, false);
  const AnsiString file = files.Write("damaged.sdf", text);
  TAllGrid* grid = Empty();
  Import(*grid, file);
  std::vector<std::string> names = Column(*grid, cName);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "good 1");
  EXPECT_EQ(names[1], "good 2");
  // The long value arrives whole, not shortened.
  EXPECT_EQ(names[2].size(), 2'000'000u);
  EXPECT_EQ(names[3], "good 3");
  EXPECT_EQ(grid->CellMolecule(cStructure, 4)->FAtom->NAtoms(), 4u);

  // Cancel in the file dialog or in the record selection changes nothing.
  TAllGrid* other = Filled();
  // Clears the flag first, so that finding it clear at the end shows that neither cancelled import
  // set it.
  other->SetIsModified(false);
  const auto before = CellTexts(*other);
  // The import above already counted one file dialog.
  dialogs = 0;
  Import(*other, "");
  EXPECT_EQ(dialogs, 1);
  Import(*other, file, mrCancel);
  EXPECT_EQ(CellTexts(*other), before);
  EXPECT_FALSE(other->IsModified());
}

TEST_F(AllGridSD, ExportWritesEveryRowAndItsFilledCells) {
  TAllGrid* grid = Filled();
  const AnsiString file = files.Name("rows.sdf");
  {
    // While this object lives the menu item stays enabled, but the export ends before a file name
    // is asked for. The inner block ends the refusal before the next Export.
    TExportRefused refused(*db);
    Export(*grid, file);
    EXPECT_EQ(dialogs, 0);
  }
  Export(*grid, file);
  const std::string text = ScratchFolder::Read(file);
  std::vector<std::string> records;
  // Splits at the closing lines and steps over their six characters. Text after the last closing
  // line is not collected, so a record left open would make the count come out short.
  for (size_t at = 0, end; (end = text.find("$$$$\r\n", at)) != std::string::npos; at = end + 6)
    records.push_back(text.substr(at, end - at));
  ASSERT_EQ(records.size(), 3u);
  // Row 2 has no molecule: an empty molfile; empty cells (colours, pictures) give no item.
  EXPECT_NE(records[1].find("  0  0  0  0  0  0  0  0  0  0999 V2000\r\nM  END\r\n"), std::string::npos)
      << records[1];
  EXPECT_NE(records[0].find(">  <Name>\r\nBeta\r\n\r\n"), std::string::npos) << records[0];
  EXPECT_NE(records[0].find(">  <Measured>\r\n" + grid->Cells(cMeasured, 1) + "\r\n"), std::string::npos);
  EXPECT_EQ(records[2].find(">  <Colour>"), std::string::npos) << records[2];
  EXPECT_EQ(records[2].find(">  <Photo>"), std::string::npos);
  // The structure column is written as the record's molfile, not as an item too.
  EXPECT_EQ(records[0].find(">  <Structure>"), std::string::npos);

  // Into an empty grid again: the same texts and numbers.
  TAllGrid* back = Empty();
  Import(*back, file);
  // Row 2 comes back as a row although its molfile has no atoms, so the rows keep their places and
  // can be compared one by one.
  ASSERT_EQ(back->DataRows(), 3);
  for (int32_t c : {cYield, cCount, cName, cPure, cMeasured}) EXPECT_EQ(Column(*back, c), Column(*grid, c)) << c;
  for (int32_t r = 0; r < 3; ++r) {
    EXPECT_FLOAT_EQ(back->Column(cYield).Values[r].R[0], grid->Column(cYield).Values[r].R[0]);
    EXPECT_EQ(back->Column(cCount).Values[r].L[0], grid->Column(cCount).Values[r].L[0]);
  }
  EXPECT_EQ(back->CellMolecule(cStructure, 2), nullptr);
  EXPECT_EQ(back->CellMolecule(cStructure, 3)->FAtom->NAtoms(), SampleStructure().FAtom->NAtoms());
}

// RDKit writes a few hundred NCI structures; imported and exported again, RDKit and Open Babel
// read every record with the source's structures and items.
TEST_F(AllGridSD, RowsOfAnRDKitFileAreExportedAsRDKitAndOpenBabelReadThem) {
  const AnsiString source = files.Name("nci.sdf"), written = files.Name("written.sdf");
  RunTool("/usr/bin/python3", {Judge, "write", source, "300"});
  TAllGrid* grid = Empty();
  Import(*grid, source);
  EXPECT_EQ(mappings, 0);
  ASSERT_EQ(grid->DataRows(), 300);
  Export(*grid, written);
  // The expected output is empty, so anything the script prints appears in the failure message.
  EXPECT_EQ(RunTool("/usr/bin/python3", {Judge, "judge", source, written}), "");
  const std::string ours = RunTool("/usr/bin/obabel", {"-isdf", written, "-ocan"});
  const std::string theirs = RunTool("/usr/bin/obabel", {"-isdf", source, "-ocan"});
  // Open Babel writes one line per molecule. The count is checked as well as the equality, since
  // two outputs that lack the same records would be equal too.
  EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 300);
  EXPECT_EQ(ours, theirs);
}

}  // namespace
