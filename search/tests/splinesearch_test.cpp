// Curve comparison: R-factors of equal, scaled, shifted and partial curves, the query's checks, and
// curves in other units.
#include "search/splinesearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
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

// FieldList adds one field to a new list and the tests reach it at index 3, so this number has to
// follow if a new list ever starts with a different number of fields.
constexpr int32_t TestField = 3;
// Stands for a window limit that is not set. Two equal limits are refused with -2 in QueryChecks,
// while two undefined ones are accepted.
constexpr float U = UndefReal;
using TCurve = std::function<float(float)>;

// Two bands on a flat line, as an absorption spectrum.
float Bands(float X) {
  // The peaks are 1 at X = 30 and 0.6 at X = 65. Both bands have practically died away at X = 0
  // and X = 100, so the ends of the curve show nothing but the baseline.
  return static_cast<float>(std::exp(-std::pow((X - 30) / 4, 2)) +
                            0.6 * std::exp(-std::pow((X - 65) / 6, 2)));
}

// An array size of 2 makes each row an X and Y pair, which is the layout that Curve copies into
// the rows.
std::unique_ptr<TFullDBContent> FieldList(int32_t FieldType = ftv::Real) {
  auto list = std::make_unique<TFullDBContent>();
  TSingleBase field;
  field.FieldName = "Spectrum";
  field.FieldType = FieldType;
  field.ArraySize = 2;
  field.ThisID = 5001;
  list->Add(&field);
  return list;
}

// The curve sampled at X = From, From + Step, ... up to To.
std::unique_ptr<TFullEntryContent> Curve(TFullDBContent& List, const TCurve& Y, float From = 0,
                                         float To = 100, float Step = 0.5f, int32_t Unit = 0) {
  auto record = std::make_unique<TFullEntryContent>(&List, nullptr, 0, 0);
  TSingleEntry& value = *record->GetEntryContent(TestField);
  // Index 1 is the second column, so the unit belongs to Y and not to X.
  value.FUnitMeasure[1] = Unit;
  // The slack of 1e-4 keeps the last point if the repeated additions end slightly above To. The
  // defaults give 201 points.
  for (float x = From; x <= To + 1e-4f; x += Step) {
    value.AddEmptyRow();
    const float row[2] = {x, Y(x)};
    // AddEmptyRow has to come first: rows count from 1, so FNRow is then the index of the row just
    // added.
    std::memcpy(value.FRows->ItemPtr(value.FNRow), row, sizeof row);
  }
  return record;
}

// The query as two parallel lists. Its default step of 1 gives 101 points against the record's
// 201, so equal curves are still sampled on different grids.
struct TQueryCurve {
  std::unique_ptr<TFloatListar> X = std::make_unique<TFloatListar>(0), Y = std::make_unique<TFloatListar>(0);
  TQueryCurve(const TCurve& F, float From = 0, float To = 100, float Step = 1) {
    for (float x = From; x <= To + 1e-4f; x += Step) {
      // Both lists grow by one before the value is stored, because MaxIndex is then the new last
      // place.
      X->ReDim(X->MaxIndex() + 1);
      Y->ReDim(Y->MaxIndex() + 1);
      X->PutData(X->MaxIndex(), x);
      Y->PutData(Y->MaxIndex(), F(x));
    }
  }
};

struct TSearchOptions {
  bool ScaleY = false;
  int32_t Baseline = 0;
  float MinPerCent = 50;
  float MinX = U, MaxX = U;
};

// The R-factor of the record against the query (limit 100: every comparable curve is a hit).
float RFactorOf(TFullDBContent& List, const TQueryCurve& Q, TFullEntryContent& Record,
                const TSearchOptions& O, bool* Hit = nullptr, const TListMain* Units = nullptr,
                int32_t Unit = -1) {
  // The Y window stays open and the limit is 100, so a miss here comes from the comparison
  // conditions, such as too little cover, and not from a strict R-factor limit.
  TSplineSearch search(List.GetItem(TestField));
  EXPECT_EQ(search.SetQuery(O.MinX, O.MaxX, U, U, 100, O.MinPerCent, Units, Unit, O.Baseline, O.ScaleY,
                            Q.X.get(), Q.Y.get()),
            0);
  float rFactor = -1;
  const bool hit = search.ExecuteSearch(Record, TestField, rFactor);
  if (Hit != nullptr) *Hit = hit;
  return rFactor;
}

TEST(SplineSearch, EqualCurveGivesZero) {
  auto list = FieldList();
  const TQueryCurve query(Bands);
  bool hit = false;
  EXPECT_NEAR(RFactorOf(*list, query, *Curve(*list, Bands), {}, &hit), 0, 0.05);
  EXPECT_TRUE(hit);
}

TEST(SplineSearch, ScaledCopyIsEqualOnlyWhenYIsNormalized) {
  auto list = FieldList();
  const TQueryCurve query(Bands);
  auto scaled = Curve(*list, [](float x) { return 3 * Bands(x); });
  EXPECT_NEAR(RFactorOf(*list, query, *scaled, {.ScaleY = true}), 0, 0.05);
  EXPECT_NEAR(RFactorOf(*list, query, *scaled, {}), 50, 0.5) << "|3y - y| over (3 + 1) times the area";
}

// The added line rises from 0.2 at X = 0 to 0.6 at X = 100. Its area of about 40 outweighs the
// 13.5 or so under the bands, which is why the uncorrected factor is large.
TEST(SplineSearch, LinearBaselineCorrection) {
  auto list = FieldList();
  const TQueryCurve query(Bands);
  auto tilted = Curve(*list, [](float x) { return Bands(x) + 0.2f + 0.004f * x; });
  const float without = RFactorOf(*list, query, *tilted, {});
  const float corrected = RFactorOf(*list, query, *tilted, {.Baseline = 1});
  EXPECT_GT(without, 20);
  EXPECT_LT(corrected, without / 5);
}

TEST(SplineSearch, PartialCoverIsNoHit) {
  auto list = FieldList();
  const TQueryCurve query(Bands);
  bool hit = true;
  RFactorOf(*list, query, *Curve(*list, Bands, 0, 20), {.MinPerCent = 50}, &hit);
  EXPECT_FALSE(hit) << "the record covers a fifth of the query's range";
  RFactorOf(*list, query, *Curve(*list, Bands, 0, 80), {.MinPerCent = 50}, &hit);
  EXPECT_TRUE(hit);
}

TEST(SplineSearch, RealWithUnitsIsComparedInTheQueryUnit) {
  ScratchFolder folder;
  TListMain units(folder.Write("absorbance.lde", "1 1 0 A\r\n2 1000 0 mA\r\n"), ltEnumerated);
  auto list = FieldList(ftv::RealUnits);
  const TQueryCurve query(Bands);  // in unit 2
  // The same curve stored in unit 1.
  auto record = Curve(
      *list, [&](float x) { return static_cast<float>(units.Recalculate(Bands(x), 2, 1)); }, 0, 100, 0.5f, 1);
  // With equal units the next check would pass even if the search ignored them.
  ASSERT_NE(units.Recalculate(1, 2, 1), 1) << "the units differ";
  EXPECT_NEAR(RFactorOf(*list, query, *record, {}, nullptr, &units, 2), 0, 0.05);
}

// The codes tested are -1 for a missing list or unequal lengths, -2 for a window of no width, -3
// for an undefined value and -6 for fewer than three points left in the window.
TEST(SplineSearch, QueryChecks) {
  auto list = FieldList();
  TSplineSearch search(list->GetItem(TestField));
  const TQueryCurve query(Bands, 0, 10);
  TFloatListar shorter(3);
  EXPECT_EQ(search.SetQuery(U, U, U, U, 1, 50, nullptr, -1, 0, false, query.X.get(), nullptr), -1);
  EXPECT_EQ(search.SetQuery(U, U, U, U, 1, 50, nullptr, -1, 0, false, query.X.get(), &shorter), -1);
  EXPECT_EQ(search.SetQuery(5, 5, U, U, 1, 50, nullptr, -1, 0, false, query.X.get(), query.Y.get()), -2);
  EXPECT_EQ(search.SetQuery(U, U, 2, 2, 1, 50, nullptr, -1, 0, false, query.X.get(), query.Y.get()), -2);
  TQueryCurve holed(Bands, 0, 10);
  // Places count from 1 and X starts at 0, so this makes the hole at X = 3.
  holed.Y->PutData(4, UndefReal);
  EXPECT_EQ(search.SetQuery(U, U, U, U, 1, 50, nullptr, -1, 0, false, holed.X.get(), holed.Y.get()), -3);
  EXPECT_EQ(search.SetQuery(3.5f, 4.5f, U, U, 1, 50, nullptr, -1, 0, false, query.X.get(), query.Y.get()), -6)
      << "the X window leaves one point";
  EXPECT_EQ(search.SetQuery(3.5f, 5.5f, U, U, 1, 50, nullptr, -1, 0, false, query.X.get(), query.Y.get()), -6)
      << "the X window leaves two points";
  EXPECT_EQ(search.SetQuery(20, 30, U, U, 1, 50, nullptr, -1, 0, false, query.X.get(), query.Y.get()), -6);
  // Limits given in reverse are exchanged, not refused: 8.5 and 2.5 become the window 2.5 to 8.5,
  // which keeps the six points from 3 to 8.
  EXPECT_EQ(search.SetQuery(8.5f, 2.5f, U, U, 1, 50, nullptr, -1, 0, false, query.X.get(), query.Y.get()), 0);
  EXPECT_EQ(search.MinX(), 2.5f);
  EXPECT_EQ(search.MaxX(), 8.5f);
}

}  // namespace
