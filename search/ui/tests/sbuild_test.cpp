// The query form: its database list following the document windows, the fields the chosen
// databases share, the pages each kind of field gets, its stored options and the query structure
// windows.
#include "search/ui/sbuild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/sysutils.h"
#include "search/ui/bonanza.h"
#include "search/ui/tests/querydoubles.h"
#include "spectra/dataicons.h"
#include "spectra/ui/paintdata.h"

using namespace gui_test;

namespace {

// Tests TFormSearch by simulated clicks and direct calls, with TDocumentDouble objects standing in
// for document windows. QueryFormTest opens a form for each test; its helpers add databases, click
// list entries and read back lists and tabs. A database has to be chosen before ChooseField can
// find its fields. FieldInAllDatabasesTest checks the field comparison without a form, and
// QueryPagesTest runs a table of field kinds through the form. QueryFormOptions holds no form,
// because its tests write stored options first and then construct forms that read them.
const char* const BusyMessage =
    "Can not include the database %s into search sequence - another processes running.";

class QueryFormTest : public ::testing::Test {
 protected:
  // The doubles are registered before the form is constructed, because the form must come up with
  // them as its structure windows: a later test casts StructureWindow() to THighlightDouble.
  void SetUp() override {
    RegisterQueryDoubles();
    form = std::make_unique<TFormSearch>(Application);
    form->Show();
  }

  // The document stays owned by docs and the returned pointer is for the test's use. Fields may be
  // added after this call, as the tests do, as long as that happens before the entry is clicked.
  TDocumentDouble* Open(const AnsiString& name, bool busy = false) {
    docs.push_back(std::make_unique<TDocumentDouble>(name, busy));
    form->AddChildToList(docs.back().get());
    return docs.back().get();
  }
  // A user's click on an entry of the database list.
  void ClickEntry(int32_t entry) {
    const TRect r = form->ListDatabases->ItemRect(entry);
    Click(form->ListDatabases, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  // The assertion leaves just this helper when the name is not listed. The failure is recorded,
  // but the calling test runs on with the field that was chosen before.
  void ChooseField(const AnsiString& name) {
    const int32_t i = form->ListFields->Items().IndexOf(name);
    ASSERT_GE(i, 0) << name;
    const TRect r = form->ListFields->ItemRect(i);
    Click(form->ListFields, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  std::vector<AnsiString> Entries() const { return Items(form->ListDatabases); }
  std::vector<AnsiString> Fields() const { return Items(form->ListFields); }
  // Copies the list into a vector, so that a test compares order and length in one step and a
  // failure prints both lists.
  static std::vector<AnsiString> Items(TListBox* list) {
    std::vector<AnsiString> items;
    for (int32_t i = 0; i < list->Items().Count(); ++i) items.push_back(list->Items().Strings(i));
    return items;
  }
  std::vector<AnsiString> VisiblePages() const {
    std::vector<AnsiString> pages;
    for (int32_t i = 0; i < form->PageControl1->PageCount(); ++i)
      if (form->PageControl1->Pages(i)->TabVisible())
        pages.push_back(form->PageControl1->Pages(i)->Caption());
    return pages;
  }

  // Declared before form, so the form is destroyed first, while the documents it was given still
  // exist. The unique_ptr elements keep a document's address the same when the vector grows, which
  // the raw pointers held by the tests rely on.
  std::vector<std::unique_ptr<TDocumentDouble>> docs;
  std::unique_ptr<TFormSearch> form;
};

TEST_F(QueryFormTest, DatabaseListFollowsWindowsOpeningAndClosing) {
  TDocumentDouble* a = Open("alpha");
  TDocumentDouble* b = Open("beta");
  Open("gamma");
  // A plain TObject is no document window, so adding it must leave the list at three entries.
  TObject notADocument;
  form->AddChildToList(&notADocument);
  EXPECT_EQ(Entries(), (std::vector<AnsiString>{"alpha", "beta", "gamma"}));
  ClickEntry(1);
  EXPECT_TRUE(form->ListDatabases->Selected(1));
  EXPECT_TRUE(form->BitExecute->Enabled());
  // Closing the chosen database empties the field list and disables Execute.
  form->DeleteChildFromList(b);
  EXPECT_EQ(Entries(), (std::vector<AnsiString>{"alpha", "gamma"}));
  // The store is indexed like the entries of the database list, so both have to shrink together
  // when a window goes.
  EXPECT_EQ(form->MDIChildStore().size(), 2u);
  EXPECT_TRUE(Fields().empty());
  EXPECT_FALSE(form->BitExecute->Enabled());
  // Chooses by window instead of by a click. Alpha adds no fields of its own, so the three listed
  // are the fixed ones: structure, formula and molecular weight.
  form->SelectChild(a);
  EXPECT_TRUE(form->ListDatabases->Selected(0));
  EXPECT_EQ(Fields().size(), 3u);
}

TEST_F(QueryFormTest, BusyDatabaseIsRedAndCannotStaySelected) {
  Open("free");
  TDocumentDouble* busy = Open("busy", true);
  // Red sits in the lowest byte of a TColor, so 255 is pure red.
  EXPECT_EQ(form->EntryColor(1), TColor{255});
  EXPECT_NE(form->EntryColor(0), TColor{255});
  AnsiString text;
  // The answer has to be queued before the click, because the message box opens while the click is
  // being handled. Its text is stored in text for the comparison.
  AnswerNextMessageBox(mrOk, &text);
  ClickEntry(1);
  EXPECT_EQ(text, Format(BusyMessage, "busy"));
  EXPECT_FALSE(form->ListDatabases->Selected(1));
  EXPECT_TRUE(Fields().empty());
  // A chosen database that becomes busy is taken out of the choice.
  busy->SetBusy(false);
  // SetBusy changes what the document reports; this call is what tells the form about it.
  form->ChangeUpdateState(busy, false);
  ClickEntry(1);
  ASSERT_TRUE(form->ListDatabases->Selected(1));
  EXPECT_EQ(Fields().size(), 3u);
  // The double's own busy flag is still false here, so the deselection and the colour must follow
  // from the argument of this call.
  form->ChangeUpdateState(busy, true);
  EXPECT_FALSE(form->ListDatabases->Selected(1));
  EXPECT_EQ(form->EntryColor(1), TColor{255});
  EXPECT_TRUE(Fields().empty());
  EXPECT_FALSE(form->BitExecute->Enabled());
}

TEST_F(QueryFormTest, FormHidesWhenItsLastWindowClosesUnlessStayOnTop) {
  TDocumentDouble* a = Open("alpha");
  TDocumentDouble* b = Open("beta");
  // Takes the window out of the form's list without destroying the document, which docs still
  // owns. Beta remains, so the form must stay visible.
  form->DeleteChildFromList(a);
  EXPECT_TRUE(form->Visible());
  form->CheckStayOnTop->SetChecked(true);
  TDocumentDouble* c = Open("gamma");
  form->DeleteChildFromList(b);
  form->DeleteChildFromList(c);
  EXPECT_TRUE(form->Visible());
  // The list is already empty at this point, so the hiding is tested with a further window: delta
  // opens and, with the box unchecked, closes as the last one.
  form->CheckStayOnTop->SetChecked(false);
  form->DeleteChildFromList(Open("delta"));
  EXPECT_FALSE(form->Visible());
}

TEST_F(QueryFormTest, DuringARunADatabaseWithoutTheSearchedFieldIsRefused) {
  // Alpha and beta spell the field with different case and must still match. The database between
  // them has a field of the same type 6 under another name, so the name alone causes the refusal.
  Open("alpha")->AddField("Solvent", 6);
  Open("lacking")->AddField("Remark", 6);
  Open("beta")->AddField("solvent", 6);
  ClickEntry(0);
  ChooseField("Solvent");
  // Swapping the two buttons puts the form into the state of a run without starting a search, so
  // no driver or timer is involved.
  form->BitExecute->Hide();  // as a search run does
  form->BitCancel->Show();
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  ClickEntry(1);
  EXPECT_EQ(text,
            "Can not include the database lacking into search sequence because of it does not contain field "
            "Solvent, which under search now. Wait for search finishing or terminate it.");
  EXPECT_FALSE(form->ListDatabases->Selected(1));
  ClickEntry(2);
  EXPECT_TRUE(form->ListDatabases->Selected(2));
  // Beta has joined with the spelling "solvent", but the chosen field is still named as in alpha.
  EXPECT_EQ(form->ChosenField()->FieldName, "Solvent");
}

TEST_F(QueryFormTest, TwoDatabasesListTheFixedFieldsAndTheFieldsBothHave) {
  TDocumentDouble* a = Open("alpha");
  a->AddField("Solvent", 8);  // the fourth field: another type in beta
  a->AddField("Melting point", 3, 0, tfRange);
  a->AddField("Spectrum", 3, 2);
  a->AddField("Photo", 12);  // never searchable
  a->AddField("Yield", 3);
  // Against alpha, Solvent differs in type (6 and 8), Spectrum in array size (3 and 2) and Yield
  // in the atom-assigned flag, so these drop out of the common list. Melting point differs in
  // letter case and tfIndex, which don't count, and stays.
  TDocumentDouble* b = Open("beta");
  b->AddField("Solvent", 6);
  b->AddField("MELTING POINT", 3, 0, tfRange | tfIndex);
  b->AddField("Spectrum", 3, 3);
  b->AddField("Photo", 12);
  b->AddField("Yield", 3, 0, tfAtomAssigned);
  ClickEntry(0);
  // Photo is missing although alpha alone is chosen: type 12 is left out even when there is no
  // second database to compare with.
  EXPECT_EQ(Fields(), (std::vector<AnsiString>{"Structure", "Brutto-formula", "Molecular weight", "Solvent",
                                               "Melting point", "Spectrum", "Yield"}));
  ClickEntry(1);
  EXPECT_EQ(Fields(),
            (std::vector<AnsiString>{"Structure", "Brutto-formula", "Molecular weight", "Melting point"}));
}

TEST_F(QueryFormTest, AFieldChosenAgainAfterSwitchingDatabasesIsFoundByName) {
  TDocumentDouble* a = Open("alpha");
  a->AddField("Yield", 3);
  a->AddField("Solvent", 6);
  TDocumentDouble* b = Open("beta");
  b->AddField("Density", 3);
  b->AddField("Remark", 8);
  b->AddField("SOLVENT", 6);
  ClickEntry(0);
  ChooseField("Solvent");
  ASSERT_EQ(form->ListFields->ItemIndex(), 4);
  // The fixed fields take indexes 0 to 2. Solvent is at 4 in alpha's list, at 3 in the list both
  // share and at 5 in beta's, so keeping the index instead of the name would end on the wrong
  // field.
  ClickEntry(1);
  ClickEntry(0);  // only beta stays chosen
  ASSERT_EQ(Fields().size(), 6u);
  EXPECT_EQ(form->ListFields->ItemIndex(), 5);
  // The chosen field must be beta's own object, since alpha is no longer chosen. List index and
  // content index agree here because all of beta's fields are searchable.
  EXPECT_EQ(form->ChosenField(), b->DBContent()->GetItem(5));
  // A field that the other database lacks gives way to the structure field.
  ChooseField("Remark");
  ClickEntry(0);
  ClickEntry(1);
  EXPECT_EQ(form->ListFields->ItemIndex(), 0);
  EXPECT_EQ(form->PageControl1->ActivePage(), form->QueryStructure);
}

// Describes the field that is looked up. expected is the answer against two documents that both
// hold "Spectrum" with type 3, array size 2 and tfRange.
struct FieldCase {
  const char* label;
  const char* name;
  int32_t type;
  uint8_t arraySize;
  uint8_t flags;
  bool expected;
};

class FieldInAllDatabasesTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldInAllDatabasesTest, Compares) {
  TDocumentDouble one("one"), two("two");
  one.AddField("Spectrum", 3, 2, tfRange);
  // Pushes Spectrum one place further down in the second document, so a comparison by position
  // instead of by name would fail.
  two.AddField("Other", 6);
  two.AddField("Spectrum", 3, 2, tfRange);
  TSingleBase field;
  field.FieldName = GetParam().name;
  field.FieldType = GetParam().type;
  field.ArraySize = GetParam().arraySize;
  field.TypeFlag = GetParam().flags;
  EXPECT_EQ(TFormSearch::FieldInAllDatabases(&field, {one.DBContent(), two.DBContent()}),
            GetParam().expected);
}

// Each case that expects false changes a single property of the matching field, so a failing case
// points at the comparison that broke. Of the flags, the range and atom-assigned bits have to
// agree, while tfIndex may differ.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldInAllDatabasesTest,
    ::testing::Values(FieldCase{"Same", "Spectrum", 3, 2, tfRange, true},
                      FieldCase{"NameCaseIgnored", "sPECTRUM", 3, 2, tfRange, true},
                      FieldCase{"OtherFlagBits", "Spectrum", 3, 2, tfRange | tfIndex, true},
                      FieldCase{"OtherType", "Spectrum", 5, 2, tfRange, false},
                      FieldCase{"OtherArraySize", "Spectrum", 3, 3, tfRange, false},
                      FieldCase{"RangeBitDiffers", "Spectrum", 3, 2, 0, false},
                      FieldCase{"AtomBitDiffers", "Spectrum", 3, 2, tfRange | tfAtomAssigned, false},
                      FieldCase{"OtherName", "Spectra", 3, 2, tfRange, false}),
    [](const auto& p) { return std::string(p.param.label); });

// The database does hold Photo with the same type, so the first answer is false because of type 12
// itself. With an empty list there is no database that could lack the field, so even the nameless
// real is accepted.
TEST(FieldInAllDatabases, UnsearchableTypesNeverAndNoListsAlways) {
  TDocumentDouble one("one");
  one.AddField("Photo", 12);
  TSingleBase photo, real;
  photo.FieldName = "Photo";
  photo.FieldType = 12;
  real.FieldType = 3;
  EXPECT_FALSE(TFormSearch::FieldInAllDatabases(&photo, {one.DBContent()}));
  EXPECT_TRUE(TFormSearch::FieldInAllDatabases(&real, {}));
}

// pages lists the captions of the visible tabs in tab order, and active is the one in front after
// the field was chosen. equation matters for the calculated type 11.
struct PageCase {
  const char* label;
  int32_t type;
  uint8_t arraySize;
  uint8_t flags;
  const char* equation;
  std::vector<AnsiString> pages;
  AnsiString active;
};

// QueryFormTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class QueryPagesTest : public QueryFormTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(QueryPagesTest, ShowsThePagesThatFitTheField) {
  const PageCase& c = GetParam();
  TDocumentDouble* doc = Open("alpha");
  doc->AddField("Queried", c.type, c.arraySize, c.flags)->Equation = c.equation;
  ClickEntry(0);
  ChooseField("Queried");
  EXPECT_EQ(VisiblePages(), c.pages);
  // Has to stop the test when no page is active, because the next line dereferences the pointer.
  ASSERT_NE(form->PageControl1->ActivePage(), nullptr);
  EXPECT_EQ(form->PageControl1->ActivePage()->Caption(), c.active);
  // Goes over the hidden tabs as well: a page that doesn't fit the field must be disabled, not
  // just out of sight.
  for (int32_t i = 0; i < form->PageControl1->PageCount(); ++i) {
    TTabSheet* page = form->PageControl1->Pages(i);
    EXPECT_EQ(page->Enabled(), page->TabVisible()) << page->Caption();
  }
}

using P = std::vector<AnsiString>;
const char* const ArrayPages[] = {"Simple search", "Array", "Options"};

// In all these cases the active page is the leftmost visible one. Setting tfRange on a two-column
// real removes "Simple search", so "Array" comes to the front. For type 11 the equation decides:
// BRUTTOFORMULA(Structure) gives the Formula page, Mass*2 the Numerical page.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QueryPagesTest,
    ::testing::Values(
        PageCase{"Structure", 1, 0, 0, "", P{"Structure"}, "Structure"},
        PageCase{"AtomAssignedChemStructure", 18, 0, tfAtomAssigned, "", P{"Structure", "Atom assign"},
                 "Structure"},
        PageCase{"Formula", 2, 0, 0, "", P{"Formula"}, "Formula"},
        PageCase{"CalculatedFormula", 11, 0, 0, "BRUTTOFORMULA(Structure)", P{"Formula"}, "Formula"},
        PageCase{"CalculatedNumber", 11, 0, 0, "Mass*2", P{"Numerical"}, "Numerical"},
        PageCase{"Real", 3, 0, 0, "", P{"Numerical"}, "Numerical"},
        PageCase{"IntegerRange", 5, 0, tfRange, "", P{"Numerical"}, "Numerical"},
        PageCase{"RealTwoColumns", 3, 2, 0, "",
                 P{ArrayPages[0], "Array", "Options", "Array size", "Point search"}, "Simple search"},
        PageCase{"RealRangeTwoColumns", 3, 2, tfRange, "",
                 P{"Array", "Options", "Array size", "Point search"}, "Array"},
        PageCase{"IntegerFourColumns", 5, 4, 0, "", P{"Simple search", "Array", "Options", "Array size"},
                 "Simple search"},
        PageCase{"AtomAssignedRealColumn", 4, 1, tfAtomAssigned, "",
                 P{"Simple search", "Array", "Options", "Atom assign", "Array size", "Point search"},
                 "Simple search"},
        PageCase{"PackedArray", 17, 0, 0, "", P{"Array", "Options", "Array size"}, "Array"},
        PageCase{"AnsiString", 6, 0, 0, "", P{"String"}, "String"},
        PageCase{"Text", 8, 0, 0, "", P{"String"}, "String"},
        PageCase{"FileLink", 23, 0, 0, "", P{"String"}, "String"},
        PageCase{"WebLink", 20, 0, 0, "", P{"String"}, "String"},
        PageCase{"DatabaseLink", 19, 0, 0, "", P{"String", "List"}, "String"},
        PageCase{"List", 7, 0, 0, "", P{"List"}, "List"},
        PageCase{"ListColumns", 7, 2, 0, "", P{"List", "Array size"}, "List"},
        PageCase{"Boolean", 9, 0, 0, "", P{"Boolean"}, "Boolean"},
        PageCase{"Date", 14, 0, 0, "", P{"Date"}, "Date"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(QueryFormTest, PageControlsFollowTheFieldKind) {
  TDocumentDouble* doc = Open("alpha");
  doc->AddField("Link", 20);
  doc->AddField("Remark", 8);
  // Columns count from 1, so the description at index 0 stays empty and "Colour" belongs to column
  // 2. The list grid counts from 0 and shows it in its column 1.
  doc->AddField("Kinds", 7, 2)->ColomnDescription = {"", "Solvent", "Colour"};
  doc->AddField("Calc", 11)->Equation = "Mass";
  doc->AddField("Spectrum", 3, 2)->ColomnDescription = {"", "Shift", "Intensity"};
  ClickEntry(0);
  ChooseField("Link");
  EXPECT_TRUE(form->CheckSearchLink->Visible());
  EXPECT_FALSE(form->CheckBeginning->Visible());
  ChooseField("Remark");
  EXPECT_FALSE(form->CheckSearchLink->Visible());
  EXPECT_TRUE(form->CheckBeginning->Visible());
  ChooseField("Kinds");
  EXPECT_TRUE(form->RadioColMatchList->Visible());
  EXPECT_TRUE(form->RadioRowMatchList->Visible());
  EXPECT_FALSE(form->RadioRowMatchList->Enabled());
  EXPECT_EQ(form->StringGridList->Cells(1, 0), "Colour");
  // A calculated number uses the same page as a stored one, but without the unit list, the range
  // choice and the button for saving options.
  ChooseField("Calc");
  EXPECT_FALSE(form->ComboNumerical->Visible());
  EXPECT_FALSE(form->RadioQueryNumberRange->Visible());
  EXPECT_FALSE(form->BitNumberSaveOptions->Visible());
  ChooseField("Spectrum");
  // The simple search has a name, "From" and "To" for each column, the edits tagged -k and +k.
  std::vector<AnsiString> texts;
  // The size of a tag gives the column and its sign the bound: -2 is "From" of column 2,
  // Intensity. This needs columns counted from 1, as 0 has no sign.
  std::vector<intptr_t> tags;
  for (int32_t i = 0; i < form->ScrollSimpleSearch->ControlCount(); ++i) {
    TControl* c = form->ScrollSimpleSearch->Controls(i);
    if (dynamic_cast<TEdit*>(c))
      tags.push_back(c->Tag());
    else
      texts.push_back(c->Caption());
  }
  EXPECT_EQ(texts, (std::vector<AnsiString>{"Shift", "From", "To", "Intensity", "From", "To"}));
  EXPECT_EQ(tags, (std::vector<intptr_t>{-1, 1, -2, 2}));
  std::vector<AnsiString> styles;
  for (int32_t i = 0; i < form->ComboPicture->Items().Count(); ++i)
    styles.push_back(form->ComboPicture->Items().Strings(i));
  EXPECT_EQ(styles, (std::vector<AnsiString>{"None", "Spline", "Peaks", "Points", "Points+LS"}));
  EXPECT_TRUE(form->CheckSplineX->Checked());
  // Column 0 of this grid holds the row titles, so data column 2 is grid column 2.
  // StringGridSpectrum has no title column and shows its first data column at 0.
  EXPECT_EQ(form->StringGridRanges->Cells(2, 0), "Intensity");
  EXPECT_EQ(form->StringGridRanges->Cells(2, 1), "common");
  EXPECT_EQ(form->StringPeaksPenalties->Cells(1, 1), "Max-Min");
}

TEST_F(QueryFormTest, ArrayGridsKeepTheirRowsForTheSameColumns) {
  TDocumentDouble* doc = Open("alpha");
  doc->AddField("IR", 3, 2)->ColomnDescription = {"", "Wavenumber", "Intensity"};
  doc->AddField("Raman", 3, 2)->ColomnDescription = {"", "WAVENUMBER", "intensity"};
  // Shares the array size and its second column name with the two fields above. One differing name
  // must be enough to reset the grid.
  doc->AddField("Shifts", 3, 2)->ColomnDescription = {"", "Shift", "Intensity"};
  doc->AddField("Words", 6, 2)->ColomnDescription = {"", "First", "Second"};
  ClickEntry(0);
  ChooseField("IR");
  TStringGrid* grid = form->StringGridSpectrum;
  ASSERT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->Cells(0, 0), "Wavenumber");
  grid->SetRowCount(4);
  grid->SetCells(0, 3, "1700");
  ChooseField("Raman");  // the same columns, other case
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Cells(0, 3), "1700");
  ChooseField("Shifts");
  // A reset leaves the header and one empty row, so the "1700" typed in row 3 is gone.
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(0, 0), "Shift");
  EXPECT_EQ(grid->Cells(0, 1), "");
  ChooseField("Words");
  form->StringGridString->SetRowCount(3);
  form->StringGridString->SetCells(1, 2, "x");
  // Shifts fills StringGridSpectrum, while Words uses StringGridString. Passing through a field of
  // the other grid must leave the three rows and the typed "x" alone.
  ChooseField("Shifts");
  ChooseField("Words");
  EXPECT_EQ(form->StringGridString->RowCount(), 3);
  EXPECT_EQ(form->StringGridString->Cells(1, 2), "x");
}

TEST_F(QueryFormTest, RealWithUnitsShowsTheUnitsOfTheFirstDatabase) {
  ScratchFolder folder;
  folder.Write("first/Length.lde", "1 1 0 m\r\n2 0.01 0 cm\r\n3 0.001 0 mm\r\n");
  folder.Write("second/Length.lde", "1 1 0 in\r\n2 12 0 ft\r\n");
  TListMaintain firstLists(folder.Name("first"), folder.Name("u1")),
      secondLists(folder.Name("second"), folder.Name("u2"));
  TDocumentDouble* first = Open("first");
  first->SetLists(&firstLists);
  // The list name goes into slot 1 even though the field has array size 0, as columns are counted
  // from 1.
  first->AddField("Distance", 4)->ListName[1] = "Length";
  TDocumentDouble* second = Open("second");
  second->SetLists(&secondLists);
  second->AddField("Distance", 4)->ListName[1] = "Length";
  // The second entry alone is chosen, yet the units expected below are m, cm and mm from the first
  // entry's list, not in and ft. The unit list follows the first database in the list, not the
  // chosen one.
  ClickEntry(1);
  ChooseField("Distance");
  ASSERT_TRUE(form->ComboNumerical->Visible());
  std::vector<AnsiString> units;
  for (int32_t i = 0; i < form->ComboNumerical->Items().Count(); ++i)
    units.push_back(form->ComboNumerical->Items().Strings(i));
  EXPECT_EQ(units, (std::vector<AnsiString>{"m", "cm", "mm"}));
  EXPECT_EQ(form->ComboNumerical->ItemIndex(), 0);
  // An entry carries the first number of its line in the file: cm stands at index 1 and holds the
  // 2 of "2 0.01 0 cm". Index and number are therefore not interchangeable.
  EXPECT_EQ(form->ComboNumerical->Items().Objects(1).AsInt(), 2);
}

// Each test starts and ends without stored query options.
class QueryFormOptions : public ::testing::Test {
 protected:
  // Erases before the test as well, because values left by a run that broke off would replace the
  // design states the tests compare with.
  void SetUp() override { Erase(); }
  void TearDown() override { Erase(); }
  // The result of DeleteKey is ignored, since a section need not exist yet. A test that stores
  // options in a further section has to add it to this list, or its values reach the next test.
  static void Erase() {
    TRegistry reg;
    for (const char* section :
         {"OPTIONS_STRUCTURE", "OPTIONS_NUMERICAL", "OPTIONS_ANSIString", "OPTIONS_GENERAL"})
      reg.DeleteKey(AnsiString("Software\\Norvane\\Vomar\\") + section);
  }
};

TEST_F(QueryFormOptions, StoredValuesAreReadBackIntoANewForm) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Norvane\\Vomar\\OPTIONS_STRUCTURE", true));
    reg.WriteBool("ChargeSensitivity", true);
    // Stored as false because this box is checked by design, as the next test shows. Storing true
    // could not tell a value that was read from one that was not.
    reg.WriteBool("SemipolarAsDouble", false);
    reg.WriteInteger("StereoLabels", 0);
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("Software\\Norvane\\Vomar\\OPTIONS_NUMERICAL", true));
    reg.WriteInteger("RangeSearch", 0);
    reg.WriteInteger("RFactor", 70);
    reg.WriteBool("Autoscale", false);
    reg.WriteInteger("MinPercentPoints", 30);
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("Software\\Norvane\\Vomar\\OPTIONS_ANSIString", true));
    reg.WriteBool("WholeWord", true);
    reg.WriteInteger("StringRowMatch", 0);
  }
  {
    // The block ends this form's life before the second one is constructed. The two clicks must
    // have been stored by then, since the later form can learn of them from the registry alone.
    TFormSearch form(Application);
    EXPECT_TRUE(form.CheckCharge->Checked());
    EXPECT_FALSE(form.CheckIsotope->Checked());  // not stored: the design state
    EXPECT_FALSE(form.SemipolarType->Checked());
    EXPECT_EQ(form.RadioStereoV3->ItemIndex(), 0);
    EXPECT_EQ(form.RadioQueryNumberRange->ItemIndex(), 0);
    EXPECT_EQ(form.rxHamilton->Value(), 70);
    EXPECT_FALSE(form.CheckAutoScale->Checked());
    EXPECT_EQ(form.rxSpinPercentPoints->Value(), 30);
    EXPECT_TRUE(form.CheckWholeWord->Checked());
    EXPECT_EQ(form.RadioRows->ItemIndex(), 0);
    EXPECT_FALSE(form.CheckKeepBookmarks->Checked());
    EXPECT_TRUE(form.RadioANDBookmark->Checked());
    // OR can't be picked until bookmarks are kept, so the box has to be clicked before the radio
    // button.
    EXPECT_FALSE(form.RadioORBookmark->Enabled());
    Click(form.CheckKeepBookmarks);
    EXPECT_TRUE(form.RadioORBookmark->Enabled());
    Click(form.RadioORBookmark);
  }
  TFormSearch form(Application);
  EXPECT_TRUE(form.CheckKeepBookmarks->Checked());
  EXPECT_TRUE(form.RadioORBookmark->Checked());
  EXPECT_FALSE(form.RadioANDBookmark->Checked());
  // No click happened in this form, so reading the options must also enable the buttons that
  // depend on the check box.
  EXPECT_TRUE(form.RadioORBookmark->Enabled());
}

TEST_F(QueryFormOptions, AValueOfTheWrongKindStopsTheReading) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Norvane\\Vomar\\OPTIONS_STRUCTURE", true));
    reg.WriteBool("ChargeSensitivity", true);
    // Text where a yes or no is expected makes this read fail. Charge is read before it and keeps
    // its stored value; the semipolar setting comes after it and stays at its design state.
    reg.WriteString("IsotopeSensitivity", "yes");
    reg.WriteBool("SemipolarAsDouble", false);
  }
  TFormSearch form(Application);
  EXPECT_TRUE(form.CheckCharge->Checked());
  EXPECT_FALSE(form.CheckIsotope->Checked());
  EXPECT_TRUE(form.SemipolarType->Checked());  // not read after the failure
}

TEST_F(QueryFormTest, FormAnswersItsProbeMessageAndCreatesItsControlsAsDesigned) {
  EXPECT_EQ(form->Perform(WM_QUERYFORM_PROBE), -1);
  EXPECT_EQ(form->Caption(), "Query");
  EXPECT_EQ(form->Similarity->SliderMinPos(), 90);
  EXPECT_EQ(form->Similarity->SliderMaxPos(), 100);
  EXPECT_EQ(form->rxThreadPriority->Value(), 2);
  EXPECT_FALSE(form->BitCancel->Visible());
  EXPECT_EQ(form->ComboSearchSwitch->Items().Strings(0), "<Internal>");
  EXPECT_EQ(form->StringGridFormula->Cells(0, 1), ">=");
  EXPECT_EQ(form->StringGridFormula->Cells(1, 0), "C");
  // The cell shows the element's symbol and its object holds the atomic number, 6 for carbon.
  EXPECT_EQ(form->StringGridFormula->Objects(1, 0).AsInt(), 6);
  EXPECT_EQ(form->StringGridRanges->Cells(0, 2), "maximal");
  ASSERT_NE(form->StringGridSpectrum->PopupMenu(), nullptr);
  EXPECT_EQ(form->StringGridSpectrum->PopupMenu()->Items()->Count(), 2);
  EXPECT_EQ(form->StringGridSpectrum->PopupMenu()->Items()->Items(1)->Tag(), 35);
  EXPECT_TRUE(form->StructureWindow()->QueryVisible());
  EXPECT_TRUE(form->AssignmentWindow()->Window()->HighlightAtom());
  EXPECT_EQ(form->AssignmentWindow()->Window()->Hint(), "Click an atom to mark/unmark it");
  // Build query opens the editor on the query structure.
  Open("alpha");
  ClickEntry(0);
  ASSERT_EQ(form->PageControl1->ActivePage(), form->QueryStructure);
  Click(form->BitBuild);
  // static_cast does no check, so this holds just because SetUp registered the doubles before the
  // form made its structure windows.
  EXPECT_EQ(static_cast<THighlightDouble*>(form->StructureWindow())->EditCount, 1);
}

TEST_F(QueryFormTest, ExecuteOnTheAtomAssignmentPageNeedsBondsAndMarkedAtoms) {
  // An atom-assigned field with one column gets both the Atom assign and the Array page, and the
  // test needs to switch between the two.
  Open("alpha")->AddField("Shifts", 3, 1, tfAtomAssigned);
  ClickEntry(0);
  ChooseField("Shifts");
  EXPECT_TRUE(form->BitExecute->Enabled());
  form->PageControl1->SetActivePage(form->QueryAtomAssigned);
  // Calls the change handler directly, so the test doesn't depend on SetActivePage running it. The
  // assignment window is still empty, which must disable Execute.
  form->PageControl1Change(form->PageControl1);
  EXPECT_FALSE(form->BitExecute->Enabled());
  TSimpleMolecule molecule;
  ASSERT_TRUE(SmilesToMolecule("CCO", molecule, true));
  form->AssignmentWindow()->Window()->ReadMolecule(&molecule);
  // The button is worked out anew on this call. The test makes it after each change to the
  // molecule or the marks, so that the expectation sees the present state.
  form->UpdateExecuteState();
  EXPECT_FALSE(form->BitExecute->Enabled());  // no atom marked
  // Atoms count from 1, so this is the middle carbon of CCO. Append takes a pointer to atom
  // numbers and how many there are.
  const uint16_t atom = 2;
  ASSERT_TRUE(form->AssignmentWindow()->Highlight()->Append(&atom, 1));
  form->UpdateExecuteState();
  EXPECT_TRUE(form->BitExecute->Enabled());
  form->PageControl1->SetActivePage(form->QueryArray);
  // With the Array page in front, the assignment structure must not matter, so Execute has to be
  // enabled even though that window is now empty.
  form->AssignmentWindow()->Window()->Clear();
  form->PageControl1Change(form->PageControl1);
  EXPECT_TRUE(form->BitExecute->Enabled());
}

TEST_F(QueryFormTest, ADroppedStructureThumbnailLoadsWithItsNumbersCleared) {
  TSimpleMolecule molecule;
  ASSERT_TRUE(SmilesToMolecule("c1ccccc1CCO", molecule, true));
  // Gives the nine atoms the numbers 5 to 13. None is 0, so a 0 after the drop shows that the
  // number was really cleared.
  for (uint32_t a = 1; a <= molecule.FAtom->NAtoms(); ++a)
    molecule.FAtom->SetAEnumerator(a, static_cast<uint16_t>(a + 4));
  TStructureIcon icon;
  icon.SetMolecule(&molecule);
  TPaintData* thumbnail = new TPaintData(form.get());
  thumbnail->SetParent(form->GroupSelection);
  thumbnail->SetBounds(4, 244, 16, 16);
  thumbnail->SetData(&icon);
  thumbnail->SetDragMode(dmAutomatic);
  for (TQueryHighlightStructure* target : {form->StructureWindow(), form->AssignmentWindow()}) {
    // Brings the target's page forward first, since the simulated mouse needs the window on view
    // to drop onto it.
    form->PageControl1->SetActivePage(target == form->StructureWindow() ? form->QueryStructure
                                                                        : form->QueryAtomAssigned);
    TStructureWindow* window = target->Window();
    int32_t modified = 0;
    window->OnModify = [&](TObject*) { ++modified; };
    bool accepted = false;
    // Asks the handler directly before the real drag, so a refusal is told apart from a drop that
    // was accepted but loaded nothing.
    form->StructureDragOver(window, thumbnail, 0, 0, dsDragMove, accepted);
    EXPECT_TRUE(accepted);
    Drag(thumbnail, Point(8, 8), window, Point(50, 50));
    TEditedMolecule* loaded = window->Molecule();
    ASSERT_EQ(loaded->FAtom->NAtoms(), 9u);
    for (uint32_t a = 1; a <= loaded->FAtom->NAtoms(); ++a) EXPECT_EQ(loaded->FAtom->AEnumerator(a), 0) << a;
    EXPECT_TRUE(window->IsModified());
    // The count may exceed 1, because loading and clearing the numbers may each report a change.
    EXPECT_GE(modified, 1);
  }
  // Anything but a structure thumbnail is refused.
  TPaintData empty(nullptr);
  // Starts as true, so that a handler that leaves the flag untouched fails the test; in the loop
  // above it starts as false for the same reason.
  bool accepted = true;
  form->StructureDragOver(form->StructureWindow()->Window(), &empty, 0, 0, dsDragMove, accepted);
  EXPECT_FALSE(accepted);
}

}  // namespace
