// The formula, number, calculated-value and date searches, each over small records made for the
// case: which values a query finds.
#include "search/numbersearch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "engine/indexquery.h"
#include "molecule/elements.h"
#include "molecule/formula.h"
#include "platform/rtl/stringlist.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/tests/molecules.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

// An undefined bound leaves that side of a query open, and an undefined stored value stands for an
// empty field. The real and the integer form are separate constants, so each goes with values of
// its own type.
constexpr double U = UndefReal;
constexpr int32_t UI = UndefInteger;
// The fixed fields take numbers 0 to 2, so the first field added to a list gets number 3.
constexpr int32_t TestField = 3;

// A field list of the three fixed fields and field 3 of the given shape.
std::unique_ptr<TFullDBContent> FieldList(int32_t FieldType, int ArraySize = 0, bool IsRange = false,
                                          const AnsiString& Equation = {}) {
  // ArraySize 0 gives a field with a single value; a larger one gives an array field with that
  // many cells in a row. The list comes back ready for a search object, which takes its field from
  // GetItem(TestField).
  auto list = std::make_unique<TFullDBContent>();
  TSingleBase field;
  field.FieldName = "Tested";
  field.FieldType = FieldType;
  field.ArraySize = static_cast<uint8_t>(ArraySize);
  field.TypeFlag = IsRange ? tfRange : 0;
  field.ThisID = 5001;
  field.Equation = Equation;
  list->Add(&field);
  // References are compiled against the fields that the list holds at this moment. An equation
  // that names a field added later has to be compiled again after that field is in the list.
  if (!Equation.empty()) {
    TSingleBase* added = list->GetItem(TestField);
    added->SimpleEquation = Equation;
    CompileFieldReferences(added->SimpleEquation, *list);
  }
  return list;
}

// Callers make a new record for each tested value, so nothing stored for one value can decide the
// next. Its fields start empty, which the cases with no rows rely on.
std::unique_ptr<TFullEntryContent> Record(TFullDBContent& List) {
  return std::make_unique<TFullEntryContent>(&List, nullptr, 0, 0);
}

// "C6H5Cl" as a gross-formula record.
TFormula Formula(const std::string& Text) {
  // The braces zero the record, so ND starts at 0 and serves as both the next free slot and the
  // final count. "C6H5Cl" fills three slots: C with 6, H with 5, and Cl with 1 because no digits
  // follow it. A symbol written twice would take two slots, as nothing is added up here.
  TFormula f{};
  for (size_t i = 0; i < Text.size();) {
    size_t end = i + 1;
    while (end < Text.size() && std::islower(static_cast<unsigned char>(Text[end]))) ++end;
    // A symbol is one character plus the lowercase letters after it, so "Cl" stays whole while
    // "CH" splits into C and H. The text is not checked: it has to begin with a symbol, and blanks
    // would be taken as symbols.
    const std::string symbol = Text.substr(i, end - i);
    int n = 0;
    for (i = end; i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i])); ++i)
      n = n * 10 + (Text[i] - '0');
    f.EList[f.ND] = static_cast<uint8_t>(TAtomTableLookups::PositionOfAtom(symbol));
    // A count of 0 means that no digits were read, so a written 0 would also be stored as 1.
    f.ENumber[f.ND] = static_cast<uint16_t>(n == 0 ? 1 : n);
    ++f.ND;
  }
  return f;
}

// ---- Element groups ----

struct TGroupCodeCase {
  const char* Name;
  int32_t Min, Max, Code;
};

class GroupRangeCodeCase : public ::testing::TestWithParam<TGroupCodeCase> {};

// The code depends on the two bounds alone, so it is tested without a field or a record.
TEST_P(GroupRangeCodeCase, Codes) {
  EXPECT_EQ(GroupRangeCode(GetParam().Min, GetParam().Max), GetParam().Code);
}

// The codes are 1 for no usable bounds, 2 for from min, 3 for up to max, 4 for inside, 5 for
// outside (min above max) and 6 for equal. Zero counts as no bound in 0 with 0 and in 0 with
// undefined, while -2 with undefined is still a from-min query.
INSTANTIATE_TEST_SUITE_P(
    Lines, GroupRangeCodeCase,
    ::testing::Values(TGroupCodeCase{"BothUndefined", UI, UI, 1}, TGroupCodeCase{"BothZero", 0, 0, 1},
                      TGroupCodeCase{"ZeroAndUndefined", 0, UI, 1}, TGroupCodeCase{"FromMin", 5, UI, 2},
                      TGroupCodeCase{"UpToMax", UI, 3, 3}, TGroupCodeCase{"UpToOneIsUpToMax", UI, 1, 3},
                      TGroupCodeCase{"NegativeMinIsFromMin", -2, UI, 2}, TGroupCodeCase{"Inside", 1, 3, 4},
                      TGroupCodeCase{"Outside", 3, 1, 5}, TGroupCodeCase{"Equal", 2, 2, 6}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The range applies to the sum of the atoms of all elements joined by "+": with "F+Cl+Br+I" from 2
// to 3, C2H4Cl2 counts 2 and is found, but C6H5Cl counts 1 and is not.
struct TLine {
  const char* Elements;
  int32_t Min, Max;
};

struct TFormulaCase {
  const char* Name;
  std::vector<TLine> Lines;
  // When false, a formula containing an element that no line names is rejected, even if every line
  // is satisfied.
  bool OthersAllowed;
  std::vector<std::string> Expected;
};

// The order matters: hits are collected in this order and compared as a whole vector, so each
// Expected list has to follow it.
const std::vector<std::string> FormulaRecords{"C6H6", "C6", "C6H5Cl", "C7H7Br", "CH4", "C2H4Cl2", "C6H12O6"};

class FormulaSearchCase : public ::testing::TestWithParam<TFormulaCase> {};

TEST_P(FormulaSearchCase, FindsTheFormulas) {
  auto list = FieldList(ftv::BruttoFormula);
  TStringList elements;
  TInt32List mins, maxs;
  for (const TLine& line : GetParam().Lines) {
    elements.Add(line.Elements);
    mins.Add(line.Min);
    maxs.Add(line.Max);
  }
  // Field 1 is the fixed formula field, so the field of type BruttoFormula that FieldList adds
  // plays no part in the search.
  TBruttoFormulaSearch search(list->GetItem(1));
  search.SetQuery(elements, mins, maxs, GetParam().OthersAllowed);
  std::vector<std::string> found;
  for (const std::string& text : FormulaRecords) {
    auto record = Record(*list);
    *record->GetEntryContent(1)->FFormula = Formula(text);
    float rFactor = 0;
    if (search.ExecuteSearch(*record, 1, rFactor)) found.push_back(text);
    // Checked for hits and misses alike: rFactor goes in as 0, so the search has to set it to
    // undefined even when it rejects the record.
    EXPECT_TRUE(IsUndefReal(rFactor));
  }
  EXPECT_EQ(found, GetParam().Expected);
}

// A min above the max asks for counts outside the two, bounds excluded: 6 and 2 for carbon find
// C7H7Br (7) and CH4 (1), but neither C6 nor C2H4Cl2. An undefined min with max 1 also accepts
// formulas without the element. A min of 0 with no max means that the element must be absent,
// whereas -1 with no max accepts every record.
INSTANTIATE_TEST_SUITE_P(
    Groups, FormulaSearchCase,
    ::testing::Values(
        TFormulaCase{"SixCarbonsOthersAllowed", {{"C", 6, 6}}, true, {"C6H6", "C6", "C6H5Cl", "C6H12O6"}},
        TFormulaCase{"SixCarbonsOthersForbidden", {{"C", 6, 6}}, false, {"C6"}},
        TFormulaCase{"BenzeneNeedsAHydrogenLine", {{"C", 6, 6}, {"H", 6, 6}}, false, {"C6H6"}},
        TFormulaCase{"ChlorineOrBromine", {{"Cl+Br", 1, UI}}, true, {"C6H5Cl", "C7H7Br", "C2H4Cl2"}},
        TFormulaCase{"UnknownSymbolDropped", {{" C + Xq ", 6, 6}}, true, {"C6H6", "C6", "C6H5Cl", "C6H12O6"}},
        TFormulaCase{"UndefinedMinUpToOne",
                     {{"Cl", UI, 1}},
                     true,
                     {"C6H6", "C6", "C6H5Cl", "C7H7Br", "CH4", "C6H12O6"}},
        TFormulaCase{"NegativeMinNoMax", {{"O", -1, UI}}, true, FormulaRecords},
        TFormulaCase{
            "NoBromine", {{"Br", 0, UI}}, true, {"C6H6", "C6", "C6H5Cl", "CH4", "C2H4Cl2", "C6H12O6"}},
        TFormulaCase{"CarbonsOutsideTwoToSix", {{"C", 6, 2}}, true, {"C7H7Br", "CH4"}},
        TFormulaCase{"HalogensInside", {{"F+Cl+Br+I", 2, 3}}, true, {"C2H4Cl2"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Numbers ----

struct TStored {
  double Low, High;  // the value (High: the end of a range); an array's row count in Low
  bool Hit;
};

// Option matters for range fields and picks the relation between stored range and query: 0 asks
// for the stored range inside the query, 1 for the query inside the stored range, 2 for an overlap
// and 3 for no overlap.
struct TNumberCase {
  const char* Name;
  int32_t FieldType;
  int ArraySize;
  bool IsRange;
  double Min, Max;
  bool Exact;
  int32_t Option;
  std::vector<TStored> Values;
};

void Store(TSingleEntry& V, const TNumberCase& C, const TStored& S) {
  if (C.ArraySize > 0) {
    // The rows stay empty because a number query on an array field looks at how many rows there
    // are, not at what the cells hold.
    for (int r = 0; r < static_cast<int>(S.Low); ++r) V.AddEmptyRow();
  } else if (C.FieldType == ftv::Integer) {
    // RealToIntUndef is used instead of a plain cast so that an undefined real becomes the
    // undefined integer and the field still counts as empty.
    V.FL = {RealToIntUndef(S.Low), RealToIntUndef(S.High)};
  } else {
    V.FR = {static_cast<float>(S.Low), static_cast<float>(S.High)};
  }
}

class NumberSearchCase : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(NumberSearchCase, FindsTheValues) {
  const TNumberCase& c = GetParam();
  auto list = FieldList(c.FieldType, c.ArraySize, c.IsRange);
  TNumberSearch search(list->GetItem(TestField));
  // The null units list and unit -1 mean that no unit conversion is asked for. A refused query
  // stops the test here, before any record is searched with it.
  ASSERT_TRUE(search.SetQuery(c.Min, c.Max, nullptr, c.Exact, -1, c.Option));
  for (const TStored& s : c.Values) {
    auto record = Record(*list);
    Store(*record->GetEntryContent(TestField), c, s);
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), s.Hit) << s.Low << ".." << s.High;
    EXPECT_TRUE(IsUndefReal(rFactor));
  }
}

// Integer bounds are rounded first, so 4.6 to 7.4 becomes 5 to 7. Single values that are empty are
// found by up-to-max, outside and no-bounds queries, but not by from-min. An open end of a stored
// range reaches without limit: with query 10 to 20, undefined to 12 overlaps and 25 to undefined
// does not. Exchanged bounds on a range field mean the same query, not outside. Equal bounds with
// option 0 find no range here, not even 7 to 7.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberSearchCase,
    ::testing::Values(
        TNumberCase{"IntegerFromFive",
                    ftv::Integer,
                    0,
                    false,
                    5,
                    U,
                    false,
                    0,
                    {{4, U, false}, {5, U, true}, {100, U, true}, {U, U, false}}},
        TNumberCase{"IntegerUpToFiveFindsEmpty",
                    ftv::Integer,
                    0,
                    false,
                    U,
                    5,
                    false,
                    0,
                    {{5, U, true}, {6, U, false}, {-3, U, true}, {U, U, true}}},
        TNumberCase{"IntegerBoundsRounded",
                    ftv::Integer,
                    0,
                    false,
                    4.6,
                    7.4,
                    false,
                    0,
                    {{4, U, false}, {5, U, true}, {7, U, true}, {8, U, false}}},
        TNumberCase{
            "BothUndefinedFindsEmpty", ftv::Real, 0, false, U, U, false, 0, {{U, U, true}, {0, U, false}}},
        TNumberCase{"RealOutsideFindsEmpty",
                    ftv::Real,
                    0,
                    false,
                    10,
                    5,
                    false,
                    0,
                    {{11, U, true}, {4, U, true}, {7, U, false}, {10, U, false}, {U, U, true}}},
        TNumberCase{"RealExact",
                    ftv::Real,
                    0,
                    false,
                    7,
                    100,
                    true,
                    0,
                    {{7, U, true}, {7.5, U, false}, {100, U, false}}},
        TNumberCase{"RangeOverlapping",
                    ftv::Real,
                    0,
                    true,
                    10,
                    20,
                    false,
                    2,
                    {{15, 30, true}, {U, 12, true}, {21, 30, false}, {25, U, false}, {U, U, false}}},
        TNumberCase{"RangeOverlappingBoundsExchanged",
                    ftv::Real,
                    0,
                    true,
                    20,
                    10,
                    false,
                    2,
                    {{15, 30, true}, {U, 12, true}, {21, 30, false}, {25, U, false}}},
        TNumberCase{"RangeInsideQuery",
                    ftv::Real,
                    0,
                    true,
                    10,
                    20,
                    false,
                    0,
                    {{12, 18, true}, {10, 20, true}, {5, 15, false}, {U, 15, false}}},
        TNumberCase{"QueryInsideRange",
                    ftv::Real,
                    0,
                    true,
                    10,
                    20,
                    false,
                    1,
                    {{5, 25, true}, {U, 30, true}, {12, 30, false}, {U, U, false}}},
        TNumberCase{"RangeNotOverlapping",
                    ftv::Integer,
                    0,
                    true,
                    10,
                    20,
                    false,
                    3,
                    {{21, 30, true}, {U, 9, true}, {15, 30, false}, {U, U, false}}},
        TNumberCase{"RangeFromMinOverlapping",
                    ftv::Integer,
                    0,
                    true,
                    10,
                    U,
                    false,
                    2,
                    {{5, 10, true}, {U, 9, false}, {12, U, true}}},
        TNumberCase{"RangeEmptyOnly", ftv::Real, 0, true, U, U, false, 2, {{U, U, true}, {U, 3, false}}},
        TNumberCase{
            "RangeEqualNeverInside", ftv::Real, 0, true, 7, 7, false, 0, {{7, 7, false}, {5, 9, false}}},
        TNumberCase{"ArrayRowCount",
                    ftv::Real,
                    2,
                    false,
                    2,
                    3,
                    false,
                    0,
                    {{0, 0, false}, {1, 1, false}, {2, 2, true}, {3, 3, true}, {4, 4, false}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// An exact query takes its single value from the min and copies it to the max, so the undefined
// max passed in ends up as 7.
TEST(NumberSearch, ExactOptionGivesEqualCode) {
  auto list = FieldList(ftv::Real);
  TNumberSearch search(list->GetItem(TestField));
  ASSERT_TRUE(search.SetQuery(7, U, nullptr, true, -1, 0));
  EXPECT_EQ(search.CodeSearch(), 6);
  EXPECT_EQ(search.MaxValueFloat(), 7);
}

// A refusal shows in the return value of SetQuery, so tests that go on to search after a query
// that can be refused assert it first.
TEST(NumberSearch, UnusableQueriesAreRefused) {
  auto units = FieldList(ftv::RealUnits);
  TNumberSearch search(units->GetItem(TestField));
  EXPECT_FALSE(search.SetQuery(1, 2, nullptr, false, 1, 0)) << "units field without units list";
  EXPECT_FALSE(search.SetQuery(std::nan(""), 2, nullptr, false, -1, 0)) << "not a number";
}

TEST(NumberSearch, RealWithUnitsIsComparedInTheQueryUnit) {
  ScratchFolder folder;
  // Each line starts with the unit's number, which is what the query and the stored value refer
  // to. The 273.15 is the offset of Kelvin from Celsius.
  TListMain temperatures(folder.Write("temp.lde", "1 1 0 Celsius\r\n2 1 273.15 Kelvin\r\n"), ltEnumerated);
  auto list = FieldList(ftv::RealUnits);
  TNumberSearch search(list->GetItem(TestField));
  ASSERT_TRUE(search.SetQuery(298, 299, &temperatures, false, 2, 0));  // Kelvin
  // 25 in unit 1 becomes 25 + 273.15 = 298.15 and lies within 298 to 299, while 30 becomes 303.15
  // and falls outside. The same 25 stored in Kelvin needs no conversion and misses, which shows
  // that the unit stored with each value counts.
  struct {
    float Value;
    int32_t Unit;
    bool Hit;
  } const values[] = {{25, 1, true}, {25, 2, false}, {298.5f, 2, true}, {30, 1, false}};
  for (const auto& v : values) {
    auto record = Record(*list);
    TSingleEntry& value = *record->GetEntryContent(TestField);
    value.FR[0] = v.Value;
    value.FUnitMeasure[0] = v.Unit;
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), v.Hit) << v.Value << " in unit " << v.Unit;
  }
}

struct TIndexCase {
  const char* Name;
  double Min, Max;
  std::optional<std::pair<int32_t, int32_t>> Run;  // none: the index cannot answer
};

class NumberIndexQueryCase : public ::testing::TestWithParam<TIndexCase> {};

TEST_P(NumberIndexQueryCase, GivesTheRunOfIntegers) {
  auto list = FieldList(ftv::Integer);
  TNumberSearch search(list->GetItem(TestField));
  ASSERT_TRUE(search.SetQuery(GetParam().Min, GetParam().Max, nullptr, false, -1, 0));
  TIndexQuery query;
  search.FillIndexQuery(query);
  // Kind Other tells the engine that the index cannot answer this query. The bounds are then not
  // examined.
  if (!GetParam().Run) {
    EXPECT_EQ(query.Kind, TIndexQueryKind::Other);
    return;
  }
  EXPECT_EQ(query.Kind, TIndexQueryKind::Number);
  EXPECT_EQ(query.MinValueInteger, GetParam().Run->first);
  EXPECT_EQ(query.MaxValueInteger, GetParam().Run->second);
}

// An open side of a query becomes the end of the int32_t range, because the index is asked for one
// run with two definite ends. From 5 gives 5 to Highest, and up to 5 gives Lowest to 5.
constexpr int32_t Lowest = std::numeric_limits<int32_t>::min(), Highest = std::numeric_limits<int32_t>::max();

// An empty query is a run holding just the undefined integer. Outside 9 and 2 would need two
// separate runs, below 2 and above 9, which one pair of bounds cannot express.
INSTANTIATE_TEST_SUITE_P(Runs, NumberIndexQueryCase,
                         ::testing::Values(TIndexCase{"Empty", U, U, std::pair{UI, UI}},
                                           TIndexCase{"FromMin", 5, U, std::pair{5, Highest}},
                                           TIndexCase{"UpToMaxWithEmpty", U, 5, std::pair{Lowest, 5}},
                                           TIndexCase{"Inside", 2, 9, std::pair{2, 9}},
                                           TIndexCase{"Equal", 4, 4, std::pair{4, 4}},
                                           TIndexCase{"OutsideNotAnswered", 9, 2, std::nullopt}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Calculated values ----

TEST(CalculatedSearch, FormulaEquationIsSearchedByElementGroups) {
  // The equation yields the formula of the structure in field 0, so the element lines carry the
  // query and the two number bounds are left undefined.
  auto list = FieldList(ftv::Calculated, 0, false, "BRUTTOFORMULA[0]");
  TCalculatedSearch search(list->GetItem(TestField));
  TStringList elements;
  elements.Add("O+S");
  TInt32List mins, maxs;
  mins.Add(1);
  maxs.Add(UI);
  ASSERT_TRUE(search.SetQuery(U, U, false, elements, &mins, &maxs, true));
  // Ethanol has one oxygen and no sulfur, so its sum for "O+S" is 1 and meets the min; benzene has
  // neither and gives 0.
  for (const auto& [molecule, hit] : {std::pair{Ethanol(), true}, std::pair{Benzene(), false}}) {
    auto record = Record(*list);
    record->GetEntryContent(0)->FMolecule->MoleculeCopy(molecule.get());
    record->GetEntryContent(0)->FMolecule->DetermineFormula();
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), hit);
  }
}

TEST(CalculatedSearch, OtherEquationIsSearchedByItsValue) {
  // "Source" is not yet in the list when FieldList compiles this equation, so the reference cannot
  // be resolved there.
  auto list = FieldList(ftv::Calculated, 0, false, "Source*2");
  TSingleBase source;
  source.FieldName = "Source";
  source.FieldType = ftv::Real;
  list->Add(&source);
  TSingleBase* calculated = list->GetItem(TestField);
  // Compiling rewrites SimpleEquation in place, so it is first reset to the original text. It is
  // then compiled against the list that now holds Source as field 4, before the search object is
  // made from the field.
  calculated->SimpleEquation = calculated->Equation;
  CompileFieldReferences(calculated->SimpleEquation, *list);
  TCalculatedSearch search(calculated);
  TStringList none;
  ASSERT_TRUE(search.SetQuery(10, 20, false, none, nullptr, nullptr, true));
  // The doubled value is what is compared with 10 to 20: 6 gives 12 and is found, 4 gives 8 and 11
  // gives 22, which are not. An undefined source has no value to compare and misses a query with
  // both bounds set.
  struct {
    float Source;
    bool Hit;
  } const values[] = {{6, true}, {4, false}, {11, false}, {static_cast<float>(U), false}};
  for (const auto& v : values) {
    auto record = Record(*list);
    record->GetEntryContent(TestField + 1)->FR[0] = v.Source;
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), v.Hit) << v.Source;
  }
  // A value that cannot be computed is undefined: "up to max" and "empty" find it.
  ASSERT_TRUE(search.SetQuery(U, U, false, none, nullptr, nullptr, true));
  auto record = Record(*list);
  record->GetEntryContent(TestField + 1)->FR[0] = UndefReal;
  float rFactor = 0;
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
}

// ---- Dates ----

constexpr double Y2000 = 36526, Y2010 = 40179;  // 2000-01-01, 2010-01-01

// Dates are day numbers with the time of day as the fraction, so adding 1 moves one day on and
// 0.75 is 18:00.
struct TDateCase {
  const char* Name;
  double From, To;
  bool Exact;
  std::vector<std::pair<double, bool>> Dates;
};

class DateSearchCase : public ::testing::TestWithParam<TDateCase> {};

TEST_P(DateSearchCase, FindsTheDates) {
  auto list = FieldList(ftv::Date);
  TDateSearch search(list->GetItem(TestField));
  search.SetQuery(GetParam().From, GetParam().To, GetParam().Exact);
  for (const auto& [date, hit] : GetParam().Dates) {
    auto record = Record(*list);
    record->GetEntryContent(TestField)->FD = date;
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), hit) << date;
    // Unlike the number searches, a date search reports 100, and does so whether or not the record
    // is a hit.
    EXPECT_EQ(rFactor, 100);
  }
}

// A From later than To asks for dates outside the two, but here an empty date is not found, unlike
// with numbers. Bounds include the time of day: up to 2000-01-01 rejects noon of that day
// (36526.5). Day number 0 and fractions below 1 are neither empty nor found by an up-to query. An
// exact query drops the time on both sides: 36526.75 finds 36526.2 but neither 36527.1 nor
// 36525.9.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateSearchCase,
    ::testing::Values(
        TDateCase{"FromAfterToFindsOutside",
                  Y2010,
                  Y2000,
                  false,
                  {{Y2010 + 5, true}, {Y2000 - 5, true}, {Y2000 + 100, false}, {0, false}, {U, false}}},
        TDateCase{"Inside", Y2000, Y2010, false, {{Y2000, true}, {Y2000 + 100, true}, {Y2010 + 1, false}}},
        TDateCase{"UpToTo", U, Y2000, false, {{Y2000 - 100, true}, {Y2000 + 0.5, false}, {0.5, false}}},
        TDateCase{
            "NoBoundsFindsOnlyEmpty", U, U, false, {{U, true}, {0, false}, {0.25, false}, {Y2000, false}}},
        TDateCase{"ExactComparesWholeDays",
                  Y2000 + 0.75,
                  U,
                  true,
                  {{Y2000, true}, {Y2000 + 0.2, true}, {Y2000 + 1.1, false}, {Y2000 - 0.1, false}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(DateSearch, ArrayCellsAreTestedUntilOneIsFound) {
  auto list = FieldList(ftv::Date, 2);
  TDateSearch search(list->GetItem(TestField));
  search.SetQuery(Y2010, Y2010 + 400, false);
  auto record = Record(*list);
  TSingleEntry& value = *record->GetEntryContent(TestField);
  float rFactor = 0;
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor)) << "no rows";
  // Just the last cell lies within the query, so the search has to go past a date that is too
  // early, a 0 and an undefined cell, and on into the second row, before it finds a hit.
  const double rows[][2] = {{Y2000, 0}, {U, Y2010 + 3}};
  for (const auto& row : rows) {
    value.AddEmptyRow();
    // FNRow is the number of rows, so it addresses the row just added. Because row is a reference
    // to an array, sizeof gives the size of both doubles, not that of a pointer.
    std::memcpy(value.FRows->ItemPtr(value.FNRow), row, sizeof row);
  }
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
  // The second row contains an undefined cell, yet a query for empty dates does not find the
  // record: for an array field, empty means that there are no rows.
  search.SetQuery(U, U, false);
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor)) << "a record with rows is not empty";
}

}  // namespace
