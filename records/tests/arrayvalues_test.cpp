// Array values as number lists: aggregates, columns in and out, packed arrays, new values from
// lists, sorted rows, splines and spectra.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/msgbox.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "schema/fielddef.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"

namespace {

// A parameterised case is named by its name field.
constexpr auto CaseName = [](const auto& testInfo) { return std::string(testInfo.param.name); };

// An ordinary float and not a NaN: the tests match it with ==, alone and inside vectors, and a NaN
// would never compare equal.
constexpr float U = UndefReal;

// The lists count from 1, so element i of the vector lands in slot i + 1. The constructor already
// gives the list its full length.
std::unique_ptr<TFloatListar> NewList(const std::vector<float>& values) {
  auto list = std::make_unique<TFloatListar>(static_cast<uint32_t>(values.size()));
  for (uint32_t i = 0; i < values.size(); ++i) list->PutData(i + 1, values[i]);
  return list;
}

// Lists a test fills and hands over.
struct Lists {
  // The pointers borrow from owned, so they hold only while this object lives. In a call such as
  // SetXYData(Lists(...).pointers) the temporary lasts to the end of that statement, which covers
  // the call; a test that reads its lists afterwards must keep a named Lists.
  explicit Lists(const std::vector<std::vector<float>>& columns) {
    for (const auto& c : columns) owned.push_back(NewList(c));
    for (auto& l : owned) pointers.push_back(l.get());
  }
  // Counts from 0, unlike the lists themselves. It lets a test look at what a call did to the
  // lists it was handed.
  TFloatListar& operator[](size_t k) { return *owned[k]; }
  std::vector<std::unique_ptr<TFloatListar>> owned;
  std::vector<TFloatListar*> pointers;
};

// Copies slots 1 to MaxIndex into a vector, so that one EXPECT_EQ compares the length, the order
// and the exact values.
std::vector<float> Values(const TFloatListar& list) {
  std::vector<float> values;
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) values.push_back(list.GetData(i));
  return values;
}

std::vector<int32_t> Values(const TLongListar& list) {
  std::vector<int32_t> values;
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) values.push_back(list.GetData(i));
  return values;
}

// A number array of one list a column.
std::unique_ptr<TSingleEntry> ArrayOf(int32_t type, const std::vector<std::vector<float>>& columns,
                                      bool range = false, bool atoms = false) {
  // The number of lists becomes the number of columns, so a single list makes an array of one
  // column and not a single value. With atoms set, the rows carry atom lists as well.
  auto entry = MakeEntry(type, static_cast<int>(columns.size()), range, atoms);
  entry->SetXYData(Lists(columns).pointers);
  return entry;
}

// The result is compared exactly, so expected must be the very float that the aggregate returns,
// as in 5.0f / 3.0f.
struct AggregateCase {
  const char* name;
  int32_t type;
  std::vector<std::vector<float>> columns;
  int32_t command;
  float expected;
};

class Aggregates : public ::testing::TestWithParam<AggregateCase> {};

TEST_P(Aggregates, GiveTheSinglePrecisionResult) {
  const AggregateCase& c = GetParam();
  auto entry = ArrayOf(c.type, c.columns);
  EXPECT_EQ(entry->CalculateCommand(c.command), c.expected);
}

// Three rows with the middle one undefined tell rows from defined values: the count is 3, but the
// sum is 1 + 3 = 4, the average 4 / 2 = 2 and the dispersion (1 + 1) / (2 - 1) = 2.
const std::vector<float> kGap = {1, U, 3};

// The dispersion divides by one less than the count: 1, 2, 3, 4 have the mean 2.5 and squared
// deviations adding up to 5, which gives 5 / 3. A lone row gives undefined, yet two rows with one
// defined give 0. Without rows the sum and the count are 0, while the average and the minimum are
// undefined. A command number that isn't known gives undefined too.
INSTANTIATE_TEST_SUITE_P(
    Cases, Aggregates,
    ::testing::Values(AggregateCase{"CountTakesEveryRow", ftv::Real, {kGap}, acCount, 3},
                      AggregateCase{"SumOfTheDefined", ftv::Real, {kGap}, acSum, 4},
                      AggregateCase{"AverageOfTheDefined", ftv::Real, {kGap}, acAve, 2},
                      AggregateCase{"Minimum", ftv::Real, {kGap}, acMin, 1},
                      AggregateCase{"Maximum", ftv::Real, {kGap}, acMax, 3},
                      AggregateCase{"Dispersion", ftv::Real, {kGap}, acDisp, 2},
                      AggregateCase{"IntegerSum", ftv::Integer, {kGap}, acSum, 4},
                      AggregateCase{"UnitsAsStored", ftv::RealUnits, {{2.5f, 4}}, acAve, 3.25f},
                      AggregateCase{"SampleVariance", ftv::Real, {{1, 2, 3, 4}}, acDisp, 5.0f / 3.0f},
                      AggregateCase{"DispersionOfOneRow", ftv::Real, {{5}}, acDisp, U},
                      AggregateCase{"DispersionOfOneDefined", ftv::Real, {{5, U}}, acDisp, 0},
                      AggregateCase{"AverageOfNothingDefined", ftv::Real, {{U, U}}, acAve, U},
                      AggregateCase{"SumWithoutRows", ftv::Real, {{}}, acSum, 0},
                      AggregateCase{"CountWithoutRows", ftv::Real, {{}}, acCount, 0},
                      AggregateCase{"AverageWithoutRows", ftv::Real, {{}}, acAve, U},
                      AggregateCase{"MinimumWithoutRows", ftv::Real, {{}}, acMin, U},
                      AggregateCase{"UnknownCommand", ftv::Real, {kGap}, 7, U}),
    CaseName);

// The loop steps through the command numbers from acSum to acMax; with two columns there is no
// single list to aggregate, and the answer is undefined, not the result of the first column.
TEST(Aggregates, ATwoColumnArrayHasNone) {
  auto entry = ArrayOf(ftv::Real, {{1, 2}, {3, 4}});
  for (int32_t command = acSum; command <= acMax; ++command)
    EXPECT_EQ(entry->CalculateCommand(command), U) << command;
}

// A packed value keeps one item a point, scaled to 0...65500, and beside the items just the two
// ends of x in FR and of y in FL. The points go in out of order to show that they are sorted as
// pairs.
TEST(PackedArrays, SetXYDataSortsSplinesAndPacksThePoints) {
  auto entry = MakeEntry(ftv::PackedArray);
  Lists points({{3, 1, 2}, {30, 10, 20}});
  TFloatListar &x = points[0], &y = points[1];
  entry->SetXYData(points.pointers);
  ASSERT_EQ(entry->NRow(), 3);
  // The cast isn't checked at run time. It holds because a packed value keeps its rows as a
  // TListar; number arrays are read through RowCell instead.
  const auto& items = static_cast<const TListar&>(*entry->FRows);
  EXPECT_EQ(items.GetData(1), 0);
  // The middle point lies halfway in both directions, x = 2 between 1 and 3 and y = 20 between 10
  // and 30, and so gets half of 65500.
  EXPECT_EQ(items.GetData(2), 32750);
  EXPECT_EQ(items.GetData(3), 65500);
  EXPECT_EQ(entry->FR[0], 1);
  EXPECT_EQ(entry->FR[1], 3);
  // FL is an integer field, and the ends of y lie in it as the bit patterns of floats. Converting
  // the number instead of casting its bits would give a meaningless value.
  EXPECT_EQ(std::bit_cast<float>(entry->FL[0]), 10);
  EXPECT_EQ(std::bit_cast<float>(entry->FL[1]), 30);
  float px, py;
  // Points count from 1. The second one is rebuilt from its item and the ends: 10 + 32750 / 65500
  // * 20 = 20.
  entry->GetPackedData(2, px, py);
  EXPECT_EQ(px, 2);
  EXPECT_EQ(py, 20);
  // SetXYData sorts the lists it is given in place, so a caller that still needs the old order
  // must copy them first.
  EXPECT_EQ(Values(x), (std::vector<float>{1, 2, 3})) << "the caller's lists are sorted too";
  EXPECT_EQ(Values(y), (std::vector<float>{10, 20, 30}));

  TFloatListar gx(0), gy(0);
  ASSERT_TRUE(entry->GetXYData({&gx, &gy}));
  EXPECT_EQ(Values(gx), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(Values(gy), (std::vector<float>{10, 20, 30}));
  // A packed value has an x and a y and nothing more, so a request with three lists is refused.
  TFloatListar third(0);
  EXPECT_FALSE(entry->GetXYData({&gx, &gy, &third}));
}

// With one point both ends coincide and there is no span to scale by. The item is 0, and reading
// it back must still give 7 and 42 rather than the result of a division by zero.
TEST(PackedArrays, OnePointIsOneItemAtItsOwnLevel) {
  auto entry = MakeEntry(ftv::PackedArray);
  entry->SetXYData(Lists({{7}, {42}}).pointers);
  ASSERT_EQ(entry->NRow(), 1);
  EXPECT_EQ(static_cast<const TListar&>(*entry->FRows).GetData(1), 0);
  EXPECT_EQ(entry->FR[0], 7);
  EXPECT_EQ(entry->FR[1], 7);
  EXPECT_EQ(std::bit_cast<float>(entry->FL[0]), 42);
  EXPECT_EQ(std::bit_cast<float>(entry->FL[1]), 42);
  TFloatListar gx(0), gy(0);
  ASSERT_TRUE(entry->GetXYData({&gx, &gy}));
  EXPECT_EQ(Values(gx), std::vector<float>{7});
  EXPECT_EQ(Values(gy), std::vector<float>{42});
}

TEST(PackedArrays, EqualOrBadPointsStayWithinTheItemRange) {
  auto entry = MakeEntry(ftv::PackedArray);
  // Four equal x leave no span in x, and y brings a NaN and a spread of 2e38, which still fits a
  // float. The test fixes no values, just the number of items and their upper limit.
  entry->SetXYData(Lists({{1, 1, 1, 1}, {5, std::nanf(""), 1e38f, -1e38f}}).pointers);
  ASSERT_EQ(entry->NRow(), 4);
  for (uint32_t i = 1; i <= 4; ++i) EXPECT_LE(static_cast<const TListar&>(*entry->FRows).GetData(i), 65500);
}

// A packed value is made with 0 columns, although it takes two lists like the two-column arrays.
struct ShapeCase {
  const char* name;
  int32_t type;
  int columns;
};

class UnequalLists : public ::testing::TestWithParam<ShapeCase> {};

// The value is filled first, so the 0 rows afterwards prove that a refused set empties it and does
// not leave the old rows. It is filled again before the empty lists for the same reason: otherwise
// it would be empty already.
TEST_P(UnequalLists, LeaveTheValueEmpty) {
  auto entry = MakeEntry(GetParam().type, GetParam().columns);
  entry->SetXYData(Lists({{1, 2}, {3, 4}}).pointers);
  ASSERT_EQ(entry->NRow(), 2);
  entry->SetXYData(Lists({{1, 2}, {5}}).pointers);
  EXPECT_EQ(entry->NRow(), 0);
  entry->SetXYData(Lists({{1, 2}, {3, 4}}).pointers);
  entry->SetXYData(Lists({{}, {}}).pointers);
  EXPECT_EQ(entry->NRow(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnequalLists,
                         ::testing::Values(ShapeCase{"Packed", ftv::PackedArray, 0},
                                           ShapeCase{"Real", ftv::Real, 2},
                                           ShapeCase{"Integer", ftv::Integer, 2}),
                         CaseName);

// The x and y must survive storage exactly, as they are compared without tolerance. The integer
// cases therefore hold whole numbers, with an undefined cell among them.
struct RoundTripCase {
  const char* name;
  int32_t type;
  bool range;
  std::vector<float> x, y;
};

class ColumnRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The array is made with atoms, so FRowAtoms must have grown to one list a row along with the
// data.
TEST_P(ColumnRoundTrip, GivesBackWhatWasSet) {
  const RoundTripCase& c = GetParam();
  auto entry = ArrayOf(c.type, {c.x, c.y}, c.range, true);
  ASSERT_EQ(entry->NRow(), c.x.size());
  ASSERT_EQ(entry->FRowAtoms.size(), c.x.size());

  TFloatListar gx(0), gy(0);
  ASSERT_TRUE(entry->GetXYData({&gx, &gy}));
  EXPECT_EQ(Values(gx), c.x);
  EXPECT_EQ(Values(gy), c.y);

  // Starts and ends, into lists of both classes.
  TFloatListar sx(0), ex(0);
  // x is read into float lists and y into integer lists within one call, which shows that the
  // class is chosen list by list and not for the whole request.
  TLongListar sy(0), ey(0);
  ASSERT_TRUE(entry->GetDigitData({&sx, &sy}, {&ex, &ey}));
  EXPECT_EQ(Values(sx), c.x);
  std::vector<int32_t> rounded;
  // The expected integers come from RealToIntUndef, so the undefined y in the Units case is
  // compared in its integer form.
  for (const float v : c.y) rounded.push_back(RealToIntUndef(v));
  EXPECT_EQ(Values(sy), rounded);
  if (c.range) {  // both ends of every cell hold the item: the cells stay in line
    EXPECT_EQ(Values(ex), c.x);
    EXPECT_EQ(Values(ey), rounded);
  }
  // TListar holds words and is neither of the two classes accepted. The call reports this by
  // returning false, as it does when there are fewer lists than columns.
  TListar words(0);
  EXPECT_FALSE(entry->GetDigitData({&sx, &words}, {&ex, &ey})) << "a list of another class";
  EXPECT_FALSE(entry->GetDigitData({&sx}, {&ex, &ey})) << "a column without a list";
}

INSTANTIATE_TEST_SUITE_P(
    Arrays, ColumnRoundTrip,
    ::testing::Values(RoundTripCase{"Real", ftv::Real, false, {1.5f, U, -2}, {4, 5, 6}},
                      RoundTripCase{"RealRange", ftv::Real, true, {1.5f, U, -2}, {4, 5, 6}},
                      RoundTripCase{"Integer", ftv::Integer, false, {1, U, -2}, {4, 5, 6}},
                      RoundTripCase{"IntegerRange", ftv::Integer, true, {1, U, -2}, {4, 5, 6}},
                      RoundTripCase{"Units", ftv::RealUnits, false, {0.25f, 8}, {U, 2}}),
    CaseName);

// A range row holds start and end of column 1, then start and end of column 2. The start of column
// c is thus cell 2 * (c - 1), and its end the next one. RowCell counts rows from 1 but cells from
// 0.
TEST(ColumnRoundTrip, ARangeRowLaysBothEndsOfEachCellSideBySide) {
  auto entry = ArrayOf(ftv::Real, {{1}, {2}}, true);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 1, 0), 1);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 1, 1), 1);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 1, 2), 2);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 1, 3), 2);
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The array has no ranges, and
// an empty set of end lists is accepted.
TEST(ColumnRoundTrip, IntegerCellsAreRounded) {
  auto entry = ArrayOf(ftv::Integer, {{2.5f, 3.5f, -1.4f}});
  TLongListar values(0);
  ASSERT_TRUE(entry->GetDigitData({&values}, {}));
  EXPECT_EQ(Values(values), (std::vector<int32_t>{2, 4, -1}));
}

// The type is the one expected for the whole entry: both columns share it, so one unsuitable
// number in a makes b real as well.
struct FromListsCase {
  const char* name;
  std::vector<float> a, b;
  int32_t type;
};

class ArraysToSingleEntry : public ::testing::TestWithParam<FromListsCase> {};

TEST_P(ArraysToSingleEntry, ChoosesIntegerOnlyForWholeNumbers) {
  const FromListsCase& c = GetParam();
  auto entry = TSingleEntry::ArraysToSingleEntry(Lists({c.a, c.b}).pointers);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->FFieldType, c.type);
  EXPECT_EQ(entry->FArraySize, 2);
  // The entry is built from bare lists and has no field behind it, so code that handles it must
  // not count on FSingleField.
  EXPECT_EQ(entry->FSingleField, nullptr);
  TFloatListar ga(0), gb(0);
  ASSERT_TRUE(entry->GetXYData({&ga, &gb}));
  for (size_t i = 0; i < c.a.size(); ++i) {
    // An integer entry gives back the rounded number, so 2.000001 returns as 2; a real entry gives
    // back exactly what went in.
    EXPECT_EQ(ga.GetData(i + 1), c.type == ftv::Integer ? std::nearbyint(c.a[i]) : c.a[i]);
    EXPECT_EQ(gb.GetData(i + 1), c.b[i]);
  }
}

// A tiny deviation such as 2.000001 still counts as whole. A fraction, an undefined cell, or a
// number above the 32-bit limit of 2147483647, such as 3e9, makes the entry real, since an integer
// cell could not keep it.
INSTANTIATE_TEST_SUITE_P(Lists, ArraysToSingleEntry,
                         ::testing::Values(FromListsCase{"NearlyWhole", {1, 2.000001f}, {3, 4}, ftv::Integer},
                                           FromListsCase{"Fraction", {1, 2.5f}, {3, 4}, ftv::Real},
                                           FromListsCase{"Zero", {0, -7}, {3, 4}, ftv::Integer},
                                           FromListsCase{"Undefined", {1, U}, {3, 4}, ftv::Real},
                                           FromListsCase{"BeyondIntegers", {1, 3e9f}, {3, 4}, ftv::Real}),
                         CaseName);

// The scripted presenter takes the message boxes and records them, so the test runs without a
// window. Three calls leave two messages: a request without any list gives nil silently.
TEST(ArraysToSingleEntry, BadListsGiveNilWithAMessage) {
  auto messages = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(messages);
  EXPECT_EQ(TSingleEntry::ArraysToSingleEntry(Lists({{}, {}}).pointers), nullptr);
  EXPECT_EQ(TSingleEntry::ArraysToSingleEntry(Lists({{1}, {1, 2}}).pointers), nullptr);
  EXPECT_EQ(TSingleEntry::ArraysToSingleEntry({}), nullptr);
  const auto requests = messages->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Text, "The graphic is empty!");
  EXPECT_EQ(requests[0].DlgType, mtError);
  EXPECT_EQ(requests[1].Text, "System error - arrays sizes are disagree! Please, call to supplier!");
}

// The undefined cell counts as the lowest: first when ascending, last when descending. The y
// column and the atoms must travel with their row.
TEST(SortArray, OrdersRowsWithUndefinedLowestAndMovesTheirAtoms) {
  for (const bool ascending : {true, false}) {
    auto entry = ArrayOf(ftv::Real, {{2, U, 1}, {20, 0, 10}}, false, true);
    for (uint16_t r = 1; r <= 3; ++r) {
      // The atom list of each row gets the row's starting number, so the atoms read after the sort
      // spell out the permutation: ascending order 2, 3, 1 means that the undefined row came
      // first.
      entry->FRowAtoms[r - 1]->ReDim(1);
      entry->FRowAtoms[r - 1]->PutData(1, r);
    }
    entry->SortArray(1, ascending, false);
    TFloatListar x(0), y(0);
    ASSERT_TRUE(entry->GetXYData({&x, &y}));
    std::vector<uint16_t> atoms;
    for (const auto& a : entry->FRowAtoms) atoms.push_back(a->GetData(1));
    if (ascending) {
      EXPECT_EQ(Values(x), (std::vector<float>{U, 1, 2}));
      EXPECT_EQ(Values(y), (std::vector<float>{0, 10, 20}));
      EXPECT_EQ(atoms, (std::vector<uint16_t>{2, 3, 1}));
    } else {
      EXPECT_EQ(Values(x), (std::vector<float>{2, 1, U}));
      EXPECT_EQ(atoms, (std::vector<uint16_t>{1, 3, 2}));
    }
  }
}

TEST(SortArray, SortsTextRowsByTheChosenColumnWithTheirAtoms) {
  auto entry = MakeEntry(ftv::ANSIString, 2, false, true);
  for (const char* row : {"B", "b", "a"}) {
    entry->AddEmptyRow();
    // FStrings is flat with two strings a row here, so row r starts at 2 * (r - 1) and its second
    // column follows.
    const int32_t first = 2 * (entry->NRow() - 1);
    entry->FStrings->SetStrings(first, "x");
    entry->FStrings->SetStrings(first + 1, row);
    // The row's atom list hangs on its first string. Its length is set to the character code of
    // the sorted text, 66 for B, which identifies the row after a move.
    entry->FStrings->Objects(first).As<TListar>()->ReDim(static_cast<uint32_t>(row[0]));
  }
  const auto column = [&entry] {
    return std::vector<AnsiString>{entry->FStrings->Strings(1), entry->FStrings->Strings(3),
                                   entry->FStrings->Strings(5)};
  };
  // Rows that compare equal keep their order, so B stays ahead of b.
  entry->SortArray(2, true, false);  // B and b are equal without case
  EXPECT_EQ(column(), (std::vector<AnsiString>{"a", "B", "b"}));
  EXPECT_EQ(entry->FStrings->Objects(0).As<TListar>()->MaxIndex(), static_cast<uint32_t>('a'));
  // The last argument turns case on. Lower case then comes first, which is not the order of the
  // character codes, where B (66) would precede b (98).
  entry->SortArray(2, true, true);
  EXPECT_EQ(column(), (std::vector<AnsiString>{"a", "b", "B"}));
  EXPECT_EQ(entry->FStrings->Objects(4).As<TListar>()->MaxIndex(), static_cast<uint32_t>('B'));
  entry->SortArray(2, false, true);
  EXPECT_EQ(column(), (std::vector<AnsiString>{"B", "b", "a"}));
  entry->SortArray(3, true, true);  // no such column: unchanged
  EXPECT_EQ(column(), (std::vector<AnsiString>{"B", "b", "a"}));
}

// The points lie on y = 10x, so the spline must have the slope 10 and no square or cubic part.
// Given out of order, they also show that sorting comes before the coefficients.
TEST(CreateSpline, SortsTheRowsAndFillsTheCoefficients) {
  auto entry = ArrayOf(ftv::Real, {{3, 1, 4, 2}, {30, 10, 40, 20}});
  TFloatListar x(0), y(0), b(0), c(0), d(0);
  ASSERT_TRUE(entry->CreateSpline(&x, &y, &b, &c, &d));
  EXPECT_EQ(Values(x), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(Values(y), (std::vector<float>{10, 20, 30, 40}));
  ASSERT_EQ(b.MaxIndex(), 4u);
  // Four points make three segments. The lists have a fourth slot, whose content is not tested.
  for (uint32_t i = 1; i <= 3; ++i) {
    EXPECT_NEAR(b.GetData(i), 10, 1e-4);
    EXPECT_NEAR(c.GetData(i), 0, 1e-4);
    EXPECT_NEAR(d.GetData(i), 0, 1e-4);
  }
  TFloatListar stored(0), unused(0);
  ASSERT_TRUE(entry->GetXYData({&stored, &unused}));
  EXPECT_EQ(Values(stored), (std::vector<float>{1, 2, 3, 4})) << "the value itself is sorted";

  // Two rows are too few, while the packed value below succeeds with three. An array of three
  // columns is refused too, and so is a missing coefficient list.
  auto twoRows = ArrayOf(ftv::Real, {{1, 2}, {3, 4}});
  EXPECT_FALSE(twoRows->CreateSpline(&x, &y, &b, &c, &d));
  auto threeColumns = ArrayOf(ftv::Real, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  EXPECT_FALSE(threeColumns->CreateSpline(&x, &y, &b, &c, &d));
  EXPECT_FALSE(entry->CreateSpline(&x, &y, &b, &c, nullptr));

  auto packed = MakeEntry(ftv::PackedArray);
  packed->SetXYData(Lists({{1, 2, 3}, {10, 20, 30}}).pointers);
  ASSERT_TRUE(packed->CreateSpline(&x, &y, &b, &c, &d));
  EXPECT_EQ(Values(y), (std::vector<float>{10, 20, 30}));
}

struct SpectrumCase {
  const char* name;
  TSpectrumType kind;
  int columns;
  TColor color;
  bool (*isKind)(const TSpectrum*);
};

// An instantiation such as Is<TSplineSpectrum> is a plain function and fits the isKind pointer of
// the case table. The dynamic_cast accepts derived classes as well.
template <class T>
bool Is(const TSpectrum* s) {
  return dynamic_cast<const T*>(s) != nullptr;
}

class CreateSpectrum : public ::testing::TestWithParam<SpectrumCase> {};

TEST_P(CreateSpectrum, MakesTheKindNamedAfterTheField) {
  const SpectrumCase& c = GetParam();
  TSingleBase field;
  // The name given here must come back as the spectrum's GraphicName. The field is declared before
  // the entry that points to it and is therefore destroyed after it.
  field.FieldName = "IR spectrum";
  field.FieldType = ftv::Real;
  field.ArraySize = c.columns;
  TSingleEntry entry(&field, ftv::Real, c.columns, false, false, nullptr);
  // All columns start as 1 to 4; the first is then replaced by rising values that serve as x, or
  // as the only data of the one-column histogram.
  std::vector<std::vector<float>> columns(static_cast<size_t>(c.columns), {1, 2, 3, 4});
  columns[0] = {100, 200, 300, 400};
  entry.SetXYData(Lists(columns).pointers);

  auto spectrum = entry.CreateSpectrum(c.kind);
  ASSERT_NE(spectrum, nullptr);
  EXPECT_TRUE(c.isKind(spectrum.get()));
  EXPECT_EQ(spectrum->GraphicName(), "IR spectrum");
  EXPECT_EQ(spectrum->Color(), c.color);
  EXPECT_EQ(spectrum->ZValue(), U);
  EXPECT_FALSE(spectrum->IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CreateSpectrum,
    ::testing::Values(SpectrumCase{"Spline", stSpline, 2, clBlack, Is<TSplineSpectrum>},
                      SpectrumCase{"LeastSquares", stLSLine, 2, clBlack, Is<TLSSpectrum>},
                      SpectrumCase{"Contour", stContour, 3, clBlack, Is<TContourSpectrum>},
                      SpectrumCase{"Histogram", stHistogram, 1, clBlue, Is<THistogramSpectrum>},
                      SpectrumCase{"Peaks", stPeak, 2, clBlack, Is<TLineSpectrum>}),
    CaseName);

// No spectrum is made for these kinds, so callers must be ready for a null result.
TEST(CreateSpectrum, OtherKindsGiveNil) {
  auto entry = ArrayOf(ftv::Real, {{1, 2}, {3, 4}});
  for (const TSpectrumType kind : {stFunction, stAny, stHistoDistribution, stBoxPlot})
    EXPECT_EQ(entry->CreateSpectrum(kind), nullptr) << static_cast<int>(kind);
}

// Cells are numbered 100 * row + position, with the position counted from 1 across both ends of
// the columns: row 1 runs from 101 to 104, and row 15 begins with 1501. The third atom of row 3 is
// 303 by the same rule.
TEST(FillTest, FillsFifteenCountedRows) {
  auto entry = MakeEntry(ftv::Real, 2, true, true);
  entry->FillTest();
  ASSERT_EQ(entry->NRow(), 15);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 1, 0), 101);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 1, 1), 102);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 1, 3), 104);
  EXPECT_EQ(RowCell<float>(*entry->FRows, 15, 0), 1501);
  ASSERT_EQ(entry->FRowAtoms[2]->MaxIndex(), 3u);
  EXPECT_EQ(entry->FRowAtoms[2]->GetData(3), 303);
  EXPECT_EQ(entry->FUnitMeasure[1], 2);

  auto single = MakeEntry(ftv::Real, 0, true, true);
  single->FillTest();
  EXPECT_EQ(single->FR[0], 10);
  EXPECT_EQ(single->FR[1], 11);
  EXPECT_EQ(single->FAAss->MaxIndex(), 3u);
  // A single text gets no sample content and stays an empty string.
  auto text = MakeEntry(ftv::ANSIString);
  text->FillTest();
  EXPECT_EQ(text->FS[0], "");
}

}  // namespace
