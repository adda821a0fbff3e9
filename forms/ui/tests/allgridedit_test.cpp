// Editing the record field grid in place: the editor of each column type, the check of typed
// numbers and the refusal to scroll while one does not read, the unit list of a title, the link
// editor, structures through the structure editor, pictures from files and dropped thumbnails.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "core/tests/scratchfolder.h"
#include "core/ui/rangeedit.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "editor/ui/structed.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/refedit.h"
#include "forms/ui/tests/allgridedittest.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/messages.h"
#include "spectra/dataicons.h"
#include "spectra/ui/paintdata.h"

using namespace gui_test;

namespace {

// Drives a filled grid as a user would: ClickCell opens an editor, Leave gives the focus back to
// the grid, which then commits the editor or keeps it open, and the checks read the result twice,
// as shown text from Cells and as stored value from Column().Values. Cells counts rows from 1
// below the title in row 0, Values counts from 0, so the number shown in cell row 2 is Values[1].
class AllGridEdit : public TAllGridEditTest {
 protected:
  // Replaces the edit's text as the user types it.
  static void TypeInto(TEdit& Edit, const char* Text) {
    // The old text has to be selected before typing, or the new characters would be added to it
    // instead of replacing it.
    Edit.SetFocus();
    Edit.SelectAll();
    TypeText(&Edit, Text);
  }
};

// The editor a click on a data cell of each column opens.
TEST_F(AllGridEdit, AClickOnEachColumnTypeOpensItsEditorOverTheCell) {
  TAllGrid* grid = Filled();
  // The editors are fetched once, before any click, and four columns name the same TextEditor: the
  // grid moves one shared editor of each kind from cell to cell. The link column is absent here
  // because its editor is reached by selecting the cell, in a test of its own.
  struct {
    int32_t Col;
    const char* Name;
    TWinControl* Editor;
  } const cases[] = {
      {cYield, "Real", grid->TextEditor()},
      {cTemperature, "Real+units", grid->TextEditor()},
      {cCount, "Integer", grid->TextEditor()},
      {cName, "Text", grid->TextEditor()},
      {cColour, "List", grid->ComboEditor()},
      {cPure, "Boolean", grid->CheckEditor()},
      {cMeasured, "Date", grid->DateEditor()},
      {cRange, "Range", grid->RangeEditor()},
      {cStructure, "Structure", grid->ButtonEditor()},
      {cPhoto, "Picture", grid->ButtonEditor()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClickCell(*grid, c.Col, 2);
    EXPECT_TRUE(c.Editor->Visible());
    EXPECT_EQ(grid->ColEdited(), c.Col);
    EXPECT_EQ(grid->RowEdited(), 2);
    // Over its cell, in the coordinates of the grid's owner.
    const TRect cell = grid->CellRect(c.Col, 2);
    // CellRect is relative to the grid, while the editor's Left and Top are relative to the form,
    // so the corner is converted through screen coordinates before the two are compared.
    const TPoint corner = form->ScreenToClient(grid->ClientToScreen(Point(cell.Left, cell.Top)));
    EXPECT_NEAR(c.Editor->Left(), corner.X, 2);
    EXPECT_NEAR(c.Editor->Top(), corner.Y, 2);
    Leave(*grid);
    EXPECT_FALSE(c.Editor->Visible());
    // The button keeps its cell for the menu's "Load...".
    EXPECT_EQ(grid->ColEdited(), c.Editor == grid->ButtonEditor() ? c.Col : 0);
  }
  // Colour, Range and Photo are never filled, so this also shows that opening and leaving an empty
  // cell raises no message.
  EXPECT_TRUE(boxes->Requests().empty());
  // The editors show the cell's content.
  ClickCell(*grid, cPure, 2);
  // Row 2 is the only row that Filled gives "True" in this column.
  EXPECT_TRUE(grid->CheckEditor()->Checked());
  Leave(*grid);
  ClickCell(*grid, cName, 3);
  EXPECT_EQ(grid->TextEditor()->Text(), "Gamma");
  Leave(*grid);
  // A read-only grid opens none.
  grid->SetCanModify(false);
  ClickCell(*grid, cName, 1);
  EXPECT_FALSE(grid->TextEditor()->Visible());
}

TEST_F(AllGridEdit, AnUnreadableNumberKeepsItsEditorAndTheGridStill) {
  TAllGrid* grid = Filled();
  grid->SetRowCount(40);  // rows to scroll through
  grid->SetFocus();
  ClickCell(*grid, cYield, 1);
  TEdit* edit = grid->TextEditor();
  ASSERT_TRUE(edit->Visible());
  edit->SelectAll();
  TypeText(edit, "abc");
  // Asked while the editor still holds "abc". The single message counted below covers both this
  // call and the Leave after it, so the same bad text is reported once and not twice.
  EXPECT_FALSE(grid->CanScrollNow());
  Leave(*grid);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Illegal numeric value in edit control");
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(grid->ColEdited(), cYield);
  // The refused text reaches neither copy of the value: the stored number stays 0.5 and the cell
  // still reads "0.50".
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[0].R[0], 0.5f);
  EXPECT_EQ(grid->Cells(cYield, 1), "0.50");
  // No other editor opens, and the grid does not scroll.
  ClickCell(*grid, cName, 2);
  // The click on Name must not move the edited cell, or the unreadable text would lose the cell it
  // belongs to.
  EXPECT_FALSE(grid->CanEditNew());
  EXPECT_EQ(grid->ColEdited(), cYield);
  QScrollBar* rows = nullptr;
  // The grid's scroll bars are found as children of its Qt widget, and the orientation tells the
  // row bar from the column bar.
  for (QScrollBar* bar : grid->Widget()->findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Vertical) rows = bar;
  ASSERT_NE(rows, nullptr);
  // QScrollBar signals a value only when it changes. The same call further down moves the grid to
  // row 10, so by then the bar must no longer stand at 10 from this refused attempt.
  rows->setValue(10);
  EXPECT_EQ(grid->TopRow(), 1);

  // An empty text is the undefined value, and frees the grid.
  edit->SetFocus();
  edit->SelectAll();
  TypeText(edit, "");
  // An empty string has no characters to type over the selection, so this call is what really
  // empties the edit.
  edit->SetText("");
  Leave(*grid);
  EXPECT_FALSE(edit->Visible());
  EXPECT_TRUE(IsUndefReal(grid->Column(cYield).Values[0].R[0]));
  EXPECT_EQ(grid->Cells(cYield, 1), "");
  EXPECT_TRUE(grid->CanEditNew());
  EXPECT_TRUE(grid->IsModified());
  rows->setValue(10);
  EXPECT_EQ(grid->TopRow(), 10);
}

TEST_F(AllGridEdit, CommittedCellsReadBackIntoTheRecord) {
  TAllGrid* grid = Filled();
  int modifies = 0;
  grid->OnModify = [&](TObject*) { modifies++; };
  // Serves only columns edited in the shared TextEditor; the check box, the list and the range
  // below need their own steps.
  auto type = [&](int32_t col, int32_t row, const char* text) {
    ClickCell(*grid, col, row);
    grid->TextEditor()->SelectAll();
    TypeText(grid->TextEditor(), text);
    Leave(*grid);
  };
  type(cYield, 2, "1.3");
  type(cCount, 3, "42");
  type(cName, 1, "Delta");
  ClickCell(*grid, cPure, 1);
  grid->CheckEditor()->SetChecked(true);
  Leave(*grid);
  ClickCell(*grid, cColour, 2);
  // The item is looked up by its text, so the test does not depend on the order of the colours in
  // the list.
  grid->ComboEditor()->SetItemIndex(grid->ComboEditor()->Items().IndexOf("Blue"));
  Leave(*grid);
  ClickCell(*grid, cRange, 1);
  TypeInto(*grid->RangeEditor()->EditFrom(), "1.5");
  TypeInto(*grid->RangeEditor()->EditTo(), "2.5");
  Leave(*grid);
  EXPECT_EQ(grid->Cells(cRange, 1), "1.50...2.50");
  // One notice for each committed cell: yield, count, name, pure, colour and range. The two ends
  // of the range are typed separately but commit together, so they add one and not two.
  EXPECT_EQ(modifies, 6);
  EXPECT_TRUE(boxes->Requests().empty());

  // GetData writes the cells into the Record's entries, and a second grid is then filled from
  // those entries. What it shows can therefore come only from the record, not from anything the
  // first grid still holds.
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  TAllGrid* reopened = Grid(RecordID);
  reopened->SetData(ValueOf(RecordID), true);
  EXPECT_EQ(reopened->Cells(cYield, 2), "1.30");
  EXPECT_FLOAT_EQ(reopened->Column(cYield).Values[1].R[0], 1.3f);
  EXPECT_EQ(reopened->Column(cCount).Values[2].L[0], 42);
  EXPECT_EQ(reopened->Cells(cName, 1), "Delta");
  EXPECT_EQ(reopened->Cells(cPure, 1), "True");
  EXPECT_EQ(reopened->Cells(cColour, 2), "Blue");
  // A range keeps its lower end in R[0] and its upper end in R[1].
  EXPECT_FLOAT_EQ(reopened->Column(cRange).Values[0].R[1], 2.5f);
}

TEST_F(AllGridEdit, AnUnreadableRangeEndFocusesThatEnd) {
  TAllGrid* grid = Filled();
  ClickCell(*grid, cRange, 2);
  TRangeEdit* range = grid->RangeEditor();
  // The first end reads as a number, so the message and the focus checked below can only be due to
  // the second.
  TypeInto(*range->EditFrom(), "1");
  TypeInto(*range->EditTo(), "x2");
  Leave(*grid);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_TRUE(range->Visible());
  EXPECT_TRUE(range->EditTo()->Focused());
  // Correcting the one bad end is enough: the "1" typed before the refusal is still in the other
  // edit and is committed with it.
  TypeInto(*range->EditTo(), "2");
  Leave(*grid);
  EXPECT_FALSE(range->Visible());
  EXPECT_EQ(grid->Cells(cRange, 2), "1.00...2.00");
}

TEST_F(AllGridEdit, ALinkCellSelectedWithTheKeyboardShowsTheLinkEditor) {
  TAllGrid* grid = Filled();
  // The date cell next to the link column is opened and left first, so the link editor is seen
  // hidden while the selection is still outside its column.
  ClickCell(*grid, cMeasured - 0, 1);
  Leave(*grid);
  ProcessMessages();
  EXPECT_FALSE(grid->LinkEditor()->Visible());
  // Column and row are set in two steps, so the selection passes through row 1 of the link column
  // on its way to row 2. The editor is read after the pending messages and events have run and
  // must hold the final row, "Source 2" with "key2".
  grid->SetCol(cSource);
  grid->SetRow(2);
  ProcessMessages();
  ProcessEvents();
  TRefEdit* link = grid->LinkEditor();
  ASSERT_TRUE(link->Visible());
  EXPECT_EQ(link->Edit()->Text(), "Source 2");
  EXPECT_EQ(link->getLinkValue(), "key2");
  EXPECT_EQ(grid->ColEdited(), cSource);
  // Its text goes into the cell and the row's link when it is left.
  link->Edit()->SetFocus();
  link->Edit()->SetText("Renamed");
  Leave(*grid);
  EXPECT_EQ(grid->Cells(cSource, 2), "Renamed");
  EXPECT_EQ(grid->Column(cSource).Values[1].AText, "Renamed");
  // Only the visible text is replaced by typing; the key of the linked entry stays with the row.
  EXPECT_EQ(grid->Column(cSource).Values[1].ALink, "key2");
}

TEST_F(AllGridEdit, AnotherUnitConvertsAReadOnlyGridButRelabelsAnEditableOne) {
  TAllGrid* grid = Filled(false);
  // Row 0 is the title. On a column with units it opens the same combo box that list cells use,
  // filled with units.
  ClickCell(*grid, cTemperature, 0);
  TComboBox* units = grid->ComboEditor();
  ASSERT_TRUE(units->Visible());
  EXPECT_EQ(units->Text(), "Celsius");
  // The list counts from 0 and FUnitMeasure from 1: item 0 with value 1 is Celsius, item 1 with
  // value 2 is Kelvin.
  units->SetItemIndex(1);
  Leave(*grid);
  EXPECT_FALSE(units->Visible());
  EXPECT_EQ(grid->Cells(cTemperature, 0), "T[Kelvin]");
  // 20 degrees Celsius plus 273.15 gives 293.15. Only the shown text is converted; the stored 20
  // stays, so the grid is not modified.
  EXPECT_EQ(grid->Cells(cTemperature, 1), "293.15");
  EXPECT_FLOAT_EQ(grid->Column(cTemperature).Values[0].R[0], 20.0f);
  EXPECT_FALSE(grid->IsModified());
  // Saving keeps the stored values in their unit.
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_EQ(ValueOf(TemperatureID)->FUnitMeasure[0], 1);
  // Editing shows them in the stored unit again.
  grid->SetCanModify(true);
  EXPECT_EQ(grid->Cells(cTemperature, 1), "20.00");

  ClickCell(*grid, cTemperature, 0);
  units->SetItemIndex(1);
  Leave(*grid);
  EXPECT_EQ(grid->Cells(cTemperature, 0), "T[Kelvin]");
  // In an editable grid the choice changes the unit of the data: the number stays 20, now meant as
  // Kelvin, and is saved with unit 2.
  EXPECT_EQ(grid->Cells(cTemperature, 1), "20.00");
  EXPECT_TRUE(grid->IsModified());
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_EQ(ValueOf(TemperatureID)->FUnitMeasure[0], 2);
}

// Adds the structure editor's dialog, a global the grid's button works with. It is created after
// the form and the boxes exist and deleted before the base class takes them down.
class AllGridStructures : public TAllGridEditTest {
 protected:
  void SetUp() override {
    TAllGridEditTest::SetUp();
    CreateFormSEDialog();
  }
  void TearDown() override {
    delete FormSEDialog;
    TAllGridEditTest::TearDown();
  }
};

TEST_F(AllGridStructures, EditOpensTheStructureEditorAndItsOKFillsTheCell) {
  TAllGrid* grid = Filled();
  const uint32_t atoms = SampleStructure().FAtom->NAtoms();
  ClickCell(*grid, cStructure, 1);
  ASSERT_TRUE(grid->ButtonEditor()->Visible());
  uint32_t shown = 0;
  // The action is registered before the button is clicked, because that click returns only after
  // the dialog has closed. The action runs inside the dialog and ends it with OK.
  OnNextModal([&](TForm*) {
    ProcessEvents();
    TEditedMolecule& edited = *FormSEDialog->SEActive->SE->StructureWindow1->Molecule();
    shown = edited.FAtom->NAtoms();
    edited.DeleteAtom(edited.FAtom->NAtoms());
    // The molecule is changed directly and not by a command of the editor, so the dialog has to be
    // told of the change.
    FormSEDialog->SetModified(true);
    Click(FormSEDialog->SEActive->SE->BitOK);
  });
  Click(grid->ButtonEditor());
  EXPECT_EQ(shown, atoms);
  EXPECT_EQ(grid->CellMolecule(cStructure, 1)->FAtom->NAtoms(), atoms - 1);
  EXPECT_TRUE(grid->IsModified());
  // An empty cell gets a molecule of its own.
  ClickCell(*grid, cStructure, 2);
  OnNextModal([&](TForm*) {
    ProcessEvents();
    TEditedMolecule& edited = *FormSEDialog->SEActive->SE->StructureWindow1->Molecule();
    shown = edited.FAtom->NAtoms();
    edited.AddAtom(6, 0, 1, 1);
    FormSEDialog->SetModified(true);
    Click(FormSEDialog->SEActive->SE->BitOK);
  });
  Click(grid->ButtonEditor());
  // The editor opens blank for an empty cell and does not show the structure edited before.
  EXPECT_EQ(shown, 0u);
  ASSERT_NE(grid->CellMolecule(cStructure, 2), nullptr);
  EXPECT_EQ(grid->CellMolecule(cStructure, 2)->FAtom->NAtoms(), 1u);
  EXPECT_EQ(grid->Cells(cStructure, 2), " ");
}

TEST_F(AllGridEdit, APictureFileThatDoesNotLoadLeavesTheCellAsItWas) {
  TAllGrid* grid = Filled();
  ScratchFolder folder;
  const AnsiString broken = folder.Write("broken.bmp", "not a bitmap");
  TBitmap bitmap;
  bitmap.SetSize(12, 8);
  const AnsiString good = folder.Name("good.bmp");
  bitmap.SaveToFile(good);
  auto load = [&](int32_t row, const AnsiString& file) {
    ClickCell(*grid, cPhoto, row);
    // The hook takes the place of the open dialog: it sets the file name and returns true, as if
    // the user had confirmed. It holds a reference to load's parameter, so it must be removed
    // before load returns.
    TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
      static_cast<TOpenDialog*>(d)->SetFileName(file);
      return true;
    });
    Click(grid->ButtonEditor());
    TCommonDialog::SetExecuteHook(nullptr);
    Leave(*grid);
  };
  load(1, broken);
  EXPECT_EQ(grid->CellPicture(cPhoto, 1), nullptr);
  EXPECT_EQ(grid->Cells(cPhoto, 1), "");
  ASSERT_EQ(boxes->Requests().size(), 1u);
  load(1, good);
  TPicture* picture = grid->CellPicture(cPhoto, 1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 12);
  load(1, broken);
  // The same pointer, not just an equal picture: a failed load neither frees nor replaces the
  // object already in the cell.
  EXPECT_EQ(grid->CellPicture(cPhoto, 1), picture);
  EXPECT_EQ(picture->Width(), 12);
}

TEST_F(AllGridEdit, AStructureThumbnailIsRefusedByPicturesAndFillsAnEmptyStructureCell) {
  TAllGrid* grid = Filled();
  TStructureIcon icon;
  icon.SetMolecule(&SampleStructure());
  TPaintData thumbnail(form);
  thumbnail.SetData(&icon);
  auto at = [&](int32_t col, int32_t row) {
    const TRect cell = grid->CellRect(col, row);
    return Point(cell.Left + 5, cell.Top + 5);
  };
  bool accept = true;
  grid->GridDragOver(grid, &thumbnail, at(cPhoto, 2).X, at(cPhoto, 2).Y, dsDragMove, accept);
  EXPECT_FALSE(accept);
  // This point lies over no cell. The call before left accept false, so GridDragOver itself must
  // set it to true.
  grid->GridDragOver(grid, &thumbnail, -1, -1, dsDragMove, accept);
  EXPECT_TRUE(accept);
  grid->GridDragOver(grid, &thumbnail, at(cStructure, 2).X, at(cStructure, 2).Y, dsDragMove, accept);
  EXPECT_TRUE(accept);
  // The drop is made although dragging over this cell was refused, so GridDragDrop has to check
  // the column type on its own.
  grid->GridDragDrop(grid, &thumbnail, at(cPhoto, 2).X, at(cPhoto, 2).Y);
  EXPECT_EQ(grid->CellPicture(cPhoto, 2), nullptr);
  grid->GridDragDrop(grid, &thumbnail, at(cStructure, 2).X, at(cStructure, 2).Y);
  ASSERT_NE(grid->CellMolecule(cStructure, 2), nullptr);
  EXPECT_EQ(grid->CellMolecule(cStructure, 2)->FAtom->NAtoms(), SampleStructure().FAtom->NAtoms());
  EXPECT_TRUE(grid->CellMolecule(cStructure, 2)->FontScaling());
  EXPECT_TRUE(grid->IsModified());
  // A read-only grid takes nothing.
  grid->SetCanModify(false);
  grid->GridDragOver(grid, &thumbnail, -1, -1, dsDragMove, accept);
  EXPECT_FALSE(accept);
}

}  // namespace
