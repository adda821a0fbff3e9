// A data control showing a Record of real compounds (NCI structures of Debian's rdkit-data) in its
// record field grid, grabbed to pictures to be looked at: the grid, and the structure hint beside it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing/drawmolecule.h"
#include "editor/ui/ghint.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/tests/allgridtest.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

// Builds the path of a grabbed picture from the folder in ZARN_SCREENSHOT_DIR, or from the
// temporary folder when the variable is not set. getenv returns null in that case, so the pointer
// is tested before a string is made of it.
AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

constexpr int32_t RecordID = 100, StructureID = 101, SmilesID = 102, WeightID = 103, TestedID = 104,
                  ColourID = 105;

TEST_F(TAllGridTest, ARecordOfRealCompoundsOnAForm) {
  AddField("Compounds", ftv::Record, RecordID, 1, 0);
  AddField("Structure", ftv::ChemStructure, StructureID, 1, RecordID);
  AddField("Code", ftv::ANSIString, SmilesID, 1, RecordID);
  AddField("Weight", ftv::Real, WeightID, 1, RecordID);
  AddField("Tested", ftv::Boolean, TestedID, 1, RecordID);
  AddField("Colour", ftv::List, ColourID, 1, RecordID, 0, "COLOURS");
  MakeRecord();

  ScratchFolder sample;
  auto nci = OpenFixtureDatabase(MakeFixtureDatabase(sample.Path(), "nci", 6));
  const char* colours[] = {"Red", "Green", "Blue"};
  // Entries 2 to 6 of the six in the sample database give the five rows checked below.
  for (int32_t k = 2; k <= 6; ++k) {
    ASSERT_TRUE(nci->ReadEntry(k));
    TSingleEntry& structures = *ValueOf(StructureID);
    structures.AddEmptyRow();
    structures.FRowMolecules.back() = std::make_unique<TDrawMolecule>();
    // Each row gets a molecule of its own, because nci->FOneEntry is read anew on every pass.
    structures.FRowMolecules.back()->MoleculeCopy(nci->FOneEntry->EntryContent(0)->FMolecule.get());
    AddTextRow(*ValueOf(SmilesID), {nci->FOneEntry->EntryContent(3)->FS[0].c_str()});
    AddTextRow(*ValueOf(WeightID), {RealToText(nci->FOneEntry->EntryContent(2)->FR[0]).c_str()});
    AddTextRow(*ValueOf(TestedID), {k % 2 ? "T" : "F"});
    // The remainder walks through the list: k = 2 gives Blue, 3 Red, 4 Green, 5 Blue and 6 Red.
    AddTextRow(*ValueOf(ColourID), {colours[k % 3]});
  }

  form->SetBounds(0, 0, 640, 420);
  form->SetCaption("Compounds");
  TSingleForm element;
  element.FFieldID = RecordID;
  element.FRealStyle = 2;
  element.FRowHeight = 70;
  element.X = 8;
  element.Y = 8;
  element.W = 620;
  element.H = 380;
  // The two column settings sit at indexes 1 and 2, and sub-fields without one, such as Weight,
  // are shown as well.
  element.FNWidth = 2;
  element.FRecordID[1] = StructureID;
  element.FColWidth[1] = 80;
  element.FRecordID[2] = SmilesID;
  element.FColWidth[2] = 110;
  auto* control = new TDataControl(form, db, element);
  control->SetData(ValueOf(RecordID));
  auto* grid = dynamic_cast<TAllGrid*>(control->MainControl());
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->DataRows(), 5);
  form->Show();
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_record_grid.png")));

  const TRect cell = grid->CellRect(1, 2);
  // The handler is called directly with the middle of the cell, so the hint appears without a real
  // pointer over the window.
  grid->MouseMove({}, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  ASSERT_NE(grid->StructureHint(), nullptr);
  // The hint keeps its place and is only given a fixed size for the picture.
  grid->StructureHint()->SetBounds(grid->StructureHint()->Left(), grid->StructureHint()->Top(), 420, 320);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(grid->StructureHint(), ScreenshotName("forms_record_grid_hint.png")));
}

}  // namespace
