// The right-click menu of the number and list grids: which items a state enables, the row and
// clipboard commands, files, sorting, and copying and pasting chosen exact values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "core/datafolders.h"
#include "core/ui/sortsel.h"
#include "core/undef.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/fieldformats.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/selectvalues.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/tests/arraygridtest.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "schema/listmain.h"

namespace {

using namespace gui_test;

// Screenshots go to ZARN_SCREENSHOT_DIR, else the temporary folder.
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  // The name is appended directly, so the delimiter is added first; the variable may be given with
  // or without one.
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// Grids whose database a case can take away, and whose handler the cases call by one name.
class TNumberGrid : public TSpecialStringGrid {
 public:
  using TSpecialStringGrid::TSpecialStringGrid;
  // Clears this grid's own pointer and nothing else; the fixture's db stays in place for the other
  // grid and for TearDown.
  void DropDatabase() { FManager = nullptr; }
  // The sender decides what happens: the grid's popup brings the item states up to date, as
  // OpenMenu uses it for a hidden grid, and a menu item runs its command, as the damaged-block
  // test uses it.
  void Handler(TObject* Sender) { GridPopupCommand(Sender); }
};
class TItemGrid : public TListGrid {
 public:
  using TListGrid::TListGrid;
  void DropDatabase() { FManager = nullptr; }
  void Handler(TObject* Sender) { ListGridPopupCommand(Sender); }
};

// Reads one stored number without going through its cell text. Rows count from 1 and slots from 0,
// four bytes each, so At(value, 2, 1) takes bytes 4 to 7 of the second row, the one under "Y".
// Neither index is checked here.
float At(const TSingleEntry& value, uint32_t row, uint32_t slot) {
  float x;
  std::memcpy(&x, value.FRows->ItemPtr(row) + 4 * slot, 4);
  return x;
}

// The presenter keeps its requests for the whole test, so an expected list names each message
// since the test began, in order.
std::vector<AnsiString> Texts(const std::vector<TMessageBoxRequest>& requests) {
  std::vector<AnsiString> texts;
  for (const auto& r : requests) texts.push_back(r.Text);
  return texts;
}

// Holds at most one number grid and one list grid on the base fixture's form, together with
// scripted answers for message boxes and file dialogs. Answers and dialog hooks must be set before
// the command that needs them, because the command asks while it runs.
class ArrayGridMenu : public TArrayGridTest {
 protected:
  // The base comes first because it provides the form. The formats are registered before a case
  // asks for FieldClipboardFormats(), and the clipboard is emptied so that nothing from an earlier
  // case enables a paste item.
  void SetUp() override {
    TArrayGridTest::SetUp();
    RegisterFieldClipboardFormats();
    form->SetBounds(20, 20, 460, 360);
    Clipboard()->Clear();
  }
  // Menus are closed while their grids still exist, and the grids go before the base fixture they
  // were built on. The dialog hook holds a pointer to this fixture and would outlive it if it were
  // not removed.
  void TearDown() override {
    if (numbers) numbers->Popup()->ClosePopup();
    if (items) items->Popup()->ClosePopup();
    numbers.reset();
    items.reset();
    TCommonDialog::SetExecuteHook(nullptr);
    SetLastDataFolder("");
    TArrayGridTest::TearDown();
  }
  // A real array (header "X", "Y" for two columns) showing the rows, current on its first cell.
  TNumberGrid& Numbers(const std::vector<std::vector<float>>& rows, int32_t columns = 2,
                       int32_t type = ftv::Real) {
    // A second call replaces the grid made by the first, so a reference or menu pointer taken from
    // the earlier one must not be used afterwards.
    TSingleForm item = Field(type, columns, false, 2);
    numbers = std::make_unique<TNumberGrid>(form, db, item);
    numbers->SetParent(form);
    // A one-column grid has no header row and its data starts at row 0; with two or more columns
    // row 0 holds the captions and data starts at row 1. The cell indexes in the cases follow from
    // this.
    if (numbers->FixedRows() > 0)
      for (int32_t c = 1; c < numbers->ColCount(); ++c) numbers->SetCells(c, 0, c == 1 ? "X" : "Y");
    auto value = Value();
    for (const auto& row : rows) AddRow(*value, row);
    numbers->SetData(value.get());
    numbers->SetCol(1);
    // The current cell matters: OpenMenu clicks on it, pasted text goes into it, and Delete row
    // and Sort take their row or column from it.
    numbers->SetRow(numbers->FixedRows());
    ProcessEvents();
    return *numbers;
  }
  // A one-column array of COLOURS items.
  TItemGrid& Items(const std::vector<int32_t>& ids) {
    // The cases count on the texts of these ids: 1 shows as Red, 2 as Green and 3 as Blue. The
    // grid has one column, so the first item is in row 0.
    items = std::make_unique<TItemGrid>(form, db, Field(ftv::List, 1, false, 2, "COLOURS"));
    items->SetParent(form);
    auto value = Value();
    for (int32_t id : ids) AddRow(*value, std::vector<int32_t>{id});
    items->SetData(value.get());
    items->SetCol(1);
    items->SetRow(0);
    ProcessEvents();
    return *items;
  }
  // Opens the grid's menu as the user does: a right click on the current cell of a shown grid;
  // a hidden grid's menu opens from its element. The states of the shown items, lines left out.
  template <class Grid>
  static std::vector<bool> OpenMenu(Grid& grid) {
    grid.Popup()->ClosePopup();
    if (grid.Visible()) {
      // Clicking the current cell keeps the row and column a case has set; three pixels in from
      // the corner lands inside the cell and not on its edge.
      const TRect cell = grid.CellRect(grid.Col(), grid.Row());
      Click(&grid, cell.Left + 3, cell.Top + 3, mbRight);
    } else {
      grid.Handler(grid.Popup());
    }
    // Of the 19 entries in a real array's menu six are lines, which leaves the 13 states listed in
    // MenuCase::numbers. The list grid's hidden Sort is skipped too, which leaves ten.
    std::vector<bool> enabled;
    for (int32_t i = 0; i < grid.Popup()->Items()->Count(); ++i)
      if (!grid.MenuItem(i)->IsLine() && grid.MenuItem(i)->Visible())
        enabled.push_back(grid.MenuItem(i)->Enabled());
    return enabled;
  }
  // Goes through OpenMenu first, so the item states match the grid and clipboard of this moment.
  // Index is the item's position in the menu, lines included, and not its tag.
  template <class Grid>
  static void Choose(Grid& grid, int32_t Index) {
    OpenMenu(grid);
    PickMenuItem(grid.MenuItem(Index));
  }
  // The grid's value as a record would store it.
  template <class Grid>
  std::unique_ptr<TSingleEntry> Read(Grid& grid) {
    // Gives stored values and not what the cells show: a cell reading "1.23" still gives 1.234567f
    // here. Each call fills a new value, so an earlier result can be compared with the grid after
    // a change.
    auto value = Value();
    EXPECT_TRUE(grid.GetData(value.get()));
    return value;
  }
  // The file dialog answers with FileName and the filter entry whose description begins with
  // Entry; the dialogs shown are counted.
  void AnswerFileDialog(const AnsiString& FileName, const std::string& Entry) {
    // The hook stays in place for later dialogs until it is replaced or TearDown removes it, so
    // one call can serve a save and the load after it. It copies both strings because the
    // arguments are gone by the time a dialog opens.
    TCommonDialog::SetExecuteHook([this, FileName, Entry](TCommonDialog* d) {
      auto* dialog = static_cast<TOpenDialog*>(d);
      ++dialogs;
      // Descriptions and patterns alternate in the filter.
      const AnsiString filter = dialog->Filter() + "|";
      // Filter indexes count from 1. With the filter "A|*.a|B|*.b|" and the entry "B", the first
      // pass finds no match at 0, skips two bars to position 6 and raises the index to 2, where
      // "B" matches. The bar added at the end closes the last pattern, so running out of entries
      // is noticed and the dialog is answered as cancelled.
      int32_t index = 1;
      for (size_t at = 0; filter.compare(at, Entry.size(), Entry) != 0; ++index) {
        at = filter.find('|', filter.find('|', at) + 1);
        if (at == AnsiString::npos || at + 1 >= filter.size()) return false;
        ++at;
      }
      dialog->SetFilterIndex(index);
      dialog->SetFileName(FileName);
      ++answered;
      return true;
    });
  }

  std::unique_ptr<TNumberGrid> numbers;
  std::unique_ptr<TItemGrid> items;
  // dialogs counts each dialog shown, answered just those whose filter held the wanted entry; a
  // difference between them means a wrong entry name.
  int32_t dialogs = 0, answered = 0;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Declared after boxes because its initializer uses it; members are built in this order and
  // destroyed in reverse, so the presenter is still there when the scope ends.
  TScopedMessageBoxPresenter scope{boxes};
  ScratchFolder files;
};

// Own and foreign depend on the grid under test: a block of reals is the number grid's own and
// foreign to the list grid, and a block of list items the other way round.
enum TClip { cEmpty, cText, cOwnBlock, cForeignBlock, cSelected };

// One state of grid, database and clipboard, tried on both kinds of grid, with the enabled states
// expected from each.
struct MenuCase {
  const char* name;
  bool visible, modify, database, windows;
  TClip clip;
  // New row, Delete row, Clear all, Load, Save, Copy, Copy table, Paste, Full screen, Dialog edit,
  // then for the number grid So&rt, Copy selected values, Paste selected values.
  std::vector<bool> numbers;
  std::vector<bool> items;
};

class MenuStates : public ArrayGridMenu, public testing::WithParamInterface<MenuCase> {
 protected:
  template <class Grid>
  void Prepare(Grid& grid, int32_t ownFormat, int32_t foreignFormat) {
    const MenuCase& c = GetParam();
    // The grid was made with a single data row, and deleting that row is what hides it. This is
    // done while the grid still has its database and before the case's edit right is set.
    if (!c.visible) grid.DeleteRow(grid.FixedRows());
    grid.SetCanModify(c.modify);
    if (!c.database) grid.DropDatabase();
    // An empty handler is enough: that one is set is what makes the window commands available.
    // Full screen also needs a visible grid, and Dialog edit one that can be modified.
    if (c.windows) grid.OnWindowRequired = [](TObject*, bool) {};
    switch (c.clip) {
      case cEmpty:
        Clipboard()->Clear();
        break;
      case cText:
        Clipboard()->SetAsText("text");
        break;
      case cOwnBlock:
        Clipboard()->SetAsBytes(static_cast<uint32_t>(ownFormat), "block");
        break;
      case cForeignBlock:
        Clipboard()->SetAsBytes(static_cast<uint32_t>(foreignFormat), "block");
        break;
      case cSelected:
        Clipboard()->SetAsBytes(FieldClipboardFormats().RealSelectedArray, EncodeSelectedReals({1, 2}));
        break;
    }
  }
};

// Both grids live on the form at once, but Prepare fills the clipboard anew for each, with the two
// block formats swapped for the list grid.
TEST_P(MenuStates, ItemsAreEnabledAsTheGridItsDatabaseAndTheClipboardStand) {
  const MenuCase& c = GetParam();
  const TFieldClipboardFormats& f = FieldClipboardFormats();
  Numbers({{1, 2}});
  Prepare(*numbers, f.RealArray, f.ListArray);
  EXPECT_EQ(OpenMenu(*numbers), c.numbers) << "number grid";
  Items({1});
  Prepare(*items, f.ListArray, f.RealArray);
  EXPECT_EQ(OpenMenu(*items), c.items) << "list grid";
}

constexpr bool T = true, F = false;
// The rows follow a few rules. New row needs the right to modify; Delete row, Clear all and Sort
// also need a visible grid. Load needs modify and a database; Save, both copies and Copy selected
// values need a visible grid and a database. Paste needs modify with text or the grid's own block,
// Paste selected values modify with a block of selected values. So a hidden, editable grid still
// offers New row and Load.
INSTANTIATE_TEST_SUITE_P(Cases, MenuStates,
                         testing::Values(MenuCase{"EditableWithText",
                                                  T,
                                                  T,
                                                  T,
                                                  T,
                                                  cText,
                                                  {T, T, T, T, T, T, T, T, T, T, T, T, F},
                                                  {T, T, T, T, T, T, T, T, T, T}},
                                         MenuCase{"ReadOnlyWithItsBlock",
                                                  T,
                                                  F,
                                                  T,
                                                  T,
                                                  cOwnBlock,
                                                  {F, F, F, F, T, T, T, F, T, F, T, T, F},
                                                  {F, F, F, F, T, T, T, F, T, F}},
                                         MenuCase{"HiddenWithEmptyClipboard",
                                                  F,
                                                  T,
                                                  T,
                                                  F,
                                                  cEmpty,
                                                  {T, F, F, T, F, F, F, F, F, F, F, F, F},
                                                  {T, F, F, T, F, F, F, F, F, F}},
                                         MenuCase{"HiddenWithItsBlock",
                                                  F,
                                                  T,
                                                  T,
                                                  T,
                                                  cOwnBlock,
                                                  {T, F, F, T, F, F, F, T, F, T, F, F, F},
                                                  {T, F, F, T, F, F, F, T, F, T}},
                                         MenuCase{"ForeignBlockOnly",
                                                  T,
                                                  T,
                                                  T,
                                                  F,
                                                  cForeignBlock,
                                                  {T, T, T, T, T, T, T, F, F, F, T, T, F},
                                                  {T, T, T, T, T, T, T, F, F, F}},
                                         MenuCase{"WithoutDatabaseWithSelectedValues",
                                                  T,
                                                  T,
                                                  F,
                                                  T,
                                                  cSelected,
                                                  {T, T, T, F, F, F, F, F, T, T, T, F, T},
                                                  {T, T, T, F, F, F, F, F, T, T}},
                                         MenuCase{"ReadOnlyWithSelectedValues",
                                                  T,
                                                  F,
                                                  T,
                                                  F,
                                                  cSelected,
                                                  {F, F, F, F, T, T, T, F, F, F, T, T, F},
                                                  {F, F, F, F, T, T, T, F, F, F}}),
                         [](const testing::TestParamInfo<MenuCase>& param) {
                           // The name becomes part of the test's name, so googletest requires it
                           // to be unique and made of letters, digits or underscores.
                           return std::string(param.param.name);
                         });

TEST_F(ArrayGridMenu, TheMenuIsNamedGridWithItsTagsAndAnotherMenuIsRefused) {
  Numbers({{1, 2}});
  TPopupMenu* menu = numbers->Popup();
  EXPECT_EQ(menu->Name(), "Grid");
  EXPECT_EQ(numbers->PopupMenu(), menu);
  // Listed in menu order, since the position is what MenuItem takes. Tags can't identify each
  // entry: Copy table and the last line both have 0.
  const std::vector<std::pair<const char*, int32_t>> expected = {{"&New row", 4740},
                                                                 {"&Delete row", 4741},
                                                                 {"-", 4742},
                                                                 {"Clear &all", 4743},
                                                                 {"-", 4744},
                                                                 {"&Load...", 4745},
                                                                 {"&Save...", 4746},
                                                                 {"-", 4747},
                                                                 {"&Copy", 4748},
                                                                 {"Copy &table", 0},
                                                                 {"&Paste", 4749},
                                                                 {"-", 4750},
                                                                 {"&Full screen", 4751},
                                                                 {"-", 4752},
                                                                 {"Dialog &edit", 4753},
                                                                 {"So&rt...", 4754},
                                                                 {"-", 0},
                                                                 {"Copy selected values", -1},
                                                                 {"Paste selected values", -2}};
  ASSERT_EQ(menu->Items()->Count(), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(numbers->MenuItem(static_cast<int32_t>(i))->Caption(), expected[i].first) << i;
    EXPECT_EQ(numbers->MenuItem(static_cast<int32_t>(i))->Tag(), expected[i].second) << i;
  }
  // Integers and texts have no selected values; a list grid shows no sort.
  Numbers({{1, 2}}, 2, ftv::Integer);
  EXPECT_EQ(numbers->Popup()->Items()->Count(), 16);
  Numbers({{1, 2}}, 2, ftv::RealUnits);
  EXPECT_EQ(numbers->Popup()->Items()->Count(), 19);
  // The three entries that make 19 out of 16 are the last line and the two commands for selected
  // values. A RealUnits array has them with two columns and lacks them with three.
  Numbers({{1, 2, 3}}, 3, ftv::RealUnits);
  EXPECT_EQ(numbers->Popup()->Items()->Count(), 16);
  Items({1});
  EXPECT_EQ(items->Popup()->Name(), "Grid");
  EXPECT_FALSE(items->MenuItem(gmSort)->Visible());

  TPopupMenu other(nullptr);
  other.SetName("Multi_Image");
  // The handler goes by the menu it is given. Each grid is handed the foreign one once, hence two
  // equal messages.
  numbers->Handler(&other);
  items->Handler(&other);
  EXPECT_EQ(Texts(boxes->Requests()),
            std::vector<AnsiString>(2, "Unknown popup menu. Please, contact with supplier."));
}

TEST_F(ArrayGridMenu, NewRowStopsAtSixtyFiveThousandFiveHundredRows) {
  Numbers({{1, 2}});
  // Set to one row below the limit, with the header row added because RowCount includes it. One
  // New row then reaches kGridMaxRows exactly, and the menu must be opened again before the item
  // shows as disabled.
  numbers->SetRowCount(numbers->FixedRows() + kGridMaxRows - 1);
  OpenMenu(*numbers);
  EXPECT_TRUE(numbers->MenuItem(gmNewRow)->Enabled());
  PickMenuItem(numbers->MenuItem(gmNewRow));
  EXPECT_EQ(numbers->RowCount() - numbers->FixedRows(), kGridMaxRows);
  OpenMenu(*numbers);
  EXPECT_FALSE(numbers->MenuItem(gmNewRow)->Enabled());
}

TEST_F(ArrayGridMenu, DeleteRowAndClearAllAskAndNoChangesNothing) {
  Numbers({{1, 10}, {2, 20}, {3, 30}});
  // Row 0 is the header, so row 2 is {2, 20}. Once it is deleted {3, 30} moves up into row 2,
  // which is why "3.00" is expected there.
  numbers->SetRow(2);
  boxes->Answer(mrNo);
  Choose(*numbers, gmDeleteRow);
  EXPECT_EQ(numbers->RowCount(), 4);
  EXPECT_FALSE(numbers->IsModified());
  boxes->Answer(mrYes);
  Choose(*numbers, gmDeleteRow);
  ASSERT_EQ(numbers->RowCount(), 3);
  EXPECT_EQ(numbers->Cells(1, 2), "3.00");
  EXPECT_TRUE(numbers->IsModified());

  // The deletion has set the flag; without this reset the refused Clear all could not be seen to
  // leave it alone.
  numbers->SetIsModified(false);
  boxes->Answer(mrNo);
  Choose(*numbers, gmClearAll);
  EXPECT_TRUE(numbers->Visible());
  EXPECT_FALSE(numbers->IsModified());
  boxes->Answer(mrYes);
  Choose(*numbers, gmClearAll);
  EXPECT_FALSE(numbers->Visible());
  // A cleared grid keeps its header and one blank row, so RowCount is 2 although the value read
  // from it has no rows. Being hidden is what marks the grid as empty.
  EXPECT_EQ(numbers->RowCount(), 2);
  EXPECT_TRUE(numbers->IsModified());
  EXPECT_EQ(Read(*numbers)->FNRow, 0);
  EXPECT_EQ(Texts(boxes->Requests()),
            std::vector<AnsiString>({"Selected row will be deleted irrecoverably. Really delete?",
                                     "Selected row will be deleted irrecoverably. Really delete?",
                                     "All data will be deleted irrecoverably. Really delete?",
                                     "All data will be deleted irrecoverably. Really delete?"}));
  // The hidden grid's new row is a blank one.
  Choose(*numbers, gmNewRow);
  EXPECT_TRUE(numbers->Visible());
  EXPECT_EQ(numbers->Cells(1, 1), " ");
}

TEST_F(ArrayGridMenu, CopyPutsTextAndBlockThatAnotherGridPastesDigitForDigit) {
  Numbers({{1.234567f, 2.5f}, {3.0f, -4.125e-7f}});
  const auto shown = Read(*numbers);
  {
    // Takes the export right away until the end of this block. The text put on the clipboard
    // beforehand shows that a refused copy neither adds a block nor clears what was there.
    TExportRefused refused(*db);
    Clipboard()->SetAsText("kept");
    Choose(*numbers, gmCopy);
    EXPECT_EQ(Clipboard()->AsText(), "kept");
    EXPECT_FALSE(Clipboard()->HasFormat(FieldClipboardFormats().RealArray));
  }
  Choose(*numbers, gmCopy);
  EXPECT_EQ(Clipboard()->AsText(), shown->AsText());
  EXPECT_EQ(Clipboard()->GetAsBytes(FieldClipboardFormats().RealArray), ArrayBlockOf(*shown, 2));

  Numbers({{9, 9}});
  Choose(*numbers, gmPaste);
  EXPECT_TRUE(numbers->IsModified());
  const auto pasted = Read(*numbers);
  ASSERT_EQ(pasted->FNRow, 2);
  // Compared bit by bit: the cells show rounded text, so a paste that went through that text would
  // lose digits and fail here. The two rows also show that pasting a block replaces the grid's
  // rows and does not append to them.
  EXPECT_EQ(std::bit_cast<uint32_t>(At(*pasted, 1, 0)), std::bit_cast<uint32_t>(1.234567f));
  EXPECT_EQ(std::bit_cast<uint32_t>(At(*pasted, 2, 1)), std::bit_cast<uint32_t>(-4.125e-7f));

  // A block of a one-column grid does not go into two columns.
  Numbers({{5}}, 1);
  Choose(*numbers, gmCopy);
  Numbers({{7, 8}});
  boxes->Answer(mrOk);
  Choose(*numbers, gmPaste);
  EXPECT_EQ(Texts(boxes->Requests()), std::vector<AnsiString>({"Can not paste - different kinds of arrays"}));
  EXPECT_EQ(numbers->Cells(1, 1), "7.00");
  EXPECT_FALSE(numbers->IsModified());

  // List items travel by their block too.
  Items({3, 1});
  Choose(*items, gmCopy);
  EXPECT_EQ(Clipboard()->AsText(), Read(*items)->AsText());
  EXPECT_NE(Clipboard()->AsText().find("Blue"), AnsiString::npos);
  Items({2});
  Choose(*items, gmPaste);
  // The single Green row has been replaced by the two pasted items, in the order of the block and
  // not of their ids.
  EXPECT_EQ(items->RowCount(), 2);
  EXPECT_EQ(items->Cells(1, 0), "Blue");
  EXPECT_EQ(items->Cells(1, 1), "Red");
  EXPECT_TRUE(items->IsModified());
}

TEST_F(ArrayGridMenu, PastedTextGoesIntoTheCurrentCellOnlyWhenTheFieldReadsIt) {
  struct TextCase {
    int32_t type;
    const char* text;
    const char* cell;  // the cell's text afterwards
    bool taken;
  };
  const TextCase cases[] = {
      {ftv::Real, "12abc", "1.00", false}, {ftv::Real, "12.5", "12.5", true},
      {ftv::Real, "", "1.00", false},      {ftv::Integer, "3.5", "1", false},
      {ftv::Integer, " 7 ", " 7 ", true},  {ftv::ANSIString, "two words", "two words", true}};
  for (const TextCase& c : cases) {
    if (c.type == ftv::Real) {
      Numbers({{1, 2}});
    } else {
      // The rows passed to Numbers are floats and do not suit an integer or text array. Such a
      // grid starts empty, and its first row is added and typed in through the cells.
      Numbers({}, 2, c.type);
      numbers->AddRow();
      numbers->SetCells(1, 1, c.type == ftv::Integer ? "1" : "1.00");
    }
    // Filling the row may itself mark the grid as modified, so the flag is cleared to make it tell
    // of the paste alone.
    numbers->SetIsModified(false);
    Clipboard()->SetAsText(c.text);
    Choose(*numbers, gmPaste);
    EXPECT_EQ(numbers->Cells(1, 1), c.cell) << c.text;
    EXPECT_EQ(numbers->IsModified(), c.taken) << c.text;
  }
  // A hidden grid shows its kept row with the number.
  Numbers({});
  Clipboard()->SetAsText("12.5");
  Choose(*numbers, gmPaste);
  EXPECT_TRUE(numbers->Visible());
  const auto read = Read(*numbers);
  ASSERT_EQ(read->FNRow, 1);
  EXPECT_EQ(At(*read, 1, 0), 12.5f);
  // List items never take text.
  Items({1});
  Clipboard()->SetAsText("Blue");
  Choose(*items, gmPaste);
  EXPECT_EQ(items->Cells(1, 0), "Red");
  EXPECT_FALSE(items->IsModified());
}

TEST_F(ArrayGridMenu, PasteSelectedValuesAppendsOneRowForEachNumber) {
  const std::vector<float> three = {1.234567f, -2.5f, 3.0e-9f};
  Clipboard()->SetAsBytes(FieldClipboardFormats().RealSelectedArray, EncodeSelectedReals(three));
  Numbers({});
  Choose(*numbers, gmPasteSelected);
  EXPECT_TRUE(numbers->Visible());
  EXPECT_TRUE(numbers->IsModified());
  // Three rows and not four: the blank row that a hidden grid keeps is used up and does not stay
  // in front of the pasted numbers.
  EXPECT_EQ(numbers->RowCount() - numbers->FixedRows(), 3);
  EXPECT_EQ(numbers->Cells(1, 1), "1.23");
  auto read = Read(*numbers);
  for (uint32_t r = 1; r <= 3; ++r) EXPECT_EQ(At(*read, r, 0), three[r - 1]) << r;

  Numbers({{7, 70}, {8, 80}});
  Choose(*numbers, gmPasteSelected);
  EXPECT_EQ(numbers->RowCount() - numbers->FixedRows(), 5);
  read = Read(*numbers);
  EXPECT_EQ(At(*read, 2, 1), 80.0f);
  // The two old rows come first, so the third number is in row 5. Its second column has no value
  // and reads back as undefined, not as zero.
  EXPECT_EQ(At(*read, 5, 0), 3.0e-9f);
  EXPECT_TRUE(IsUndefReal(At(*read, 5, 1)));
}

TEST_F(ArrayGridMenu, PastedValuesAndSortingKeepTheUnitTheUserChose) {
  // Built by hand because Numbers takes neither a list name nor a unit. The value is stored in
  // unit 1, and RecalculateList(2) changes what the cells show.
  numbers = std::make_unique<TNumberGrid>(form, db, Field(ftv::RealUnits, 1, false, 2, "TEMP"));
  numbers->SetParent(form);
  const TListMain* units = directory->GetListFromName("TEMP");
  ASSERT_NE(units, nullptr);
  auto value = Value();
  value->FUnitMeasure[0] = 1;
  AddRow(*value, std::vector<float>{30.5f});
  AddRow(*value, std::vector<float>{10.25f});
  numbers->SetData(value.get());
  ASSERT_TRUE(numbers->RecalculateList(2));
  numbers->SetCol(1);
  numbers->SetRow(0);
  ProcessEvents();
  // The expected cell text: the number converted by the list from stored unit 1 to displayed unit
  // 2, then formatted as the cells are.
  auto kelvin = [&](float celsius) {
    return RealToTextStyle(-2, static_cast<float>(units->Recalculate(celsius, 1, 2)));
  };
  // Chosen values travel in the stored unit; the new row shows the unit on screen.
  Clipboard()->SetAsBytes(FieldClipboardFormats().RealSelectedArray, EncodeSelectedReals({-5.125f}));
  Choose(*numbers, gmPasteSelected);
  ASSERT_EQ(numbers->RowCount(), 3);
  EXPECT_EQ(numbers->Cells(1, 2), kelvin(-5.125f));
  OnNextModal([](TForm* shown) { ClickModalButton(shown, mrOk); });
  Choose(*numbers, gmSort);
  // Sorting puts -5.125, 10.25 and 30.5 in ascending order. The cells must still show unit 2 while
  // the value read back keeps unit 1 and the exact numbers; converting there and back could change
  // their last digits.
  EXPECT_EQ(numbers->LastList(), 2);
  EXPECT_EQ(numbers->Cells(1, 0), kelvin(-5.125f));
  EXPECT_EQ(numbers->Cells(1, 2), kelvin(30.5f));
  const auto read = Read(*numbers);
  EXPECT_EQ(read->FUnitMeasure[0], 1);
  EXPECT_EQ(At(*read, 1, 0), -5.125f);
  EXPECT_EQ(At(*read, 2, 0), 10.25f);
  EXPECT_EQ(At(*read, 3, 0), 30.5f);
}

TEST_F(ArrayGridMenu, CopySelectedValuesPutsExactlyTheChosenValues) {
  Numbers({{1.234567f, 1}, {2.5f, 2}, {3.75f, 3}, {4, 4}});
  // A retyped cell offers what it shows; a cell that is no number is left out.
  numbers->SetCells(1, 3, "9.5");
  numbers->SetCells(1, 4, "abc");
  std::vector<AnsiString> offered;
  OnNextModal([&](TForm* shown) {
    auto* select = dynamic_cast<TFormSelectValues*>(shown);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->Caption(), "Select items to copy");
    for (int32_t i = 0; i < select->ListBox->Items().Count(); ++i)
      offered.push_back(select->ListBox->Items().Strings(i));
    // Entries count from 0 among the offered values. Entry 0 reads "1.23" but must be copied as
    // 1.234567f; entry 2 is the retyped 9.5, for which the cell's text is the value.
    select->ListBox->SetSelected(0, true);
    select->ListBox->SetSelected(2, true);
    EXPECT_TRUE(GrabToPng(select, ShotPath("forms_select_values.png")));
    Click(select->BitOK);
  });
  Choose(*numbers, gmCopySelected);
  EXPECT_EQ(offered, std::vector<AnsiString>({"1.23", "2.50", "9.50"}));
  EXPECT_EQ(Clipboard()->GetAsBytes(FieldClipboardFormats().RealSelectedArray),
            EncodeSelectedReals({1.234567f, 9.5f}));

  // Nothing chosen: the user is told and the clipboard stays as it was.
  Clipboard()->SetAsText("kept");
  boxes->Answer(mrOk);
  OnNextModal([](TForm* shown) { Click(static_cast<TFormSelectValues*>(shown)->BitOK); });
  Choose(*numbers, gmCopySelected);
  EXPECT_EQ(Texts(boxes->Requests()),
            std::vector<AnsiString>({"No one item has been selected-nothing to copy"}));
  EXPECT_EQ(Clipboard()->AsText(), "kept");
  EXPECT_FALSE(Clipboard()->HasFormat(FieldClipboardFormats().RealSelectedArray));
}

TEST_F(ArrayGridMenu, TheSelectDialogShowsScientificValuesForANegativeStyle) {
  TFormSelectValues select(nullptr);
  TFloatListar values(2);
  // TFloatListar counts from 1 and the list box from 0, so value 1 is shown as string 0.
  values.PutData(1, 1.5f);
  values.PutData(2, -0.25f);
  select.SetRealData(&values, -1);
  ASSERT_EQ(select.ListBox->Items().Count(), 2);
  EXPECT_EQ(select.ListBox->Items().Strings(0).size(), 21u);
  EXPECT_EQ(std::stod(select.ListBox->Items().Strings(1)), -0.25);
  // The second call replaces the strings of the first: entry 0 is again the first value, now with
  // three decimals.
  select.SetRealData(&values, 3);
  EXPECT_EQ(select.ListBox->Items().Strings(0), "1.500");
}

TEST_F(ArrayGridMenu, SortOrdersByTheRightClickedColumn) {
  // 3.000001f would show as "3.00", so finding it unchanged in row 3 proves that sorting moves the
  // stored values along with their rows.
  Numbers({{3.000001f, 10}, {1, 30}, {2, 20}});
  bool caseEnabled = true;
  AnsiString caption;
  OnNextModal([&](TForm* shown) {
    auto* sort = dynamic_cast<TSortSelection*>(shown);
    ASSERT_NE(sort, nullptr);
    caseEnabled = sort->CheckCase->Enabled();
    caption = sort->Caption();
    // Choice 1 gives descending order here: the "Y" values 10, 30, 20 become 30, 20, 10.
    sort->RadioType->SetItemIndex(1);
    EXPECT_TRUE(GrabToPng(sort, ShotPath("forms_array_sort.png")));
    ClickModalButton(sort, mrOk);
  });
  // Must come before Choose, which right-clicks the current cell and so passes this column to the
  // sort. The caption then names "Y".
  numbers->SetCol(2);
  Choose(*numbers, gmSort);
  EXPECT_FALSE(caseEnabled);
  EXPECT_EQ(caption, "Selection of sort type for Y");
  EXPECT_TRUE(numbers->IsModified());
  auto read = Read(*numbers);
  EXPECT_EQ(At(*read, 1, 1), 30.0f);
  EXPECT_EQ(At(*read, 3, 1), 10.0f);
  EXPECT_EQ(At(*read, 3, 0), 3.000001f);

  // A cancelled sort changes nothing; a text array may sort with case.
  Numbers({}, 1, ftv::ANSIString);
  numbers->AddRow();
  numbers->SetCells(1, 0, "b");
  numbers->AddRow();
  numbers->SetCells(1, 1, "A");
  numbers->SetCol(1);
  numbers->SetRow(0);
  OnNextModal([&](TForm* shown) {
    auto* sort = static_cast<TSortSelection*>(shown);
    caseEnabled = sort->CheckCase->Enabled();
    caption = sort->Caption();
    ClickModalButton(sort, mrCancel);
  });
  Choose(*numbers, gmSort);
  // The first sort left this flag false, so the check also fails if the second dialog never
  // appeared. This array has one column and no header, and the caption therefore names no column.
  EXPECT_TRUE(caseEnabled);
  EXPECT_EQ(caption, "Selection of sort type");
  EXPECT_EQ(numbers->Cells(1, 0), "b");
}

TEST_F(ArrayGridMenu, LoadAndSaveGiveBackTheSameValueAndARefusedRightWritesNothing) {
  Numbers({{1.5f, 2.25f}, {3, 4}});
  const AnsiString table = files.Name("peaks.txt");
  {
    TExportRefused refused(*db);
    AnswerFileDialog(table, "ASCII");
    Choose(*numbers, gmSave);
  }
  // The dialog was shown and answered even though the right was refused; the refusal shows in the
  // missing file. The same hook then answers the next save and the load, both with this file.
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(FileExists(table));
  Choose(*numbers, gmSave);
  ASSERT_TRUE(FileExists(table));

  Numbers({{9, 9}});
  Choose(*numbers, gmLoad);
  EXPECT_TRUE(numbers->IsModified());
  auto read = Read(*numbers);
  ASSERT_EQ(read->FNRow, 2);
  EXPECT_EQ(At(*read, 1, 1), 2.25f);
  EXPECT_EQ(At(*read, 2, 0), 3.0f);

  // A JCAMP-DX file that holds no spectrum leaves the grid as it was and says so.
  const AnsiString bad =
      files.Write("bad.jdx", "##TITLE=broken\r\n##JCAMP-DX=4.24\r\n##XYDATA=(X++(Y..Y))\r\nzz\r\n");
  numbers->SetIsModified(false);
  AnswerFileDialog(bad, "JCAMP-DX");
  boxes->Answer(mrOk);
  Choose(*numbers, gmLoad);
  EXPECT_EQ(Texts(boxes->Requests()),
            std::vector<AnsiString>({"No spectrum could be read from file " + bad + "."}));
  EXPECT_EQ(boxes->Unanswered(), 0);
  EXPECT_FALSE(numbers->IsModified());
  EXPECT_EQ(numbers->Cells(2, 1), "2.25");
  EXPECT_EQ(numbers->RowCount(), 3);
  // The refused save, the real save, the good load and the load of the broken file: four dialogs,
  // each of which offered the wanted filter entry.
  EXPECT_EQ(answered, 4);
}

TEST_F(ArrayGridMenu, DamagedBlocksPasteNothing) {
  const TFieldClipboardFormats& f = FieldClipboardFormats();
  // A fixed seed gives the same blocks on each run, so a failure can be repeated.
  std::mt19937 random(147);
  auto bytes = [&](size_t n) {
    std::string s(n, '\0');
    for (char& ch : s) ch = static_cast<char>(random() & 0xFF);
    return s;
  };
  // Truncated copies of a good block, random bytes, and random bytes behind a fitting header,
  // which reach the value's reader; every one is refused with the message.
  auto pasteDamaged = [&](auto& grid, uint32_t format) {
    const std::string good = ArrayBlockOf(*Read(grid), static_cast<uint16_t>(grid.DataColumns()));
    for (int32_t round = 0; round < 40; ++round) {
      // Even rounds cut the good block to between 1 byte and one less than its length, so it is
      // never empty and never whole. Odd rounds use 1 to 64 random bytes, and every second one of
      // those gets the good block's first four bytes in front. Of 40 rounds that makes 20 cut, 10
      // random and 10 with a header.
      std::string block =
          round % 2 == 0 ? good.substr(0, 1 + random() % (good.size() - 1)) : bytes(1 + random() % 64);
      if (round % 4 == 1) block = good.substr(0, 4) + block;
      Clipboard()->SetAsBytes(format, block);
      boxes->Answer(mrOk);
      // Calls the handler directly, so the paste runs without the menu being opened in each round.
      grid.Handler(grid.MenuItem(gmPaste));
    }
    EXPECT_EQ(boxes->Unanswered(), 0);
    // With no request unanswered and no answer left over, each of the 40 blocks has brought up
    // exactly one message.
    EXPECT_EQ(boxes->PendingAnswers(), 0);
    EXPECT_FALSE(grid.IsModified());
  };
  Numbers({{1, 2}});
  pasteDamaged(*numbers, f.RealArray);
  EXPECT_EQ(numbers->RowCount(), 2);
  EXPECT_EQ(numbers->Cells(2, 1), "2.00");

  // Selected values: a block short of a whole number, or one holding what is no number.
  const std::string nan = EncodeSelectedReals({1.0f, std::numeric_limits<float>::quiet_NaN()});
  const std::string infinite = EncodeSelectedReals({std::numeric_limits<float>::infinity()});
  // Lengths 3, 9 and 30 are no multiples of the four bytes of a float. The last two blocks have a
  // fitting length but hold a NaN or an infinity; the good 1.0 ahead of the NaN must not be added
  // either, so the row count stays at 2.
  for (const std::string& block : {std::string("\x01\x02\x03", 3), bytes(9), bytes(30), nan, infinite}) {
    Clipboard()->SetAsBytes(f.RealSelectedArray, block);
    numbers->SelectedValuesClick(numbers->MenuItem(gmPasteSelected));
  }
  EXPECT_EQ(numbers->RowCount(), 2);
  EXPECT_FALSE(numbers->IsModified());

  Items({2});
  pasteDamaged(*items, f.ListArray);
  // One item and no header row make a count of 1; the Green item must have survived all 40 blocks.
  EXPECT_EQ(items->RowCount(), 1);
  EXPECT_EQ(items->Cells(1, 0), "Green");
}

}  // namespace
