/*
 * Drives the record navigator through its methods and compares button states, box text, stored
 * marks and what it reports to its owner. Show sets up a list and its current record, and Mark
 * sets marks; from then on asked collects the records the owner is asked to go to, counts collects
 * the reported mark totals, and allow is the owner's answer. These recordings pile up, so a test
 * empties them just before the step it measures. Clickulator is the common way in: a negated
 * command code presses that button, a positive number goes to that record.
 */
#include "forms/ui/navigator.h"

#include <cstring>

#include "forms/navmarks.h"
#include "forms/ui/tests/navtest.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

using Nb = TNavigatorButton;

// The result follows the order of this list, not the order of the buttons on screen, and the
// vectors are compared element by element. An expected list must therefore keep this order, for
// example nbPriorMark before nbPriorPage. Add, Delete, Post and Cancel are left out and need
// checks of their own.
std::vector<Nb> EnabledButtons(const TZOVNavigator* nav) {
  std::vector<Nb> out;
  for (Nb b : {nbFirst, nbPriorMark, nbPriorPage, nbPrior, nbNext, nbNextPage, nbNextMark, nbLast})
    if (nav->Button(b)->Enabled()) out.push_back(b);
  return out;
}

TEST_F(NavigatorTest, StartsEmptyAndDisabled) {
  EXPECT_EQ(nav->RecordCount(), 0);
  EXPECT_EQ(nav->CurrentRecord(), 0);
  EXPECT_FALSE(nav->Edit()->Enabled());
  for (Nb b : {nbFirst, nbPriorMark, nbPriorPage, nbPrior, nbNext, nbNextPage, nbNextMark, nbLast, nbAdd,
               nbDelete, nbPost, nbCancel}) {
    EXPECT_FALSE(nav->Button(b)->Enabled()) << b;
    EXPECT_TRUE(nav->Button(b)->Flat()) << b;
    EXPECT_EQ(nav->Button(b)->Width(), 18);
  }
  EXPECT_EQ(nav->Button(nbFirst)->Hint(), "First record|Go to the first record");
  EXPECT_EQ(nav->Button(nbPost)->Hint(), "Apply changes");
  EXPECT_EQ(nav->Edit()->Hint(), "Enter No. of the record|Go to the the record with this number");
  // Left margin 2, four buttons of 18 and a gap of 2 put the box at 76; the next button starts 50
  // further on, at 126.
  EXPECT_EQ(nav->Edit()->Left(), 2 + 4 * 18 + 2);
  EXPECT_EQ(nav->Button(nbNext)->Left(), 2 + 4 * 18 + 52);
  EXPECT_EQ(nav->Width(), nav->Button(nbCancel)->Left() + 18 + 1);
  // Before a count is set there is no mark storage at all. Setting the count to 0 is a different
  // state, which already holds one word.
  EXPECT_EQ(nav->Marks().MaxIndex(), 0u);
}

// Setting the count: the state of every moving button and the box, and which record is asked for.
TEST_F(NavigatorTest, RecordCountResetsTheList) {
  // The words column is count / 32 + 1 in whole numbers, because record n owns bit n and bit 0
  // belongs to no record. So 2 records fit in one word, while 32 records already need a second one
  // for bit 32.
  struct Case {
    int32_t count;
    std::vector<Nb> enabled;
    AnsiString box;
    int32_t current;
    uint32_t words;
  } cases[] = {
      {0, {}, "", 0, 1},
      {1, {}, "1", 1, 1},
      {2, {nbNext, nbNextPage, nbLast}, "1", 1, 1},
      {32, {nbNext, nbNextPage, nbLast}, "1", 1, 2},
      {33, {nbNext, nbNextPage, nbLast}, "1", 1, 2},
  };
  for (const Case& c : cases) {
    // Each case starts from a list with a later current record and two marks, so that anything the
    // new count fails to reset shows up.
    Show(40, 7);
    Mark({3, 9});
    // Marking has reported totals of its own; they are dropped here so that the next check sees
    // just the events of SetRecordCount.
    counts.clear();
    nav->SetRecordCount(c.count);
    EXPECT_EQ(EnabledButtons(nav), c.enabled) << c.count;
    EXPECT_EQ(nav->Edit()->Enabled(), c.count >= 2) << c.count;
    EXPECT_EQ(nav->Edit()->Text(), c.box) << c.count;
    EXPECT_EQ(nav->CurrentRecord(), c.current) << c.count;
    EXPECT_EQ(nav->Marks().MaxIndex(), c.words) << c.count;
    EXPECT_TRUE(Marked().empty()) << c.count;
    // Exactly one event with the total 0 is expected, not one for each mark that is cleared.
    EXPECT_EQ(counts, std::vector<int32_t>{0}) << c.count;
    // The owner is asked for record 1, unless the list is empty.
    EXPECT_EQ(asked, c.count > 0 ? std::vector<int32_t>{1} : std::vector<int32_t>{}) << c.count;
    asked.clear();
  }
  // The list now has the 33 records of the last case: -1 and 0 lie outside it and must answer
  // false, 1 and 33 are its two ends and must be unmarked.
  for (int32_t index : {-1, 0, 1, 33}) EXPECT_FALSE(nav->GetBookmark(index)) << index;
}

// A target of 0 means that the move is impossible from the start record: the owner is then not
// asked and the record stays.
struct MoveCase {
  const char* name;
  int32_t count, pageSize, start, code, target;
};

class NavigatorMove : public NavigatorTest, public testing::WithParamInterface<MoveCase> {};

// Every move asks the owner first; a refusal leaves the record and the box as they were.
TEST_P(NavigatorMove, AsksTheOwnerThenMoves) {
  const MoveCase& c = GetParam();
  Show(c.count, c.start, c.pageSize);
  // From record 50 these marks are the targets of the two mark moves, 2 backwards and 60 forwards.
  // From record 70 no mark lies ahead.
  Mark({2, 60});
  asked.clear();
  // The refused press comes first, so the same start record serves for the allowed press that
  // follows.
  allow = false;
  nav->Clickulator(-c.code);
  EXPECT_EQ(nav->CurrentRecord(), c.start);
  EXPECT_EQ(nav->Edit()->Text(), IntToStr(c.start));
  // The owner is asked once even when it refuses, and with the record it would have moved to.
  EXPECT_EQ(asked, c.target != 0 ? std::vector<int32_t>{c.target} : std::vector<int32_t>{});
  allow = true;
  asked.clear();
  nav->Clickulator(-c.code);
  const int32_t now = c.target != 0 ? c.target : c.start;
  EXPECT_EQ(nav->CurrentRecord(), now);
  EXPECT_EQ(nav->Edit()->Text(), IntToStr(now));
}

// Page moves are clamped to the list: 3 - 10 gives record 1 and 95 + 10 gives record 100. The
// lambda turns each name into part of the test's name, so names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorMove,
    testing::Values(MoveCase{"First", 100, 10, 50, TZOVNavigator::cdFirst, 1},
                    MoveCase{"Last", 100, 10, 50, TZOVNavigator::cdLast, 100},
                    MoveCase{"Prior", 100, 10, 50, TZOVNavigator::cdPrior, 49},
                    MoveCase{"Next", 100, 10, 50, TZOVNavigator::cdNext, 51},
                    MoveCase{"PriorMark", 100, 10, 50, TZOVNavigator::cdPriorMark, 2},
                    MoveCase{"NextMark", 100, 10, 50, TZOVNavigator::cdNextMark, 60},
                    MoveCase{"PriorPage", 100, 10, 50, TZOVNavigator::cdPriorPage, 40},
                    MoveCase{"PriorPageStopsAtOne", 100, 10, 3, TZOVNavigator::cdPriorPage, 1},
                    MoveCase{"NextPageStopsAtTheCount", 100, 10, 95, TZOVNavigator::cdNextPage, 100},
                    MoveCase{"NoNextAtTheEnd", 100, 10, 100, TZOVNavigator::cdNext, 0},
                    MoveCase{"NoPriorAtOne", 100, 10, 1, TZOVNavigator::cdPrior, 0},
                    MoveCase{"NoNextMarkAfterTheLast", 100, 10, 70, TZOVNavigator::cdNextMark, 0}),
    [](const testing::TestParamInfo<MoveCase>& p) { return p.param.name; });

TEST_F(NavigatorTest, CurrentRecordSetsTheButtonsWithoutAsking) {
  struct Case {
    int32_t record;
    std::vector<Nb> enabled;
  } cases[] = {
      {1, {nbNext, nbNextPage, nbNextMark, nbLast}},
      {5, {nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbNextMark, nbLast}},
      {20, {nbFirst, nbPriorMark, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast}},
      {30, {nbFirst, nbPriorMark, nbPriorPage, nbPrior}},
  };
  Show(30);
  // The single mark lies ahead of records 1 and 5 and behind records 20 and 30, which decides
  // which mark button is enabled.
  Mark({10});
  for (const Case& c : cases) {
    nav->SetCurrentRecord(c.record);
    EXPECT_EQ(EnabledButtons(nav), c.enabled) << c.record;
    EXPECT_EQ(nav->Edit()->Text(), IntToStr(c.record));
  }
  EXPECT_TRUE(asked.empty());
  // A page size of 0 turns both page buttons off even in the middle of the list. Setting a size
  // again must refresh them at once, without another change of record.
  nav->SetPageSize(0);
  nav->SetCurrentRecord(15);
  EXPECT_FALSE(nav->Button(nbPriorPage)->Enabled());
  EXPECT_FALSE(nav->Button(nbNextPage)->Enabled());
  nav->SetPageSize(5);
  EXPECT_TRUE(nav->Button(nbPriorPage)->Enabled());
  EXPECT_TRUE(nav->Button(nbNextPage)->Enabled());
}

// Text put into the record-number box, as typed.
TEST_F(NavigatorTest, RecordNumberBox) {
  // The answer of the handler is used as a record number only if it lies in 1 to 100: 100 is
  // taken, while -1 and 101 leave the record and the typed text alone. The handler receives the
  // text without its outer blanks, and after a move the box shows the plain number.
  struct Case {
    const char* name;
    AnsiString text;
    int32_t badAnswer;  // 0: no OnBadNumber handler
    int32_t record;
    AnsiString box;
    std::vector<AnsiString> badAsked;
  } cases[] = {
      {"Number", "12", 0, 12, "12", {}},
      {"Blanks", " 12 ", 0, 12, "12", {}},
      {"Text", "abc", 7, 7, "7", {"abc"}},
      {"TextWithBlanks", " abc ", 7, 7, "7", {"abc"}},
      {"TooLarge", "101", 0, 5, "101", {}},
      {"TooLargeResolved", "101", 100, 100, "100", {"101"}},
      {"Unresolved", "abc", -1, 5, "abc", {"abc"}},
      {"ResolvedOutside", "abc", 101, 5, "abc", {"abc"}},
      {"EmptyIsNotLookedUp", "", 7, 5, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Record 5 also stands for "did not move" in the check of asked below, so no case may expect a
    // real move to 5.
    Show(100, 5);
    Mark({1, 50});
    std::vector<AnsiString> badAsked;
    // The handler refers to this round's local vector, so the one from the round before is removed
    // before the text changes again.
    nav->OnBadNumber = nullptr;
    if (c.badAnswer != 0)
      nav->OnBadNumber = [&](const AnsiString& text) {
        badAsked.push_back(text);
        return c.badAnswer;
      };
    // Changing the text is enough to start the move; no key press follows.
    nav->Edit()->SetText(c.text);
    EXPECT_EQ(nav->CurrentRecord(), c.record);
    EXPECT_EQ(nav->Edit()->Text(), c.box);
    EXPECT_EQ(badAsked, c.badAsked);
    EXPECT_EQ(asked, c.record != 5 ? std::vector<int32_t>{c.record} : std::vector<int32_t>{});
    // Moving through the box, or failing to, must not disturb the marks.
    EXPECT_EQ(Marked(), (std::vector<int32_t>{1, 50}));
  }
}

TEST_F(NavigatorTest, ClickulatorPressesOnlyEnabledButtons) {
  // The presenter replaces the real message box while scoped lives, and script is a plain pointer
  // into it for reading the requests.
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  auto* script = presenter.get();
  TScopedMessageBoxPresenter scoped(presenter);
  int deletes = 0, sends = 0;
  Show(10, 5);
  // Without handlers Delete and Post are disabled, so pressing them does nothing and not even the
  // confirmation appears. The number 11 lies past the ten records and is dropped without asking
  // the owner.
  nav->Clickulator(-TZOVNavigator::cdDelete);
  nav->Clickulator(-TZOVNavigator::cdPost);
  nav->Clickulator(-13);
  nav->Clickulator(0);
  nav->Clickulator(11);
  EXPECT_TRUE(script->Requests().empty());
  EXPECT_TRUE(asked.empty());
  // The handler counts its calls and reports success each time, since the incremented counter is
  // above 0.
  nav->SetOnDelete([&](TObject*) { return ++deletes > 0; });
  nav->SetOnSend([&](TObject*) { ++sends; });
  EXPECT_TRUE(nav->DeleteEnabled());
  // A send handler alone does not enable Post; the record must also be marked as modified.
  EXPECT_FALSE(nav->Button(nbPost)->Enabled());
  nav->SetIsModified(true);
  nav->Clickulator(-TZOVNavigator::cdPost);
  EXPECT_EQ(sends, 1);
  // The answer has to be queued before the press, because the question is asked and answered
  // within it. With No the delete handler must not run.
  script->Answer(mrNo);
  nav->Clickulator(-TZOVNavigator::cdDelete);
  ASSERT_EQ(script->Requests().size(), 1u);
  EXPECT_EQ(script->Requests()[0].Text, "The selected record will be removed irrecoverably! Proceed?");
  EXPECT_EQ(script->Requests()[0].DlgType, mtWarning);
  EXPECT_EQ(deletes, 0);
  nav->Clickulator(8);
  EXPECT_EQ(asked, std::vector<int32_t>{8});
  EXPECT_EQ(nav->CurrentRecord(), 8);
}

TEST_F(NavigatorTest, EditingButtonsFollowHandlersAndUpdating) {
  Show(10, 5);
  nav->SetOnAppend([](TObject*) { return false; });
  nav->SetOnDelete([](TObject*) { return false; });
  nav->SetOnSend([](TObject*) {});
  nav->SetOnRefresh([](TObject*) {});
  EXPECT_TRUE(nav->AddEnabled());
  EXPECT_TRUE(nav->DeleteEnabled());
  EXPECT_FALSE(nav->Button(nbPost)->Enabled());
  nav->SetIsModified(true);
  EXPECT_TRUE(nav->Button(nbPost)->Enabled());
  EXPECT_TRUE(nav->Button(nbCancel)->Enabled());
  // Forbidding updates turns off Add, Delete and Post, but Cancel stays, so pending edits can
  // still be dropped.
  nav->SetCanUpdate(false);
  EXPECT_FALSE(nav->AddEnabled());
  EXPECT_FALSE(nav->DeleteEnabled());
  EXPECT_FALSE(nav->Button(nbPost)->Enabled());
  EXPECT_TRUE(nav->Button(nbCancel)->Enabled());
  // Asking for Add explicitly does not override the ban on updates.
  nav->SetAddEnabled(true);
  EXPECT_FALSE(nav->AddEnabled());
  nav->SetCanUpdate(true);
  nav->SetDeleteEnabled(false);
  EXPECT_FALSE(nav->DeleteEnabled());
  nav->SetDeleteEnabled(true);
  EXPECT_TRUE(nav->DeleteEnabled());
  // With an empty list Delete is off although its handler and its own switch are both on.
  nav->SetRecordCount(0);
  EXPECT_FALSE(nav->DeleteEnabled());
  nav->SetFlat(false);
  EXPECT_FALSE(nav->Flat());
  EXPECT_FALSE(nav->Button(nbCancel)->Flat());
}

TEST_F(NavigatorTest, VisibleButtonsAreLaidOutFromTheLeft) {
  // The record-number box has a bit in this set like the buttons, and hidden buttons leave no gap:
  // the box moves to 2 + 18 + 2 = 22.
  nav->SetVisibleButtons(NavigatorBit(nbPrior) | NavigatorBit(nbEdit) | NavigatorBit(nbNext) |
                         NavigatorBit(nbDelete));
  EXPECT_FALSE(nav->Button(nbFirst)->Visible());
  EXPECT_FALSE(nav->Button(nbPost)->Visible());
  EXPECT_EQ(nav->Button(nbPrior)->Left(), 2);
  EXPECT_EQ(nav->Edit()->Left(), 22);
  EXPECT_EQ(nav->Button(nbNext)->Left(), 22 + 48 + 6);
  EXPECT_EQ(nav->Button(nbDelete)->Left(), 22 + 48 + 6 + 18);
  // The requested width does not stick: the navigator keeps the right edge of its last visible
  // button plus 1, here 94 + 18 + 1 = 113.
  nav->SetWidth(500);
  EXPECT_EQ(nav->Width(), 22 + 48 + 6 + 36 + 1);
  EXPECT_EQ(nav->Height(), 21);
}

// Deleting: the owner's handler does it, then the marks close up under the new numbers.
TEST_F(NavigatorTest, DeletingMovesLaterMarksDown) {
  // Marks above the deleted record move down by one: deleting 5 turns {6, 33} into {5, 32}. If 5
  // itself is marked, as in {5, 6}, its mark goes and the one of 6 takes its place, leaving {5}
  // and a reported total of 1. Deleting an unmarked record reports nothing, as the total is
  // unchanged.
  struct Case {
    int32_t count, current;
    std::vector<int32_t> marks;
    std::vector<int32_t> after;
    uint32_t words;
    std::vector<int32_t> countEvents;
  } cases[] = {
      {33, 5, {6, 33}, {5, 32}, 2, {}}, {40, 5, {6, 33}, {5, 32}, 2, {}}, {40, 5, {5, 6}, {5}, 2, {1}},
      {65, 65, {1, 65}, {1}, 3, {1}},   {1, 1, {1}, {}, 1, {0}},
  };
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scoped(presenter);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " delete " << c.current);
    int successes = 0;
    nav->OnDeleteSuccess = [&](TObject* sender) {
      EXPECT_EQ(sender, nav);
      ++successes;
    };
    Show(c.count, c.current);
    nav->SetOnDelete([](TObject*) { return true; });
    Mark(c.marks);
    const int32_t before = nav->BookmarkCount();
    counts.clear();
    presenter->Answer(mrYes);
    nav->Clickulator(-TZOVNavigator::cdDelete);
    EXPECT_EQ(nav->RecordCount(), c.count - 1);
    EXPECT_EQ(Marked(), c.after);
    EXPECT_EQ(nav->Marks().MaxIndex(), c.words);
    EXPECT_EQ(nav->Marks().MaxIndex(), MarkWordCount(nav->RecordCount()));
    // A case has one event if the deleted record was marked and none otherwise, so the number of
    // events equals the number of marks lost.
    EXPECT_EQ(nav->BookmarkCount(), before - static_cast<int32_t>(c.countEvents.size()));
    EXPECT_EQ(counts, c.countEvents);
    // The current number stays and now shows the record that followed. Only after deleting the
    // last record does it step back, from 65 to 64, or from 1 to 0 when the list becomes empty.
    EXPECT_EQ(nav->CurrentRecord(), std::min(c.current, c.count - 1));
    EXPECT_EQ(successes, 1);
    // The change of record that a deletion brings is not put to the owner as a move.
    EXPECT_TRUE(asked.empty());
  }
  // These checks rely on the last case, which deletes the sole record and leaves the list empty.
  EXPECT_FALSE(nav->DeleteEnabled());
  EXPECT_FALSE(nav->Edit()->Enabled());
  EXPECT_EQ(nav->Edit()->Text(), "");
}

TEST_F(NavigatorTest, AppendAsksToMoveToTheNewRecord) {
  // Growing from 31 to 32 records crosses a word boundary, so the append must also enlarge the
  // mark storage from one word to two.
  Show(31, 4);
  nav->SetOnAppend([](TObject*) { return true; });
  nav->SetAllBookmarks(true);
  nav->Clickulator(-TZOVNavigator::cdAdd);
  EXPECT_EQ(nav->RecordCount(), 32);
  EXPECT_EQ(nav->Marks().MaxIndex(), 2u);
  EXPECT_EQ(asked, std::vector<int32_t>{32});
  EXPECT_EQ(nav->CurrentRecord(), 32);
  EXPECT_FALSE(nav->GetBookmark(32));
  EXPECT_EQ(nav->BookmarkCount(), 31);
  EXPECT_TRUE(nav->Button(nbPriorMark)->Enabled());
  // A handler that returns false means nothing was appended, so the count must stay.
  nav->SetOnAppend([](TObject*) { return false; });
  nav->Clickulator(-TZOVNavigator::cdAdd);
  EXPECT_EQ(nav->RecordCount(), 32);
}

// Records that a growth adds start unmarked, even after "select all" or an inversion set the
// spare bits of the last word.
TEST_F(NavigatorTest, GrownRecordsStartUnmarked) {
  // Both methods take the number of records to add, not the new total: 10 + 40 = 50. With 15
  // records the list stays within its first word, so no fresh word is added and stale bits 11 to
  // 15 would show up as marks.
  struct Case {
    const char* name;
    void (*grow)(TZOVNavigator*);
    int32_t count;
  } cases[] = {
      {"ExpandContent", [](TZOVNavigator* n) { n->ExpandContent(40); }, 50},
      {"SafeChangeCount", [](TZOVNavigator* n) { n->SafeChangeCount(40); }, 50},
      {"WithinTheLastWord", [](TZOVNavigator* n) { n->ExpandContent(5); }, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(10, 3);
    nav->SetAllBookmarks(true);
    // Two inversions restore the ten marks while passing over the whole word twice.
    nav->InvertBookmarks();
    nav->InvertBookmarks();
    c.grow(nav);
    EXPECT_EQ(nav->RecordCount(), c.count);
    EXPECT_EQ(nav->Marks().MaxIndex(), MarkWordCount(c.count));
    EXPECT_EQ(nav->BookmarkCount(), 10);
    // The stored total alone could hide stray bits, so the marks are counted again from the
    // storage.
    EXPECT_EQ(CountMarks(nav->Marks(), c.count), 10);
    EXPECT_TRUE(nav->Button(nbNext)->Enabled());
    EXPECT_TRUE(nav->Button(nbLast)->Enabled());
  }
}

TEST_F(NavigatorTest, SafeChangeCountOnAnEmptyListSetsTheCount) {
  nav->SetOnAppend([](TObject*) { return true; });
  nav->SetOnDelete([](TObject*) { return true; });
  nav->ExpandContent(0);
  EXPECT_EQ(nav->RecordCount(), 0);
  // On an empty list this acts like setting the count: record 1 becomes current and the owner is
  // asked for it.
  nav->SafeChangeCount(3);
  EXPECT_EQ(nav->RecordCount(), 3);
  EXPECT_EQ(nav->CurrentRecord(), 1);
  EXPECT_EQ(asked, std::vector<int32_t>{1});
  // ExpandContent leaves Add off although its handler is set, and the SafeChangeCount that follows
  // brings it back. The count runs 3 + 2 + 1 = 6.
  nav->ExpandContent(2);
  EXPECT_FALSE(nav->AddEnabled());
  nav->SafeChangeCount(1);
  EXPECT_EQ(nav->RecordCount(), 6);
  EXPECT_TRUE(nav->AddEnabled());
  EXPECT_TRUE(nav->DeleteEnabled());
}

// The count of marks and its event follow every way of marking.
TEST_F(NavigatorTest, BookmarkCountFollowsMarking) {
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scoped(presenter);
  Show(10, 5);
  nav->SetOnDelete([](TObject*) { return true; });
  // The steps build on each other, so their order matters. Inverting {2, 5, 9} in ten records
  // leaves 7 marks and unmarking 1 leaves 6. Record 5 is then unmarked, so deleting it keeps 6
  // marks among 9 records; after all 9 are marked, the next deletion leaves 8. Marking again or
  // outside the list changes nothing and reports nothing.
  struct Step {
    const char* name;
    bool confirms;
    void (*act)(TZOVNavigator*);
    std::vector<int32_t> events;
    int32_t count;
  } steps[] = {
      {"Mark",
       false,
       [](TZOVNavigator* n) {
         n->SetBookmark(2, true);
         n->SetBookmark(5, true);
         n->SetBookmark(9, true);
       },
       {1, 2, 3},
       3},
      {"MarkAgain", false, [](TZOVNavigator* n) { n->SetBookmark(2, true); }, {}, 3},
      {"OutsideTheList",
       false,
       [](TZOVNavigator* n) {
         n->SetBookmark(0, true);
         n->SetBookmark(11, true);
       },
       {},
       3},
      {"Invert", false, [](TZOVNavigator* n) { n->InvertBookmarks(); }, {7}, 7},
      {"Unmark", false, [](TZOVNavigator* n) { n->SetBookmark(1, false); }, {6}, 6},
      {"DeleteUnmarked", true, [](TZOVNavigator* n) { n->Clickulator(-TZOVNavigator::cdDelete); }, {}, 6},
      {"SelectAll", false, [](TZOVNavigator* n) { n->SetAllBookmarks(true); }, {9}, 9},
      {"DeleteMarked", true, [](TZOVNavigator* n) { n->Clickulator(-TZOVNavigator::cdDelete); }, {8}, 8},
      {"ClearAll", false, [](TZOVNavigator* n) { n->SetAllBookmarks(false); }, {0}, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    counts.clear();
    // An answer is queued just for the steps that delete, since the others show no question.
    if (s.confirms) presenter->Answer(mrYes);
    s.act(nav);
    EXPECT_EQ(counts, s.events);
    EXPECT_EQ(nav->BookmarkCount(), s.count);
    EXPECT_EQ(CountMarks(nav->Marks(), nav->RecordCount()), s.count);
  }
  // A negative stored count means "unknown": reading it clears every mark.
  nav->SetBookmark(3, true);
  nav->SetBookmarkCount(-1);
  EXPECT_EQ(nav->BookmarkCount(), 0);
  EXPECT_TRUE(Marked().empty());
}

TEST_F(NavigatorTest, MarkButtonsFollowTheMarks) {
  Show(100, 50);
  EXPECT_FALSE(nav->Button(nbPriorMark)->Enabled());
  nav->SetBookmark(70, true);
  EXPECT_FALSE(nav->Button(nbPriorMark)->Enabled());
  EXPECT_TRUE(nav->Button(nbNextMark)->Enabled());
  nav->SetAllBookmarks(false);
  EXPECT_FALSE(nav->Button(nbNextMark)->Enabled());
  // Inverting a list without marks marks all 100 records, so there are marks on both sides of
  // record 50.
  nav->InvertBookmarks();
  EXPECT_TRUE(nav->Button(nbPriorMark)->Enabled());
  EXPECT_TRUE(nav->Button(nbNextMark)->Enabled());
  EXPECT_EQ(nav->BookmarkCount(), 100);
}

TEST_F(NavigatorTest, ExternalBookmarksReplaceListAndMarks) {
  TVirtArray hits(4, 4);
  // Every bit is set, including bit 0 and those past record 40, which must not be counted. With
  // the bit of record 2 cleared, 40 - 1 = 39 marks remain.
  std::memset(hits.Memory(), 0xFF, hits.MemSize());
  SetVirtArrayBit(&hits, 2, false);
  nav->ReadExternalBookmarks(&hits, 40);
  EXPECT_EQ(nav->RecordCount(), 40);
  EXPECT_EQ(nav->CurrentRecord(), 1);
  // Only the words of a 40-record list are taken from the longer array.
  EXPECT_EQ(nav->Marks().MaxIndex(), 2u);
  EXPECT_EQ(nav->BookmarkCount(), 39);
  EXPECT_EQ(counts.back(), 39);
  EXPECT_FALSE(nav->GetBookmark(2));
  EXPECT_TRUE(nav->Button(nbNextMark)->Enabled());
  // Without a source array the list still takes the new count and starts with no marks.
  nav->ReadExternalBookmarks(nullptr, 5);
  EXPECT_EQ(nav->RecordCount(), 5);
  EXPECT_EQ(nav->BookmarkCount(), 0);
}

}  // namespace
