// "Fields selection": the fields it offers by kind, the string-search preset of the identifier
// columns, the buttons' states, the record-number item and the binary switch, and its results.

#include "transfer/ui/formselectfield.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/tests/fieldspec.h"

namespace {

std::unique_ptr<TFullDBContent> Content(const std::vector<TTransferFieldSpec>& Fields) {
  auto content = std::make_unique<TFullDBContent>();
  for (const TTransferFieldSpec& spec : Fields) content->Add(FieldOfSpec(spec).get());
  return content;
}

std::vector<std::string> Texts(TListBox* List) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < List->Items().Count(); ++i) texts.push_back(List->Items().Strings(i));
  return texts;
}

// The dialog as the list export makes it: numbers and dates offered, no ranges or arrays.
std::unique_ptr<TFormSelectField> ListDialog(const TFullDBContent* Content, TInt32List* Selected,
                                             bool Match = false, bool Delimiters = true) {
  return std::make_unique<TFormSelectField>(Application, Content, true, true, true, false, false, false,
                                            false, Selected, Match, Delimiters, true, false);
}

// Clicks item Index of List as the user does.
void ClickItem(TListBox* List, int32_t Index) {
  const TRect r = List->ItemRect(Index);
  gui_test::Click(List, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// After the three fixed fields ("Structure", "Brutto-formula", "Molecular weight").
const std::vector<TTransferFieldSpec> kFields = {
    {"Count", ftv::Integer},
    {"Name", ftv::ANSIString},
    {"Kind", ftv::List},
    {"Notes", ftv::Text},
    {"Made", ftv::Date},
    {"Twice", ftv::Calculated},
    {"Photo", ftv::Picture},
    {"Ok", ftv::Boolean},
    {"Pair", ftv::ANSIString, 2},
    {"Column", ftv::Real, 1},
    {"Span", ftv::Real, 0, tfRange},
    {"Units", ftv::RealUnits},
    {"Value", ftv::Real},
};

struct TOfferCase {
  const char* Name;
  bool Integer, Float, Date, Range, Array, Excel;
  std::vector<std::string> Offered;
};

class FieldsSelectionOffers : public ::testing::TestWithParam<TOfferCase> {};

TEST_P(FieldsSelectionOffers, TheKindsOfFieldsAllowedAreOfferedInDatabaseOrder) {
  const TOfferCase& c = GetParam();
  const auto content = Content(kFields);
  TInt32List selected;
  TFormSelectField dialog(Application, content.get(), c.Integer, c.Float, c.Date, c.Range, c.Array, c.Excel,
                          false, &selected, false, false, false, false);
  EXPECT_EQ(Texts(dialog.ListFields), c.Offered);
  // Each item's object is its field's index.
  for (int32_t i = 0; i < dialog.ListFields->Items().Count(); ++i)
    EXPECT_EQ(
        content->GetItem(static_cast<int32_t>(ObjToInt(dialog.ListFields->Items().Objects(i))))->FieldName,
        dialog.ListFields->Items().Strings(i));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldsSelectionOffers,
    ::testing::Values(
        TOfferCase{"ListExport",
                   true,
                   true,
                   true,
                   false,
                   false,
                   false,
                   {"Brutto-formula", "Molecular weight", "Count", "Name", "Kind", "Notes", "Made", "Twice",
                    "Value"}},
        TOfferCase{"TextsOnly",
                   false,
                   false,
                   false,
                   false,
                   false,
                   false,
                   {"Brutto-formula", "Name", "Kind", "Notes"}},
        // A text of array size 2 is never offered; a real column of size 1 and a range when allowed.
        TOfferCase{"RangesAndArrays",
                   true,
                   true,
                   false,
                   true,
                   true,
                   false,
                   {"Brutto-formula", "Molecular weight", "Count", "Name", "Kind", "Notes", "Twice", "Column",
                    "Span", "Value"}},
        TOfferCase{"Spreadsheet",
                   false,
                   false,
                   false,
                   false,
                   false,
                   true,
                   {"Structure", "Brutto-formula", "Molecular weight", "Count", "Name", "Kind", "Notes",
                    "Made", "Twice", "Photo", "Ok", "Span", "Units", "Value"}}),
    [](const ::testing::TestParamInfo<TOfferCase>& p) { return std::string(p.param.Name); });

// The four identifier columns are chosen in their order with string search ticked, all but the
// name marked for it; OK waits for the first click in a list.
TEST(FieldsSelection, TheIdentifierColumnsAreChosenForStringSearch) {
  const auto content = Content({{"MolName", ftv::ANSIString},
                                {"CAS_Registry", ftv::ANSIString},
                                {"Weight", ftv::Real},
                                {"CompoundOld", ftv::ANSIString},
                                {"CompoundID", ftv::ANSIString}});
  TInt32List selected;
  auto dialog = ListDialog(content.get(), &selected);
  EXPECT_EQ(Texts(dialog->ListSelected),
            (std::vector<std::string>{"CompoundID", "CompoundOld", "CAS_Registry", "MolName"}));
  EXPECT_EQ(Texts(dialog->ListFields),
            (std::vector<std::string>{"Brutto-formula", "Molecular weight", "Weight"}));
  EXPECT_TRUE(dialog->CheckStringSearch->Visible());
  EXPECT_TRUE(dialog->CheckStringSearch->Checked());
  std::vector<bool> marked;
  for (int32_t i = 0; i < 4; ++i) marked.push_back(dialog->ListSelected->Selected(i));
  EXPECT_EQ(marked, (std::vector<bool>{true, true, true, false}));
  TStringList searchable;
  dialog->getSearchableField(searchable);
  ASSERT_EQ(searchable.Count(), 3);
  EXPECT_EQ(searchable.Strings(2), "CAS_Registry");
  EXPECT_EQ(ObjToInt(searchable.Objects(2)), 4);

  dialog->Show();
  gui_test::ProcessEvents();
  EXPECT_FALSE(dialog->BitOK->Enabled());
  ClickItem(dialog->ListFields, 1);
  EXPECT_TRUE(dialog->BitOK->Enabled());
  dialog->Close();
}

// Without all four, nothing is chosen and string search stays hidden.
TEST(FieldsSelection, ThreeIdentifierColumnsSetUpNothing) {
  const auto content = Content(
      {{"CompoundID", ftv::ANSIString}, {"CAS_Registry", ftv::ANSIString}, {"MolName", ftv::ANSIString}});
  TInt32List selected;
  auto dialog = ListDialog(content.get(), &selected);
  EXPECT_TRUE(Texts(dialog->ListSelected).empty());
  EXPECT_FALSE(dialog->CheckStringSearch->Visible());
}

// The buttons after each move: right with an offered item selected, left with a chosen one, up
// and down not at the ends, select all with something offered, deselect all and OK with something
// chosen; an emptied selection disables OK again.
TEST(FieldsSelection, TheButtonsFollowTheLists) {
  // Texts only: the three of Brutto-formula, A and B are offered.
  const auto content = Content({{"A", ftv::ANSIString}, {"B", ftv::ANSIString}});
  TInt32List selected;
  auto dialog = std::make_unique<TFormSelectField>(Application, content.get(), false, false, false, false,
                                                   false, false, false, &selected, false, true, true, false);
  const auto states = [&] {
    std::string s;
    for (TControl* c : std::initializer_list<TControl*>{
             dialog->SpeedMoveRight, dialog->SpeedMoveLeft, dialog->SpeedMoveUp, dialog->SpeedMoveDown,
             dialog->SpeedSelectAll, dialog->SpeedDeselectAll, dialog->BitOK})
      s += c->Enabled() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(dialog->ListFields->ItemIndex(), 0);
  EXPECT_EQ(states(), "1000100");
  gui_test::Click(dialog->SpeedMoveRight);
  EXPECT_EQ(Texts(dialog->ListSelected), std::vector<std::string>{"Brutto-formula"});
  EXPECT_EQ(dialog->ListFields->ItemIndex(), 0);  // "A" now at the same place
  EXPECT_EQ(states(), "1100111");
  gui_test::Click(dialog->SpeedMoveRight);
  EXPECT_EQ(states(), "1110111");  // "A" last of two: up, not down
  ClickItem(dialog->ListSelected, 0);
  EXPECT_EQ(states(), "1101111");
  gui_test::Click(dialog->SpeedMoveDown);
  EXPECT_EQ(Texts(dialog->ListSelected), (std::vector<std::string>{"A", "Brutto-formula"}));
  gui_test::Click(dialog->SpeedMoveUp);
  EXPECT_EQ(Texts(dialog->ListSelected), (std::vector<std::string>{"Brutto-formula", "A"}));
  gui_test::Click(dialog->SpeedSelectAll);
  EXPECT_EQ(Texts(dialog->ListSelected), (std::vector<std::string>{"Brutto-formula", "A", "B"}));
  EXPECT_EQ(states()[0], '0');
  EXPECT_EQ(states()[4], '0');
  gui_test::Click(dialog->SpeedMoveLeft);
  EXPECT_EQ(Texts(dialog->ListFields), std::vector<std::string>{"Brutto-formula"});
  EXPECT_EQ(dialog->ListSelected->ItemIndex(), 0);
  gui_test::Click(dialog->SpeedDeselectAll);
  EXPECT_EQ(Texts(dialog->ListFields), (std::vector<std::string>{"Brutto-formula", "A", "B"}));
  EXPECT_EQ(states(), "1000100");
  EXPECT_FALSE(dialog->BitOK->Enabled());
}

// Shift+Ctrl with the right button on the free area offers "<record numbers>" first, once; the
// binary switch shows while the selection is that item alone or with one more field.
TEST(FieldsSelection, RecordNumbersAndTheBinarySave) {
  const auto content = Content({{"Kind", ftv::List}, {"Name", ftv::ANSIString}});
  TInt32List selected;
  auto dialog = ListDialog(content.get(), &selected);
  dialog->Show();
  gui_test::ProcessEvents();
  gui_test::Click(dialog.get(), 300, 290, mbRight, {ssShift});
  EXPECT_EQ(Texts(dialog->ListFields),
            (std::vector<std::string>{"Brutto-formula", "Molecular weight", "Kind", "Name"}));
  for (int k = 0; k < 2; ++k) gui_test::Click(dialog.get(), 300, 290, mbRight, {ssShift, ssCtrl});
  EXPECT_EQ(Texts(dialog->ListFields), (std::vector<std::string>{"<record numbers>", "Brutto-formula",
                                                                 "Molecular weight", "Kind", "Name"}));
  EXPECT_EQ(ObjToInt(dialog->ListFields->Items().Objects(0)), sfRecordNumbersItem);
  ClickItem(dialog->ListFields, 0);
  EXPECT_EQ(dialog->LabelType->Caption(), "record number");
  gui_test::Click(dialog->SpeedMoveRight);
  EXPECT_TRUE(dialog->CheckBinary->Visible());
  gui_test::Click(dialog->SpeedMoveRight);
  EXPECT_TRUE(dialog->CheckBinary->Visible());
  gui_test::Click(dialog->SpeedMoveRight);
  EXPECT_FALSE(dialog->CheckBinary->Visible());
  gui_test::Click(dialog->SpeedMoveLeft);
  ClickItem(dialog->ListSelected, 0);
  gui_test::Click(dialog->SpeedMoveDown);
  EXPECT_FALSE(dialog->CheckBinary->Visible());  // the record numbers no longer first
  gui_test::Click(dialog->BitOK);
  EXPECT_EQ(dialog->ModalResult(), mrOk);
  ASSERT_EQ(selected.Count(), 2);
  EXPECT_EQ(selected.AsLongint(0), 1);  // the gross formula
  EXPECT_EQ(selected.AsLongint(1), sfRecordNumbersItem);
  dialog->Close();
}

// The match item comes first with the likeness values; a database without fields closes the
// dialog by itself.
TEST(FieldsSelection, TheMatchItemAndAnEmptyDatabase) {
  const auto content = Content({{"Name", ftv::ANSIString}});
  TInt32List selected;
  auto dialog = ListDialog(content.get(), &selected, true);
  EXPECT_EQ(Texts(dialog->ListFields),
            (std::vector<std::string>{"<match>", "Brutto-formula", "Molecular weight", "Name"}));
  EXPECT_EQ(ObjToInt(dialog->ListFields->Items().Objects(0)), sfMatchItem);
  EXPECT_EQ(dialog->LabelType->Caption(), "Search result matching");

  const auto empty = Content({});
  empty->Clear();
  auto closing = ListDialog(empty.get(), &selected);
  bool shown = false;
  gui_test::OnNextModal([&](TForm*) { shown = true; });  // the user does nothing
  EXPECT_EQ(closing->ShowModal(), mrCancel);
  EXPECT_TRUE(shown);
}

// The delimiters by item, the header switch, the text separator ("|" when emptied) and the
// decimal separators, "regional settings" taking the locale's.
TEST(FieldsSelection, TheResults) {
  const auto content = Content({{"Name", ftv::ANSIString}});
  TInt32List selected;
  auto dialog = ListDialog(content.get(), &selected);
  EXPECT_TRUE(dialog->ComboDelimiter->Visible());
  EXPECT_TRUE(dialog->CheckSaveFieldNames->Checked());
  const std::vector<std::string> delimiters = {"\t", ";", ",", " ", "\r\n"};
  for (int32_t i = 0; i < 5; ++i) {
    dialog->ComboDelimiter->SetItemIndex(i);
    AnsiString delimiter;
    bool names = false;
    dialog->GetSpecialData(delimiter, names);
    EXPECT_EQ(delimiter, delimiters[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(names);
  }
  EXPECT_EQ(dialog->TextSeparator(), '|');
  dialog->EditTextSeparator->SetText("/");
  EXPECT_EQ(dialog->TextSeparator(), '/');
  dialog->EditTextSeparator->SetText("");
  EXPECT_EQ(dialog->TextSeparator(), '|');
  EXPECT_EQ(dialog->DecimalSeparator(), '.');
  dialog->ComboDecimalSeparator->SetItemIndex(1);
  EXPECT_EQ(dialog->DecimalSeparator(), ',');
  dialog->ComboDecimalSeparator->SetItemIndex(2);
  const char* saved = std::getenv("LC_ALL");
  const std::string kept = saved ? saved : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(dialog->DecimalSeparator(), ',');
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(dialog->DecimalSeparator(), '.');
  if (saved)
    setenv("LC_ALL", kept.c_str(), 1);
  else
    unsetenv("LC_ALL");
  // Without delimiters (the comma-delimited list) the combo stays hidden.
  auto comma = ListDialog(content.get(), &selected, false, false);
  EXPECT_FALSE(comma->ComboDelimiter->Visible());
  EXPECT_TRUE(comma->ComboDecimalSeparator->Visible());
}

}  // namespace
