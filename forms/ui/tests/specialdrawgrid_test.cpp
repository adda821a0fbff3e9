/*
 * Exercises the grid that shows an array of pictures, one picture per cell, from the pure
 * placement arithmetic up to menu commands, dialogs, clipboard and drag and drop. A test usually
 * describes a field, builds the grid in the form, fills a picture value row by row and hands it to
 * SetData, then looks at the cells, at the screen or at what GetData gives back. Commands are run
 * through real mouse clicks on the popup menu, so the enabled states are tested along the way.
 * Message boxes and file dialogs are modal, so their answers have to be arranged before the
 * command that opens them. The dialog hook, the clipboard and the last data folder are shared by
 * the whole process, and tests that depend on them set them first.
 */
#include "forms/ui/specialdrawgrid.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "core/datafolders.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/tests/arraygridtest.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "spectra/dataicons.h"
#include "spectra/ui/paintdata.h"

namespace {

using namespace gui_test;

QImage Filled(int32_t w, int32_t h, Qt::GlobalColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

std::unique_ptr<TPicture> BitmapPicture(int32_t w, int32_t h, Qt::GlobalColor colour) {
  TBitmap bitmap;
  bitmap.SetImage(Filled(w, h, colour));
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(&bitmap);
  return picture;
}

std::unique_ptr<TPicture> IconPicture() {
  TIcon icon;
  icon.SetImage(Filled(16, 16, Qt::green));
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(&icon);
  return picture;
}

// Screenshots go to ZARN_SCREENSHOT_DIR, else the temporary folder.
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// Holds the grid under test beside the form, database and probe field of the base fixture. Make or
// ShowOne has to run before the other helpers that use the grid, because SetUp creates none.
class SpecialDrawGrid : public TArrayGridTest {
 protected:
  void SetUp() override {
    TArrayGridTest::SetUp();
    form->SetBounds(20, 20, 460, 360);
  }
  void TearDown() override {
    // The menu is reached through the grid, so it is closed while the grid still exists. The test
    // for null covers tests that built no grid or destroyed it themselves.
    if (grid) grid->Popup()->ClosePopup();
    grid.reset();
    // The hook is static and the tests install lambdas that capture their locals by reference.
    // Left in place, it would be called in a later test with dangling references.
    TCommonDialog::SetExecuteHook(nullptr);
    TArrayGridTest::TearDown();
  }
  // A picture array of Columns columns, optionally atom-assigned, and its grid in the form.
  TSpecialDrawGrid& Make(int32_t Columns, bool Atoms = false) {
    TSingleForm item = Field(ftv::Picture, Columns);
    probe->TypeFlag = Atoms ? tfAtomAssigned : 0;
    grid = std::make_unique<TSpecialDrawGrid>(form, db, item);
    grid->SetParent(form);
    // Column 0 is skipped because data columns count from 1. With the default row height of 50,
    // this width gives the 100 x 50 cells on which the pixel checks rely.
    for (int32_t c = 1; c < grid->ColCount(); ++c) grid->SetColWidths(c, 100);
    return *grid;
  }
  // Takes the column count from the probe at the moment of the call. A test that changes ArraySize
  // after Make therefore gets a value that no longer fits its grid.
  std::unique_ptr<TSingleEntry> Pictures(bool Atoms = false) const {
    return std::make_unique<TSingleEntry>(probe, ftv::Picture, probe->ArraySize, false, Atoms, nullptr);
  }
  // Appends a row of pictures (nil for none) to a picture value.
  static void AddPictureRow(TSingleEntry& value, std::vector<std::unique_ptr<TPicture>> cells,
                            std::vector<uint16_t> atoms = {}) {
    // The pictures of all rows lie in one flat vector, row after row, so a row must bring as many
    // cells as there are columns. In a two-column value, column 2 of row 2 is at index 3.
    for (auto& cell : cells) value.FRowPictures.push_back(std::move(cell));
    if (value.FIsAtomAssigned) {
      // A list is added even when no atoms are given, which keeps one entry in FRowAtoms for each
      // row. Positions in the list count from 1, hence i + 1.
      auto list = std::make_unique<TListar>(static_cast<uint32_t>(atoms.size()));
      for (size_t i = 0; i < atoms.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), atoms[i]);
      value.FRowAtoms.push_back(std::move(list));
    }
    ++value.FNRow;
  }
  // A two-column grid showing one row with Picture in its first cell, current on that cell.
  TSpecialDrawGrid& ShowOne(std::unique_ptr<TPicture> Picture) {
    // Replaces any grid made earlier in the same test, so references and pointers to the former
    // grid or its pictures are invalid afterwards.
    Make(2);
    auto value = Pictures();
    std::vector<std::unique_ptr<TPicture>> cells;
    cells.push_back(std::move(Picture));
    cells.push_back(nullptr);
    AddPictureRow(*value, std::move(cells));
    grid->SetData(value.get());
    grid->SetCol(1);
    // The first data row comes after the fixed rows. Menu commands work on the current cell, so
    // without this selection they could act on another one.
    grid->SetRow(grid->FixedRows());
    ProcessEvents();
    return *grid;
  }
  // Opens the menu with a right click on the current cell, as the user does; the items' states.
  std::vector<bool> OpenMenu() {
    // A menu left open by an earlier call is closed first, so that the click below goes to the
    // grid and opens the menu afresh with up-to-date states.
    grid->Popup()->ClosePopup();
    const TRect cell = grid->CellRect(grid->Col(), grid->Row());
    Click(grid.get(), cell.Left + 3, cell.Top + 3, mbRight);
    // Separator lines are left out, so positions here differ from menu indexes: Copy is menu item
    // 9 but entry 6 of the result.
    std::vector<bool> enabled;
    for (int32_t i = 0; i < grid->Popup()->Items()->Count(); ++i)
      if (!grid->MenuItem(i)->IsLine()) enabled.push_back(grid->MenuItem(i)->Enabled());
    return enabled;
  }
  // Index counts separators, unlike the vector from OpenMenu. The menu is opened before the pick
  // so that the item has the state it would have for a user at that moment.
  void Choose(int32_t Index) {
    OpenMenu();
    PickMenuItem(grid->MenuItem(Index));
  }

  std::unique_ptr<TSpecialDrawGrid> grid;
};

// Positions of the commands in the popup menu. The gaps at 2, 5, 8, 11 and 13 are the separator
// lines, so inserting or moving an item means renumbering these too.
enum {
  kNewRow = 0,
  kDeleteRow = 1,
  kClearCell = 3,
  kClearAll = 4,
  kLoad = 6,
  kSave = 7,
  kCopy = 9,
  kPaste = 10,
  kFullScreen = 12,
  kDialogEdit = 14
};

// ---- Placement of a picture in its cell ----

struct TPlacementCase {
  const char* Name;
  TRect Cell;
  int32_t W, H;
  TRect Placed;
};

// Rectangles are left, top, right, bottom. A picture too large in either direction is scaled by
// the smaller ratio and put at the top left: 90 x 75 in a 100 x 50 cell takes 50/75, giving 60 x
// 50. A smaller one keeps its size and is centred: 20 x 10 in the cell at (100, 200) leaves
// margins of 40 and 20, so it starts at (140, 220). An odd remainder is halved downwards, 11 - 4 =
// 7 giving 3. A side of zero gives an empty rectangle rather than a division by zero.
const TPlacementCase PlacementCases[] = {
    {"ExactlyTwiceTheCellFillsIt", {10, 20, 110, 70}, 200, 100, {10, 20, 110, 70}},
    {"WiderThanTheCellSpansItsWidthAtTheTop", {0, 0, 100, 100}, 200, 100, {0, 0, 100, 50}},
    {"HigherThanTheCellSpansItsHeightAtTheLeft", {5, 5, 105, 55}, 50, 100, {5, 5, 30, 55}},
    {"OnlyHigherIsScaledToo", {0, 0, 100, 50}, 90, 75, {0, 0, 60, 50}},
    {"SmallerIsCentredAtItsOwnSize", {100, 200, 200, 250}, 20, 10, {140, 220, 160, 230}},
    {"OddRemainderRoundsTowardsTheCorner", {0, 0, 11, 11}, 4, 4, {3, 3, 7, 7}},
    {"NoPixelsPlaceNothing", {0, 0, 100, 50}, 0, 10, {0, 0, 0, 0}},
};

class PictureRectInCellTest : public testing::TestWithParam<TPlacementCase> {};

TEST_P(PictureRectInCellTest, PlacesThePicture) {
  const TPlacementCase& c = GetParam();
  EXPECT_EQ(PictureRectInCell(c.Cell, c.W, c.H), c.Placed);
}

// The case names replace the running numbers in the test names. GoogleTest demands that they be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureRectInCellTest, testing::ValuesIn(PlacementCases),
                         [](const testing::TestParamInfo<TPlacementCase>& p) { return p.param.Name; });

// ---- The grid ----

TEST_F(SpecialDrawGrid, IsBuiltWithItsOptionsHeightsAndMenu) {
  Make(2);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->RowHeights(0), 19);
  EXPECT_EQ(grid->DefaultRowHeight(), 50);
  // Compares the whole set, so an option added to the grid fails here just as a missing one does.
  EXPECT_EQ(grid->Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSizing |
                                 goColSizing | goRowMoving | goColMoving);
  // A data cell holds a single space as its text, even before any value has been set; the drop
  // test checks that a new picture leaves it so.
  EXPECT_EQ(grid->Cells(1, 1), " ");
  const char* captions[] = {"&New row",     "&Delete row", "-",           "Clear ce&ll", "Clear &all", "-",
                            "&Load...",     "&Save...",    "-",           "&Copy",       "&Paste",     "-",
                            "&Full screen", "-",           "Dialog &edit"};
  EXPECT_EQ(grid->Popup()->Name(), "Multi_Image");
  EXPECT_EQ(grid->PopupMenu(), grid->Popup());
  ASSERT_EQ(grid->Popup()->Items()->Count(), 15);
  for (int32_t i = 0; i < 15; ++i) {
    EXPECT_EQ(grid->MenuItem(i)->Caption(), captions[i]);
    // Tag and name both follow from the item's position, separators included. An item inserted in
    // the middle would shift them for all items after it.
    EXPECT_EQ(grid->MenuItem(i)->Tag(), 4720 + i);
    EXPECT_EQ(grid->MenuItem(i)->Name(), "Multi_Image" + std::to_string(i));
  }
}

TEST_F(SpecialDrawGrid, ShowsCopiesOfThePicturesAndReadsCopiesBack) {
  Make(2, true);
  auto value = Pictures(true);
  std::vector<std::unique_ptr<TPicture>> row1;
  row1.push_back(BitmapPicture(20, 10, Qt::red));
  row1.push_back(nullptr);
  // The atom lists are 3 and 5 for the first row, while the second row below gets an empty list.
  // Both must survive the round trip.
  AddPictureRow(*value, std::move(row1), {3, 5});
  std::vector<std::unique_ptr<TPicture>> row2;
  row2.push_back(nullptr);
  row2.push_back(IconPicture());
  AddPictureRow(*value, std::move(row2));
  grid->SetData(value.get());
  EXPECT_TRUE(grid->Visible());
  EXPECT_FALSE(grid->IsModified());
  ASSERT_EQ(grid->RowCount(), 3);
  ASSERT_NE(grid->CellPicture(1, 1), nullptr);
  // The pointers must differ: the grid keeps its own copy, so the value may be changed or freed
  // after SetData.
  EXPECT_NE(grid->CellPicture(1, 1), value->FRowPictures[0].get());
  EXPECT_EQ(grid->CellPicture(1, 1)->Width(), 20);
  EXPECT_EQ(grid->CellPicture(2, 1), nullptr);
  EXPECT_NE(dynamic_cast<TIcon*>(grid->CellPicture(2, 2)->Graphic()), nullptr);
  ASSERT_NE(grid->RowAtoms(1), nullptr);
  EXPECT_EQ(grid->RowAtoms(1)->GetData(2), 5);

  auto read = Pictures(true);
  ASSERT_TRUE(grid->GetData(read.get()));
  ASSERT_EQ(read->FNRow, 2);
  ASSERT_EQ(read->FRowPictures.size(), 4u);
  EXPECT_NE(read->FRowPictures[0].get(), grid->CellPicture(1, 1));
  // Pictures have separate objects on both sides, so equality is judged by their saved bytes.
  EXPECT_EQ(read->FRowPictures[0]->Graphic()->SaveToBytes(),
            value->FRowPictures[0]->Graphic()->SaveToBytes());
  // A cell without a picture reads back as a TPicture with no graphic, not as a null pointer. The
  // vector thus keeps one object per cell, and index 3 is still column 2 of row 2.
  EXPECT_EQ(read->FRowPictures[1]->Graphic(), nullptr);
  EXPECT_NE(dynamic_cast<TIcon*>(read->FRowPictures[3]->Graphic()), nullptr);
  ASSERT_EQ(read->FRowAtoms.size(), 2u);
  EXPECT_EQ(read->FRowAtoms[0]->MaxIndex(), 2u);
  EXPECT_EQ(read->FRowAtoms[1]->MaxIndex(), 0u);

  // The next record has no rows: the grid hides and reads back an empty array.
  auto none = Pictures(true);
  grid->SetData(none.get());
  EXPECT_FALSE(grid->Visible());
  // The header and one blank row remain although the grid is hidden. Their contents must be gone,
  // or the former record's pictures would show through.
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->CellPicture(1, 1), nullptr);
  EXPECT_EQ(grid->RowAtoms(1), nullptr);
  auto empty = Pictures(true);
  // Raises FNRow to 1 beforehand, so the zero expected below proves that GetData resets the value
  // instead of leaving it alone.
  AddPictureRow(*empty, {});
  ASSERT_TRUE(grid->GetData(empty.get()));
  EXPECT_EQ(empty->FNRow, 0);
  EXPECT_TRUE(empty->FRowPictures.empty());
}

TEST_F(SpecialDrawGrid, AValueOfAnotherColumnCountIsASystemError) {
  Make(2);
  // The grid was built for two columns; a value created from now on has three. Both directions,
  // SetData and GetData, must refuse it with a message.
  probe->ArraySize = 3;
  auto value = Pictures();
  AnsiString text;
  // The box is modal, so its answer is queued before the call that raises it. The pointer receives
  // the text of the box.
  AnswerNextMessageBox(mrOk, &text);
  grid->SetData(value.get());
  EXPECT_EQ(text, "System error. Please, contact with Your supplier.");
  AnswerNextMessageBox(mrOk, &text);
  EXPECT_FALSE(grid->GetData(value.get()));
}

TEST_F(SpecialDrawGrid, DrawsSmallPicturesCentredAndLargeOnesScaledIntoTheCell) {
  Make(2);
  auto value = Pictures();
  std::vector<std::unique_ptr<TPicture>> cells;
  cells.push_back(BitmapPicture(20, 10, Qt::red));
  cells.push_back(BitmapPicture(200, 100, Qt::blue));
  AddPictureRow(*value, std::move(cells));
  grid->SetData(value.get());
  form->Show();
  ProcessEvents();
  const QImage shot = Grab(grid.get());
  const TRect small = grid->CellRect(1, 1);
  const TRect large = grid->CellRect(2, 1);
  ASSERT_EQ(small.Right - small.Left, 100);
  ASSERT_EQ(small.Bottom - small.Top, 50);
  // The 20 x 10 picture in a 100 x 50 cell covers x 40 to 60 and y 20 to 30. The point (45, 25) is
  // inside, (38, 25) is just left of it and (45, 18) just above.
  EXPECT_EQ(QColor(shot.pixel(small.Left + 45, small.Top + 25)), QColor(Qt::red));
  EXPECT_NE(QColor(shot.pixel(small.Left + 38, small.Top + 25)), QColor(Qt::red));
  EXPECT_NE(QColor(shot.pixel(small.Left + 45, small.Top + 18)), QColor(Qt::red));
  // The 200 x 100 picture fills the 100 x 50 cell from corner to corner.
  EXPECT_EQ(QColor(shot.pixel(large.Left + 1, large.Top + 1)), QColor(Qt::blue));
  EXPECT_EQ(QColor(shot.pixel(large.Right - 2, large.Bottom - 2)), QColor(Qt::blue));
}

TEST_F(SpecialDrawGrid, TwoPicturesOnScreen) {
  TSingleForm item = Field(ftv::Picture, 2);
  // The headings are set before the control is built and show up in row 0 of the grid. Index 0 is
  // not used, as columns count from 1.
  probe->ColomnDescription[1] = "Crystal";
  probe->ColomnDescription[2] = "Spectrum";
  item.X = 10;
  item.Y = 10;
  item.W = 300;
  item.H = 150;
  auto* element = new TDataControl(form, db, item);
  auto value = Pictures();
  TBitmap crystal;
  crystal.SetImage(Filled(60, 40, Qt::darkCyan));
  crystal.Canvas()->Brush()->SetColor(clYellow);
  crystal.Canvas()->Ellipse(10, 5, 50, 35);
  auto first = std::make_unique<TPicture>();
  first->SetGraphic(&crystal);
  std::vector<std::unique_ptr<TPicture>> cells;
  cells.push_back(std::move(first));
  cells.push_back(BitmapPicture(300, 120, Qt::darkMagenta));
  AddPictureRow(*value, std::move(cells));
  element->SetData(value.get());
  // The grid is reached through the general data control here, which also proves that a picture
  // field with several columns gets this kind of grid.
  auto* shown = dynamic_cast<TSpecialDrawGrid*>(element->MainControl());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Visible());
  EXPECT_EQ(shown->Cells(1, 0), "Crystal");
  for (int32_t c = 1; c < shown->ColCount(); ++c) shown->SetColWidths(c, 120);
  form->Show();
  ProcessEvents();
  // Only the success of the grab is asserted. The image is written for a person to look at and is
  // not compared with anything.
  EXPECT_TRUE(GrabToPng(form, ShotPath("forms_picture_array_grid.png")));
}

TEST_F(SpecialDrawGrid, MenuStatesFollowTheCellTheClipboardAndTheRights) {
  ShowOne(BitmapPicture(20, 10, Qt::red));
  // Text on the clipboard disables Paste, and with no OnWindowRequired handler set yet both
  // commands for larger windows are disabled as well.
  Clipboard()->SetAsText("no picture");
  form->Show();
  ProcessEvents();
  // new, delete, clear cell, clear all, load, save, copy, paste, full screen, dialog edit
  EXPECT_EQ(OpenMenu(), std::vector<bool>({true, true, true, true, true, true, true, false, false, false}));
  TBitmap bitmap;
  bitmap.SetImage(Filled(4, 4, Qt::black));
  Clipboard()->Assign(&bitmap);
  // An empty handler is enough, since the menu looks only at whether one is set.
  grid->OnWindowRequired = [](TObject*, bool) {};
  EXPECT_EQ(OpenMenu(), std::vector<bool>({true, true, true, true, true, true, true, true, true, true}));
  // Without the right to modify, only Save, Copy and Full screen remain, as they leave the data
  // unchanged.
  grid->SetCanModify(false);
  EXPECT_EQ(OpenMenu(),
            std::vector<bool>({false, false, false, false, false, true, true, false, true, false}));
  // An empty cell offers nothing to save or copy.
  grid->SetCanModify(true);
  // Deleting the only row and adding one gives a blank cell. Clear cell, Save and Copy go off,
  // while Load and Paste stay on because they can fill it.
  grid->DeleteRow(1);
  grid->AddRow();
  EXPECT_EQ(OpenMenu(), std::vector<bool>({true, true, false, true, true, false, false, true, true, true}));
}

TEST_F(SpecialDrawGrid, RowAndClearCommandsAskFirst) {
  Make(2);
  auto value = Pictures();
  for (Qt::GlobalColor c : {Qt::red, Qt::green, Qt::blue}) {
    std::vector<std::unique_ptr<TPicture>> cells;
    cells.push_back(BitmapPicture(8, 8, c));
    cells.push_back(nullptr);
    AddPictureRow(*value, std::move(cells));
  }
  grid->SetData(value.get());
  form->Show();
  ProcessEvents();
  grid->SetCol(1);
  grid->SetRow(2);
  AnsiString text;
  // Answering No must leave both the rows and the modified flag as they were; only the second
  // attempt, answered Yes, deletes.
  AnswerNextMessageBox(mrNo, &text);
  Choose(kDeleteRow);
  EXPECT_EQ(text, "Selected row will be deleted irrecoverably. Really delete?");
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_FALSE(grid->IsModified());
  AnswerNextMessageBox(mrYes);
  Choose(kDeleteRow);
  ASSERT_EQ(grid->RowCount(), 3);
  EXPECT_TRUE(grid->IsModified());
  grid->SetCol(1);
  grid->SetRow(2);
  // The rows were red, green and blue, and green was deleted, so row 2 is now blue. With two cells
  // per row, blue is at index 4 of the original value.
  EXPECT_EQ(grid->CellPicture(1, 2)->Graphic()->SaveToBytes(),
            value->FRowPictures[4]->Graphic()->SaveToBytes());

  AnswerNextMessageBox(mrYes, &text);
  Choose(kClearCell);
  EXPECT_EQ(text, "Selected picture will be deleted irrecoverably. Really delete?");
  EXPECT_EQ(grid->CellPicture(1, 2), nullptr);

  Choose(kNewRow);
  EXPECT_EQ(grid->RowCount(), 4);
  // The new row is added at the end and becomes current, which is what lets a following command
  // work on it.
  EXPECT_EQ(grid->Row(), 3);

  AnswerNextMessageBox(mrYes, &text);
  Choose(kClearAll);
  EXPECT_EQ(text, "All pictures will be deleted irrecoverably. Really delete?");
  EXPECT_FALSE(grid->Visible());
  // Clearing everything leaves the header and a single blank row, hidden. AddRow below shows that
  // row again instead of adding another, so the count stays at 2.
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->CellPicture(1, 1), nullptr);
  // A new row of the hidden grid is its kept blank row.
  grid->AddRow();
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(grid->RowCount(), 2);
}

TEST_F(SpecialDrawGrid, LoadTakesAFileAndACancelledLoadLeavesAnEmptyPicture) {
  ShowOne(nullptr);
  form->Show();
  ProcessEvents();
  TOpenDialog* seen = nullptr;
  AnsiString filter, initial;
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* open = static_cast<TOpenDialog*>(d);
    filter = open->Filter();
    initial = open->InitialDir();
    // The pointer serves only to show that a dialog was opened. It must not be dereferenced after
    // the command, when the dialog may be gone.
    seen = open;
    return false;
  });
  // Sets the folder in which the dialog is expected to start. It is shared state, and a successful
  // load moves it to the folder of the chosen file.
  SetLastDataFolder(lists.Path());
  Choose(kLoad);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(filter,
            "Any graphics (*.bmp;*.ico;*.wmf, *.jpg, *.gif)|*.bmp;*.ico;*.wmf;*.jpg;*.gif|Bitmaps "
            "(*.bmp)|*.bmp|Icons "
            "(*.ico)|*.ico|Windows Metafiles (*.wmf)|*.wmf|JPEG image (*.jpg)|*.jpg|GIF image (*.gif)|*.gif");
  EXPECT_EQ(initial, lists.Path());
  // Even a cancelled load puts a picture object without a graphic in the cell. Code that reads a
  // cell must therefore test Graphic() as well as the pointer, and the grid does not count as
  // modified.
  ASSERT_NE(grid->CellPicture(1, 1), nullptr);
  EXPECT_EQ(grid->CellPicture(1, 1)->Graphic(), nullptr);
  EXPECT_FALSE(grid->IsModified());

  ScratchFolder pictures;
  const AnsiString file = pictures.Name("red.bmp");
  BitmapPicture(12, 6, Qt::red)->SaveToFile(file);
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    static_cast<TOpenDialog*>(d)->SetFileName(file);
    return true;
  });
  Choose(kLoad);
  ASSERT_NE(grid->CellPicture(1, 1)->Graphic(), nullptr);
  EXPECT_EQ(grid->CellPicture(1, 1)->Width(), 12);
  EXPECT_TRUE(grid->IsModified());
  EXPECT_EQ(LastDataFolder(), IncludeTrailingPathDelimiter(pictures.Path()));

  // A file that is no picture: the error reaches the application's handler, the picture stays,
  // and the current folder is the one before the command.
  const AnsiString bad = pictures.Write("broken.gif", "not a picture");
  const AnsiString current = GetCurrentDir();
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    static_cast<TOpenDialog*>(d)->SetFileName(bad);
    // Changes the current folder from within the hook, as a file dialog may do. The command has to
    // restore it even though loading the file fails.
    SetCurrentDir(pictures.Path());
    return true;
  });
  AnsiString error;
  AnswerNextMessageBox(mrOk, &error);
  Choose(kLoad);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(grid->CellPicture(1, 1)->Width(), 12);
  EXPECT_EQ(GetCurrentDir(), current);
  // Clears the remembered folder, which would otherwise point to a scratch folder in later tests.
  SetLastDataFolder("");
}

TEST_F(SpecialDrawGrid, SaveOffersTheFilterOfThePictureKindAndAsksTheExportRight) {
  ShowOne(IconPicture());
  form->Show();
  ProcessEvents();
  AnsiString filter, extension;
  int32_t shown = 0;
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* save = static_cast<TSaveDialog*>(d);
    filter = save->Filter();
    extension = save->DefaultExt();
    ++shown;
    return false;
  });
  Choose(kSave);
  // The filter and default extension come from the kind of graphic in the cell: an icon can be
  // saved only as an icon.
  EXPECT_EQ(filter, "Icons (*.ico)|*.ico");
  EXPECT_EQ(extension, "ico");

  ShowOne(BitmapPicture(5, 5, Qt::red));
  ScratchFolder out;
  const AnsiString file = out.Name("saved.bmp");
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    ++shown;
    static_cast<TSaveDialog*>(d)->SetFileName(file);
    return true;
  });
  {
    // The refusal lasts for this block only. The count of dialogs stays at 1 because the right is
    // asked before a dialog is opened, and the same command after the block goes through.
    TExportRefused refused(*db);
    Choose(kSave);
  }
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(FileExists(file));
  Choose(kSave);
  EXPECT_EQ(shown, 2);
  TPicture back;
  // Reading the file back shows that a usable picture was written, not merely that a file exists.
  back.LoadFromFile(file);
  EXPECT_EQ(back.Width(), 5);
  SetLastDataFolder("");
}

TEST_F(SpecialDrawGrid, CopyLeavesIconsAndPastePutsTheClipboardPictureInTheCell) {
  ShowOne(IconPicture());
  form->Show();
  ProcessEvents();
  // Known text is put on the clipboard so that a copy of an icon, which must do nothing, can be
  // told from one that empties the clipboard.
  Clipboard()->SetAsText("kept");
  Choose(kCopy);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_EQ(Clipboard()->AsText(), "kept");

  ShowOne(BitmapPicture(7, 3, Qt::red));
  {
    // Copying counts as an export, so it needs the same right as saving. After the block the same
    // command succeeds.
    TExportRefused refused(*db);
    Choose(kCopy);
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  }
  Choose(kCopy);
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  // The new row becomes current, so the paste goes into row 2 and the source picture in row 1 is
  // not overwritten.
  grid->AddRow();
  ASSERT_EQ(grid->CellPicture(1, 2), nullptr);
  Choose(kPaste);
  ASSERT_NE(grid->CellPicture(1, 2), nullptr);
  EXPECT_EQ(grid->CellPicture(1, 2)->Width(), 7);
  EXPECT_NE(dynamic_cast<TBitmap*>(grid->CellPicture(1, 2)->Graphic()), nullptr);
  EXPECT_TRUE(grid->IsModified());
}

TEST_F(SpecialDrawGrid, LargerWindowsAreAskedForAndAnotherMenuIsRefused) {
  ShowOne(nullptr);
  form->Show();
  ProcessEvents();
  std::vector<bool> asked;
  grid->OnWindowRequired = [&](TObject* sender, bool modal) {
    EXPECT_EQ(sender, grid.get());
    asked.push_back(modal);
  };
  Choose(kFullScreen);
  Choose(kDialogEdit);
  // The grid opens no window itself but asks its owner through the event: false for Full screen,
  // true for the modal Dialog edit.
  EXPECT_EQ(asked, std::vector<bool>({false, true}));
  TPopupMenu other(nullptr);
  other.SetName("Single_Image");
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  // The handler is called directly with a menu of another name, which it answers with a message
  // instead of treating it as its own.
  grid->OnPopup(&other);
  EXPECT_EQ(text, "Unknown popup menu. Please, contact with supplier.");
}

TEST_F(SpecialDrawGrid, OnlyPictureThumbnailsDropIntoDataCells) {
  ShowOne(nullptr);
  grid->AddRow();
  form->Show();
  ProcessEvents();
  // Two drag sources of the same class are prepared, one carrying a picture and the other a
  // structure. The grid has to decide by the icon inside, not by the class of the control.
  TPaintData thumbnail(form);
  TPictureIcon icon;
  auto picture = BitmapPicture(30, 30, Qt::green);
  icon.SetPicture(picture.get());
  thumbnail.SetData(&icon);
  TPaintData structure(form);
  TStructureIcon molecule;
  structure.SetData(&molecule);

  const TRect cell = grid->CellRect(1, 2);
  const TRect header = grid->CellRect(1, 0);
  bool accept = false;
  grid->DragOver(&thumbnail, cell.Left + 5, cell.Top + 5, dsDragMove, accept);
  EXPECT_TRUE(accept);
  grid->DragOver(&thumbnail, header.Left + 5, header.Top + 5, dsDragMove, accept);
  EXPECT_FALSE(accept);
  // A point outside the cells is accepted, while the header is refused. The flag was false before
  // this call, so the handler itself must have set it.
  grid->DragOver(&thumbnail, -3, -4, dsDragMove, accept);
  EXPECT_TRUE(accept);
  grid->DragOver(&structure, cell.Left + 5, cell.Top + 5, dsDragMove, accept);
  EXPECT_FALSE(accept);
  grid->SetCanModify(false);
  grid->DragOver(&thumbnail, cell.Left + 5, cell.Top + 5, dsDragMove, accept);
  EXPECT_FALSE(accept);
  grid->SetCanModify(true);

  // The user drags the thumbnail onto the cell.
  thumbnail.SetParent(form);
  thumbnail.SetBounds(400, 300, 16, 16);
  ProcessEvents();
  Drag(&thumbnail, {8, 8}, grid.get(), {cell.Left + 5, cell.Top + 5});
  ProcessEvents();
  ASSERT_NE(grid->CellPicture(1, 2), nullptr);
  EXPECT_EQ(grid->CellPicture(1, 2)->Width(), 30);
  EXPECT_TRUE(grid->IsModified());
  EXPECT_EQ(grid->Cells(1, 2), " ");
  // The cell keeps its own copy.
  thumbnail.SetData(nullptr);
  EXPECT_EQ(grid->CellPicture(1, 2)->Width(), 30);
}

TEST_F(SpecialDrawGrid, AssignArraysCopiesPicturesRowsAndAtomListsOfAGridOfTheSameColumns) {
  Make(2, true);
  auto value = Pictures(true);
  std::vector<std::unique_ptr<TPicture>> row;
  row.push_back(BitmapPicture(9, 9, Qt::red));
  row.push_back(nullptr);
  AddPictureRow(*value, std::move(row), {2});
  grid->SetData(value.get());
  TSpecialDrawGrid target(form, db, grid->SingleForm());
  target.SetParent(form);
  // Gives the target rows of its own first, so the count of 2 below shows that they are replaced
  // and not added to.
  for (int32_t r = 0; r < 3; ++r) target.AddRow();
  target.AssignArrays(grid.get());
  EXPECT_EQ(target.RowCount(), 2);
  EXPECT_TRUE(target.Visible());
  EXPECT_FALSE(target.IsModified());
  ASSERT_NE(target.CellPicture(1, 1), nullptr);
  EXPECT_NE(target.CellPicture(1, 1), grid->CellPicture(1, 1));
  EXPECT_EQ(target.CellPicture(2, 1), nullptr);
  ASSERT_NE(target.RowAtoms(1), nullptr);
  EXPECT_EQ(target.RowAtoms(1)->GetData(1), 2);
  // The copies outlive the source grid.
  grid.reset();
  EXPECT_EQ(target.CellPicture(1, 1)->Width(), 9);

  // A grid of another column count gives nothing.
  probe->ArraySize = 1;
  TSpecialDrawGrid narrow(form, db, [&] {
    TSingleForm item;
    item.FFieldID = probe->ThisID;
    return item;
  }());
  narrow.AssignArrays(&target);
  EXPECT_EQ(narrow.CellPicture(1, 0), nullptr);
  EXPECT_FALSE(narrow.Visible());
}

}  // namespace
