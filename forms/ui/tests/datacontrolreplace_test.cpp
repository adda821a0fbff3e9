// Find and replace in the value an element shows: the questions asked, the answers' effects, the end
// of the walk at the end of the text, and the replace types giving what the record value's own
// replace gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/ui/allgrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/tests/allgridtest.h"
#include "forms/ui/tests/probefieldtest.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"
#include "schema/fieldtypes.h"
#include "schema/ui/listcontrols.h"

namespace {

// The answers to "Replace this occurence?" in turn, and the questions asked.
class TReplaceAnswers {
 public:
  // All answers are queued beforehand, since the questions come up inside one call of ReplaceData
  // and leave the test no turn between them.
  explicit TReplaceAnswers(const std::vector<TModalResult>& Answers) {
    for (const TModalResult a : Answers) FBoxes->Answer(a);
  }
  // A box with another text does not count; each comparison adds 1 or 0.
  size_t Questions() const {
    size_t asked = 0;
    for (const auto& request : FBoxes->Requests()) asked += request.Text == StrReplaceOccurence;
    return asked;
  }

 private:
  std::shared_ptr<TScriptedMessageBoxPresenter> FBoxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Declared after FBoxes, as members are built in this order and destroyed in reverse: the
  // presenter exists before the scope takes it and outlasts it.
  TScopedMessageBoxPresenter FScope{FBoxes};
};

class DataControlReplaceTest : public TProbeFieldTest<1> {
 protected:
  // An element of the probe as a text line (an edit) showing Text.
  TDataControl* TextElement(const AnsiString& Text) {
    // The probe is changed in place, and the control and Value() are both made from it, so the
    // type has to be set before either of them.
    probe->FieldType = ftv::ANSIString;
    probe->ArraySize = 0;
    TSingleForm element;
    element.FFieldID = probe->ThisID;
    element.FRealStyle = 2;
    element.W = 300;
    element.H = 40;
    auto* control = new TDataControl(form, db, element);
    auto value = Value();
    value->FS[0] = Text;
    control->SetData(value.get());
    return control;
  }
  std::unique_ptr<TSingleEntry> Value() const {
    return std::make_unique<TSingleEntry>(probe, probe->FieldType, 0, false, false, db->FAllList);
  }
  // The text the element gives back to the record.
  std::string Stored(TDataControl& Element) const {
    // A fresh entry makes sure the text comes from the element and not from the entry shown at the
    // start. EXPECT is used because ASSERT does not compile in a method returning a value.
    auto value = Value();
    EXPECT_TRUE(Element.GetData(value.get()));
    return value->FS[0];
  }
};

struct TTextCase {
  const char* Name;
  const char* Text;
  const char* Find;
  const char* Put;
  bool WholeWord;
  std::vector<TModalResult> Answers;
  const char* Wanted;
  TModalResult Result;
  size_t Questions;
};

class ReplaceInText : public DataControlReplaceTest, public testing::WithParamInterface<TTextCase> {};

TEST_P(ReplaceInText, AsksAtEachOccurrenceUpToTheEnd) {
  const TTextCase& c = GetParam();
  TDataControl* element = TextElement(c.Text);
  const TReplaceAnswers answers(c.Answers);
  // The result follows the last answer given: {mrNo, mrAll} returns mrAll and {mrYes, mrCancel}
  // returns mrCancel. A search that finds nothing returns mrYes, so mrYes alone does not tell that
  // something was replaced.
  EXPECT_EQ(element->ReplaceData(Variant(AnsiString(c.Find)), Variant(AnsiString(c.Put)), false, c.WholeWord,
                                 true, probe->ThisID, 0),
            c.Result);
  EXPECT_EQ(answers.Questions(), c.Questions);
  EXPECT_EQ(Stored(*element), c.Wanted);
  // Asking alone must not mark the element: after mrNo twice the text is still "ab ab." and
  // IsModified() is expected to be false.
  EXPECT_EQ(element->IsModified(), std::string(c.Wanted) != c.Text);
}

// In "a-b-a-b-a" the first a stays for mrNo, the second becomes x for mrAll and the third follows
// without a question: two questions for three occurrences. In "a ba" the search goes on behind the
// inserted text, so the first a becomes aa, the next match is the a of "ba" and the end is "aa
// baa"; going on one character after the match would find an a just put in. In "xab ab1 ab" the x
// before and the 1 after rule out the first two.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReplaceInText,
    testing::Values(TTextCase{"AllReplacesEveryLaterOccurrenceUnasked",
                              "a-b-a-b-a",
                              "a",
                              "x",
                              false,
                              {mrNo, mrAll},
                              "a-b-x-b-x",
                              mrAll,
                              2},
                    TTextCase{"CancelStopsAndKeepsWhatWasReplaced",
                              "a a a",
                              "a",
                              "x",
                              false,
                              {mrYes, mrCancel},
                              "x a a",
                              mrCancel,
                              2},
                    TTextCase{"ALongerTextHoldingTheSearchReplacesEachOriginalOnce",
                              "a ba",
                              "a",
                              "aa",
                              false,
                              {mrYes, mrYes},
                              "aa baa",
                              mrYes,
                              2},
                    TTextCase{"NoToEveryOccurrenceEndsAtTheEndOfTheText",
                              "ab ab.",
                              "ab",
                              "x",
                              false,
                              {mrNo, mrNo},
                              "ab ab.",
                              mrNo,
                              2},
                    TTextCase{"AWholeWordTouchingALetterOrDigitDoesNotMatch",
                              "xab ab1 ab",
                              "ab",
                              "x",
                              true,
                              {mrYes},
                              "xab ab1 x",
                              mrYes,
                              1},
                    TTextCase{
                        "NothingFoundAsksNothing", "none here", "zz", "x", false, {}, "none here", mrYes, 0}),
    [](const testing::TestParamInfo<TTextCase>& param) { return std::string(param.param.Name); });

// With the types that keep a part of the text, confirming the question gives the text that the
// record value's own replace (the one "All" of the replace command uses) stores.
struct TTypeCase {
  const char* Name;
  int32_t Type;
  const char* Wanted;
};

class ReplaceTypes : public DataControlReplaceTest, public testing::WithParamInterface<TTypeCase> {};

TEST_P(ReplaceTypes, GiveWhatTheRecordValueGives) {
  // With the first "two" replaced, type 1 keeps what stands before it and drops the rest, giving
  // "one 2"; type 2 drops what stands before it and keeps the rest, giving "2 three two". The
  // blanks at both ends go too. The second "two" is not asked about even where it stays in the
  // text.
  const char* text = "  one two three two ";
  TDataControl* element = TextElement(text);
  const TReplaceAnswers answers({mrYes});
  EXPECT_EQ(element->ReplaceData(Variant(AnsiString("two")), Variant(AnsiString("2")), false, false, true,
                                 probe->ThisID, GetParam().Type),
            mrYes);
  EXPECT_EQ(answers.Questions(), 1u) << "the replacement ends the walk of the text";
  // The same start text goes through the record value directly. Both ways are held to one Wanted,
  // so a change to just one of them fails here.
  auto value = Value();
  value->FS[0] = text;
  ASSERT_TRUE(value->ReplaceData(Variant(AnsiString("two")), Variant(AnsiString("2")), false, false, true,
                                 GetParam().Type));
  EXPECT_EQ(value->FS[0], GetParam().Wanted);
  EXPECT_EQ(Stored(*element), GetParam().Wanted);
}

INSTANTIATE_TEST_SUITE_P(Types, ReplaceTypes,
                         testing::Values(TTypeCase{"TextBeforeAndTheReplacement", 1, "one 2"},
                                         TTypeCase{"TheReplacementAndTextAfter", 2, "2 three two"}),
                         [](const testing::TestParamInfo<TTypeCase>& param) {
                           return std::string(param.param.Name);
                         });

TEST_F(DataControlReplaceTest, AListElementHoldingTheItemGetsTheReplacementItem) {
  // The lists come first, as the Value() call below hands db->FAllList to the entry.
  const TFixtureLists lists(*db);
  probe->FieldType = ftv::List;
  probe->ArraySize = 0;
  probe->ListName[1] = "COLOURS";
  TSingleForm item;
  item.FFieldID = probe->ThisID;
  item.W = 200;
  item.H = 40;
  auto* element = new TDataControl(form, db, item);
  auto value = Value();
  // Item 2 is Green and item 3 Blue: the replace is given names, while the entry and the label
  // hold item numbers.
  value->FL[0] = 2;
  element->SetData(value.get());
  auto* label = dynamic_cast<TListLabel*>(element->MainControl());
  ASSERT_NE(label, nullptr);
  const TReplaceAnswers answers({mrYes});
  EXPECT_EQ(element->ReplaceData(Variant(AnsiString("Green")), Variant(AnsiString("Blue")), false, false,
                                 true, probe->ThisID, 0),
            mrYes);
  EXPECT_EQ(answers.Questions(), 1u);
  EXPECT_EQ(label->Selection(), 3);
  EXPECT_TRUE(element->IsModified());
  // An item the element does not hold is not asked about.
  const TReplaceAnswers none({});
  // The element holds Blue by now, so Red matches nothing; the result is mrYes all the same, as
  // for a text without a match.
  EXPECT_EQ(element->ReplaceData(Variant(AnsiString("Red")), Variant(AnsiString("Green")), false, false, true,
                                 probe->ThisID, 0),
            mrYes);
  EXPECT_EQ(none.Questions(), 0u);
}

class RecordGridReplaceTest : public TAllGridTest {};

TEST_F(RecordGridReplaceTest, AnIntegerCellWithBlanksAroundMatchesTheNumber) {
  constexpr int32_t RecordID = 100, CountID = 101;
  AddField("Samples", ftv::Record, RecordID, 1, 0);
  AddField("Count", ftv::Integer, CountID, 1, RecordID);
  AddField("Note", ftv::ANSIString, 102, 1, RecordID);
  MakeRecord();
  AddTextRow(*ValueOf(CountID), {"12"});
  AddTextRow(*ValueOf(CountID), {"7"});
  ValueOf(102)->AddEmptyRow();
  ValueOf(102)->AddEmptyRow();
  TSingleForm item;
  item.FFieldID = RecordID;
  item.W = 300;
  item.H = 150;
  auto* element = new TDataControl(form, db, item);
  element->SetData(ValueOf(RecordID));
  auto* grid = dynamic_cast<TAllGrid*>(element->MainControl());
  ASSERT_NE(grid, nullptr);
  // The cells below are addressed by column number, so it is settled first that column 1 is Count.
  ASSERT_EQ(grid->RecordFieldID(1), CountID);
  // The search value is the integer 12 and not a text, so the blanks must not count in the
  // comparison; the replacement leaves "13" without them.
  grid->SetCells(1, 1, " 12 ");
  grid->SetCells(2, 2, "12");  // the Note column is not the one looked in
  const TReplaceAnswers answers({mrYes});
  EXPECT_EQ(element->ReplaceData(Variant(int32_t{12}), Variant(int32_t{13}), false, false, true, CountID, 0),
            mrYes);
  EXPECT_EQ(answers.Questions(), 1u);
  EXPECT_EQ(grid->Cells(1, 1), "13");
  EXPECT_EQ(grid->Value(1, 1).AsInteger(), 13);
  EXPECT_EQ(grid->Cells(1, 2), "7");
  EXPECT_EQ(grid->Cells(2, 2), "12");
  EXPECT_TRUE(element->IsModified());
}

}  // namespace
