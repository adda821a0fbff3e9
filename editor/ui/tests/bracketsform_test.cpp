// The brackets settings window editing the brackets of a molecule, driven by keys and typing.
#include "editor/ui/bracketsform.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"

using namespace gui_test;

namespace {

// Members are destroyed in reverse order, so the dialog goes before the bracket array it was given
// and before the presenter that takes its message boxes.
class BracketsSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    dialog.reset(CreateForm<TFormBracketsSetting>(Application));
    dialog->SetBracketArray(&brackets, [this](TObject*) { ++changes; });
  }
  // Brackets count from 1. The group number means what the type makes of it: a letter's code for
  // type 16, an order for type 2, a repeat count for type 15.
  void AddBracket(uint32_t i, uint8_t type, uint8_t unit, uint16_t groupNo) {
    brackets.SetBT(i, type);
    brackets.SetUT(i, unit);
    brackets.SetGroupNo(i, groupNo);
  }
  // A value entered at once, as a paste replaces the edit's text.
  void Enter(const AnsiString& text) { dialog->EditSRU->SetText(text); }
  std::vector<AnsiString> Messages() const {
    std::vector<AnsiString> texts;
    for (const auto& r : presenter->Requests()) texts.push_back(r.Text);
    return texts;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scoped{presenter};
  // Two brackets, which makes 3 the first number beyond the array.
  TBracketArray brackets{2};
  std::unique_ptr<TFormBracketsSetting> dialog;
  int changes = 0;
};

// A list index is the bracket type less one: item 0 is type 1, item 14 is type 15 and item 15,
// SRU, is type 16.
TEST_F(BracketsSettingTest, ListsTheSixteenTypesWithSRUSelected) {
  TComboBox* types = dialog->ComboBracketType;
  ASSERT_EQ(types->Items().Count(), 16);
  EXPECT_EQ(types->ItemIndex(), 15);
  EXPECT_EQ(types->Text(), "SRU (n)");
  EXPECT_EQ(types->Items().Strings(0), "anypolymer (any)");
  EXPECT_EQ(types->Items().Strings(7), "generic ()");
  EXPECT_EQ(types->Items().Strings(14), "multiply group (#)");
  EXPECT_EQ(dialog->ComboPolymer->Text(), "head-to-tail");
  EXPECT_EQ(dialog->EditSRU->Text(), "n");
  EXPECT_TRUE(dialog->CheckAddAtom->Checked());
  EXPECT_EQ(dialog->FormStyle(), fsStayOnTop);
}

TEST_F(BracketsSettingTest, SRULabelTakesOneLatinLetter) {
  AddBracket(1, 16, 1, 'n');
  dialog->SetCurrentBracket(1);
  EXPECT_EQ(dialog->LabelSRU->Caption(), "SRU label:");
  EXPECT_EQ(brackets.GroupNo(1), 'n');
  // Selecting the text first makes the typed keys replace the old label instead of adding to it.
  dialog->EditSRU->SelectAll();
  TypeText(dialog->EditSRU, "12");
  EXPECT_EQ(brackets.GroupNo(1), 'n');
  // Each refused digit raises its own message, hence two of them, and the stored label stays as it
  // was.
  EXPECT_EQ(Messages(), std::vector<AnsiString>(2, "Bad label. Legal values are signle letter a..z or A..Z"));
  const int before = changes;
  Enter("x");
  EXPECT_EQ(brackets.GroupNo(1), 120);
  EXPECT_EQ(changes, before + 1);
  // An empty label is accepted and stored as 0, so the message count stays at two.
  Enter("");
  EXPECT_EQ(brackets.GroupNo(1), 0);
  EXPECT_EQ(Messages().size(), 2u);
}

// An empty message means that no message box may appear.
struct EnteredValue {
  const char* name;
  uint8_t type;
  const char* text;
  uint16_t groupNo;  // after the entry; the start value 5 where refused
  const char* message;
};

class BracketsValueTest : public BracketsSettingTest, public testing::WithParamInterface<EnteredValue> {};

TEST_P(BracketsValueTest, ChecksTheValueAgainstTheType) {
  const EnteredValue& p = GetParam();
  // The start value 5 differs from every accepted result in the table, so a refused entry can be
  // told from one stored as 0.
  AddBracket(1, p.type, 1, 5);
  dialog->SetCurrentBracket(1);
  Enter(p.text);
  EXPECT_EQ(brackets.GroupNo(1), p.groupNo);
  EXPECT_EQ(Messages(), p.message[0] ? std::vector<AnsiString>{p.message} : std::vector<AnsiString>{});
}

// Type 2 takes 0..65535 and reads the word for none, in any case, as 0. Type 15 starts at 2, so 1
// is refused although it is a number. Type 1 has no check: text that is no number becomes 0
// without a message.
INSTANTIATE_TEST_SUITE_P(
    Values, BracketsValueTest,
    testing::Values(EnteredValue{"NoneAnyCase", 2, "<NONE>", 0, ""}, EnteredValue{"Order", 2, "7", 7, ""},
                    EnteredValue{"OrderTooLarge", 2, "70000", 5, "Illegal value. Legal values are 0..65535"},
                    EnteredValue{"OrderNotANumber", 2, "first", 5,
                                 "Illegal value. Legal values are 0..65535"},
                    EnteredValue{"RepeatCount", 15, "65535", 65535, ""},
                    EnteredValue{"RepeatOnce", 15, "1", 5, "Illegal value. Legal values are 2..65535"},
                    EnteredValue{"OtherTypeUnchecked", 1, "abc", 0, ""}),
    [](const testing::TestParamInfo<EnteredValue>& i) { return std::string(i.param.name); });

TEST_F(BracketsSettingTest, PickingABracketShowsItsSettings) {
  AddBracket(1, 15, 2, 3);
  AddBracket(2, 2, 3, 0);
  dialog->SetCurrentBracket(1);
  EXPECT_EQ(dialog->ComboBracketType->Text(), "multiply group (#)");
  EXPECT_EQ(dialog->LabelSRU->Caption(), "Repeat count:");
  EXPECT_EQ(dialog->EditSRU->Text(), "3");
  EXPECT_FALSE(dialog->ComboPolymer->Enabled());
  // Loading a bracket fills the controls, and that must not write other values back into the
  // array.
  EXPECT_EQ(brackets.GroupNo(1), 3);
  EXPECT_EQ(brackets.UT(1), 2);
  dialog->SetCurrentBracket(2);
  EXPECT_EQ(dialog->LabelSRU->Caption(), "Order:");
  // Order 0 is shown as a word, the same one that can be entered for it.
  EXPECT_EQ(dialog->EditSRU->Text(), "<none>");
  EXPECT_EQ(dialog->ComboPolymer->Text(), "either/unknown (eu)");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(BracketsSettingTest, ChangingTheTypeAppliesItAndEnablesWhatTheTypeUses) {
  AddBracket(1, 16, 1, 'n');
  dialog->SetCurrentBracket(1);
  EXPECT_TRUE(dialog->ComboPolymer->Enabled());
  PressKey(dialog->ComboBracketType, VK_HOME);  // anypolymer
  EXPECT_EQ(brackets.BT(1), 1);
  EXPECT_FALSE(dialog->EditSRU->Enabled());
  EXPECT_TRUE(dialog->CheckAddAtom->Enabled());
  // Seven steps down from item 0 reach item 7, which is type 8. It uses neither a label nor a
  // polymer unit, so the group number becomes 0 and those controls are disabled.
  for (int i = 0; i < 7; ++i) PressKey(dialog->ComboBracketType, VK_DOWN);  // generic
  EXPECT_EQ(brackets.BT(1), 8);
  EXPECT_EQ(brackets.GroupNo(1), 0);
  EXPECT_FALSE(dialog->ComboPolymer->Enabled());
  EXPECT_FALSE(dialog->LabelSRU->Enabled());
  PressKey(dialog->ComboBracketType, VK_END);  // SRU again: the remembered label comes back
  EXPECT_EQ(dialog->EditSRU->Text(), "n");
  EXPECT_EQ(brackets.GroupNo(1), 'n');
  // One step down from the first entry, so unit 1 becomes 2.
  PressKey(dialog->ComboPolymer, VK_DOWN);
  EXPECT_EQ(brackets.UT(1), 2);
}

TEST_F(BracketsSettingTest, ANewBracketTakesTheDialogsSettings) {
  AddBracket(1, 15, 2, 4);
  dialog->SetCurrentBracket(1);
  const int before = changes;
  // Unlike SetCurrentBracket, which loads the bracket into the dialog, this writes the dialog's
  // values into the bracket. Bracket 2 was never filled, so all it holds afterwards came from
  // bracket 1 through the controls, and the handler runs once.
  dialog->SafeChangeAndFill(2);
  EXPECT_EQ(dialog->CurrentBracket(), 2);
  EXPECT_EQ(brackets.BT(2), 15);
  EXPECT_EQ(brackets.UT(2), 2);
  EXPECT_EQ(brackets.GroupNo(2), 4);
  EXPECT_EQ(changes, before + 1);
}

TEST_F(BracketsSettingTest, WithoutABracketOnlyTheHandlerRuns) {
  AddBracket(1, 1, 1, 0);
  AddBracket(2, 1, 1, 0);
  dialog->SetCurrentBracket(3);  // beyond the array
  const int before = changes;
  // A valid label for the dialog's initial SRU type, so the entry goes through and reaches the
  // handler, but there is no bracket to store it in.
  Enter("q");
  EXPECT_EQ(changes, before + 1);
  for (uint32_t i : {1u, 2u}) {
    EXPECT_EQ(brackets.BT(i), 1);
    EXPECT_EQ(brackets.GroupNo(i), 0);
  }
}

}  // namespace
