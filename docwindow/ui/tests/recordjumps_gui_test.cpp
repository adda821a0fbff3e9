// Moving to records from outside the grid: a client's field value or record number, and an index
// value typed into the navigator's record-number box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/int32list.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "engine/enumerator.h"
#include "engine/indexmanager.h"
#include "platform/gui/stdctrls.h"

using namespace gui_test;
using namespace grid_window_test;

namespace {

// Keeps two numberings apart: the navigator counts places in the current list from 1, while the
// engine counts physical records in the database. Tests that need word lists set lists before
// OpenWith, because the database is made and opened there.
class RecordJumpsTest : public GridWindowTest {
 protected:
  void OpenWith(int32_t Count) {
    MakeDatabase(Count, {{"SMILES", 200, 0xFFFFFF}, {"Index", 60, 0xFFFFFF}}, 5);
    Open();
  }
  // The order of the vector becomes the order of the list, so {3, 1, 2} puts physical record 3 at
  // place 1 and physical record 2 at place 3.
  void ShowSet(const std::vector<int32_t>& Physical) {
    TInt32List list;
    for (const int32_t p : Physical) list.Add(p);
    child->SetList(list);
  }
  // Reads the engine's last read entry, not the navigator's position, so a search that leaves
  // another record in the buffer shows up as a mismatch.
  int32_t ShownPhysical() const { return child->Manager()->FLastReadEntry; }
};

struct TJumpCase {
  const char* Name;
  const char* Field;
  const char* Value;
  int32_t From;    // the record shown before
  bool Found;
  int32_t Shown;   // the record shown after
  // When false and the window stays on From, the test demands that not one record is read.
  bool Searches;   // other records are read
};
void PrintTo(const TJumpCase& Case, std::ostream* out) { *out << Case.Name; }

class DisplayRecordTest : public RecordJumpsTest, public testing::WithParamInterface<TJumpCase> {};

// Three records listed as physical 3, 1, 2: "Index" holds the physical number.
TEST_P(DisplayRecordTest, GoesToTheNextRecordHoldingTheValue) {
  OpenWith(3);
  ShowSet({3, 1, 2});
  child->Navigator->Clickulator(GetParam().From);
  ProcessEvents();
  // Counted after the move to From has been processed, so that the reads of that move are not
  // charged to DisplayRecord.
  const int64_t reads = Reads();
  EXPECT_EQ(child->DisplayRecord(GetParam().Field, GetParam().Value), GetParam().Found);
  EXPECT_EQ(child->Navigator->CurrentRecord(), GetParam().Shown);
  // The engine's buffer holds the record shown.
  EXPECT_EQ(ShownPhysical(), child->ENumerator()->LogicalToPhysical(GetParam().Shown));
  if (!GetParam().Searches && GetParam().Shown == GetParam().From) {
    EXPECT_EQ(Reads(), reads);
  }
}

// With the list 3, 1, 2, searching "Index" for 2 from place 1 passes place 2 (holding 1) and stops
// at place 3. Searching for 3 from place 2 passes place 3 and wraps to place 1. A value held by
// the current record alone counts as not found, though the others are read. An empty field name
// makes the value a record number; the result is false even when the window moves.
INSTANTIATE_TEST_SUITE_P(
    Values, DisplayRecordTest,
    testing::Values(TJumpCase{"RecordNumber", "", " 2 ", 1, false, 2, false},
                    TJumpCase{"RecordNumberPastTheList", "", "5", 1, false, 1, false},
                    TJumpCase{"RecordNumberNotANumber", "", "two", 1, false, 1, false},
                    TJumpCase{"IntegerAfterTheCurrent", "Index", "2", 1, true, 3, true},
                    TJumpCase{"IntegerWrapsToTheFirst", " Index ", " 3 ", 2, true, 1, true},
                    TJumpCase{"OnlyTheCurrentHoldsIt", "Index", "1", 2, false, 2, true},
                    TJumpCase{"NotAnInteger", "Index", "2.5", 1, false, 1, false},
                    TJumpCase{"NoSuchField", "Nothing", "2", 1, false, 1, false},
                    TJumpCase{"TextLine", "SMILES", "S(Sc1nc2ccccc2s1)c3nc4ccccc4s3", 1, true, 3, true},
                    TJumpCase{"TextNobodyHolds", "SMILES", "C", 1, false, 1, true}),
    [](const testing::TestParamInfo<TJumpCase>& Case) { return std::string(Case.param.Name); });

TEST_F(RecordJumpsTest, AListItemFieldIsNotSearched) {
  lists = MakeFixtureLists(folder.Path());
  OpenWith(3);
  const int64_t reads = Reads();
  // Neither the item's text nor a number finds anything, and both calls return before reading a
  // record.
  EXPECT_FALSE(child->DisplayRecord("Colour", "Green"));
  EXPECT_FALSE(child->DisplayRecord("Colour", "2"));
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_EQ(Reads(), reads);
}

class BadNumberTest : public RecordJumpsTest {
 protected:
  // Twenty records, record 17 holding the structure of record 4; the key both share.
  AnsiString SharedKey() {
    MakeDatabase(20, {{"SMILES", 200, 0xFFFFFF}, {"Index", 60, 0xFFFFFF}}, 5);
    {
      // Reading record 4 fills the engine's buffer, and EditEntry then writes that buffer over
      // record 17. The inner block ends this use of the database before the window opens it.
      auto db = OpenFixtureDatabase(base, lists.get());
      db->FIsUpdateEnabled = true;
      EXPECT_TRUE(db->ReadEntry(4));
      EXPECT_TRUE(db->EditEntry(17));
    }
    Open();
    EXPECT_NE(child->Manager()->FIM, nullptr);
    const AnsiString key = child->Manager()->FIM->getInChiKey(4, 0);
    EXPECT_EQ(child->Manager()->FIM->getInChiKey(17, 0), key);
    // A standard InChIKey has 27 characters: blocks of 14, 10 and 1 joined by two hyphens.
    EXPECT_EQ(key.size(), 27u);
    return key;
  }
};

TEST_F(BadNumberTest, AKeyOfTwoRecordsMarksBothAndGoesToTheFirst) {
  const AnsiString key = SharedKey();
  // This earlier mark must vanish: the marks found by a key replace the old ones.
  child->Navigator->SetBookmark(9, true);
  child->Navigator->Edit()->SetText(key);
  ProcessEvents();
  EXPECT_EQ(Marked(), (std::vector<int32_t>{4, 17}));
  EXPECT_EQ(child->Navigator->BookmarkCount(), 2);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 4);
}

// The index names physical records; the marks and the move are at their places in the list.
TEST_F(BadNumberTest, OnASubsetAndASortedOrderTheRecordsAreMarkedWhereTheListHoldsThem) {
  const AnsiString key = SharedKey();
  // Physical 17 stands at place 2 and physical 4 at place 4, so the first match is the lowest
  // place, not the lowest physical number.
  ShowSet({20, 17, 10, 4, 1});
  child->Navigator->Edit()->SetText(key);
  ProcessEvents();
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_EQ(ShownPhysical(), 17);
  // A subset without record 17 marks record 4 alone.
  ShowSet({5, 4, 3});
  child->Navigator->Edit()->SetText(key);
  ProcessEvents();
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2}));
  EXPECT_EQ(ShownPhysical(), 4);
}

TEST_F(BadNumberTest, AnUnknownTextClearsTheMarksAndStays) {
  SharedKey();
  // Leaves record 1, where the window opens, so that staying differs from a jump back to the
  // start.
  child->Navigator->Clickulator(3);
  child->Navigator->SetBookmark(9, true);
  child->Navigator->Edit()->SetText("no such key");
  ProcessEvents();
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(child->Navigator->CurrentRecord(), 3);
}

}  // namespace
