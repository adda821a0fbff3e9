/*
 * Tests the dialog that defines or edits a database field: the types it offers, how its check
 * boxes affect one another, what OK refuses and what it stores. Content supplies a small field
 * list and Open creates the dialog on it; OK then adds to that list or changes it. A scripted
 * presenter receives the message boxes, and Messages returns their texts. Unit and choice lists
 * come from the directory object, so a test that writes a list file must build the directory again
 * before Open.
 */
#include "schema/ui/fielddefs.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "schema/plugintypes.h"
#include "schema/ui/newlist.h"
#include "schema/ui/tests/listdialogstest.h"

using namespace gui_test;

namespace {

class FieldDefsTest : public ListDialogTest {
 protected:
  void SetUp() override {
    ListDialogTest::SetUp();
    // A new presenter for each test makes Messages start empty. It must exist before scope, which
    // installs it.
    presenter = std::make_shared<TScriptedMessageBoxPresenter>();
    scope = std::make_unique<TScopedMessageBoxPresenter>(presenter);
  }
  void TearDown() override {
    // The reverse of SetUp: the presenter is taken away before the base fixture cleans up.
    scope.reset();
    ListDialogTest::TearDown();
  }

  // A list with the three fixed fields, an "Integer" "Count" and a "Record" "Sample" (ID 5).
  static std::unique_ptr<TFullDBContent> Content() {
    // GetItem counts from 0 and the fixed fields take 0 to 2, so Count is GetItem(3) and Sample is
    // GetItem(4). Tests rely on these positions and on 5 being the highest ID.
    auto content = std::make_unique<TFullDBContent>();
    TSingleBase field;
    field.FieldName = "Count";
    field.FieldType = 5;
    field.ThisID = 4;
    content->Add(&field);
    field.FieldName = "Sample";
    field.FieldType = ftRecord;
    field.ThisID = 5;
    content->Add(&field);
    return content;
  }
  // A null edited starts a new field. parent is the ID of the record that a new child belongs to,
  // and old marks a field that is already in the list, which narrows the types offered.
  std::unique_ptr<TSingleFieldDefs> Open(TFullDBContent* content, TSingleBase* edited = nullptr,
                                         int32_t parent = 0, bool old = false) {
    std::unique_ptr<TSingleFieldDefs> d(
        CreateForm<TSingleFieldDefs>(Application, directory.get(), edited, content, parent, old));
    d->Show();
    return d;
  }
  static std::vector<AnsiString> Types(TSingleFieldDefs& d) {
    std::vector<AnsiString> names;
    for (int32_t i = 0; i < d.ComboType->Items().Count(); i++)
      names.push_back(d.ComboType->Items().Strings(i));
    return names;
  }
  // ASSERT_GE needs a void function and leaves just this helper, so the test body goes on after a
  // missing item.
  static void Choose(TComboBox* c, const AnsiString& item) {
    const int32_t i = c->Items().IndexOf(item);
    ASSERT_GE(i, 0) << item;
    c->SetItemIndex(i);
    // Follows the index so that the dialog reacts as it does to a user's pick.
    c->Select();
  }
  // The texts pile up over the whole test in the order shown, so a later check also covers earlier
  // warnings.
  std::vector<AnsiString> Messages() const {
    std::vector<AnsiString> texts;
    for (const TMessageBoxRequest& r : presenter->Requests()) texts.push_back(r.Text);
    return texts;
  }

  // Built with the fixture, before a test can write files to the folder; tests with their own list
  // files replace it.
  std::unique_ptr<TListMaintain> directory = MakeDirectory();
  std::shared_ptr<TScriptedMessageBoxPresenter> presenter;
  std::unique_ptr<TScopedMessageBoxPresenter> scope;
};

// The order matters, since Types is compared entry by entry. A plug-in type comes after these.
const std::vector<AnsiString> AllBuiltIn = {
    "Real",          "Real+units",   "Integer", "ANSIString", "List",          "Text",     "Boolean",
    "Calculated",    "Picture",      "Object",  "Date",       "Record",        "Function", "PackedArray",
    "ChemStructure", "DatabaseLink", "WWWLink", "FileLink",   "NMR multiplets"};

TEST_F(FieldDefsTest, OffersTheTypesTheTableAllows) {
  // One plug-in type in the chain.
  ClearPluginFieldTypes();
  // The chain is global to the test program. It is emptied first so that Spectrum is the one extra
  // type, and again at the end so that other tests do not see it.
  PluginFieldTypes = new schema::TCustomData(nullptr);
  PluginFieldTypes->FFieldName = "Spectrum";
  PluginFieldTypes->FDataID.D1 = 7;
  auto content = Content();

  auto top = Open(content.get());
  std::vector<AnsiString> expected = AllBuiltIn;
  expected.push_back("Spectrum");
  EXPECT_EQ(Types(*top), expected);
  // A new field starts as ANSIString, which tests that choose no type count on.
  EXPECT_EQ(top->ComboType->Text(), "ANSIString");

  // ID 5 is the record Sample. Seven of the nineteen built-in types are missing for its child,
  // Record and Text among them, and so is the plug-in.
  auto child = Open(content.get(), nullptr, 5);
  EXPECT_EQ(Types(*child), (std::vector<AnsiString>{"Real", "Real+units", "Integer", "ANSIString", "List",
                                                    "Boolean", "Calculated", "Picture", "Date",
                                                    "ChemStructure", "DatabaseLink", "WWWLink"}));

  // Count is an Integer already in the list, so nine types remain, its own included.
  auto edited = Open(content.get(), content->GetItem(3), 0, true);
  EXPECT_EQ(Types(*edited), (std::vector<AnsiString>{"Real", "Real+units", "Integer", "ANSIString", "List",
                                                     "Text", "Boolean", "Picture", "PackedArray"}));
  EXPECT_EQ(edited->ComboType->Text(), "Integer");
  ClearPluginFieldTypes();
}

TEST_F(FieldDefsTest, ANameBeginningWithIDChecksTheIndexOnce) {
  auto content = Content();
  auto typed = Open(content.get());
  TypeText(typed->FieldName, "ID_Number");
  EXPECT_TRUE(typed->CheckIndex->Checked());
  // The flag records the user's own click; a box checked through the name leaves it false.
  EXPECT_FALSE(typed->fIsIndexChanged);

  auto clicked = Open(content.get());
  // Two clicks bring back the unchecked box but leave the flag set, which stops the name from
  // checking it again.
  Click(clicked->CheckIndex);
  Click(clicked->CheckIndex);
  TypeText(clicked->FieldName, "ID_Number");
  EXPECT_FALSE(clicked->CheckIndex->Checked());
  EXPECT_TRUE(clicked->fIsIndexChanged);
}

TEST_F(FieldDefsTest, ArrayRangeAndIndexExcludeEachOther) {
  const AnsiString warning = "A field with Array and/or Range flags can not be indexed";
  auto content = Content();
  auto d = Open(content.get());
  Choose(d->ComboType, "Integer");
  // Three of the clicks below bring a warning: Array clears the index, then the index clears Array
  // and Range, then Range clears the index again. Checking Range beside Array brings none, as the
  // index is already off.
  Click(d->CheckIndex);
  Click(d->CheckArray);
  EXPECT_TRUE(d->CheckArray->Checked());
  EXPECT_FALSE(d->CheckIndex->Checked());
  // An array has a size but no single default and no increment, so these controls switch over
  // together.
  EXPECT_TRUE(d->EditSize->Enabled());
  EXPECT_FALSE(d->EditDefault->Enabled());
  EXPECT_FALSE(d->CheckIncremented->Enabled());

  // Checking the index while array or range is set clears those instead.
  Click(d->CheckRange);
  // Reset by hand so that the check below shows what the next click does by itself: it leaves the
  // flag false.
  d->fIsIndexChanged = false;
  Click(d->CheckIndex);
  EXPECT_TRUE(d->CheckIndex->Checked());
  EXPECT_FALSE(d->CheckArray->Checked());
  EXPECT_FALSE(d->CheckRange->Checked());
  EXPECT_FALSE(d->fIsIndexChanged);

  Click(d->CheckRange);
  EXPECT_FALSE(d->CheckIndex->Checked());
  // While Range is checked the hint comes from the string table; once it is off, the plain text
  // returns.
  EXPECT_EQ(d->EditDefault->Hint(), GetResString(4188));
  EXPECT_EQ(Messages(), (std::vector<AnsiString>{warning, warning, warning}));
  Click(d->CheckRange);
  EXPECT_EQ(d->EditDefault->Hint(), "Default field value for new records");

  // A child's array flag follows its parent.
  TSingleBase child;
  child.FieldName = "Part";
  child.FieldType = 5;
  // ParentID in the edited record is enough to make it Sample's child; the parent argument stays
  // 0.
  child.ParentID = 5;
  auto c = Open(content.get(), &child);
  Click(c->CheckArray);
  EXPECT_FALSE(c->CheckArray->Checked());
  EXPECT_EQ(Messages().back(), "Array Flag is determined by parent. Please edit parent to change Array Flag");
}

// One press of OK: what is entered and what must come of it. Name also ends the test's name, so it
// must be unique and contain no blanks or punctuation.
struct OkCase {
  const char* Name;
  const char* Type;
  const char* FieldName;
  const char* Default;
  bool Range;
  const char* Minimal;
  const char* Maximal;
  int32_t Message;  // 0: OK passes
  // Key into the test's controls map; not read when Message is 0.
  const char* Focus;
};

class FieldDefsOk : public FieldDefsTest, public testing::WithParamInterface<OkCase> {};

TEST_P(FieldDefsOk, ChecksBeforeTheListChanges) {
  const OkCase& c = GetParam();
  auto content = Content();
  const int32_t count = content->Count();
  auto d = Open(content.get());
  Choose(d->ComboType, c.Type);
  TypeText(d->FieldName, c.FieldName);
  if (c.Range) Click(d->CheckRange);
  d->EditDefault->SetText(c.Default);
  d->EditMinimal->SetText(c.Minimal);
  d->EditMaximal->SetText(c.Maximal);
  Click(d->BitOK);
  if (c.Message == 0) {
    EXPECT_EQ(Messages(), std::vector<AnsiString>{});
    // The dialog lets itself be closed after a passed check and, as tested further down, not after
    // a refused one.
    EXPECT_TRUE(d->CloseQuery());
    ASSERT_EQ(content->Count(), count + 1);
    const TSingleBase* added = content->GetItem(count);
    EXPECT_EQ(added->FieldName, c.FieldName);
    // The highest ID in use is 5, so the new field gets 6.
    EXPECT_EQ(added->ThisID, 6);
    // Blanks around the default are cut, so " 1.5 " is stored as "1.5". A date default of "c"
    // stays "c" and is not written out.
    EXPECT_EQ(added->DefaultValue, Trim(c.Default));
    return;
  }
  EXPECT_EQ(Messages(), std::vector<AnsiString>{GetResString(c.Message)});
  const std::map<std::string, TWinControl*> controls = {{"FieldName", d->FieldName},
                                                        {"ComboList", d->ComboList},
                                                        {"EditDefault", d->EditDefault},
                                                        {"EditMinimal", d->EditMinimal},
                                                        {"EditMaximal", d->EditMaximal}};
  // The control with the bad entry takes the focus. A Focus name missing from the map makes at()
  // throw, which fails the test.
  EXPECT_EQ(d->ActiveControl(), controls.at(c.Focus));
  EXPECT_FALSE(d->CloseQuery());
  EXPECT_EQ(content->Count(), count);
}

// The cases go through name, list, default, minimum and maximum. Names are compared without regard
// to case, so "cOUNT" clashes with Count. A range needs three dots: "1..5" fails and "1...5"
// passes. The year 2000 had a 29 February but no 30th. The bad maximums come with a valid minimum
// of 1, so the maximum check is the one reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldDefsOk,
    testing::Values(OkCase{"EmptyName", "Real", "", "", false, "", "", 4183, "FieldName"},
                    OkCase{"DuplicateName", "Real", "cOUNT", "", false, "", "", 4196, "FieldName"},
                    OkCase{"ListMissing", "List", "Colour", "", false, "", "", 4195, "ComboList"},
                    OkCase{"RangeWithoutDots", "Real", "Mp", "1..5", true, "", "", 4190, "EditDefault"},
                    OkCase{"RangeDefault", "Real", "Mp", "1...5", true, "", "", 0, ""},
                    OkCase{"RealDefault", "Real", "Mp", " 1.5 ", false, "", "", 0, ""},
                    OkCase{"BadReal", "Real", "Mp", "1,5x", false, "", "", 4184, "EditDefault"},
                    OkCase{"BadRealRangeHigh", "Real", "Mp", "1...x", true, "", "", 4184, "EditDefault"},
                    OkCase{"BadInteger", "Integer", "N", "1.5", false, "", "", 4185, "EditDefault"},
                    OkCase{"BadBoolean", "Boolean", "Flag", "Yes", false, "", "", 4186, "EditDefault"},
                    OkCase{"DateCurrent", "Date", "Made", "Current", false, "", "", 0, ""},
                    OkCase{"DateC", "Date", "Made", "c", false, "", "", 0, ""},
                    OkCase{"LeapDay", "Date", "Made", "2/29/2000", false, "", "", 0, ""},
                    OkCase{"NoSuchDay", "Date", "Made", "2/30/2000", false, "", "", 4187, "EditDefault"},
                    OkCase{"BadRealMinimum", "Real", "Mp", "", false, "low", "", 4191, "EditMinimal"},
                    OkCase{"BadIntegerMinimum", "Integer", "N", "", false, "1.5", "", 4192, "EditMinimal"},
                    OkCase{"BadRealMaximum", "Real", "Mp", "", false, "1", "high", 4193, "EditMaximal"},
                    OkCase{"BadIntegerMaximum", "Integer", "N", "", false, "1", "x", 4194, "EditMaximal"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(FieldDefsTest, APickedDatePassesUnderDayMonthYearDates) {
  // These settings are global, so a copy is kept and put back before the last checks.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.ShortDateFormat = "dd.mm.yyyy";
  FormatSettings.DateSeparator = '.';
  auto content = Content();
  auto d = Open(content.get());
  Choose(d->ComboType, "Date");
  EXPECT_TRUE(d->DateEdit1->Visible());
  EXPECT_EQ(d->EditDefault->Hint(), "Type the word 'Current' to use current date as the default");
  TypeText(d->FieldName, "Expires");
  // The default is written as month/day/year with slashes, whatever the local format. Day 25
  // cannot be a month, so a swapped order would show.
  d->DateEdit1->SetDate(EncodeDate(2026, 12, 25));
  EXPECT_EQ(d->EditDefault->Text(), "12/25/2026");
  Click(d->BitOK);
  FormatSettings = saved;
  EXPECT_EQ(Messages(), std::vector<AnsiString>{});
  EXPECT_EQ(content->GetItem(content->Count() - 1)->DefaultValue, "12/25/2026");
}

TEST_F(FieldDefsTest, ArrayColumnsListsAndRecordChildren) {
  auto content = Content();

  auto strings = Open(content.get());
  TypeText(strings->FieldName, "Coordinates");
  Click(strings->CheckArray);
  strings->EditSize->SetValue(3);
  Click(strings->BitOK);
  const TSingleBase* added = content->GetItem(content->Count() - 1);
  EXPECT_EQ(added->ArraySize, 3);
  // Column descriptions count from 1, and the names given by default stop at the array size.
  EXPECT_EQ(added->ColomnDescription[1], "X");
  EXPECT_EQ(added->ColomnDescription[3], "Z");
  EXPECT_EQ(added->ColomnDescription[4], "");

  // "Ne&w list..." adds the created list, selected.
  auto units = Open(content.get());
  Choose(units->ComboType, "Real+units");
  EXPECT_TRUE(units->GroupList->Visible());
  // Set before the click, because the button opens the list dialog modally and the click returns
  // once that has closed. The cast relies on the form being a TNewList.
  OnNextModal([](TForm* form) {
    auto* d = static_cast<TNewList*>(form);
    TypeText(d->EditName, "Mass");
    TypeText(d->EditUnit, "kg");
    Click(d->BitOK);
  });
  Click(units->BitListNew);
  ASSERT_GT(units->ComboList->Items().Count(), 0);
  // The list name comes back in capitals: Mass becomes MASS.
  EXPECT_EQ(units->ComboList->Text(), "MASS");

  // A record's children lose atom assignment and follow its array flag.
  TSingleBase child;
  child.FieldName = "Part";
  child.FieldType = 5;
  child.ThisID = 6;
  child.ParentID = 5;
  child.TypeFlag = tfAtomAssigned;
  content->Add(&child);
  // Item 4 is the record Sample, Part's parent through ID 5. OK on the parent changes the child as
  // well.
  auto record = Open(content.get(), content->GetItem(4), 0, true);
  Click(record->CheckArray);
  Click(record->BitOK);
  const TSingleBase* part = content->SBFromName("Part");
  EXPECT_EQ(part->ArraySize, 1);
  EXPECT_EQ(part->TypeFlag & tfAtomAssigned, 0);
}

}  // namespace

namespace {

TEST_F(FieldDefsTest, DefaultShortcutsAndTheInPlaceList) {
  folder.Write("program/COLORS.lds", "1 Red\r\n2 Green\r\n");
  // The directory built with the fixture was made before COLORS existed, so it is built again.
  directory = MakeDirectory();
  auto content = Content();
  auto d = Open(content.get());
  Choose(d->ComboType, "Boolean");
  // From an empty default the first double click gives True and the second False; under Date it
  // gives Current.
  DblClick(d->EditDefault);
  EXPECT_EQ(d->EditDefault->Text(), "True");
  DblClick(d->EditDefault);
  EXPECT_EQ(d->EditDefault->Text(), "False");
  Choose(d->ComboType, "Date");
  DblClick(d->EditDefault);
  EXPECT_EQ(d->EditDefault->Text(), "Current");

  d->EditDefault->SetText("");
  Choose(d->ComboType, "List");
  EXPECT_EQ(d->ComboList->Text(), "COLORS");
  const int32_t green = d->ListBox1->Items().IndexOf("Green");
  ASSERT_GE(green, 0);
  // A press in the default field opens a list in its place, with as many entries as the list box.
  MouseDown(d->EditDefault, 5, 5);
  ASSERT_TRUE(d->ComboInplaceList->Visible());
  EXPECT_EQ(d->ComboInplaceList->Items().Count(), d->ListBox1->Items().Count());
  d->ComboInplaceList->SetItemIndex(green);
  // The choice reaches the default field when the focus leaves the in-place list, which then
  // hides. Pending events are run before this is checked.
  d->FieldName->SetFocus();
  ProcessEvents();
  EXPECT_FALSE(d->ComboInplaceList->Visible());
  EXPECT_EQ(d->EditDefault->Text(), "Green");
}

// At 96 pixels per inch the dialog keeps its size; at another resolution it encloses its visible
// controls (the buttons are the lowest) with a margin.
TEST_F(FieldDefsTest, FirstShowFitsOtherResolutions) {
  auto content = Content();
  // Created without Show, so that the test makes the FirstShow call itself with a resolution of
  // its choice.
  std::unique_ptr<TSingleFieldDefs> normal(
      CreateForm<TSingleFieldDefs>(Application, directory.get(), nullptr, content.get(), 0, false));
  normal->FirstShow(96);
  EXPECT_EQ(normal->ClientHeight(), 404);
  std::unique_ptr<TSingleFieldDefs> large(
      CreateForm<TSingleFieldDefs>(Application, directory.get(), nullptr, content.get(), 0, false));
  large->FirstShow(120);
  // Button top 370, button height 27 and margin 4 give 401, three less than the height at 96
  // pixels per inch.
  EXPECT_EQ(large->ClientHeight(), 370 + 27 + 4);
}

TEST_F(FieldDefsTest, ScreenshotOfARealWithUnitsArray) {
  // Four lines, one unit each, are the four entries counted below.
  folder.Write("program/Length.lde", "1 1 0 m\r\n2 0.01 0 cm\r\n3 0.001 0 mm\r\n4 1000 0 km\r\n");
  directory = MakeDirectory();
  auto content = Content();
  auto d = Open(content.get());
  TypeText(d->FieldName, "Distances");
  Choose(d->ComboType, "Real+units");
  Click(d->CheckArray);
  d->EditSize->SetValue(3);
  ASSERT_TRUE(d->GroupList->Visible());
  EXPECT_EQ(d->ComboList->Text(), "LENGTH");
  EXPECT_EQ(d->ListBox1->Items().Count(), 4);
  EXPECT_EQ(d->LabelListType->Caption(), "Measure Units");
  EXPECT_EQ(d->ClientWidth(), 514);
  ProcessEvents();
  // The picture is taken before OK, while the dialog is still open and filled in.
  EXPECT_TRUE(GrabToPng(d.get(), ScreenshotName("schema_field_definition.png")));
  Click(d->BitOK);
  const TSingleBase* added = content->GetItem(content->Count() - 1);
  EXPECT_EQ(added->ArraySize, 3);
  // ListName counts from 1, and ListFileName reduces the entry to the bare list name.
  EXPECT_EQ(ListFileName(added->ListName[1]), "LENGTH");
}

}  // namespace
