// "Query definition": which fields may be searched together, when OK and All may confirm the query,
// and how the typed texts become values of the searched field's type.
#include "recordsets/ui/querystring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/ui/tests/dialogshot.h"

using namespace gui_test;

namespace {

// The values double as positions in the list box, so they must keep the order of the rows in
// SetUp: Count is 2 and is the third row.
enum Field { Name, Notes, Count, Mass, Active, Hidden };

// Six fields: a text line, a long text, an integer, a real, a Boolean, and a text line that the
// current view form does not show.
class QueryDefinition : public ::testing::Test {
 protected:
  void SetUp() override {
    FForm.reset(CreateForm<TFormQueryString>(Application));
    TStringList fields;
    TInt32List present;
    // The number beside each name is its field type, handed to the form as the object of the list
    // entry.
    const std::pair<const char*, int32_t> rows[] = {{"Name", 6}, {"Notes", 8},  {"Count", 5},
                                                    {"Mass", 3}, {"Active", 9}, {"Hidden", 6}};
    for (const auto& [name, type] : rows) {
      fields.AddObject(name, IntToObj(type));
      // Each field gets an entry, 0 for the one that is not shown, because FillList refuses a list
      // whose length differs from that of the fields.
      present.Add(std::string(name) == "Hidden" ? 0 : 1);
    }
    FForm->FillList(fields, present);
    FForm->SetIsReplace(true);
    FForm->Show();
    ProcessEvents();
  }
  void TearDown() override { FForm.reset(); }

  // Clicks the middle of the item's rectangle, so the selection changes by way of the mouse as it
  // does for a user. A click on a selected field deselects it, which the tests use to start
  // afresh.
  void ClickField(Field f) {
    const TRect r = FForm->ListFields->ItemRect(f);
    Click(FForm->ListFields, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ProcessEvents();
  }
  // Joins the selected names in the order of the list, not of the clicks: Notes clicked before
  // Name still gives "Name,Notes".
  std::string Selection() const {
    std::string s;
    for (int32_t i = 0; i < FForm->ListFields->Items().Count(); ++i)
      if (FForm->ListFields->Selected(i)) s += (s.empty() ? "" : ",") + FForm->ListFields->Items().Strings(i);
    return s;
  }
  // Replaces the box's text as a user does, so that its change is reported also when it becomes empty.
  void Type(TComboBox* combo, const AnsiString& text) {
    // The box is emptied first, so that text left by an earlier call does not mix with what is
    // typed now.
    combo->SetText("");
    TypeText(combo, text.empty() ? AnsiString("x") : text);
    if (text.empty()) PressKey(combo, VK_BACK);
    ProcessEvents();
  }

  std::unique_ptr<TFormQueryString> FForm;
};

// A text line and a long text may be searched together. Numbers may not be combined even with each
// other: choosing Mass after Count leaves Mass alone.
TEST_F(QueryDefinition, TextFieldsStaySelectedTogetherAndAnotherTypeDeselectsThem) {
  EXPECT_FALSE(FForm->BitOK->Enabled());
  EXPECT_FALSE(FForm->BitAll->Enabled());
  ClickField(Notes);
  ClickField(Name);
  EXPECT_EQ(Selection(), "Name,Notes");
  ClickField(Count);
  EXPECT_EQ(Selection(), "Count");
  ClickField(Count);  // off again
  ClickField(Name);
  ClickField(Notes);
  EXPECT_EQ(Selection(), "Name,Notes");
  ClickField(Count);
  EXPECT_EQ(Selection(), "Count");
  ClickField(Mass);
  EXPECT_EQ(Selection(), "Mass");
}

TEST_F(QueryDefinition, OkAndAllFollowTheTextsByFieldType) {
  struct Case {
    Field Searched;
    const char* Find;
    const char* Replace;
    bool Valid;
    bool Note;  // "Content of Replace field will be added to Search field"
  };
  // Replacing a value with itself is refused, and values are compared after conversion: " 5 " and
  // "5" are both the integer 5. For an integer one text may be empty, since that is the undefined
  // value; a Boolean has no such value, so "T" with "" fails. "FAL" passes as a beginning of
  // FALSE, while "TRUEX" and "yes" do not. For text fields an empty search text is valid and
  // brings up the note.
  const Case cases[] = {
      {Count, "5", "5", false, false},      {Count, "5", "x", false, false},
      {Count, " 5 ", "5", false, false},    {Count, "5", "6", true, false},
      {Count, "", "6", true, false},        {Count, "5", "", true, false},
      {Active, "t", "FAL", true, false},    {Active, "T", "", false, false},
      {Active, "TRUEX", "F", false, false}, {Active, "yes", "F", false, false},
      {Name, "a", "a", false, false},       {Name, "a", "b", true, false},
      {Name, "", "b", true, true},          {Notes, "", "b", true, true},
      {Notes, "a", "", true, false},        {Mass, "1", "2", true, false},
  };
  for (const Case& c : cases) {
    ClickField(c.Searched);
    Type(FForm->ComboFind, c.Find);
    Type(FForm->ComboReplace, c.Replace);
    const std::string label = FForm->ListFields->Items().Strings(c.Searched) + ": find '" + c.Find +
                              "', replace '" + c.Replace + "'";
    EXPECT_EQ(FForm->BitOK->Enabled(), c.Valid) << label;
    EXPECT_EQ(FForm->BitAll->Enabled(), c.Valid) << label;
    EXPECT_EQ(FForm->LabelNote->Visible(), c.Note) << label;
    ClickField(c.Searched);  // deselects it for the next case
  }
}

TEST_F(QueryDefinition, AFieldNotOnTheFormCanBeReplacedWithAllButNotWithOk) {
  ClickField(Hidden);
  Type(FForm->ComboFind, "old");
  Type(FForm->ComboReplace, "new");
  EXPECT_FALSE(FForm->BitOK->Enabled());
  // ASSERT, since with All disabled the click below would do nothing and the later checks would
  // fail without telling why.
  ASSERT_TRUE(FForm->BitAll->Enabled());
  EXPECT_TRUE(GrabToPng(FForm.get(), DialogShotPath("recordsets_query_replace.png")));
  Click(FForm->BitAll);
  EXPECT_EQ(FForm->ModalResult(), mrAll);
  EXPECT_EQ(FForm->StringFind(), "old");
  EXPECT_EQ(FForm->StringReplace(), "new");
  // IndexOf gives -1 for a missing text, so 0 shows that both texts were stored, each as the first
  // entry of its own box.
  EXPECT_EQ(FForm->ComboFind->Items().IndexOf("old"), 0);
  EXPECT_EQ(FForm->ComboReplace->Items().IndexOf("new"), 0);
}

TEST_F(QueryDefinition, OkRemembersTheFindTextOnceAndFindModeHidesAll) {
  // SetUp left the form in replace mode. Switching it off hides All and disables the replace box,
  // so the search text alone decides about OK.
  FForm->SetIsReplace(false);
  EXPECT_FALSE(FForm->BitAll->Visible());
  EXPECT_FALSE(FForm->ComboReplace->Enabled());
  EXPECT_FALSE(FForm->BitOK->ShowHint());
  ClickField(Name);
  Type(FForm->ComboFind, "benzene");
  EXPECT_FALSE(FForm->BitAll->Enabled());
  ASSERT_TRUE(FForm->BitOK->Enabled());
  Click(FForm->BitOK);
  // The form is shown without a modal run, so it is still there after the first OK. The second
  // click stores the same text again, and the list must still hold one entry.
  Click(FForm->BitOK);
  EXPECT_EQ(FForm->ModalResult(), mrOk);
  EXPECT_EQ(FForm->StringFind(), "benzene");
  EXPECT_EQ(FForm->ComboFind->Items().Count(), 1);
  EXPECT_EQ(FForm->StringReplace(), "");
  EXPECT_TRUE(GrabToPng(FForm.get(), DialogShotPath("recordsets_query_definition.png")));
}

TEST_F(QueryDefinition, CaseAndCopyOptionsOnlyForTextsAndReals) {
  // Option 2 is chosen before any field is. ReplaceType reports it for the text field, yet gives 0
  // for the integer and the Boolean, where the copy options do not apply.
  FForm->RadioReplaceType->SetItemIndex(2);
  ClickField(Name);
  EXPECT_TRUE(FForm->CheckCase->Enabled());
  EXPECT_EQ(FForm->ReplaceType(), 2);
  for (Field f : {Count, Active}) {
    ClickField(f);
    EXPECT_FALSE(FForm->CheckCase->Enabled()) << f;
    EXPECT_FALSE(FForm->CheckWholeWords->Enabled()) << f;
    EXPECT_EQ(FForm->ReplaceType(), 0) << f;
    // Deselects the field, so that the next one is clicked with nothing selected.
    ClickField(f);
  }
  ClickField(Mass);
  FForm->RadioReplaceType->SetItemIndex(1);
  EXPECT_TRUE(FForm->CheckCase->Enabled());
  EXPECT_EQ(FForm->ReplaceType(), 1);
}

TEST_F(QueryDefinition, TextsConvertByTheTypeOfTheLastSelectedField) {
  ClickField(Mass);
  // Nothing has been typed yet. For a real field the empty text is still a value, the undefined
  // real, and it comes as a single.
  EXPECT_EQ(FForm->SearchData().VType(), varSingle);
  EXPECT_EQ(FForm->SearchData().AsDouble(), static_cast<double>(UndefReal));
  // Deselects the real field before the two text fields are chosen.
  ClickField(Mass);
  ClickField(Notes);
  ClickField(Name);
  Type(FForm->ComboFind, "A#13#10B");
  Type(FForm->ComboReplace, "7");
  EXPECT_EQ(FForm->SearchData().AsString(), "A\r\nB");
  // "7" could be read as a number, but the last selected field is a text line, so it stays a
  // string.
  EXPECT_EQ(FForm->ReplaceData().VType(), varString);
}

TEST(QueryTextConversion, EachTypeGivesItsValueOrNothing) {
  struct Case {
    const char* Text;
    int32_t Type;
    TVarType Kind;  // varEmpty: no value of the type
    const char* Value;
  };
  // In texts, # with two digits becomes the character of that code: "#130" is code 13 followed by
  // a plain 0. A # without two digits ends the conversion, so in "a#65#1x#66" the first code
  // becomes A, and from "#1x" on the text stays as typed, "#66" included. Numbers and Booleans are
  // trimmed first. Empty text gives the undefined value for reals and integers, but no value for a
  // Boolean.
  const Case cases[] = {
      {"A#13#10B", 6, varString, "A\r\nB"},
      {"A#1x", 6, varString, "A#1x"},
      {"#130", 8, varString, "\r0"},
      {"a#65#1x#66", 6, varString, "aA#1x#66"},
      {" 1.5 ", 3, varSingle, "1.5"},
      {"", 4, varSingle, "-1234567808"},
      {"abc", 3, varEmpty, ""},
      {" 12 ", 5, varInteger, "12"},
      {"", 5, varInteger, "-2147483647"},
      {"1.5", 5, varEmpty, ""},
      {" tr ", 9, varBoolean, "True"},
      {"f", 9, varBoolean, "False"},
      {"TRUEX", 9, varEmpty, ""},
      {"YES", 9, varEmpty, ""},
      {"", 9, varEmpty, ""},
  };
  for (const Case& c : cases) {
    const Variant v = ConvertQueryText(c.Text, c.Type);
    EXPECT_EQ(v.VType(), c.Kind) << "'" << c.Text << "' as type " << c.Type;
    // Without a value there is nothing more to compare, and the Value column is only a filler.
    if (c.Kind == varEmpty) continue;
    // Reals are compared as singles with a small tolerance, because the expected text goes through
    // stof and a decimal need not be exact in a float.
    if (c.Kind == varSingle) {
      EXPECT_FLOAT_EQ(static_cast<float>(v.AsDouble()), std::stof(c.Value)) << c.Text;
    } else if (c.Kind == varBoolean) {
      EXPECT_EQ(v.AsBoolean(), std::string(c.Value) == "True") << c.Text;
    } else {
      EXPECT_EQ(v.AsString(), c.Value) << "'" << c.Text << "' as type " << c.Type;
    }
  }
}

TEST(QueryFieldList, PresenceEntriesMustMatchTheFields) {
  std::unique_ptr<TFormQueryString> form(CreateForm<TFormQueryString>(Application));
  TStringList fields;
  fields.AddObject("Name", IntToObj(6));
  fields.AddObject("Notes", IntToObj(8));
  TInt32List present;
  present.Add(1);
  // A try block and not EXPECT_THROW, because the message is checked as well. ADD_FAILURE is
  // reached only when FillList accepts two fields with one entry.
  try {
    form->FillList(fields, present);
    ADD_FAILURE() << "no exception";
  } catch (const EQSException& e) {
    EXPECT_STREQ(e.what(), "Array sizes are different");
  }
  // An empty list is exempt from the length check. The same form is filled again after the
  // exception and ends with two items, so the refused call left nothing extra behind.
  TInt32List none;
  form->FillList(fields, none);  // without entries every field counts as shown
  EXPECT_EQ(form->ListFields->Items().Count(), 2);
}

}  // namespace
