// The array (peak table), point and simple searches over small number tables.
#include "search/arraysearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

// The index of the field that FieldList adds. It relies on a new list already holding three
// fields, 0 to 2.
constexpr int32_t TestField = 3;
constexpr float U = UndefReal;
using TRows = std::vector<std::vector<float>>;

std::unique_ptr<TFullDBContent> FieldList(int Columns, int32_t FieldType = ftv::Real) {
  auto list = std::make_unique<TFullDBContent>();
  TSingleBase field;
  field.FieldName = "Peaks";
  field.FieldType = FieldType;
  field.ArraySize = static_cast<uint8_t>(Columns);
  field.ThisID = 5001;
  list->Add(&field);
  return list;
}

std::unique_ptr<TFullEntryContent> Table(TFullDBContent& List, const TRows& Rows) {
  auto record = std::make_unique<TFullEntryContent>(&List, nullptr, 0, 0);
  TSingleEntry& value = *record->GetEntryContent(TestField);
  for (const auto& row : Rows) {
    value.AddEmptyRow();
    // After AddEmptyRow, FNRow is the number of the new row, as ItemPtr counts from 1. The copy is
    // as long as the given row, which must not have more values than the field has columns.
    std::memcpy(value.FRows->ItemPtr(value.FNRow), row.data(), row.size() * sizeof(float));
  }
  return record;
}

// One list a column of Rows.
std::vector<std::unique_ptr<TFloatListar>> Columns(const TRows& Rows, size_t N) {
  std::vector<std::unique_ptr<TFloatListar>> columns;
  for (size_t c = 0; c < N; ++c) {
    columns.push_back(std::make_unique<TFloatListar>(static_cast<uint32_t>(Rows.size())));
    // PutData counts from 1, so row r goes to r + 1. Each row needs at least N values.
    for (size_t r = 0; r < Rows.size(); ++r)
      columns.back()->PutData(static_cast<uint32_t>(r + 1), Rows[r][c]);
  }
  return columns;
}

TColumnValues All(float V) {
  TColumnValues values;
  values.fill(V);
  return values;
}

// A peak-table query of points (lower = upper value) with the given weights.
struct TPeakQuery {
  std::vector<std::unique_ptr<TFloatListar>> Lists;
  // Points into Lists, so a query must stay alive as long as its View is in use.
  std::vector<const TVirtArray*> View;
  TPeakQuery(const TRows& Rows, size_t N) : Lists(Columns(Rows, N)) {
    for (const auto& l : Lists) View.push_back(l.get());
  }
};

// Passes the same lists as lower and upper values, which makes each query peak a point. By default
// there is no window and both limits are 100.
int32_t SetPeaks(TArraySearch& Search, const TPeakQuery& Query, const TColumnValues& Weights,
                 int32_t PointMatch, float MinRFactor = 100, float MinPerCent = 100,
                 const TColumnValues& Low = All(U), const TColumnValues& High = All(U)) {
  return Search.SetQuery(Low, High, Weights, MinRFactor, MinPerCent, nullptr, -1, PointMatch, Query.View,
                         Query.View);
}

TEST(ArraySearch, NegativeWeightMatchesOnlyTheSameValue) {
  auto list = FieldList(1);
  TArraySearch search(list->GetItem(TestField));
  const TPeakQuery query({{10}}, 1);
  ASSERT_EQ(SetPeaks(search, query, All(-1), 0), 0);
  // One equal row among others is enough for a hit, and a table without rows is none.
  struct {
    TRows Rows;
    bool Hit;
  } const records[] = {{{{10}}, true}, {{{10.5f}}, false}, {{{9}, {10}}, true}, {{}, false}};
  for (const auto& r : records) {
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*Table(*list, r.Rows), TestField, rFactor), r.Hit) << r.Rows.size();
  }
}

TEST(ArraySearch, PointToPointTakesEachRecordPeakOnce) {
  auto list = FieldList(1);
  auto record = Table(*list, {{100}, {103}});
  const TPeakQuery query({{100}, {100}}, 1);
  TArraySearch once(list->GetItem(TestField)), shared(list->GetItem(TestField));
  // The two searches differ only in PointMatch: with 0 a record peak is used up by its match, with
  // 1 several query peaks may share it.
  ASSERT_EQ(SetPeaks(once, query, All(1), 0), 0);
  ASSERT_EQ(SetPeaks(shared, query, All(1), 1), 0);
  float onceR = 0, sharedR = 0;
  EXPECT_TRUE(once.ExecuteSearch(*record, TestField, onceR));
  EXPECT_TRUE(shared.ExecuteSearch(*record, TestField, sharedR));
  EXPECT_EQ(once.Match(0), 0);
  EXPECT_EQ(once.Match(1), 1) << "the second query peak takes the other record peak";
  EXPECT_EQ(shared.Match(0), 0);
  EXPECT_EQ(shared.Match(1), 0) << "both query peaks take the nearest record peak";
  // Distances 0 and 3 over the weights of the matched record peaks (100 + 103) and the query's (200).
  EXPECT_NEAR(onceR, 300.0 / 403.0, 1e-5);
  EXPECT_EQ(sharedR, 0) << "both at distance 0, every row matched";
}

TEST(ArraySearch, IdenticalTablesGiveZero) {
  auto list = FieldList(2);
  const TRows peaks{{100, 5}, {200, 7}, {300, 1}};
  const TPeakQuery query(peaks, 2);
  TArraySearch search(list->GetItem(TestField));
  ASSERT_EQ(SetPeaks(search, query, All(1), 0, 0.5f), 0);
  // Starts away from 0, so that the check below passes only if the search writes the result.
  float rFactor = 100;
  EXPECT_TRUE(search.ExecuteSearch(*Table(*list, peaks), TestField, rFactor));
  EXPECT_EQ(rFactor, 0);
  // One record peak more: still distance 0, the tie-break counts the unmatched row.
  EXPECT_TRUE(
      search.ExecuteSearch(*Table(*list, {{100, 5}, {200, 7}, {300, 1}, {400, 2}}), TestField, rFactor));
  EXPECT_FLOAT_EQ(rFactor, 0.01f);
  EXPECT_FALSE(search.ExecuteSearch(*Table(*list, {{100, 5}, {210, 7}, {300, 1}}), TestField, rFactor))
      << "a shifted peak is beyond the limit 0.5";
}

TEST(ArraySearch, WindowsAndQueryCodes) {
  auto list = FieldList(1);
  TArraySearch search(list->GetItem(TestField));
  const TPeakQuery query({{100}, {200}}, 1);
  TColumnValues low = All(U), high = All(U);
  low[0] = 150;
  ASSERT_EQ(SetPeaks(search, query, All(1), 0, 100, 100, low, high), 0);
  EXPECT_EQ(search.QueryRows(), 1) << "the query peak below the window is left out";
  float rFactor = 0;
  EXPECT_TRUE(search.ExecuteSearch(*Table(*list, {{50}, {200}}), TestField, rFactor));
  EXPECT_EQ(rFactor, 0) << "the record peak below the window is left out too";
  // The window is now 150..150 and contains neither 100 nor 200. A query left without rows gives
  // -2, while one without columns gives -1.
  high[0] = 150;
  EXPECT_EQ(SetPeaks(search, query, All(1), 0, 100, 100, low, high), -2);
  const std::vector<const TVirtArray*> missing;
  EXPECT_EQ(search.SetQuery(All(U), All(U), All(1), 1, 100, nullptr, -1, 0, missing, missing), -1);
}

TEST(ArraySearch, RealWithUnitsIsComparedInTheQueryUnit) {
  ScratchFolder folder;
  TListMain units(folder.Write("shift.lde", "1 1 0 ppm\r\n2 1000 0 ppb\r\n"), ltEnumerated);
  // Were the units equal, the converted and the bare number below would be the same value and
  // could not be told apart.
  ASSERT_NE(units.Recalculate(1, 2, 1), 1) << "the units differ";
  auto list = FieldList(1, ftv::RealUnits);
  TArraySearch search(list->GetItem(TestField));
  const TPeakQuery query({{7260}}, 1);  // in unit 2
  // The limit of 0.01 leaves room for rounding in the conversion but not for a value in the wrong
  // unit.
  ASSERT_EQ(search.SetQuery(All(U), All(U), All(1), 0.01f, 100, &units, 2, 0, query.View, query.View), 0);
  // The same peak stored in unit 1 is found, the bare number in unit 1 is not.
  for (const auto& [stored, hit] :
       {std::pair{static_cast<float>(units.Recalculate(7260, 2, 1)), true}, std::pair{7260.0f, false}}) {
    auto record = Table(*list, {{stored}});
    // Marks the stored value as given in unit 1, so it has to be converted before it is compared
    // with the query's unit 2.
    record->GetEntryContent(TestField)->FUnitMeasure[0] = 1;
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), hit) << stored;
  }
}

TEST(SimpleSearch, ReversedBoundsFindValuesOutside) {
  auto list = FieldList(2);
  TSimpleSearch search(list->GetItem(TestField));
  TColumnValues low = All(U), high = All(U);
  EXPECT_EQ(search.SetQuery(low, high), 1) << "no bounds: an empty query";
  // With the lower bound 5 above the upper bound 3 the search looks outside 3..5: 6 and 2 are
  // hits, 4 is not. An undefined value is no hit, and one row outside is enough. The second column
  // has no bounds and does not matter.
  low[0] = 5;
  high[0] = 3;
  ASSERT_EQ(search.SetQuery(low, high), 0);
  struct {
    TRows Rows;
    bool Hit;
  } const records[] = {
      {{{4, 1}}, false}, {{{6, U}}, true}, {{{2, 9}}, true}, {{{U, 1}}, false}, {{{4, 0}, {6, 0}}, true}};
  for (const auto& r : records) {
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*Table(*list, r.Rows), TestField, rFactor), r.Hit) << r.Rows[0][0];
    // This search has no likeness to give and writes the undefined real on a miss too.
    EXPECT_TRUE(IsUndefReal(rFactor));
  }
}

// The empty query the user agreed to find: records whose field has no row, as with the point search.
TEST(SimpleSearch, AnEmptyQueryFindsTheEmptyFields) {
  auto list = FieldList(2);
  TSimpleSearch search(list->GetItem(TestField));
  ASSERT_EQ(search.SetQuery(All(U), All(U)), 1);
  float rFactor = 0;
  EXPECT_TRUE(search.ExecuteSearch(*Table(*list, {}), TestField, rFactor));
  EXPECT_FALSE(search.ExecuteSearch(*Table(*list, {{4, 1}}), TestField, rFactor));
  // A row of undefined values is still a row, so the field does not count as empty.
  EXPECT_FALSE(search.ExecuteSearch(*Table(*list, {{U, U}}), TestField, rFactor));
  // Bounds given again make it an ordinary query.
  TColumnValues low = All(U);
  low[0] = 3;
  // Only a lower bound is given, so the range is open upwards and 4 is found.
  ASSERT_EQ(search.SetQuery(low, All(U)), 0);
  EXPECT_TRUE(search.ExecuteSearch(*Table(*list, {{4, 1}}), TestField, rFactor));
  EXPECT_FALSE(search.ExecuteSearch(*Table(*list, {}), TestField, rFactor));
}

TEST(PointSearch, WritesTheAverageDeviationOnAHit) {
  auto list = FieldList(1);
  auto query = Columns({{10}, {20}}, 1);
  const std::vector<const TFloatListar*> view{query[0].get()};
  auto record = Table(*list, {{10}, {21}});
  TPointSearch search(list->GetItem(TestField));
  // Deviations 0 and 1 over the record column's spread 11.
  ASSERT_EQ(search.SetQuery(All(U), 0.05f, view), 0);
  float rFactor = 0;
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
  // The average deviation (0 + 1) / 2 is divided by the spread 21 - 10 = 11, which gives 0.0455.
  // That lies just below the limit 0.05 and above the 0.04 tried next.
  EXPECT_NEAR(rFactor, 1.0 / 22.0, 1e-6);
  ASSERT_EQ(search.SetQuery(All(U), 0.04f, view), 0);
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor));
  // A miss replaces the value left by the hit before it.
  EXPECT_TRUE(IsUndefReal(rFactor));
  ASSERT_EQ(search.SetQuery(All(2), 0.3f, view), 0);  // a given scale
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
  // The given scale 2 takes the place of the spread: 0.5 / 2 = 0.25, within the limit 0.3.
  EXPECT_NEAR(rFactor, 0.25, 1e-6);
  EXPECT_EQ(search.SetQuery(All(U), 1, {}), -1);
}

}  // namespace
