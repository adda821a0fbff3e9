// The data control's small buttons and larger windows: rows added and deleted, an array edited in
// its modal window (OK gives the element the rows, Cancel nothing), the atom assignment of a single
// value edited on the record's structure, a long text edited in the text window, the grid layout
// the view form keeps, and the single-entry window's structure selection.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/ui/combsize.h"
#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "forms/ui/arraygridmenu.h"
#include "forms/ui/basechild.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/gridpictures.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/tests/probefieldtest.h"
#include "forms/ui/textedit.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "records/singleentry.h"
#include "schema/fieldtypes.h"
#include "schema/listmaintain.h"

using namespace gui_test;

namespace {

// Tests call Build to set up the probe and make the control, then Show or SetData to give it a
// value. A list name or dialog library goes on the probe before Build, because the control is made
// from the probe. Message boxes are answered from the script in boxes, so an answer is queued
// before the click that raises the question.
class DataControlWindowsTest : public TProbeFieldTest<2> {
 protected:
  void SetUp() override {
    TProbeFieldTest::SetUp();
    form->Show();
  }
  TDataControl* Build(int32_t Type, int32_t ArraySize, uint8_t TypeFlag = 0) {
    probe->FieldType = Type;
    probe->ArraySize = ArraySize;
    probe->TypeFlag = TypeFlag;
    probe->ColomnDescription[1] = "X";
    probe->ColomnDescription[2] = "Y";
    TSingleForm element;
    element.FFieldID = probe->ThisID;
    element.FRealStyle = 2;
    element.X = 10;
    element.Y = 10;
    element.W = 300;
    element.H = 150;
    auto* control = new TDataControl(form, db, element);
    control->Structure = [this] { return molecule.get(); };
    ProcessEvents();
    return control;
  }
  // Shows a two-column real array of these rows ("" for none).
  void Show(TDataControl& element, const char* Rows) {
    value = std::make_unique<TSingleEntry>(probe, probe->FieldType, probe->ArraySize, false,
                                           (probe->TypeFlag & tfAtomAssigned) != 0, nullptr);
    if (*Rows) {
      // A text that does not parse ends Show here, before SetData; the calling test itself goes
      // on, as ASSERT returns from the current function alone.
      ASSERT_TRUE(value->ContentFromText(Rows));
    }
    element.SetData(value.get());
    // Clears the mark so that IsModified() later speaks for the test's own steps and not for
    // loading the value.
    element.SetIsModified(false);
  }
  static TSpeedButton* Button(TDataControl& element, const char* Hint) {
    // Looks a button up by its hint text, so a changed hint gives null here and stops the test at
    // its ASSERT_NE.
    for (int32_t i = 0; i < element.ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(element.Components(i)); b && b->Hint() == Hint) return b;
    return nullptr;
  }
  static std::vector<uint16_t> Atoms(const TListar* List) {
    std::vector<uint16_t> atoms;
    // TListar counts from 1, and MaxIndex() is the last valid index, 0 for an empty list. A null
    // list ends the loop at once, so no list and an empty one both compare equal to an empty
    // vector.
    for (uint32_t i = 1; List && i <= List->MaxIndex(); ++i) atoms.push_back(List->Data(i));
    return atoms;
  }

  std::unique_ptr<TDrawMolecule> molecule = FixtureStructure(0);
  std::unique_ptr<TSingleEntry> value;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

TEST_F(DataControlWindowsTest, RowButtonsAskBeforeDeletingAndShowAnEmptyArraysGrid) {
  TDataControl* element = Build(ftv::Real, 2);
  auto* grid = dynamic_cast<TSpecialStringGrid*>(element->MainControl());
  ASSERT_NE(grid, nullptr);
  TSpeedButton* plus = Button(*element, "Click to add new row");
  TSpeedButton* minus = Button(*element, "Click to delete selected row");
  ASSERT_NE(plus, nullptr);
  ASSERT_NE(minus, nullptr);

  // An empty array: its grid is hidden; deleting asks nothing, adding shows it with one row.
  Show(*element, "");
  ASSERT_FALSE(grid->Visible());
  Click(minus);
  EXPECT_TRUE(boxes->Requests().empty());
  Click(plus);
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_TRUE(element->IsModified());

  Show(*element, "1 2\r\n3 4");
  ASSERT_EQ(grid->RowCount(), 3);
  // Row 0 is the heading, so row 1 is the first data row, holding 1 and 2. After mrNo it stays;
  // after mrYes the row with 3 and 4 moves up, and cell (1, 1) shows 3.00.
  grid->SetRow(1);
  boxes->Answer(mrNo);
  Click(minus);
  EXPECT_EQ(grid->RowCount(), 3);
  boxes->Answer(mrYes);
  Click(minus);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "3.00");
  EXPECT_TRUE(element->IsModified());
  ASSERT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Selected row will be deleted irrecoverably. Really delete?");
  Click(plus);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Cells(1, 2), "");
}

TEST_F(DataControlWindowsTest, DialogEditGivesTheElementItsRowsOnOkAndNothingOnCancel) {
  TDataControl* element = Build(ftv::Real, 2);
  auto* grid = dynamic_cast<TSpecialStringGrid*>(element->MainControl());
  ASSERT_NE(grid, nullptr);
  Show(*element, "1 2\r\n3 4");
  ASSERT_TRUE(grid->OnWindowRequired);
  // The menu offers both windows now that the element answers them.
  const TRect cell = grid->CellRect(1, 1);
  Click(grid, cell.Left + 3, cell.Top + 3, mbRight);
  EXPECT_TRUE(grid->MenuItem(gmDialogEdit)->Enabled());
  EXPECT_TRUE(grid->MenuItem(gmFullScreen)->Enabled());

  // Cancel goes first, while the element is unmodified and has its two rows; after OK neither the
  // false mark nor the old 4.00 could be checked any more.
  for (bool ok : {false, true}) {
    // The checks on the window sit in a callback and would be silently skipped if no window
    // opened; this flag proves that they were reached.
    bool shown = false;
    // Set up before the menu pick, because the pick does not return until the modal window is
    // closed: the callback has to make the edits and press the button from inside.
    OnNextModal([&](TForm* f) {
      auto* window = dynamic_cast<TBaseChild*>(f);
      ASSERT_NE(window, nullptr);
      shown = true;
      EXPECT_TRUE(window->PanelControl->Visible());
      EXPECT_EQ(window->Constraints().MinWidth(), 73 + 200);
      EXPECT_EQ(window->Constraints().MinHeight(), 97 + 200);
      TSpecialStringGrid* copy = nullptr;
      for (int32_t i = 0; i < window->ComponentCount() && !copy; ++i)
        copy = dynamic_cast<TSpecialStringGrid*>(window->Components(i));
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->Cells(1, 0), "X");
      EXPECT_EQ(copy->Cells(2, 2), "4.00");
      copy->SetCells(2, 2, "7.5");
      copy->AddRow();
      copy->SetCells(1, 3, "9");
      copy->SetCells(2, 3, "10");
      Click(ok ? window->BitOK : window->BitCancel);
    });
    grid->Popup()->ClosePopup();
    Click(grid, cell.Left + 3, cell.Top + 3, mbRight);
    PickMenuItem(grid->MenuItem(gmDialogEdit));
    EXPECT_TRUE(shown);
    EXPECT_EQ(element->IsModified(), ok);
    EXPECT_EQ(grid->RowCount(), ok ? 4 : 3);
    EXPECT_EQ(grid->Cells(2, 2), ok ? "7.5" : "4.00");
  }
  // The grid's text could be right with the stored numbers wrong, so the rows are also read into
  // an entry of their own. The heading is not counted, which leaves 3 rows, and AsText() aligns
  // each number to the right in a column of fixed width.
  TSingleEntry back(probe, ftv::Real, 2, false, false, nullptr);
  ASSERT_TRUE(element->GetData(&back));
  EXPECT_EQ(back.NRow(), 3);
  EXPECT_EQ(back.AsText(),
            "                 1                 2\r\n                 3               7.5\r\n"
            "                 9                10\r\n");
}

TEST_F(DataControlWindowsTest, AtomAssignmentOfASingleValueIsStoredOnOkOnly) {
  TDataControl* element = Build(ftv::Real, 0, tfAtomAssigned);
  TSpeedButton* atom = Button(*element, "Click to edit atom assignment");
  ASSERT_NE(atom, nullptr);
  Show(*element, "5");
  // Cancel goes first, so the empty list it must leave is not mixed up with the atoms OK stores.
  for (bool ok : {false, true}) {
    OnNextModal([&](TForm* f) {
      auto* window = dynamic_cast<TBaseChild*>(f);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->Caption(), "Atom assignment for Index");
      THighlightStructure* structure = nullptr;
      for (int32_t i = 0; i < window->ComponentCount() && !structure; ++i)
        structure = dynamic_cast<THighlightStructure*>(window->Components(i));
      ASSERT_NE(structure, nullptr);
      ASSERT_NE(structure->Molecule(), nullptr);
      EXPECT_EQ(structure->Molecule()->FAtom->NAtoms(), molecule->FAtom->NAtoms());
      // Two atoms picked on the structure.
      for (uint16_t a : {2, 3}) structure->OnSelection(structure, 0, {}, 0, 0, a, 0);
      Click(ok ? window->BitOK : window->BitCancel);
    });
    Click(atom);
    // Atoms 2 and 3 were picked one after the other, and both must be kept.
    EXPECT_EQ(Atoms(element->AtomData()), ok ? std::vector<uint16_t>({2, 3}) : std::vector<uint16_t>());
    EXPECT_EQ(element->IsModified(), ok);
  }
}

TEST_F(DataControlWindowsTest, TheTextWindowEditsALongText) {
  TDataControl* element = Build(ftv::Text, 0);
  auto* memo = dynamic_cast<TNMemo*>(element->MainControl());
  ASSERT_NE(memo, nullptr);
  // The window must start from what the memo holds at that moment; no record value has been shown
  // in this test.
  memo->SetText("first draft");
  TSpeedButton* dialog = Button(*element, "Click to edit at full screen");
  ASSERT_NE(dialog, nullptr);
  OnNextModal([&](TForm* f) {
    auto* window = dynamic_cast<TFormTextEdit*>(f);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "Text edition for Index");
    EXPECT_EQ(window->MemoText->Text(), "first draft");
    window->MemoText->SetText("second draft");
    PickMenuItem(window->UpdateAndReturn1);
  });
  Click(dialog);
  EXPECT_EQ(memo->Text(), "second draft");
  EXPECT_TRUE(element->IsModified());
}

TEST_F(DataControlWindowsTest, TheGridLayoutKeepsBytesWithoutWrappingLargeSizes) {
  TDataControl* element = Build(ftv::Real, 2);
  auto* grid = dynamic_cast<TSpecialStringGrid*>(element->MainControl());
  ASSERT_NE(grid, nullptr);
  Show(*element, "1 2\r\n3 4");
  int32_t modified = 0;
  element->OnFormModify = [&](TObject*) { ++modified; };
  // The layout keeps the row height in one byte, so a larger size must stop at 255. Both rows are
  // set to 300; keeping just the low byte would give 300 - 256 = 44.
  grid->SetRowHeights(1, 300);
  grid->SetRowHeights(2, 300);
  grid->SetColWidths(1, 90);
  grid->SetColWidths(2, 700);
  EXPECT_GT(modified, 0);
  const TSingleForm& layout = element->FormContent();
  EXPECT_EQ(layout.FRowHeight, 255);
  EXPECT_EQ(layout.FNWidth, 2);
  // Widths are kept halved: 90 gives 45, and 700 gives 350, which is cut to 255 instead of
  // wrapping to 350 - 256 = 94. Index 1 is the first data column.
  EXPECT_EQ(layout.FColWidth[1], 45);
  EXPECT_EQ(layout.FColWidth[2], 255);
}

// A window with a structure and a grid whose rows hold atoms {1}, {2, 3} and {3}.
TEST_F(DataControlWindowsTest, AClickedAtomSelectsTheFirstRowHoldingItOrClearsTheSelection) {
  probe->FieldType = ftv::Real;
  probe->ArraySize = 1;
  probe->TypeFlag = tfAtomAssigned;
  TSingleForm element;
  element.FFieldID = probe->ThisID;
  auto* window = new TBaseChild(form);
  auto* structure = new THighlightStructure(window);
  structure->SetParent(window);
  structure->SetAlign(alLeft);
  auto* grid = new TSpecialStringGrid(window, db, element);
  grid->SetParent(window);
  grid->SetAlign(alClient);
  grid->SetVisible(true);
  grid->SetRowCount(4);
  const std::vector<std::vector<uint16_t>> rows = {{1}, {2, 3}, {3}};
  for (int32_t r = 0; r < 3; ++r) {
    // The list is as long as the row's atoms and is filled from index 1. It lives for this pass of
    // the loop alone, so the grid cannot depend on it afterwards.
    TListar atoms(static_cast<uint32_t>(rows[r].size()));
    for (size_t k = 0; k < rows[r].size(); ++k) atoms.PutData(static_cast<uint32_t>(k + 1), rows[r][k]);
    // NewAssignment gives the atoms to the current row, so the row is chosen first; r + 1 steps
    // over the heading.
    grid->SetRow(r + 1);
    grid->NewAssignment(nullptr, &atoms);
  }
  window->Show();
  ProcessEvents();
  // Atom 3 is in rows 2 and 3, and the first one wins. The highlight then shows the atoms of that
  // whole row, {2, 3}, not just the clicked one.
  window->StructureSelection(structure, 0, {}, 0, 0, 3, 0);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(grid->ShowSelection());
  EXPECT_EQ(Atoms(&structure->Highlight()), rows[1]);
  // Atom 9 is in no row, so the earlier selection and its highlight must both go.
  window->StructureSelection(structure, 0, {}, 0, 0, 9, 0);
  EXPECT_FALSE(grid->ShowSelection());
  EXPECT_EQ(structure->Highlight().MaxIndex(), 0u);
  delete window;
}

}  // namespace

namespace {

// A mass unit list "MASS" (1 g, 2 mg) as the database's for the life of the object.
class TMassUnits {
 public:
  // The old list is remembered by the member initializer, before the body puts the new one in its
  // place.
  explicit TMassUnits(TDBManager& Db) : FDb(Db), FPrevious(Db.FAllList) {
    // Each line starts with the unit's number and ends with its name. The 1000 is the factor from
    // g to mg, by which the viewing check below gets 10123.5 from about 10.1235.
    FFolder.Write("MASS.lde", "1 1 0 g\r\n2 1000 0 mg\r\n");
    FDirectory = std::make_unique<TListMaintain>(FFolder.Path(), FFolder.Path());
    FDirectory->ScanDirectory(FFolder.Path());
    FDb.FAllList = FDirectory.get();
  }
  // The body runs before the members are destroyed, so the database has its old list back before
  // FDirectory frees the new one.
  ~TMassUnits() { FDb.FAllList = FPrevious; }
  TMassUnits(const TMassUnits&) = delete;
  TMassUnits& operator=(const TMassUnits&) = delete;

 private:
  TDBManager& FDb;
  TListMaintain* FPrevious;
  ScratchFolder FFolder;
  std::unique_ptr<TListMaintain> FDirectory;
};

TEST_F(DataControlWindowsTest, TheUnitBoxSwitchesTheStoredUnitOrTheShownNumber) {
  TMassUnits units(*db);
  probe->ListName[1] = "MASS";
  TDataControl* element = Build(ftv::RealUnits, 0);
  TComboScaled* combo = element->UnitsCombo();
  ASSERT_NE(combo, nullptr);
  // The entries are g, mg and "Edit list...". Box indexes start at 0 and unit numbers at 1, so
  // choose(1) picks unit 2.
  ASSERT_EQ(combo->Items().Count(), 3);
  auto edit = dynamic_cast<TEdit*>(element->MainControl());
  ASSERT_NE(edit, nullptr);
  // Setting the index in code stands for a user's choice only together with the handler, which is
  // called by hand here.
  auto choose = [&](int32_t Index) {
    combo->SetItemIndex(Index);
    combo->OnChange(combo);
  };
  auto show = [&](float Value) {
    value = std::make_unique<TSingleEntry>(probe, ftv::RealUnits, 0, false, false, nullptr);
    value->FR[0] = Value;
    value->FUnitMeasure[0] = 1;
    element->SetData(value.get());
    element->SetIsModified(false);
  };
  TSingleEntry back(probe, ftv::RealUnits, 0, false, false, nullptr);

  // Editing: 10 g becomes 10 mg.
  show(10);
  choose(1);
  EXPECT_TRUE(element->IsModified());
  EXPECT_EQ(edit->Text(), "10");
  ASSERT_TRUE(element->GetData(&back));
  EXPECT_EQ(back.FR[0], 10.0f);
  EXPECT_EQ(back.FUnitMeasure[0], 2);

  // Viewing: the number is shown converted and reads back as stored, to the last bit.
  element->SetCanModify(false);
  // This many g are 10123.4567 mg, shown with six digits as 10123.5. Turning that text back would
  // give 10.1235, so GetData() has to return the stored number itself; comparing the bits shows
  // even the smallest rounding.
  const float stored = 10.1234567f;
  show(stored);
  choose(1);
  EXPECT_FALSE(element->IsModified());
  EXPECT_EQ(edit->Text(), "10123.5");
  ASSERT_TRUE(element->GetData(&back));
  EXPECT_EQ(std::bit_cast<uint32_t>(back.FR[0]), std::bit_cast<uint32_t>(stored));
  EXPECT_EQ(back.FUnitMeasure[0], 1);
  // "Edit list..." only puts the unit back.
  choose(2);
  // The entry is not a unit, so the box returns to mg, the one chosen last, and the shown number
  // stays converted.
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(edit->Text(), "10123.5");
}

}  // namespace

namespace {

TEST_F(DataControlWindowsTest, AFileLinksButtonChoosesAFileWhileEditingAndOpensItWhileViewing) {
  TDataControl* element = Build(ftv::FileLink, 0);
  auto* button = dynamic_cast<TButton*>(element->MainControl());
  ASSERT_NE(button, nullptr);
  value = std::make_unique<TSingleEntry>(probe, ftv::FileLink, 0, false, false, nullptr);
  element->SetData(value.get());

  // Editing: the dialog starts in the program's folder; a file below it is kept relative.
  AnsiString initial;
  // The hook stands in for the dialog: it reads the settings, picks a file name and returns true
  // as if OK had been pressed.
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* dialog = static_cast<TOpenDialog*>(d);
    initial = dialog->InitialDir();
    dialog->SetFileName(ProgramFolder() + "docs/Report.pdf");
    return true;
  });
  Click(button);
  // The hook refers to locals of this test, so it is taken out as soon as the click is done.
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(initial + "/", ProgramFolder());
  // The program's folder is cut off up to its last slash, so docs/Report.pdf below it becomes
  // /docs/Report.pdf.
  EXPECT_EQ(button->Caption(), "/docs/Report.pdf");
  EXPECT_TRUE(element->IsModified());

  // Viewing: a document goes to the desktop's opener; a program and a desktop entry are refused.
  ScratchFolder files;
  const AnsiString document = files.Write("report.doc", "minutes");
  const AnsiString program = files.Write("run.sh", "#!/bin/sh\n");
  // The execute bit makes the script a program; the desktop entry is given none and must be
  // refused all the same.
  std::filesystem::permissions(program.c_str(), std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const AnsiString entry = files.Write("tool.desktop", "[Desktop Entry]\nExec=true\n");
  std::vector<AnsiString> opened;
  SetDesktopOpener([&](const AnsiString& URL) {
    opened.push_back(URL);
    return true;
  });
  element->SetCanModify(false);
  for (const AnsiString& link : {document, program, entry}) {
    value->FS[0] = link;
    element->SetData(value.get());
    ASSERT_TRUE(button->Visible()) << link;
    // Queued for each link, although the document raises no box: the two requests counted below
    // come from the program and the desktop entry.
    boxes->Answer(mrOk);
    Click(button);
  }
  SetDesktopOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("report.doc"), AnsiString::npos);
  EXPECT_EQ(opened[0].rfind("file:", 0), 0u);
  EXPECT_EQ(boxes->Requests().size(), 2u);
  // A missing file shows no button to press.
  value->FS[0] = files.Path() + "/gone.doc";
  element->SetData(value.get());
  EXPECT_FALSE(button->Visible());
}

}  // namespace

namespace {

TEST_F(DataControlWindowsTest, ThePictureMenuTurnsLoadsAndPastesPictures) {
  TDataControl* element = Build(ftv::Picture, 0);
  auto* image = dynamic_cast<TNImage*>(element->MainControl());
  ASSERT_NE(image, nullptr);
  TPopupMenu* menu = image->PopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Name(), "Single_Image");
  ASSERT_EQ(menu->Items()->Count(), 14);
  EXPECT_EQ(menu->Items()->Items(piPictureRotate)->Name(), "Single_Image21111");
  // The items are enabled and disabled in OnPopup. Running it before looking at them gives the
  // state for the present picture, clipboard and mode; without it the flags would be those of the
  // last opening.
  auto open = [&] {
    menu->OnPopup(menu);
    return menu->Items();
  };

  // A 3 x 2 bitmap whose top-left pixel is red turns into 2 x 3 with the red pixel top right.
  TBitmap bitmap;
  // A quarter turn clockwise takes pixel (x, y) to (height - 1 - y, x). With height 2, red at (0,
  // 0) goes to (1, 0), and the white pixel at (0, 1) comes to (0, 0). The unequal sides show that
  // width and height change places.
  bitmap.SetSize(3, 2);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  image->Picture()->SetGraphic(&bitmap);
  element->SetIsModified(false);
  // An earlier test may have left a picture on the clipboard.
  Clipboard()->Clear();
  EXPECT_FALSE(open()->Items(piPicturePaste)->Enabled());
  ASSERT_TRUE(open()->Items(piPictureRotate)->Enabled());
  PickMenuItem(menu->Items()->Items(piPictureRotate));
  auto* turned = dynamic_cast<TBitmap*>(image->Picture()->Graphic());
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->Width(), 2);
  EXPECT_EQ(turned->Height(), 3);
  EXPECT_EQ(ColorToRGB(turned->Canvas()->Pixels(1, 0)), ColorToRGB(clRed));
  EXPECT_EQ(ColorToRGB(turned->Canvas()->Pixels(0, 0)), ColorToRGB(clWhite));
  EXPECT_TRUE(element->IsModified());

  // Copy puts it on the clipboard, which Paste then follows.
  PickMenuItem(open()->Items(piPictureCopy));
  EXPECT_TRUE(open()->Items(piPicturePaste)->Enabled());
  PickMenuItem(menu->Items()->Items(piPictureNew));
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  EXPECT_FALSE(open()->Items(piPictureSave)->Enabled());
  // Brings the turned picture back from the clipboard, as the width of 2 shows; the bitmap first
  // set was 3 wide.
  PickMenuItem(open()->Items(piPicturePaste));
  ASSERT_NE(image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(image->Picture()->Width(), 2);

  // A file that is no picture leaves the picture as it was and says so; the dialog has the filter
  // of the picture kinds.
  ScratchFolder files;
  // Starts with BM as a bitmap file does, so the name and the first two bytes look right and the
  // failure comes from reading the rest.
  const AnsiString corrupt = files.Write("broken.bmp", "BM not a bitmap");
  AnsiString filter;
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* dialog = static_cast<TOpenDialog*>(d);
    filter = dialog->Filter();
    dialog->SetFileName(corrupt);
    return true;
  });
  boxes->Answer(mrOk);
  PickMenuItem(open()->Items(piPictureLoad));
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(filter, PictureLoadFilter);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Can not load a picture from file " + corrupt + ".");
  EXPECT_EQ(image->Picture()->Width(), 2);

  // Viewing: only what reads the picture is offered.
  element->SetCanModify(false);
  // Opened again so that OnPopup takes the viewing mode into account.
  TMenuItem* items = open();
  EXPECT_FALSE(items->Items(piPictureNew)->Enabled());
  EXPECT_FALSE(items->Items(piPictureLoad)->Enabled());
  EXPECT_FALSE(items->Items(piPictureRotate)->Enabled());
  EXPECT_TRUE(items->Items(piPictureSave)->Enabled());
  EXPECT_TRUE(items->Items(piPictureFullScreen)->Enabled());
}

}  // namespace

namespace {

TEST_F(DataControlWindowsTest, TheCustomDialogButtonCallsThePluginWithTheMainWindowsHandle) {
  // The test holds the library loaded to read what the call left in it.
  HMODULE plugin = LoadLibrary(ZARN_FORMS_DIALOG_PLUGIN);
  ASSERT_NE(plugin, nullptr) << GetLibraryError();
  using TCount = int32_t (*)();
  // Both functions give the plugin's own record of the call: with which parent handle the dialog
  // was asked for, and how often.
  auto parent = reinterpret_cast<TCount>(GetProcAddress(plugin, "DialogParent"));
  auto calls = reinterpret_cast<TCount>(GetProcAddress(plugin, "DialogCalls"));
  ASSERT_TRUE(parent && calls);
  // The plugin is to get the main window's handle, so the test's form becomes the main form, and
  // the earlier one is put back once both clicks are done.
  TForm* previous = Application->MainForm();
  Application->SetMainForm(form);
  for (const char* library : {ZARN_FORMS_DIALOG_PLUGIN, ZARN_FORMS_CHART_PLUGIN}) {
    // Put on the probe before Build, since the control makes its button from it.
    probe->FDialogDLLName = library;
    TDataControl* element = Build(ftv::Real, 0);
    element->SetCanModify(false);
    TSpeedButton* custom = nullptr;
    for (int32_t i = 0; i < element->ComponentCount() && !custom; ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(element->Components(i)); b && b->Tag() == 1) custom = b;
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(custom->Enabled());
    // The right side is a std::string, so the texts are compared and not two pointers. An answer
    // is queued just for the library whose missing dialog raises a box.
    if (library == std::string(ZARN_FORMS_CHART_PLUGIN)) boxes->Answer(mrOk);
    Click(custom);
  }
  Application->SetMainForm(previous);
  EXPECT_EQ(calls(), 1);
  EXPECT_EQ(parent(), static_cast<int32_t>(form->Handle()));
  EXPECT_EQ(TWinControl::FindControl(static_cast<HWND>(parent())), form);
  // A library without the dialog says so once, naming itself.
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text,
            "Can not open the dialog of library " + AnsiString(ZARN_FORMS_CHART_PLUGIN) + ".");
  // Comes last, because parent and calls point into the library.
  FreeLibrary(plugin);
}

}  // namespace
