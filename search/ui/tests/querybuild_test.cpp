// Building search objects from the query form: the class each page and field kind gets, the
// messages that lead to the control that is wrong, the questions, the formula columns, and the
// objects of every database and worker thread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tests/allocationcount.h"
#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "editor/ui/structw.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "search/ui/bonanza.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"
#include "search/ui/tests/queryformtest.h"
#include "search/ui/tests/searchplugins.h"

namespace {

// Builds search objects from a filled query form and checks what comes back: the class and number
// of the objects, the messages and questions shown on the way, and the hits they give on hand-made
// records. Most tests are tables: a case names a field shape, a page, a function that fills the
// controls, and the expected outcome. The usual order is to open a database, add the field, choose
// it, activate a page, fill the controls and only then build. BuildSearchQuery takes whether it
// may talk to the user, the database, and the number of worker threads, and gives one object for
// each thread. Message boxes are caught by the base fixture, so answers are queued before the
// build that asks.
constexpr int32_t TestField = 3;

using TPage = TQueryFormTest::TPage;
using TFill = std::function<void(TFormSearch&)>;

// The assertion only leaves this function, not the calling test: when the text does not parse, the
// failure is noted and the window keeps what it had.
void LoadStructure(TQueryHighlightStructure* Window, const char* Smiles) {
  TSimpleMolecule molecule;
  ASSERT_TRUE(SmilesToMolecule(Smiles, molecule, true)) << Smiles;
  Window->Window()->ReadMolecule(&molecule);
}

// Adds to the atoms already highlighted. Atoms count from 1, so {3} in CCO is the oxygen.
void Mark(TQueryHighlightStructure* Window, std::vector<uint16_t> Atoms) {
  ASSERT_TRUE(Window->Highlight()->Append(Atoms.data(), static_cast<uint32_t>(Atoms.size())));
}

// Rows of a grid from its first data row on, one text a cell.
void FillRows(TStringGrid* Grid, const std::vector<std::vector<const char*>>& Rows) {
  // The row count is set first, to the fixed rows plus the given ones, so the cells written below
  // exist and rows left from earlier are dropped. In the spectrum grid, with one heading row and
  // no fixed column, the second text of the second row lands in column 1, row 2. A row with fewer
  // texts than columns leaves its other cells as they were.
  Grid->SetRowCount(Grid->FixedRows() + static_cast<int32_t>(Rows.size()));
  for (size_t r = 0; r < Rows.size(); ++r)
    for (size_t c = 0; c < Rows[r].size(); ++c)
      Grid->SetCells(Grid->FixedCols() + static_cast<int32_t>(c), Grid->FixedRows() + static_cast<int32_t>(r),
                     Rows[r][c]);
}

// The edit of the simple search page with tag Tag (-k "From", +k "To" of column k).
TEdit* SimpleEdit(TFormSearch& F, int32_t Tag) {
  // The page holds other controls as well; the cast leaves out those that are not edits.
  for (int32_t i = 0; i < F.ScrollSimpleSearch->ControlCount(); ++i)
    if (auto* edit = dynamic_cast<TEdit*>(F.ScrollSimpleSearch->Controls(i)); edit && edit->Tag() == Tag)
      return edit;
  // The callers use the result at once without a check, so the tag has to belong to an existing
  // column. The failure names the tag that was asked for.
  ADD_FAILURE() << "no edit tagged " << Tag;
  return nullptr;
}

class QueryBuildTest : public TQueryFormTest {
 protected:
  // One database with field "Tested" of the given shape, chosen.
  TDocumentDouble* OneField(int32_t Type, uint8_t ArraySize = 0, uint8_t Flag = 0,
                            const AnsiString& Equation = {}) {
    TDocumentDouble* d = Open("alpha");
    TSingleBase* field = d->AddField("Tested", Type, ArraySize, Flag);
    // Shape, formula and column names are set before the field is chosen, so the form sees the
    // finished field when it picks its page.
    field->Equation = Equation;
    // Names up to three columns X, Y and Z, the length of the literal: a size of 2 gives X and Y,
    // and a size of 0 names none.
    for (uint8_t k = 1; k <= ArraySize && k < 4; ++k)
      field->ColomnDescription[k] = std::string(1, "XYZ"[k - 1]);
    Choose("Tested");
    return d;
  }
};

// ---- The class of each page and field kind ----

struct TKindCase {
  // One row of the table: the field's shape, what is done to the form, and what the build must
  // return.
  const char* Name;
  int32_t Type;
  uint8_t ArraySize, Flag;
  const char* Equation;
  TPage Page;  // nullptr: the page the form shows for the field
  TFill Fill;
  // Left empty, it means that the build has to give no objects.
  std::optional<TSearchKind> Kind;
  // The TestOpen flag the build must return along with the objects.
  bool TestOpen;
};

class QueryKind : public QueryBuildTest, public ::testing::WithParamInterface<TKindCase> {};

// Asks for two threads so that a build which makes only one object, or objects of different
// classes, is noticed. No message may appear in a case that succeeds.
TEST_P(QueryKind, GivesTheClassOfThePageAndField) {
  const TKindCase& c = GetParam();
  OneField(c.Type, c.ArraySize, c.Flag, c.Equation);
  if (c.Page) Activate(c.Page);
  if (c.Fill) c.Fill(*form);
  const TBuiltQuery q = form->BuildSearchQuery(true, nullptr, 2);
  EXPECT_EQ(q.FieldPosition, form->ListFields->ItemIndex());
  // The text after the check is only evaluated when the check fails, and then there is at least
  // one text to take.
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  if (!c.Kind) {
    EXPECT_TRUE(q.Objects.empty());
    return;
  }
  ASSERT_EQ(q.Objects.size(), 2u);
  // Objects of one build differ only in the thread they serve, so they all have the same class.
  for (const auto& object : q.Objects) EXPECT_EQ(object->Kind(), *c.Kind);
  EXPECT_EQ(q.TestOpen, c.TestOpen);
}

const TFill Fragment = [](TFormSearch& F) { LoadStructure(F.StructureWindow(), "CCO"); };
// Loads a structure and then picks the kind of structure search by its index: 1 is the exact
// search, 2 the similarity search. The untouched setting searches for the fragment.
auto StructureType(int32_t Index) {
  return [Index](TFormSearch& F) {
    LoadStructure(F.StructureWindow(), "CCO");
    F.StructureSearchType->SetItemIndex(Index);
  };
}
// Leaves the spline box as the form set it unless a value is given, so a case can test the form's
// own default as well as a forced state.
auto SpectrumRows(std::vector<std::vector<const char*>> Rows, std::optional<bool> Spline = {}) {
  return [Rows, Spline](TFormSearch& F) {
    if (Spline) F.CheckSplineX->SetChecked(*Spline);
    FillRows(F.StringGridSpectrum, Rows);
  };
}

// Neighbouring rows differ in one thing, which shows what decides the class. Two real columns give
// a spline, but the same rows in integer columns, with a range flag, or with the box cleared give
// an array search. The spline cases have four points because fewer than three are refused. The
// exact search sets TestOpen for a structure array or type 18 but not for a single structure of
// type 1.
INSTANTIATE_TEST_SUITE_P(
    Pages, QueryKind,
    ::testing::Values(TKindCase{"EmptyFragmentQueryIsAnExactSearch",
                                1,
                                0,
                                0,
                                "",
                                nullptr,
                                {},
                                TSearchKind::ExactStructure,
                                false},
                      TKindCase{"EmptySimilarQueryIsAnExactSearch", 1, 0, 0, "", nullptr,
                                [](TFormSearch& F) { F.StructureSearchType->SetItemIndex(2); },
                                TSearchKind::ExactStructure, false},
                      TKindCase{"Fragment", 1, 0, 0, "", nullptr, Fragment, TSearchKind::Substructure, true},
                      TKindCase{"ExactStructure", 1, 0, 0, "", nullptr, StructureType(1),
                                TSearchKind::ExactStructure, false},
                      TKindCase{"ExactStructureArrayReadsWhole", 1, 2, 0, "", nullptr, StructureType(1),
                                TSearchKind::ExactStructure, true},
                      TKindCase{"ExactChemStructureReadsWhole", 18, 0, 0, "", nullptr, StructureType(1),
                                TSearchKind::ExactStructure, true},
                      TKindCase{"Similar", 18, 0, 0, "", nullptr, StructureType(2),
                                TSearchKind::SimilarStructure, true},
                      TKindCase{"GrossFormula", 2, 0, 0, "", nullptr, {}, TSearchKind::BruttoFormula, false},
                      TKindCase{"Real", 3, 0, 0, "", nullptr, {}, TSearchKind::Number, false},
                      TKindCase{"Integer", 5, 0, 0, "", nullptr, {}, TSearchKind::Number, false},
                      TKindCase{"TwoRealColumnsSpline", 3, 2, 0, "", &TFormSearch::QueryArray,
                                SpectrumRows({{"1", "5"}, {"2", "6"}, {"3", "4"}, {"4", "2"}}),
                                TSearchKind::Spline, false},
                      TKindCase{"TwoRealColumnsWithoutSpline", 3, 2, 0, "", &TFormSearch::QueryArray,
                                SpectrumRows({{"1", "5"}}, false), TSearchKind::Array, false},
                      TKindCase{"IntegerColumns", 5, 2, 0, "", &TFormSearch::QueryArray,
                                SpectrumRows({{"1", "5"}}), TSearchKind::Array, false},
                      TKindCase{"OneColumn", 3, 1, 0, "", &TFormSearch::QueryArray, SpectrumRows({{"1"}}),
                                TSearchKind::Array, false},
                      TKindCase{"RangeColumns", 3, 2, tfRange, "", &TFormSearch::QueryArray,
                                SpectrumRows({{"1..2", "5"}}), TSearchKind::Array, false},
                      TKindCase{"PackedArray", 17, 0, 0, "", &TFormSearch::QueryArray,
                                SpectrumRows({{"1", "5"}, {"2", "6"}, {"3", "4"}, {"4", "2"}}),
                                TSearchKind::Spline, false},
                      TKindCase{"PointSearchPage", 3, 2, 0, "", &TFormSearch::QueryPeakSearch,
                                [](TFormSearch& F) {
                                  // One point is enough for this page; an empty grid would bring
                                  // up a question instead of an object.
                                  FillRows(F.StringPeaks, {{"1", "2"}});
                                },
                                TSearchKind::Point, false},
                      TKindCase{"SimpleSearchPage", 3, 2, 0, "", &TFormSearch::TabArraySimpleSearch,
                                [](TFormSearch& F) { SimpleEdit(F, -1)->SetText("1.5"); },
                                TSearchKind::Simple, false},
                      TKindCase{"ArraySizePage", 3, 2, 0, "", &TFormSearch::QueryArraySize,
                                [](TFormSearch& F) { F.EditMinNoElements->SetText("2"); },
                                TSearchKind::Number, false},
                      TKindCase{"AtomAssignPage", 3, 0, tfAtomAssigned, "", &TFormSearch::QueryAtomAssigned,
                                [](TFormSearch& F) {
                                  // The label search needs both a structure and a marked atom in
                                  // it, here the oxygen.
                                  LoadStructure(F.AssignmentWindow(), "CCO");
                                  Mark(F.AssignmentWindow(), {3});
                                },
                                TSearchKind::Label, true},
                      TKindCase{"AtomAssignedFieldOnItsValuePage",
                                3,
                                0,
                                tfAtomAssigned,
                                "",
                                &TFormSearch::QueryNumerical,
                                {},
                                TSearchKind::Number,
                                false},
                      TKindCase{"Text", 6, 0, 0, "", nullptr,
                                [](TFormSearch& F) { FillRows(F.StringGridString, {{"abc"}}); },
                                TSearchKind::String, false},
                      TKindCase{"LongText", 8, 0, 0, "", nullptr, {}, TSearchKind::String, false},
                      TKindCase{"FileLink", 23, 0, 0, "", nullptr, {}, TSearchKind::String, false},
                      TKindCase{"ListItem", 7, 0, 0, "", nullptr, {}, TSearchKind::List, false},
                      TKindCase{"Boolean", 9, 0, 0, "", nullptr, {}, TSearchKind::Bool, false},
                      TKindCase{
                          "CalculatedNumber", 11, 0, 0, "A+B", nullptr, {}, TSearchKind::Calculated, false},
                      TKindCase{"CalculatedFormula",
                                11,
                                0,
                                0,
                                "BRUTTOFORMULA",
                                nullptr,
                                {},
                                TSearchKind::Calculated,
                                true},
                      TKindCase{"Date", 14, 0, 0, "", nullptr, {}, TSearchKind::Date, false},
                      TKindCase{"DatabaseLink", 19, 0, 0, "", nullptr, {}, TSearchKind::Link, false},
                      TKindCase{"WebLink", 20, 0, 0, "", nullptr, {}, TSearchKind::Link, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(QueryBuildTest, NoChosenFieldGivesNoObject) {
  // The database is opened but no field is chosen, so the list has no current entry and the
  // position is -1.
  Open("alpha");
  const TBuiltQuery q = form->BuildSearchQuery(true, nullptr);
  EXPECT_TRUE(q.Objects.empty());
  EXPECT_EQ(q.FieldPosition, -1);
}

// A search plug-in that serves the field is offered in the switch; chosen, it makes the plug-in's
// search, one for each thread, whatever page is shown.
TEST_F(QueryBuildTest, AChosenSearchPluginGivesItsSearchForEveryThread) {
  // Registered before the field is chosen, because the switch must already offer the plug-in
  // afterwards. Being declared first, it also outlives the query and the plug-in objects in it.
  const TRegisteredSearchPlugins plugins{{"tp_query_search.so", "Lab search"}};
  OneField(6);
  ASSERT_EQ(form->ComboSearchSwitch->Items().Count(), 2);
  EXPECT_EQ(form->ComboSearchSwitch->Items().Strings(1), "Lab search");
  // Entry 0 is the form's own search, entry 1 the plug-in's.
  form->ComboSearchSwitch->SetItemIndex(1);
  const TBuiltQuery q = form->BuildSearchQuery(true, nullptr, 3);
  ASSERT_EQ(q.Objects.size(), 3u);
  for (const auto& object : q.Objects) EXPECT_EQ(object->Kind(), TSearchKind::Custom);
  EXPECT_NE(q.SearchPlugin, nullptr);
  EXPECT_TRUE(Texts().empty());
}

// ---- Messages: the page activated and the cell selected ----

struct TMessageCase {
  // One row of the table: the field, how the form is made wrong, the exact message, and where the
  // form must lead the user.
  const char* Name;
  int32_t Type;
  uint8_t ArraySize, Flag;
  TPage Page;  // activated before the build; nullptr: the field's own page
  TFill Fill;
  AnsiString Message;
  TPage ShownPage;                  // the page active afterwards; nullptr: unchanged
  TStringGrid* TFormSearch::*Grid;  // the grid whose cell is selected, or nullptr
  // Checked only when Grid is set; the heading row counts, so the first data row is 1.
  int32_t Col, Row;
};

class QueryMessage : public QueryBuildTest, public ::testing::WithParamInterface<TMessageCase> {};

// Builds twice from the same wrong input. The silent build must fail without a box; the
// interactive one must fail with exactly one error box, the right page in front and the wrong cell
// selected.
TEST_P(QueryMessage, ShowsTheMessageAtTheWrongControl) {
  const TMessageCase& c = GetParam();
  OneField(c.Type, c.ArraySize, c.Flag);
  if (c.Page) Activate(c.Page);
  c.Fill(*form);
  // Remembered as the start for both builds and as the expected page in cases that name none.
  TTabSheet* before = form->PageControl1->ActivePage();
  {
    // The block ends the silence before the interactive build, whose box has to be seen.
    TMessageBoxSilencer silent;
    EXPECT_TRUE(form->BuildSearchQuery(false, nullptr, 2).Objects.empty()) << "silent";
  }
  EXPECT_TRUE(boxes->Requests().empty()) << "silent builds show nothing";
  // Puts the page back, so the page found after the interactive build is the result of that build
  // alone.
  form->PageControl1->SetActivePage(before);
  EXPECT_TRUE(form->BuildSearchQuery(true, nullptr, 2).Objects.empty());
  // Compares the whole list and not only the last text, so a second message for the same mistake
  // would fail the test.
  ASSERT_EQ(Texts(), std::vector<AnsiString>{c.Message});
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtError);
  // Page and grid are pointers to members of the form, so the table can name controls before any
  // form exists.
  EXPECT_EQ(form->PageControl1->ActivePage(), c.ShownPage ? form.get()->*c.ShownPage : before);
  if (c.Grid) {
    EXPECT_EQ((form.get()->*c.Grid)->Col(), c.Col);
    EXPECT_EQ((form.get()->*c.Grid)->Row(), c.Row);
  }
}

auto Structure(const char* Smiles) {
  return [Smiles](TFormSearch& F) { LoadStructure(F.StructureWindow(), Smiles); };
}
// Fills the assignment page with a structure and its marked atoms. "C.O" is two separate parts,
// which the label search refuses.
auto Labels(const char* Smiles, std::vector<uint16_t> Atoms) {
  return [Smiles, Atoms](TFormSearch& F) {
    LoadStructure(F.AssignmentWindow(), Smiles);
    Mark(F.AssignmentWindow(), Atoms);
  };
}
// Runs Before first and writes the cell last, so the wrong text replaces whatever the filling put
// there. Text is captured as a pointer and has to be a literal or something that lives as long as
// the table.
auto Cell(TStringGrid* TFormSearch::*Grid, int32_t Col, int32_t Row, const char* Text, TFill Before = {}) {
  return [=](TFormSearch& F) {
    if (Before) Before(F);
    (F.*Grid)->SetCells(Col, Row, Text);
  };
}
// Four points, one more than a spline needs, so the build gets past the point count and reaches
// the other checks.
const TFill Points = [](TFormSearch& F) {
  FillRows(F.StringGridSpectrum, {{"1", "5"}, {"2", "6"}, {"3", "4"}, {"4", "2"}});
};

// Each case holds one mistake in input that is otherwise complete, so no earlier check can answer
// in its place. The wrong penalty, for example, comes with a valid point, because an empty point
// grid would ask a question first.
INSTANTIATE_TEST_SUITE_P(
    Checks, QueryMessage,
    ::testing::Values(TMessageCase{"OnlyHydrogensInTheFragment", 1, 0, 0, nullptr, Structure("[H][H]"),
                                   "Number of atoms must be greater zero", nullptr, nullptr, 0, 0},
                      TMessageCase{"UnconnectedLabelQuery", 3, 0, tfAtomAssigned,
                                   &TFormSearch::QueryAtomAssigned, Labels("C.O", {1}),
                                   "Unconnected query. Unable to perform search.", nullptr, nullptr, 0, 0},
                      TMessageCase{"NumberThatDoesNotParse", 3, 0, 0, nullptr,
                                   [](TFormSearch& F) { F.EditMaximalNumber->SetText("1,5"); },
                                   "Illegal numeric values in the Edit Control(s)", nullptr, nullptr, 0, 0},
                      TMessageCase{"ElementCountThatDoesNotParse", 3, 2, 0, &TFormSearch::QueryArraySize,
                                   [](TFormSearch& F) { F.EditMinNoElements->SetText("two"); },
                                   "Illegal numeric values in the Edit Control(s)", nullptr, nullptr, 0, 0},
                      TMessageCase{"RangeThatDoesNotParse", 3, 2, 0, &TFormSearch::QueryArray,
                                   Cell(&TFormSearch::StringGridRanges, 2, 2, "x", Points),
                                   "Illegal numeric value in Ranges grid", &TFormSearch::QueryArrayOptions,
                                   &TFormSearch::StringGridRanges, 2, 2},
                      TMessageCase{"DeviationThatDoesNotParse", 3, 2, 0, &TFormSearch::QueryArray,
                                   Cell(&TFormSearch::StringGridDeviations, 1, 1, "x",
                                        [](TFormSearch& F) {
                                          // Without the spline a single row is enough, and the
                                          // wrong deviation is what stops the build.
                                          F.CheckSplineX->SetChecked(false);
                                          FillRows(F.StringGridSpectrum, {{"1", "5"}});
                                        }),
                                   "Illegal numeric value in Deviations grid",
                                   &TFormSearch::QueryArrayOptions, &TFormSearch::StringGridDeviations, 1, 1},
                      TMessageCase{"DataThatDoesNotParse", 3, 2, 0, &TFormSearch::QueryArray,
                                   [](TFormSearch& F) {
                                     // "six" is the second text of the second data row, so the
                                     // selected cell has to be column 1, row 2.
                                     FillRows(F.StringGridSpectrum, {{"1", "5"}, {"2", "six"}});
                                   },
                                   "Illegal numeric value in data", &TFormSearch::QueryArray,
                                   &TFormSearch::StringGridSpectrum, 1, 2},
                      TMessageCase{"RangeCellWithTheSplineOption", 3, 2, 0, &TFormSearch::QueryArray,
                                   [](TFormSearch& F) {
                                     // A range is a valid cell for an array search without the
                                     // spline, but a spline needs single numbers.
                                     FillRows(F.StringGridSpectrum, {{"1", "5"}, {"2..5", "6"}, {"3", "4"}});
                                   },
                                   "Illegal numeric value in data", &TFormSearch::QueryArray,
                                   &TFormSearch::StringGridSpectrum, 0, 2},
                      TMessageCase{"EmptyCellWithTheSplineOption", 3, 2, 0, &TFormSearch::QueryArray,
                                   [](TFormSearch& F) {
                                     // An empty cell leaves the spline without a Y at X 2, so it
                                     // is refused like text that is no number.
                                     FillRows(F.StringGridSpectrum, {{"1", "5"}, {"2", ""}, {"3", "4"}});
                                   },
                                   "Illegal numeric value in data", &TFormSearch::QueryArray,
                                   &TFormSearch::StringGridSpectrum, 1, 2},
                      TMessageCase{
                          "EqualRangeBounds", 3, 2, 0, &TFormSearch::QueryArray,
                          [](TFormSearch& F) {
                            Points(F);
                            // Rows 1 and 2 of column 1 are the lower and upper bound for X; both
                            // become 2, which leaves a range of no width. The message names the
                            // grid but no cell is selected.
                            F.StringGridRanges->SetCells(1, 1, "2");
                            F.StringGridRanges->SetCells(1, 2, "2");
                          },
                          "Identical lower and upper boundaries for X or Y. Please, correct in Ranges grid.",
                          &TFormSearch::QueryArrayOptions, nullptr, 0, 0},
                      TMessageCase{"UndefinedQueryValue", 3, 2, 0, &TFormSearch::QueryArray,
                                   [](TFormSearch& F) {
                                     // This text parses as a number, yet its value counts as
                                     // undefined, so it passes the cell check and is caught later
                                     // with another message.
                                     FillRows(F.StringGridSpectrum,
                                              {{"1", "5"}, {"2", "-1234567808"}, {"3", "4"}});
                                   },
                                   "Some query values are bad or undefined", &TFormSearch::QueryArray,
                                   nullptr, 0, 0},
                      TMessageCase{"TooFewSplinePoints", 3, 2, 0, &TFormSearch::QueryArray,
                                   [](TFormSearch& F) {
                                     // Two points where the spline needs three.
                                     FillRows(F.StringGridSpectrum, {{"1", "5"}, {"2", "6"}});
                                   },
                                   "Too small number of points for spline approximation: it is requred at "
                                   "least 3 points. Add "
                                   "data to query or change ranges for X.",
                                   nullptr, nullptr, 0, 0},
                      TMessageCase{"PointValueThatDoesNotParse", 3, 2, 0, &TFormSearch::QueryPeakSearch,
                                   Cell(&TFormSearch::StringPeaks, 1, 1, "12q"), "Illegal numeric value: 12q",
                                   nullptr, &TFormSearch::StringPeaks, 1, 1},
                      TMessageCase{"PenaltyThatDoesNotParse", 3, 2, 0, &TFormSearch::QueryPeakSearch,
                                   Cell(&TFormSearch::StringPeaksPenalties, 1, 1, "wide",
                                        Cell(&TFormSearch::StringPeaks, 0, 1, "3")),
                                   "Illegal numeric value: wide", nullptr, &TFormSearch::StringPeaksPenalties,
                                   1, 1},
                      TMessageCase{"SimpleBoundThatDoesNotParse", 3, 2, 0, &TFormSearch::TabArraySimpleSearch,
                                   [](TFormSearch& F) { SimpleEdit(F, 2)->SetText("7..8"); },
                                   "Illegal numeric value: 7..8", nullptr, nullptr, 0, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Running out of memory anywhere in a build gives no object and at most one error box (5943 when
// it happens while the spline is prepared); nothing raises out of the build.
TEST_F(QueryBuildTest, RunningOutOfMemoryGivesNoObject) {
  // First counts the allocations of a successful build, then repeats the build once for each of
  // them and lets that one fail. In this way every allocation made by the build is tried as the
  // point where memory runs out.
  OneField(3, 2);
  Activate(&TFormSearch::QueryArray);
  Points(*form);
  int allocations = 0;
  {
    // Counts from here to the end of the block; the total has to be read before the block ends.
    AllocationCount count;
    ASSERT_EQ(form->BuildSearchQuery(true, nullptr, 2).Objects.size(), 2u);
    allocations = count.Count();
  }
  int failures = 0;
  bool preparation = false;
  for (int failAt = 1; failAt <= allocations; ++failAt) {
    // The boxes of all rounds stay in one list, so a round is judged by how much the list has
    // grown.
    const size_t before = boxes->Requests().size();
    size_t objects = 0;
    {
      // The failing allocation is confined to the build. Collecting the texts and reporting
      // failures allocate too and must run after this object is gone.
      AllocationCount count(failAt);
      objects = form->BuildSearchQuery(true, nullptr, 2).Objects.size();
    }
    const std::vector<AnsiString> texts = Texts();
    // Some allocations can fail without harm. The build then has to be complete, with both objects
    // and no message; a single object would be a half-finished result.
    if (objects > 0) {
      EXPECT_EQ(objects, 2u) << failAt;
      EXPECT_EQ(texts.size(), before) << failAt;
      continue;
    }
    ++failures;
    EXPECT_LE(texts.size(), before + 1) << failAt;
    preparation = preparation || (texts.size() > before && texts.back() == GetResString(5943));
  }
  // Guards the test itself: if the failures no longer reached the build, the loop would pass
  // without proving anything. With 200 allocations at least 101 must stop it.
  EXPECT_GT(failures, allocations / 2);
  // At least one round must have failed inside the spline's preparation and shown its own message.
  EXPECT_TRUE(preparation);
}

// ---- Questions ----

TEST_F(QueryBuildTest, AnEmptyPointQueryAsksWhetherToFindEmptyFields) {
  OneField(3, 2);
  Activate(&TFormSearch::QueryPeakSearch);
  // The question contains the name of the chosen field, here "Tested".
  const AnsiString question = "Query is empty. Would you like to find records with empty Tested field?";
  // Answers are queued ahead and used up one for each box, so each one is given just before its
  // build.
  boxes->Answer(mrNo);
  EXPECT_TRUE(form->BuildSearchQuery(true, nullptr).Objects.empty());
  boxes->Answer(mrYes);
  // Three threads still ask once: the two builds together leave two questions in the list.
  const TBuiltQuery yes = form->BuildSearchQuery(true, nullptr, 3);
  ASSERT_EQ(yes.Objects.size(), 3u);
  EXPECT_EQ(yes.Objects[0]->Kind(), TSearchKind::Point);
  ASSERT_EQ(Texts(), (std::vector<AnsiString>{question, question}));
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtWarning);
  // Without a face to ask, the question counts as No.
  EXPECT_TRUE(form->BuildSearchQuery(false, nullptr).Objects.empty());
  TMessageBoxSilencer silent;
  EXPECT_TRUE(form->BuildSearchQuery(true, nullptr).Objects.empty());
  EXPECT_EQ(boxes->Requests().size(), 2u);
}

// Uses integer columns and another page, so the wording and the handling of both answers are
// checked apart from the point search.
TEST_F(QueryBuildTest, AnEmptySimpleQueryAsksTheSameQuestion) {
  OneField(5, 3);
  Activate(&TFormSearch::TabArraySimpleSearch);
  boxes->Answer(mrNo);
  EXPECT_TRUE(form->BuildSearchQuery(true, nullptr).Objects.empty());
  EXPECT_EQ(Texts(), std::vector<AnsiString>{
                         "Query is empty. Would you like to find records with empty Tested field?"});
  // Yes gives the search for the empty fields.
  boxes->Answer(mrYes);
  const TBuiltQuery yes = form->BuildSearchQuery(true, nullptr, 2);
  ASSERT_EQ(yes.Objects.size(), 2u);
  EXPECT_EQ(yes.Objects[0]->Kind(), TSearchKind::Simple);
}

// Sorting by matching replaces a window's order: asked for each database of the run when a selected
// database shows a subset, a sorted order or bookmarks.
struct TSortCase {
  // Describes the second database only; the first one always shows its ten records whole, unsorted
  // and without bookmarks.
  const char* Name;
  int32_t Shown, Total;
  bool Sorted, Bookmarks, Asked;
};

class SortingByMatching : public QueryBuildTest, public ::testing::WithParamInterface<TSortCase> {};

// Only beta differs from a plain window, yet both builds have to ask, because the answer is needed
// for the whole run. No for alpha and Yes for beta show that the answers are kept apart.
TEST_P(SortingByMatching, IsConfirmedForEachDatabase) {
  const TSortCase& c = GetParam();
  TDocumentDouble* a = Open("alpha");
  TDocumentDouble* b = Open("beta");
  // Both start with 10 of 10 records shown, the state that needs no question.
  for (TDocumentDouble* d : {a, b}) {
    d->AddField("Tested", 1);
    d->Shown = d->Total = 10;
  }
  b->Shown = c.Shown;
  b->Total = c.Total;
  b->Sorted = c.Sorted;
  b->Bookmarks = c.Bookmarks;
  Choose("Tested", {0, 1});
  LoadStructure(form->StructureWindow(), "c1ccccc1");
  // The option belongs to the similarity search, which is entry 2.
  form->StructureSearchType->SetItemIndex(2);
  form->CheckSortByMatching->SetChecked(true);
  // Both answers are queued even in the case that does not ask; they are then left unused.
  boxes->Answer(mrNo);
  boxes->Answer(mrYes);
  // The two builds run in the order they are written, so alpha gets No and beta gets Yes.
  const TBuiltQuery first = form->BuildSearchQuery(true, a), second = form->BuildSearchQuery(true, b);
  // No refuses only the new order, not the search: the object is still made.
  ASSERT_EQ(first.Objects.size(), 1u);
  EXPECT_EQ(first.Objects[0]->Kind(), TSearchKind::SimilarStructure);
  // IsAccumulate is false only where the question was asked and answered No.
  EXPECT_EQ(first.IsAccumulate, !c.Asked);
  EXPECT_TRUE(second.IsAccumulate);
  // Two copies of the same question when asked, otherwise an empty list.
  const std::vector<AnsiString> expected(c.Asked ? 2 : 0, GetResString(5945));
  EXPECT_EQ(Texts(), expected);
  // Silent builds are not asked and keep the flag.
  EXPECT_TRUE(form->BuildSearchQuery(false, a).IsAccumulate);
  EXPECT_EQ(Texts().size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Windows, SortingByMatching,
                         ::testing::Values(TSortCase{"WholeUnsorted", 10, 10, false, false, false},
                                           TSortCase{"Subset", 4, 10, false, false, true},
                                           TSortCase{"Sorted", 10, 10, true, false, true},
                                           TSortCase{"Bookmarks", 10, 10, false, true, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Formula columns ----

struct TFormulaCase {
  // One element column of the formula grid: the texts typed into it, the bounds read from them,
  // and the hint shown for it.
  const char* Name;
  const char* Lower;
  const char* Upper;  // nullptr: the exact formula's two rows
  // Whether the column can be read; L and U are compared only then.
  bool Reads;
  int32_t L, U;
  AnsiString Hint;
};

class FormulaColumn : public QueryBuildTest, public ::testing::WithParamInterface<TFormulaCase> {};

// Follows one column through its three uses: reading the bounds, showing the hint under the
// pointer, and the check before a search, which selects a wrong column and shows a message.
TEST_P(FormulaColumn, ReadsItsBounds) {
  const TFormulaCase& c = GetParam();
  OneField(2);
  TStringGrid* grid = form->StringGridFormula;
  // Column 0 is fixed, column 1 is the hydrogen column already there, and column 2 is the one
  // under test.
  grid->SetColCount(3);
  grid->SetCells(2, 0, "N");
  // Three rows are a heading, a lower and an upper bound. Two rows are the exact formula, where
  // one number serves as both bounds: 6 is read as 6 to 6.
  grid->SetRowCount(c.Upper ? 3 : 2);
  grid->SetCells(2, 1, c.Lower);
  if (c.Upper) grid->SetCells(2, 2, c.Upper);
  AnsiString element;
  int32_t l = 0, u = 0;
  EXPECT_EQ(form->ReadFormulaColumn(2, element, l, u), c.Reads);
  // The element is given even when the numbers cannot be read, because the message has to name it.
  EXPECT_EQ(element, "N");
  if (c.Reads) {
    EXPECT_EQ(l, c.L);
    EXPECT_EQ(u, c.U);
  }
  EXPECT_EQ(form->FormulaColumnHint(2), c.Hint);
  // The hint follows the pointer, so the mouse is moved to the middle of the cell.
  const TRect r = grid->CellRect(2, 1);
  gui_test::MouseMove(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(grid->Hint(), c.Hint);
  // Moving to the fixed column has to clear the hint; otherwise the last element's text would stay
  // on the grid.
  const TRect fixed = grid->CellRect(0, 1);
  gui_test::MouseMove(grid, (fixed.Left + fixed.Right) / 2, (fixed.Top + fixed.Bottom) / 2);
  EXPECT_EQ(grid->Hint(), "");
  // Selects the other column first, so that a jump to the wrong column can be told from a
  // selection that was there before.
  grid->SetCol(1);
  EXPECT_EQ(form->CheckFormulaColumns(), c.Reads);
  // A column that reads leaves the selection at 1; one that does not moves it to 2.
  EXPECT_EQ(grid->Col(), c.Reads ? 1 : 2);
  EXPECT_EQ(Texts().size(), c.Reads ? 0u : 1u);
  if (!c.Reads) {
    EXPECT_EQ(Texts()[0], "Illegal digit values in the column with N. Search cannot be executed.");
  }
}

// A short name for the missing bound, to keep the table readable.
constexpr int32_t UI = UndefInteger;

// An empty cell is no bound and is told apart from 0. A lower bound above the upper one is
// accepted and turns the meaning round: 5 and 2 mean outside 2 to 5. The largest count accepted is
// 65499; 65500, a negative number and a word are refused.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FormulaColumn,
    ::testing::Values(
        TFormulaCase{"BothEmpty", "", "", true, UI, UI, "Element N has to be absent in brutto-formula"},
        TFormulaCase{"ZeroAndEmpty", "0", "", true, 0, UI, "Element N has to be absent in brutto-formula"},
        TFormulaCase{"AtLeast", "2", "", true, 2, UI, "The number of N atoms per molecule will be greater 2"},
        TFormulaCase{"AtMost", "", "4", true, UI, 4, "The number of N atoms per molecule will be less 4"},
        TFormulaCase{"AtMostOneIsNoHint", "", "1", true, UI, 1,
                     "Illegal digit values in the column with N. Search cannot be executed."},
        TFormulaCase{"Within", "2", "5", true, 2, 5,
                     "The number of N atoms per molecule will be within interval 2..5."},
        TFormulaCase{"Outside", "5", "2", true, 5, 2,
                     "The number of N atoms per molecule will be outside interval 2..5."},
        TFormulaCase{"Equal", "3", "3", true, 3, 3, "The number of N atoms per molecule will be equal 3."},
        TFormulaCase{"ExactFormula", "6", nullptr, true, 6, 6,
                     "The number of N atoms per molecule will be equal 6."},
        TFormulaCase{"LargestCount", "65499", "", true, 65499, UI,
                     "The number of N atoms per molecule will be greater 65499"},
        TFormulaCase{"TooLarge", "65500", "", false, 0, 0,
                     "Illegal digit values in the column with N. Search cannot be executed."},
        TFormulaCase{"Negative", "", "-1", false, 0, 0,
                     "Illegal digit values in the column with N. Search cannot be executed."},
        TFormulaCase{"NoNumber", "two", "5", false, 0, 0,
                     "Illegal digit values in the column with N. Search cannot be executed."}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(QueryBuildTest, FormulaColumnsOutsideTheElementColumnsDoNotRead) {
  OneField(2);
  AnsiString element;
  int32_t l = 0, u = 0;
  // Tries the fixed column and the first index past the last column, the two nearest places that
  // hold no element.
  for (const int32_t col : {0, form->StringGridFormula->ColCount()}) {
    EXPECT_FALSE(form->ReadFormulaColumn(col, element, l, u)) << col;
    EXPECT_EQ(element, "H");
    // The bounds started at 0, so this shows that they are written as undefined even when the
    // column is refused, and a caller does not go on with old numbers.
    EXPECT_EQ(l, UndefInteger);
    EXPECT_EQ(u, UndefInteger);
    EXPECT_EQ(form->FormulaColumnHint(col), "");
  }
}

// ---- Objects that answer alike ----

// Records of field 3 of a document, each filled by the test.
struct TRecords {
  // Holds pointers and not records, so a reference returned by Add stays valid while the list
  // grows.
  std::vector<std::unique_ptr<TFullEntryContent>> List;
  TSingleEntry& Add(TDocumentDouble& D) {
    // Built on the document's own field definitions, so the entry has the type and columns of the
    // field under test.
    List.push_back(std::make_unique<TFullEntryContent>(D.DBContent(), nullptr, 0, 0));
    return *List.back()->GetEntryContent(TestField);
  }
};

// Runs one search object over the records and gives one answer for each, in the order they were
// added.
std::vector<bool> Hits(TSearchObject& Search, TRecords& R) {
  std::vector<bool> hits;
  for (auto& record : R.List) {
    // Set anew for each record, so a value left by one search cannot reach the next; the tests do
    // not look at it.
    float rFactor = 0;
    hits.push_back(Search.ExecuteSearch(*record, TestField, rFactor));
  }
  return hits;
}

void AddRows(TSingleEntry& Value, const std::vector<std::vector<const char*>>& Rows) {
  for (const auto& row : Rows) {
    // EditLastRow writes into the newest row, so the row has to be added first. Its columns count
    // from 1, hence c + 1.
    Value.AddEmptyRow();
    for (size_t c = 0; c < row.size(); ++c)
      ASSERT_TRUE(Value.EditLastRow(row[c], static_cast<int32_t>(c + 1)));
  }
}

struct TAlikeCase {
  const char* Name;
  int32_t Type;
  uint8_t ArraySize;
  TPage Page;
  TFill Fill;
  // Adds the records after the form has been filled; Expected has one answer for each, in the same
  // order.
  std::function<void(TDocumentDouble&, TRecords&)> Records;
  std::vector<bool> Expected;
};

class QueryAlike : public QueryBuildTest, public ::testing::WithParamInterface<TAlikeCase> {};

// The form is read twice, once as for a user and once silently for three threads. All four objects
// have to give the same answers, so a value that only the interactive path took over would show
// up.
TEST_P(QueryAlike, InteractiveAndSilentObjectsAnswerAlike) {
  const TAlikeCase& c = GetParam();
  TDocumentDouble* d = OneField(c.Type, c.ArraySize);
  if (c.Page) Activate(c.Page);
  c.Fill(*form);
  TRecords records;
  c.Records(*d, records);
  // The silent build comes second and must still find the form's input unchanged.
  TBuiltQuery interactive = form->BuildSearchQuery(true, d, 1), silent = form->BuildSearchQuery(false, d, 3);
  ASSERT_EQ(interactive.Objects.size(), 1u);
  ASSERT_EQ(silent.Objects.size(), 3u);
  EXPECT_EQ(Hits(*interactive.Objects[0], records), c.Expected);
  for (auto& object : silent.Objects) EXPECT_EQ(Hits(*object, records), c.Expected);
  // Valid input may not bring up a box in either build.
  EXPECT_TRUE(boxes->Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QueryAlike,
    ::testing::Values(TAlikeCase{"Number",
                                 3,
                                 0,
                                 nullptr,
                                 [](TFormSearch& F) {
                                   // With bounds 2 and 4.5, the values 3 and 4 are hits and 1 and
                                   // 7 are not.
                                   F.EditMinimalNumber->SetText("2");
                                   F.EditMaximalNumber->SetText("4.5");
                                 },
                                 [](TDocumentDouble& D, TRecords& R) {
                                   for (const float v : {1.0f, 3.0f, 4.0f, 7.0f}) R.Add(D).FR[0] = v;
                                 },
                                 {false, true, true, false}},
                      TAlikeCase{"Text",
                                 6,
                                 0,
                                 nullptr,
                                 [](TFormSearch& F) { FillRows(F.StringGridString, {{"benz"}}); },
                                 [](TDocumentDouble& D, TRecords& R) {
                                   // The capital letter in the last text shows that the search
                                   // ignores case: "benz" finds it.
                                   for (const char* s : {"benzene", "toluene", "Benzoic acid"})
                                     R.Add(D).FS[0] = s;
                                 },
                                 {true, false, true}},
                      TAlikeCase{"Boolean",
                                 9,
                                 0,
                                 nullptr,
                                 [](TFormSearch& F) { F.RadioFalse->SetChecked(true); },
                                 [](TDocumentDouble& D, TRecords& R) {
                                   // The box for false is checked, so the record holding true is
                                   // no hit.
                                   for (const bool b : {true, false}) R.Add(D).FB = b;
                                 },
                                 {false, true}},
                      TAlikeCase{"ExactDate",
                                 14,
                                 0,
                                 nullptr,
                                 [](TFormSearch& F) {
                                   // With the exact option only the first date counts, and it
                                   // stands for the whole day: 45000.25 is a quarter into day
                                   // 45000 and is found, while 45050 is refused although it lies
                                   // between the two dates.
                                   F.DateEditFrom->SetDate(45000);
                                   F.DateEditTo->SetDate(45100);
                                   F.CheckExactDate->SetChecked(true);
                                 },
                                 [](TDocumentDouble& D, TRecords& R) {
                                   for (const double v : {45000.25, 45050.0}) R.Add(D).FD = v;
                                 },
                                 {true, false}},
                      TAlikeCase{"EmptyAndCommonRangeCellsAreNoLimit",
                                 3,
                                 2,
                                 &TFormSearch::QueryArray,
                                 [](TFormSearch& F) {
                                   F.CheckSplineX->SetChecked(false);
                                   // The lower bound for X is emptied and means no limit; the
                                   // upper bound stays at 20. The query cell is itself a range, 10
                                   // to 12, so X 11 is found and X 30 is not.
                                   F.StringGridRanges->SetCells(1, 1, "");
                                   F.StringGridRanges->SetCells(1, 2, "20");
                                   FillRows(F.StringGridSpectrum, {{"10..12", "5"}});
                                 },
                                 [](TDocumentDouble& D, TRecords& R) {
                                   AddRows(R.Add(D), {{"11", "5"}});
                                   AddRows(R.Add(D), {{"30", "5"}});
                                 },
                                 {true, false}},
                      TAlikeCase{"Points",
                                 3,
                                 2,
                                 &TFormSearch::QueryPeakSearch,
                                 [](TFormSearch& F) {
                                   // The blank second row and the two emptied penalties have to be
                                   // passed over as not given, not reported as bad numbers.
                                   FillRows(F.StringPeaks, {{"10", "5"}, {"", ""}});
                                   F.StringPeaksPenalties->SetCells(0, 1, "");
                                   F.StringPeaksPenalties->SetCells(1, 1, "");
                                   F.rxSpinPeakdev->SetValue(1);
                                 },
                                 [](TDocumentDouble& D, TRecords& R) {
                                   // 10.2 is close enough to the queried 10; the further row at 50
                                   // does not spoil the hit. The second record has only 40, which
                                   // is too far away.
                                   AddRows(R.Add(D), {{"10.2", "5"}, {"50", "1"}});
                                   AddRows(R.Add(D), {{"40", "9"}});
                                 },
                                 {true, false}},
                      TAlikeCase{"Simple",
                                 3,
                                 2,
                                 &TFormSearch::TabArraySimpleSearch,
                                 [](TFormSearch& F) {
                                   // Tags -1 and 1 are the From and To edits of the first column,
                                   // which gives 9 to 11.
                                   SimpleEdit(F, -1)->SetText("9");
                                   SimpleEdit(F, 1)->SetText("11");
                                 },
                                 [](TDocumentDouble& D, TRecords& R) {
                                   // One matching row is enough: X 1 is outside the bounds, but
                                   // the second row's 10 is inside.
                                   AddRows(R.Add(D), {{"1", "5"}, {"10", "1"}});
                                   AddRows(R.Add(D), {{"40", "9"}});
                                 },
                                 {true, false}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Value lists of each database ----

// Two databases whose lists hold the same names under other identifiers, and one whose lists lack
// them.
class PerDatabaseLists : public QueryBuildTest {
 protected:
  // Opens a database with a units list and a colours list of its own, read from files in a scratch
  // folder. A line begins with the identifier and ends with the name, and the two fields refer to
  // the lists by name.
  TDocumentDouble* Database(const char* Name, const std::string& Units, const std::string& Colours) {
    folders.push_back(std::make_unique<ScratchFolder>());
    // The files are written before the lists object is made on their folder.
    folders.back()->Write("units.lde", Units);
    folders.back()->Write("colours.lds", Colours);
    lists.push_back(std::make_unique<TListMaintain>(folders.back()->Path(), folders.back()->Path()));
    TDocumentDouble* d = Open(Name);
    d->SetLists(lists.back().get());
    d->AddField("Mass", 4)->ListName[1] = "units";
    d->AddField("Colour", 7)->ListName[1] = "colours";
    return d;
  }
  std::vector<std::unique_ptr<ScratchFolder>> folders;
  // Declared after the folders, so the lists are destroyed before the folders that hold their
  // files.
  std::vector<std::unique_ptr<TListMaintain>> lists;
};

TEST_F(PerDatabaseLists, EachDatabaseFindsTheChosenUnitAndItemByName) {
  // The same names carry different identifiers: mg is 2 in alpha and 7 in beta, blue is 2 and 5.
  // An object built with another database's identifier would find the wrong records or none. Gamma
  // has neither name.
  TDocumentDouble* a = Database("alpha", "1 1 0 g\r\n2 0.001 0 mg\r\n", "1 red\r\n2 blue\r\n");
  TDocumentDouble* b = Database("beta", "7 0.001 0 mg\r\n8 1 0 g\r\n", "5 blue\r\n6 red\r\n");
  TDocumentDouble* c = Database("gamma", "3 1 0 g\r\n", "4 red\r\n");
  // Checks that the files were read, so a broken list does not look like a fault of the search.
  ASSERT_NE(lists[0]->GetListFromName("units"), nullptr);
  ASSERT_NE(lists[0]->GetListFromName("colours"), nullptr);

  Choose("Mass", {0, 1, 2});
  // Looked up by its text, since the position in the box depends on the lists.
  const int32_t mg = form->ComboNumerical->Items().IndexOf("mg");
  ASSERT_GE(mg, 0);
  form->ComboNumerical->SetItemIndex(mg);
  form->EditMinimalNumber->SetText("4");
  form->EditMaximalNumber->SetText("6");
  // Five milligrams in each database's own identifier, then five grams.
  const std::vector<std::pair<TDocumentDouble*, std::vector<int32_t>>> masses = {{a, {2, 1}}, {b, {7, 8}}};
  for (const auto& [d, units] : masses) {
    SCOPED_TRACE(d->DatabaseName());
    TRecords records;
    for (const int32_t unit : units) {
      TSingleEntry& v = records.Add(*d);
      v.FR[0] = 5;
      v.FUnitMeasure[0] = unit;
    }
    TBuiltQuery q = form->BuildSearchQuery(true, d, 2);
    ASSERT_EQ(q.Objects.size(), 2u);
    for (auto& object : q.Objects) EXPECT_EQ(Hits(*object, records), (std::vector<bool>{true, false}));
  }
  // A name the database does not know gives no search for it, and no message either, as the last
  // check of the test shows.
  EXPECT_TRUE(form->BuildSearchQuery(true, c, 2).Objects.empty()) << "no mg in gamma's list";
  // The failed build for gamma must not affect later builds from the same form.
  EXPECT_EQ(form->BuildSearchQuery(true, a, 2).Objects.size(), 2u) << "alpha keeps its objects";

  Choose("Colour", {0, 1, 2});
  form->StringGridList->SetCells(0, 1, "blue");
  form->StringGridList->SetObjects(0, 1, TObjSlot::FromInt(2));  // alpha's identifier, as the editor put it
  // The identifier of blue comes first, then that of red. The form holds alpha's 2, so for beta
  // the item must be found through its name, which gives 5.
  const std::vector<std::pair<TDocumentDouble*, std::vector<int32_t>>> colours = {{a, {2, 1}}, {b, {5, 6}}};
  for (const auto& [d, items] : colours) {
    SCOPED_TRACE(d->DatabaseName());
    TRecords records;
    for (const int32_t item : items) records.Add(*d).FL[0] = item;
    TBuiltQuery q = form->BuildSearchQuery(true, d, 2);
    ASSERT_EQ(q.Objects.size(), 2u);
    for (auto& object : q.Objects) EXPECT_EQ(Hits(*object, records), (std::vector<bool>{true, false}));
  }
  EXPECT_TRUE(form->BuildSearchQuery(true, c, 2).Objects.empty()) << "no blue in gamma's list";
  EXPECT_TRUE(boxes->Requests().empty());
}

// ---- The atom-property search's histogram ----

TEST_F(QueryBuildTest, ALabelQueryMakesHistogramListsWhenAsked) {
  OneField(3, 0, tfAtomAssigned);
  Activate(&TFormSearch::QueryAtomAssigned);
  LoadStructure(form->AssignmentWindow(), "CO");
  Mark(form->AssignmentWindow(), {2});
  const TBuiltQuery without = form->BuildSearchQuery(true, nullptr);
  ASSERT_EQ(without.Objects.size(), 1u);
  EXPECT_EQ(without.HistoData, nullptr);
  EXPECT_EQ(without.HistoStrings, nullptr);
  form->CheckHistogram->SetChecked(true);
  const TBuiltQuery with = form->BuildSearchQuery(true, nullptr);
  ASSERT_NE(with.HistoData, nullptr);
  ASSERT_NE(with.HistoStrings, nullptr);
  // The build only makes the list; it stays empty as long as no search has run.
  EXPECT_TRUE(with.HistoData->empty());
}

}  // namespace
