// "Selection of fields to be compared": the fields offered, OK and the options as the chosen types
// allow, the values the comparison reads, and the fields and options remembered between uses.
#include <gtest/gtest.h>

#include <memory>

#include "analysis/ui/controlstatesave.h"
#include "analysis/ui/rcompare.h"
#include "analysis/ui/tests/fieldlists.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/settings.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Drives the comparison dialog with simulated mouse clicks on hand-built field lists and checks
// what it offers, enables, returns and remembers. Choices pass from one dialog to the next through
// a settings section named after the form, so the fixture erases that section before a test and
// destroys the dialog after it. Hiding a form writes its control values and showing it reads them
// back, which makes the order of Open, Pick and Close matter. The last test leaves the dialog
// aside and checks the same saving mechanism on a small form of its own.
class SelectCompareTest : public testing::Test {
 protected:
  void SetUp() override { TRegIniFile(TControlStateSave::SettingsKey()).EraseSection("FormSelectCompare"); }
  void TearDown() override { dialog.reset(); }
  void Open(const TFullDBContent& Source, const TFullDBContent& Destination) {
    // Assignment alone would construct the new dialog while the old one still exists, so the old
    // one goes first.
    dialog.reset();
    dialog =
        std::make_unique<TFormSelectCompare>(Application, "source", "destination", &Source, &Destination);
    dialog->Show();
    gui_test::ProcessEvents();
  }
  // The dialog goes as after OK: its states are kept.
  void Close() {
    // Hiding is the step that writes the control values; they must be in the settings before the
    // dialog is destroyed.
    dialog->Hide();
    dialog.reset();
  }
  // Selects by a real click just inside the item's rectangle, so the dialog reacts as it does to a
  // user. The ASSERT macros leave only this helper when they fail; the calling test runs on.
  static void Pick(TListBox* List, const char* Name) {
    const int32_t index = List->Items().IndexOf(Name);
    ASSERT_GE(index, 0) << Name;
    gui_test::Click(List, 10, List->ItemRect(index).Top + 2);
    ASSERT_EQ(List->ItemIndex(), index);
  }
  std::unique_ptr<TFormSelectCompare> dialog;
};

TEST_F(SelectCompareTest, ADatabaseWithoutComparableFieldsClosesTheDialogByItself) {
  auto none = std::make_unique<TFullDBContent>();
  // Empties the content so that the text field added below, which the dialog does not offer, is
  // its only field.
  none->Clear();
  TSingleBase text;
  text.FieldName = "Notes";
  text.FieldType = ftText;
  none->Add(&text);
  auto fields = Fields({{"Name", 6}});
  // The list without comparable fields is tried on either side, since one empty side is enough to
  // end the dialog.
  for (auto [source, destination] :
       {std::pair{none.get(), fields.get()}, std::pair{fields.get(), none.get()}}) {
    TFormSelectCompare closing(Application, "a", "b", source, destination);
    EXPECT_EQ(closing.StateSave(), nullptr);
    bool shown = false;
    // The callback only notes that the modal loop was reached. No button is pressed, so mrCancel
    // must come from the dialog itself.
    gui_test::OnNextModal([&](TForm*) { shown = true; });
    EXPECT_EQ(closing.ShowModal(), mrCancel);
    EXPECT_TRUE(shown);
  }
}

TEST_F(SelectCompareTest, OnlyComparableFieldsAreOfferedAndTheFirstOnesChosen) {
  auto source =
      Fields({{"Weight", 3}, {"Range", 3}, {"Series", 5}, {"Notes", ftText}, {"Name", 6}, {"Found", 14}});
  // The named fields follow three that Fields puts first, with Structure at 0. Weight is therefore
  // 3, Range 4, Series 5, Notes 6, Name 7 and Found 8.
  source->GetItem(4)->TypeFlag = tfRange;
  source->GetItem(5)->ArraySize = 3;
  source->GetItem(7)->TypeFlag = tfAtomAssigned;
  auto destination = Fields({{"Count", 5}});
  Open(*source, *destination);
  TListItems& items = dialog->ListSource->Items();
  // Of nine source fields the range, the array and the text field are left out, which gives six.
  ASSERT_EQ(items.Count(), 6);
  for (auto [index, name, field] : {std::tuple{0, "Structure", 0}, std::tuple{3, "Weight", 3},
                                    std::tuple{4, "Name", 7}, std::tuple{5, "Found", 8}}) {
    EXPECT_EQ(items.Strings(index), name);
    // An item's object holds the field's index in the database content, not its row: Name is in
    // row 4 but is field 7, because three fields before it were skipped.
    EXPECT_EQ(ObjToInt(items.Objects(index)), field) << name;
  }
  EXPECT_EQ(dialog->SourceField(), 0);
  EXPECT_EQ(dialog->DestinationField(), 0);
  EXPECT_EQ(dialog->LabelSourceType->Caption(), source->GetItem(0)->FieldInfo().Name);
  EXPECT_TRUE(dialog->GroupStereo->Visible());
  Pick(dialog->ListSource, "Name");
  EXPECT_EQ(dialog->LabelSourceAtomAssigned->Caption(), "Assigned to atoms");
  Pick(dialog->ListSource, "Weight");
  EXPECT_EQ(dialog->LabelSourceAtomAssigned->Caption(), "");
  EXPECT_EQ(dialog->LabelSource->Caption(), "source");
  EXPECT_EQ(dialog->LabelDestination->Caption(), "destination");
}

// OK needs a matching pair: type 3 against type 5 is refused, 3 against 3 accepted. The case
// option goes with the Name pair and the stereo group with the Structure pair, so the table ends
// on Structure to leave that group enabled for the clicks below.
TEST_F(SelectCompareTest, TheChosenTypesDecideOkAndTheOptions) {
  auto fields = Fields({{"Weight", 3}, {"Count", 5}, {"Name", 6}});
  Open(*fields, *fields);
  struct Case {
    const char* Source;
    const char* Destination;
    bool Ok, Case, Stereo;
  } cases[] = {
      {"Weight", "Count", false, false, false},      {"Weight", "Weight", true, false, false},
      {"Name", "Name", true, true, false},           {"Name", "Count", false, false, false},
      {"Structure", "Structure", true, false, true},
  };
  for (const Case& c : cases) {
    Pick(dialog->ListSource, c.Source);
    Pick(dialog->ListDestination, c.Destination);
    EXPECT_EQ(dialog->BitOK->Enabled(), c.Ok) << c.Source << " to " << c.Destination;
    EXPECT_EQ(dialog->CheckCase->Enabled(), c.Case) << c.Source << " to " << c.Destination;
    EXPECT_EQ(dialog->GroupStereo->Enabled(), c.Stereo) << c.Source << " to " << c.Destination;
    EXPECT_EQ(dialog->RadioStereoHard->Enabled(), c.Stereo) << c.Source << " to " << c.Destination;
  }
  // The stereo choice and what it enables.
  EXPECT_EQ(dialog->RadioStereoCompare->Caption(), "Absolute");
  EXPECT_EQ(dialog->RadioStereoHard->Caption(), "Relative");
  EXPECT_FALSE(dialog->CheckAtomUnspecified->Visible());
  EXPECT_FALSE(dialog->RadioTautomers->Visible());
  for (auto [button, value, unknown] :
       {std::tuple{dialog->RadioStereoCompare, 0, true}, std::tuple{dialog->RadioStereoHard, 1, false},
        std::tuple{dialog->RadioStereoNone, -1, false}}) {
    gui_test::Click(button);
    EXPECT_EQ(dialog->GetStereoSearchType(), value) << button->Caption();
    EXPECT_EQ(dialog->CheckAtomUnspecified->Enabled(), unknown) << button->Caption();
    EXPECT_EQ(dialog->CheckDoubleBonds->Enabled(), unknown) << button->Caption();
  }
  // Absolute gives 0 while structures are chosen. Selecting it first shows that the -1 below comes
  // from the change to Weight and not from the button.
  gui_test::Click(dialog->RadioStereoCompare);
  Pick(dialog->ListSource, "Weight");
  Pick(dialog->ListDestination, "Weight");
  EXPECT_EQ(dialog->GetStereoSearchType(), -1);
}

// One integer carries either option. With Name chosen the case box decides, so a checked salt box
// still gives 0; with Structure or Weight the salt box decides and a checked case box is ignored.
TEST_F(SelectCompareTest, TheIntegerValueIsTheCaseOptionElseTheSaltPartOption) {
  auto fields = Fields({{"Weight", 3}, {"Name", 6}});
  Open(*fields, *fields);
  struct Case {
    const char* Field;
    bool CaseChecked, SaltChecked;
    int32_t Value;
  } cases[] = {
      {"Name", true, false, 1},      {"Name", false, true, 0},   {"Structure", false, true, 1},
      {"Structure", true, false, 0}, {"Weight", false, true, 1}, {"Weight", false, false, 0},
  };
  for (const Case& c : cases) {
    Pick(dialog->ListSource, c.Field);
    Pick(dialog->ListDestination, c.Field);
    if (dialog->CheckCase->Checked() != c.CaseChecked) dialog->CheckCase->SetChecked(c.CaseChecked);
    dialog->CheckSaltPart->SetChecked(c.SaltChecked);
    EXPECT_EQ(dialog->GetIntegerValue(), c.Value)
        << c.Field << " case " << c.CaseChecked << " salt " << c.SaltChecked;
    EXPECT_EQ(dialog->GetSaltPartSearch(), c.SaltChecked ? 1 : 0);
  }
  // A disabled salt box is reported as -1 by its own getter, but the integer value stays at 0 and
  // does not pass the -1 on.
  dialog->CheckSaltPart->SetEnabled(false);
  EXPECT_EQ(dialog->GetSaltPartSearch(), -1);
  EXPECT_EQ(dialog->GetIntegerValue(), 0);
}

TEST_F(SelectCompareTest, ReopenedTheDialogShowsTheFieldsAndOptionsChosenLast) {
  auto source = Fields({{"Weight", 3}, {"Name", 6}});
  auto destination = Fields({{"Label", 6}, {"Mass", 3}});
  Open(*source, *destination);
  Pick(dialog->ListSource, "Name");
  Pick(dialog->ListDestination, "Label");
  gui_test::Click(dialog->CheckCase);
  gui_test::Click(dialog->CheckSaltPart);
  Close();
  {
    TRegIniFile settings(TControlStateSave::SettingsKey());
    EXPECT_EQ(settings.ReadString("FormSelectCompare", "ListSource", ""), "Name");
    EXPECT_EQ(settings.ReadString("FormSelectCompare", "ListDestination", ""), "Label");
    EXPECT_TRUE(settings.ReadBool("FormSelectCompare", "CheckCase", false));
  }

  Open(*source, *destination);
  EXPECT_EQ(dialog->ListSource->Items().Strings(dialog->ListSource->ItemIndex()), "Name");
  EXPECT_EQ(dialog->ListDestination->Items().Strings(dialog->ListDestination->ItemIndex()), "Label");
  // The restored choice acted as the user's: the labels and options follow it.
  EXPECT_EQ(dialog->LabelDestinationType->Caption(), destination->GetItem(3)->FieldInfo().Name);
  EXPECT_TRUE(dialog->CheckCase->Enabled());
  EXPECT_TRUE(dialog->CheckCase->Checked());
  EXPECT_TRUE(dialog->CheckSaltPart->Checked());
  EXPECT_EQ(dialog->GetIntegerValue(), 1);
  Pick(dialog->ListSource, "Weight");
  Pick(dialog->ListDestination, "Mass");
  // The box was restored as checked, so this click clears it, and the cleared state is what the
  // next dialog must show.
  gui_test::Click(dialog->CheckSaltPart);
  Close();

  // A field that no longer exists leaves its list at the first field.
  auto renamed = Fields({{"Label", 6}, {"Weight2", 3}});
  Open(*source, *renamed);
  EXPECT_EQ(dialog->ListSource->Items().Strings(dialog->ListSource->ItemIndex()), "Weight");
  EXPECT_EQ(dialog->ListDestination->ItemIndex(), 0);
  EXPECT_FALSE(dialog->CheckSaltPart->Checked());
  // Weight was restored in the source list, but the destination fell back to Structure; the two do
  // not match.
  EXPECT_FALSE(dialog->BitOK->Enabled());
}

TEST(ControlStateSaveTest, ValuesAreNamedByTheControlOrItsIndexAndWrongValuesChangeNothing) {
  const AnsiString key = TControlStateSave::SettingsKey();
  // A backward search starting at position 0 can match only there, so this tests that the key
  // begins with the prefix.
  EXPECT_EQ(key.rfind("Software\\Norvane\\", 0), 0u);
  EXPECT_EQ(key.find('.'), AnsiString::npos) << key;
  // This test has no fixture, so it removes values left by an earlier run itself.
  TRegIniFile(key).EraseSection("StateForm");
  // Builds the same form twice. The creation order must stay the same, because the unnamed check
  // box is stored under its component index and would otherwise be looked up under another name.
  const auto make = [](std::unique_ptr<TForm>& form, TCheckBox*& unnamed, TRadioGroup*& group,
                       TComboBox*& combo, TEdit*& edit) {
    form = std::make_unique<TForm>(Application);
    form->SetName("StateForm");
    unnamed = new TCheckBox(form.get());
    unnamed->SetParent(form.get());
    group = new TRadioGroup(form.get());
    group->SetName("Group");
    group->SetParent(form.get());
    group->Items()->Add("one");
    group->Items()->Add("two");
    combo = new TComboBox(form.get());
    combo->SetName("Combo");
    combo->SetParent(form.get());
    combo->Items().Add("x");
    combo->Items().Add("y");
    edit = new TEdit(form.get());
    edit->SetName("Edit");
    edit->SetParent(form.get());
    new TControlStateSave(form.get());
  };
  std::unique_ptr<TForm> form;
  TCheckBox* unnamed = nullptr;
  TRadioGroup* group = nullptr;
  TComboBox* combo = nullptr;
  TEdit* edit = nullptr;
  make(form, unnamed, group, combo, edit);
  form->Show();
  unnamed->SetChecked(true);
  group->SetItemIndex(1);
  combo->SetItemIndex(1);
  edit->SetText("kept");
  form->Hide();
  const int32_t index = unnamed->ComponentIndex();
  {
    TRegIniFile settings(key);
    EXPECT_TRUE(settings.ReadBool("StateForm", "Control" + std::to_string(index), false));
    EXPECT_EQ(settings.ReadInteger("StateForm", "Group", -1), 1);
    // The combo box is stored by its text, while the radio group above is stored by its index.
    EXPECT_EQ(settings.ReadString("StateForm", "Combo", ""), "y");
  }
  form.reset();

  make(form, unnamed, group, combo, edit);
  int32_t clicks = 0;
  // Attached before Show, because the values are restored during it and an event fired then must
  // be counted.
  combo->OnChange = [&](TObject*) { ++clicks; };
  form->Show();
  EXPECT_TRUE(unnamed->Checked());
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(edit->Text(), "kept");
  EXPECT_EQ(clicks, 0);  // without SendNotify no event fires
  // Must come before the writes below: hiding stores the current values and would overwrite the
  // wrong ones.
  form->Hide();
  {
    TRegIniFile settings(key);
    // The group has only the indexes 0 and 1, and the combo box has no item "gone".
    settings.WriteInteger("StateForm", "Group", 5);
    settings.WriteString("StateForm", "Combo", "gone");
    settings.WriteString("StateForm", "Edit", "");
  }
  // These differ from the values saved earlier, so an unwanted restore or reset by the next Show
  // would be noticed.
  group->SetItemIndex(0);
  combo->SetItemIndex(0);
  edit->SetText("typed");
  form->Show();
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(edit->Text(), "typed");
}

}  // namespace
