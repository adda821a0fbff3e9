/*
 * Exercises the grid of an array field without a document window: its shape for one and several
 * columns, its column widths, the atom lists attached to its rows, copying and read-only mode.
 * Each test rewrites the shared probe field through MakeGrid and then works on the grid by calls
 * alone. Atom lists go in through NewAssignment, which acts on the current row, so SetRow comes
 * before it wherever the row matters, and they are read back with RowAtoms.
 */
#include "forms/ui/commongrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "forms/ui/tests/probefieldtest.h"
#include "platform/gui/clipbrd.h"

namespace {

// The lists count from 1 while the vector counts from 0: {4, 5} puts 4 at index 1 and 5 at index
// 2.
std::unique_ptr<TListar> MakeList(const std::vector<uint16_t>& values) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), values[i]);
  return list;
}

// A null list and an empty one both give an empty vector; where the difference matters, the tests
// compare RowAtoms with nullptr instead.
std::vector<uint16_t> Values(const TListar* list) {
  std::vector<uint16_t> out;
  if (list != nullptr)
    for (uint32_t i = 1; i <= list->MaxIndex(); ++i) out.push_back(list->GetData(i));
  return out;
}

class CommonGrid : public TProbeFieldTest<1> {
 protected:
  // A grid of a real-array field of the given columns on the form.
  std::unique_ptr<TCommonGrid> MakeGrid(int32_t columns, TSingleForm item = {}) {
    // The probe is shared by the grids of a test, so a second MakeGrid changes the definition
    // under the first grid. The tests finish with one grid before they make the next.
    probe->FieldType = 3;
    probe->ArraySize = static_cast<uint8_t>(columns);
    item.FFieldID = probe->ThisID;
    auto grid = std::make_unique<TCommonGrid>(form, db, item);
    grid->SetParent(form);
    return grid;
  }
};

TEST_F(CommonGrid, ConstructionNeedsADatabaseAndADefinedField) {
  TSingleForm item;
  item.FFieldID = probe->ThisID;
  // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the exception
  // and checks its type.
  EXPECT_THROW(
      {
        try {
          TCommonGrid grid(form, nullptr, item);
        } catch (const TError& e) {
          EXPECT_EQ(e.Message(), "DBManager was not initialized!");
          throw;
        }
      },
      TError);
  item.FFieldID = 999999;
  EXPECT_THROW(
      {
        try {
          TCommonGrid grid(form, db, item);
        } catch (const TError& e) {
          EXPECT_EQ(e.Message(), "Form can not be created for a undefined field.");
          throw;
        }
      },
      TError);
}

TEST_F(CommonGrid, OneColumnHasNoHeaderAndKeepsItsOnlyRowHidden) {
  auto grid = MakeGrid(1);
  EXPECT_EQ(grid->FixedRows(), 0);
  // The row number column plus the one data column. Without a header, row 0 is already a data row.
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_FALSE(grid->Visible());

  grid->AddRow();
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(grid->RowCount(), 1) << "the kept row is shown, not a new one";
  grid->SetCells(1, 0, "7");
  grid->NewAssignment(nullptr, MakeList({3}).get());
  // Deleting the last row hides the grid and keeps the row, but its atom list has to go: otherwise
  // the row shown again would carry the old assignment.
  grid->DeleteRow(0);
  EXPECT_FALSE(grid->Visible());
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->RowAtoms(0), nullptr);
  grid->AddRow();
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->Cells(1, 0), " ") << "shown again blanked";
  EXPECT_TRUE(grid->IsModified());

  auto two = MakeGrid(2);
  EXPECT_EQ(two->FixedRows(), 1);
  EXPECT_EQ(two->ColCount(), 3);
}

TEST_F(CommonGrid, ColumnWidthsComeFromTheItem) {
  auto defaults = MakeGrid(3);
  EXPECT_EQ(defaults->ColWidths(0), 5);
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(defaults->ColWidths(k), 64) << k;
  EXPECT_EQ(defaults->SingleForm().FNWidth, 3);

  TSingleForm item;
  item.FNWidth = 2;
  item.FColWidth[1] = 5;
  item.FColWidth[2] = 40;
  auto stored = MakeGrid(2, item);
  // The stored 40 comes out as 80, while 5 is raised to the floor of 16.
  EXPECT_EQ(stored->ColWidths(1), 16) << "the minimum";
  EXPECT_EQ(stored->ColWidths(2), 80);
}

TEST_F(CommonGrid, AssignmentsFollowTheRenumbering) {
  auto grid = MakeGrid(2);
  grid->AddRow();
  grid->AddRow();
  ASSERT_EQ(grid->RowCount(), 3);
  grid->SetRow(1);
  grid->NewAssignment(nullptr, MakeList({1, 2, 3, 0}).get());
  grid->SetRow(2);
  grid->NewAssignment(nullptr, MakeList({3}).get());
  EXPECT_EQ(grid->Cells(0, 2), " ");

  // Position is the old atom number and the value its new one, 0 meaning the atom is gone: 1
  // becomes 2, 2 disappears, 3 becomes 1. So {1, 2, 3, 0} turns into {2, 1}, the 0 entry being
  // dropped as well, and {3} turns into {1}.
  EXPECT_TRUE(grid->CorrectAtomAssignment(MakeList({2, 0, 1}).get()));
  EXPECT_EQ(Values(grid->RowAtoms(1)), (std::vector<uint16_t>{2, 1}));
  EXPECT_EQ(Values(grid->RowAtoms(2)), (std::vector<uint16_t>{1}));

  // With an empty map no old number has a new one, so the rows keep their lists but lose every
  // atom, and the result is false.
  EXPECT_FALSE(grid->CorrectAtomAssignment(MakeList({}).get()));
  EXPECT_TRUE(Values(grid->RowAtoms(1)).empty());
  EXPECT_TRUE(Values(grid->RowAtoms(2)).empty());
  EXPECT_FALSE(grid->CorrectAtomAssignment(nullptr));

  // Row 2 is still current. A null list removes its assignment altogether, leaving nullptr and not
  // an empty list.
  grid->NewAssignment(nullptr, nullptr);
  EXPECT_EQ(grid->RowAtoms(2), nullptr);
}

TEST_F(CommonGrid, SelectingARowReportsItsAtoms) {
  auto grid = MakeGrid(2);
  grid->AddRow();
  grid->AddRow();
  grid->SetRow(2);
  grid->NewAssignment(nullptr, MakeList({4, 5}).get());
  std::vector<std::vector<uint16_t>> reported;
  // Set after the rows are filled, so that just the two moves below are recorded. Row 1 has no
  // assignment and is reported as an empty list.
  grid->CellChange = [&](TObject*, const TListar* list) { reported.push_back(Values(list)); };
  grid->SetRow(1);
  grid->SetRow(2);
  EXPECT_EQ(reported, (std::vector<std::vector<uint16_t>>{{}, {4, 5}}));
}

TEST_F(CommonGrid, CopyTableGivesTabsAndCrLf) {
  auto grid = MakeGrid(2);
  grid->AddRow();
  grid->SetCells(1, 0, "A");
  grid->SetCells(2, 0, "B");
  grid->SetCells(1, 1, "1");
  grid->SetCells(2, 1, "2");
  grid->CopyTableClick(nullptr);
  EXPECT_EQ(Clipboard()->AsText(), "A\tB\r\n1\t2\r\n");

  Clipboard()->SetAsText("before");
  // The refusal lasts as long as this object, here to the end of the test.
  TExportRefused refused(*db);
  grid->CopyTableClick(nullptr);
  EXPECT_EQ(Clipboard()->AsText(), "before") << "a refused export leaves the clipboard";
}

TEST_F(CommonGrid, ReadOnlyRemovesEditingAndGivesItBack) {
  auto grid = MakeGrid(2);
  grid->SetOptions(grid->Options() | goEditing | goAlwaysShowEditor);
  grid->SetCanModify(false);
  EXPECT_EQ(grid->Options() & (goEditing | goAlwaysShowEditor), 0u);
  grid->SetCanModify(true);
  // Both flags come back because both were removed. The grid has to remember what it took away;
  // the second half shows that it does not simply switch editing on.
  EXPECT_EQ(grid->Options() & (goEditing | goAlwaysShowEditor), goEditing | goAlwaysShowEditor);

  grid->SetOptions(grid->Options() & ~(goEditing | goAlwaysShowEditor));
  grid->SetCanModify(false);
  grid->SetCanModify(true);
  EXPECT_EQ(grid->Options() & goEditing, 0u) << "nothing was removed, nothing is given back";
}

}  // namespace
