#pragma once
// The fixture of the record field grid's editing and menu tests: a Record of rows whose sub-fields
// are of every kind a grid edits, three rows filled, the grid shown on the fixture's form.

#include <memory>
#include <string>

#include "drawing/drawmolecule.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/tests/allgridtest.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"

// The grid columns of the fixture's sub-fields, in their order.
enum TAllGridEditColumn : int32_t {
  cStructure = 1,
  cYield,
  cTemperature,
  cCount,
  cName,
  cColour,
  cPure,
  cMeasured,
  cSource,
  cRange,
  cPhoto
};

class TAllGridEditTest : public TAllGridTest {
 protected:
  enum : int32_t {
    RecordID = 100,
    StructureID,
    YieldID,
    TemperatureID,
    CountID,
    NameID,
    ColourID,
    PureID,
    MeasuredID,
    SourceID,
    RangeID,
    PhotoID
  };

  void SetUp() override {
    TAllGridTest::SetUp();
    form->SetBounds(20, 20, 900, 400);
    AddField("Samples", ftv::Record, RecordID, 1, 0);
    AddField("Structure", ftv::ChemStructure, StructureID, 1, RecordID);
    AddField("Yield", ftv::Real, YieldID, 1, RecordID);
    AddField("T", ftv::RealUnits, TemperatureID, 1, RecordID, 0, "TEMP");
    AddField("Count", ftv::Integer, CountID, 1, RecordID);
    AddField("Name", ftv::ANSIString, NameID, 1, RecordID);
    AddField("Colour", ftv::List, ColourID, 1, RecordID, 0, "COLOURS");
    AddField("Pure", ftv::Boolean, PureID, 1, RecordID);
    AddField("Measured", ftv::Date, MeasuredID, 1, RecordID);
    AddField("Source", ftv::DatabaseLink, SourceID, 1, RecordID);
    AddField("Range", ftv::Real, RangeID, 1, RecordID, tfRange);
    AddField("Photo", ftv::Picture, PhotoID, 1, RecordID);
    MakeRecord();
  }

  // Rows of yields 0.5, 0.25, 0.75 (row 2 of count 7, the others 3 and 5), names Beta, alpha,
  // Gamma, the sample structure in rows 1 and 3, a link in every row; temperatures in Celsius.
  TAllGrid* Filled(bool Editable = true) {
    const char* yields[] = {"0.5", "0.25", "0.75"};
    const char* counts[] = {"3", "7", "5"};
    const char* names[] = {"Beta", "alpha", "Gamma"};
    const char* dates[] = {"03/04/2021", "01/02/2020", ""};
    for (int r = 0; r < 3; ++r) {
      AddTextRow(*ValueOf(YieldID), {yields[r]});
      AddTextRow(*ValueOf(TemperatureID), {std::to_string(20 + 5 * r).c_str()});
      AddTextRow(*ValueOf(CountID), {counts[r]});
      AddTextRow(*ValueOf(NameID), {names[r]});
      AddTextRow(*ValueOf(PureID), {r == 1 ? "True" : "False"});
      AddTextRow(*ValueOf(MeasuredID), {dates[r]});
      ValueOf(StructureID)->AddEmptyRow();
      if (r != 1) {
        ValueOf(StructureID)->FRowMolecules.back() = std::make_unique<TDrawMolecule>();
        ValueOf(StructureID)->FRowMolecules.back()->MoleculeCopy(&SampleStructure());
      }
      TSingleEntry& links = *ValueOf(SourceID);
      links.FStrings->AddObject("Source " + std::to_string(r + 1), TObjSlot::FromInt(r + 1));
      links.FStrings->AddObject("key" + std::to_string(r + 1), TObjSlot::FromInt(0));
      links.FNRow = static_cast<uint16_t>(r + 1);
    }
    ValueOf(TemperatureID)->FUnitMeasure[0] = 1;
    TAllGrid* grid = Grid(RecordID);
    grid->SetBounds(0, 0, 880, 360);
    grid->SetDefaultColWidth(70);
    for (int32_t c = 1; c < grid->ColCount(); ++c) grid->SetColWidths(c, 70);
    grid->SetData(ValueOf(RecordID), true);
    grid->SetCanModify(Editable);
    gui_test::ProcessEvents();
    return grid;
  }
  // Clicks the cell as the user does.
  static void ClickCell(TAllGrid& Grid, int32_t Col, int32_t Row, TMouseButton Button = mbLeft) {
    const TRect cell = Grid.CellRect(Col, Row);
    gui_test::Click(&Grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, Button);
    gui_test::ProcessEvents();
  }
  // The editor loses the focus to the grid.
  static void Leave(TAllGrid& Grid) {
    Grid.SetFocus();
    gui_test::ProcessEvents();
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter boxScope{boxes};
};
