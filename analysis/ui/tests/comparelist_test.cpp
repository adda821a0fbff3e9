// "Matching records" over two stand-alone document windows: its lines, the identical sets, the
// duplicates, the record a click shows, and its end once a window is gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "analysis/ui/compres.h"
#include "analysis/ui/tests/comparedocumentdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/exception.h"

namespace {

// Two documents of 300 records each and the window over them. The window can destroy itself during
// a test, so the pointer may outlive it; Open tells whether it may still be used.
class CompareListTest : public testing::Test {
 protected:
  void TearDown() override {
    // A window that has closed itself must not be deleted again.
    if (Open()) delete window;
    gui_test::ProcessEvents();
  }
  // The window over First and Second (the same double for one database).
  void Make(const std::shared_ptr<TCompareDocumentDouble>& First,
            const std::shared_ptr<TCompareDocumentDouble>& Second,
            std::initializer_list<std::pair<int32_t, int32_t>> Pairs) {
    window = new TFormCompareList(Application);
    // The databases are set before the pairs, whose numbers refer to the first and the second of
    // them.
    window->SetDatabases(First, Second);
    for (auto [a, b] : Pairs) window->SetData(a, b);
    window->Show();
    gui_test::ProcessEvents();
  }
  // Whether the window still exists.
  bool Open() const {
    // Compares addresses only and never reads through window, so it also works after the window
    // has been destroyed.
    for (int32_t i = 0; i < Application->ComponentCount(); ++i)
      if (Application->Components(i) == window) return true;
    return false;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < window->ListMatched->Items().Count(); ++i)
      lines.push_back(window->ListMatched->Items().Strings(i));
    return lines;
  }
  // A click on line Index at X in the list.
  void ClickLine(int32_t Index, int32_t X) {
    TListBox* list = window->ListMatched->ListBox();
    // Two pixels below the top is inside the line. X matters because, with a single database, it
    // decides which record of the pair is shown.
    gui_test::Click(list, X, list->ItemRect(Index).Top + 2);
  }

  std::shared_ptr<TCompareDocumentDouble> first = std::make_shared<TCompareDocumentDouble>("first", 300);
  std::shared_ptr<TCompareDocumentDouble> second = std::make_shared<TCompareDocumentDouble>("second", 300);
  TFormCompareList* window = nullptr;
};

TEST_F(CompareListTest, PairsAreListedAndTwoDatabasesBecomeIdenticalSets) {
  Make(first, second, {{17, 230}, {3, 4}, {250, 1}});
  // A line is the pair's number from 1, then the record of the first and of the second database,
  // in the order the pairs were added.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1|17|230", "2|3|4", "3|250|1"}));
  EXPECT_EQ(window->ListMatched->Sections()->Items(1)->Text(), "first");
  EXPECT_EQ(window->ListMatched->Sections()->Items(2)->Text(), "second");
  EXPECT_EQ(window->ListMatched->Hint(), "Click an item to see records");
  EXPECT_EQ(window->Label1->Caption().rfind(
                "Warning! Database(s) first and/or second have internal duplicates!", 0),
            0u);
  EXPECT_FALSE(window->Label1->Visible());
  ASSERT_TRUE(window->BitMakeSet->Visible());
  EXPECT_FALSE(window->BitShowDoubly->Visible());
  gui_test::Click(window->BitMakeSet);
  gui_test::ProcessEvents();
  // The sets keep the order of the pairs and are not sorted, so equal positions in both lists hold
  // matching records: 17 with 230, 3 with 4, 250 with 1.
  EXPECT_EQ(first->List(), (std::vector<int32_t>{17, 3, 250}));
  EXPECT_EQ(second->List(), (std::vector<int32_t>{230, 4, 1}));
  EXPECT_FALSE(Open());
}

TEST_F(CompareListTest, InternalDuplicatesAreSelectedDistinctAndAscendingInEachWindow) {
  Make(first, second, {{5, 9}, {3, 9}, {9, 2}});
  // The first window gets 5-3, 9-5 and 3-9, which reduce to 3, 5, 9; the second gets 9-12 and 2-9,
  // which reduce to 2, 9, 12.
  window->SetInternalDoublyBase(5, 3, first->Window());
  window->SetInternalDoublyBase(9, 5, first->Window());
  window->SetInternalDoublyBase(3, 9, first->Window());
  window->SetInternalDoublyBase(9, 12, second->Window());
  window->SetInternalDoublyBase(2, 9, second->Window());
  // Turns on the warning and offers the duplicates in place of the identical sets; passing false
  // below turns both back.
  window->SetMultiData(true);
  EXPECT_TRUE(window->Label1->Visible());
  EXPECT_GE(window->ListMatched->Top(), window->Label1->Top() + window->Label1->Height());
  EXPECT_FALSE(window->BitMakeSet->Visible());
  ASSERT_TRUE(window->BitShowDoubly->Visible());
  gui_test::Click(window->BitShowDoubly);
  // 9 ends the first list and starts the second: each window keeps it.
  EXPECT_EQ(first->List(), (std::vector<int32_t>{3, 5, 9}));
  EXPECT_EQ(second->List(), (std::vector<int32_t>{2, 9, 12}));
  EXPECT_TRUE(Open());
  window->SetMultiData(false);
  EXPECT_FALSE(window->Label1->Visible());
  EXPECT_TRUE(window->BitMakeSet->Visible());
}

TEST_F(CompareListTest, AClickShowsBothRecordsOrForOneDatabaseTheOneOnItsSide) {
  Make(first, second, {{17, 230}});
  // In the reversed list record r stands at position 301 - r, so 230 is at 71. MoveTo takes that
  // position, not the record number, a difference that lists in physical order would hide.
  TInt32List reversed;
  for (int32_t i = 300; i >= 1; --i) reversed.Add(i);
  second->ReplaceRecordList(reversed);
  ClickLine(0, 5);
  EXPECT_EQ(first->Moves, (std::vector<int32_t>{17}));
  EXPECT_EQ(second->Moves, (std::vector<int32_t>{71}));  // physical 230 is logical 71
  EXPECT_EQ(first->Fronts, 1);
  EXPECT_EQ(second->Fronts, 1);
  // Make overwrites the pointer, so the first window has to go before the second is made.
  delete window;

  auto only = std::make_shared<TCompareDocumentDouble>("only", 300);
  // The same document on both sides puts the window into its one-database mode.
  Make(only, only, {{17, 230}, {40, 41}});
  EXPECT_FALSE(window->BitMakeSet->Visible());
  EXPECT_EQ(window->ListMatched->Hint(), "Click at left to see first entry, at right - to see second");
  const int32_t split =
      window->ListMatched->Sections()->Items(0)->Width() + window->ListMatched->Sections()->Items(1)->Width();
  struct Case {
    int32_t Line, X, Shown;
  } cases[] = {{0, 5, 17}, {0, split - 1, 17}, {1, split, 41}, {0, split + 30, 230}, {1, 60, 40}};
  for (const Case& c : cases) {
    // Cleared so that each case sees just the move of its own click.
    only->Moves.clear();
    ClickLine(c.Line, c.X);
    EXPECT_EQ(only->Moves, (std::vector<int32_t>{c.Shown})) << "line " << c.Line << " at " << c.X;
  }
  // Duplicates inside the one database are not listed apart.
  window->SetInternalDoublyBase(17, 40, only->Window());
  EXPECT_FALSE(window->BitShowDoubly->Visible());
}

TEST_F(CompareListTest, AGoneWindowClosesTheListAtTheNextTickAndAClickBeforeDoesNothing) {
  Make(first, second, {{1, 2}});
  // With both documents alive a tick leaves the window open.
  gui_test::TickTimer(window->TimerCheck);
  gui_test::ProcessEvents();
  ASSERT_TRUE(Open());
  EXPECT_EQ(window->TimerCheck->Interval(), 5000u);
  second->Close();
  // The document is gone but the timer has not ticked yet, so the window is still there. Neither
  // the click nor the button may touch the surviving document: no moves, and still 300 records.
  ClickLine(0, 5);
  gui_test::Click(window->BitMakeSet);
  EXPECT_TRUE(first->Moves.empty());
  EXPECT_EQ(first->List().size(), 300u);
  gui_test::TickTimer(window->TimerCheck);
  gui_test::ProcessEvents();
  EXPECT_FALSE(Open());
}

TEST_F(CompareListTest, DuplicatesOfAWindowThatIsNeitherAreRefused) {
  Make(first, second, {{1, 2}});
  // This document was not given to SetDatabases, so its window matches neither side.
  TCompareDocumentDouble other("other", 3);
  try {
    window->SetInternalDoublyBase(1, 2, other.Window());
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Bases not installed !");
  }
  // The refused call has stored nothing that would offer the duplicates button.
  EXPECT_FALSE(window->BitShowDoubly->Visible());
}

}  // namespace
