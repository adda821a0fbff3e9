// The spline kind's data: ChangeGraphics with its row cleaning, conversion, sorting, bounds and
// equidistance; the peak table; integral ranges; cloning and the settings that notify.
#include "spectra/splinespectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"

namespace {

using Floats = std::vector<float>;
// In the tables below a row holding this value in X, Y or a coefficient list is expected to vanish
// as a whole.
const float U = UndefReal;

// Lists count from 1, so values[0] lands at index 1. The size given to the constructor makes the
// slots that PutData then fills.
std::unique_ptr<TFloatListar> Listar(const Floats& values) {
  auto a = std::make_unique<TFloatListar>(static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) a->PutData(static_cast<uint32_t>(i + 1), values[i]);
  return a;
}

// Reads indices 1 to MaxIndex inclusive, so an empty list gives an empty vector.
Floats Values(const TFloatListar& a) {
  Floats v;
  for (uint32_t i = 1; i <= a.MaxIndex(); ++i) v.push_back(a.GetData(i));
  return v;
}

// The size check comes first because the loop indexes both vectors. A failed ASSERT leaves only
// this helper, and the calling test runs on. Failures name the item counting from 1, as the lists
// do.
void ExpectNear(const Floats& actual, const Floats& expected, float tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "item " << i + 1;
}

// One call of ChangeGraphics with what it should leave behind. An optional that is not set means
// that the case does not check that result.
struct TChangeCase {
  const char* Name;
  Floats X, Y;
  std::optional<Floats> Coefficients;  // the same values given as AB, AC and AD
  // 1 asks for absorbance and 2 for transmittance in percent; 0 leaves Y alone. Transmittance 90
  // becomes 2 - log10(90) = 0.0457575, and absorbance 0.5 becomes 100 * 10^-0.5 = 31.6228. Y
  // already in the wanted form stays as it is.
  int ir = 0;
  Floats ExpectX, ExpectY;
  // Start and end of each axis, so a descending axis has the larger number first. The start moves
  // out by 5% of the span, then the end by 5% of the span already widened. X from 10 to 1 starts
  // at 10 + 0.45 = 10.45 and ends at 1 - 0.05 * 9.45 = 0.5275; Y from 1 to 3 gives 0.9 and 3.105.
  // A span of zero is widened by 1 on both sides.
  std::optional<std::pair<float, float>> XRange, YRange;
  // Only a gap wider than the others breaks equidistance in these cases: steps of 1, 1, 1, 1, 6
  // do, while 1, 1, 0.5, 1 do not.
  std::optional<bool> Equidistant;
  std::optional<Floats> ExpectB;  // B after the call
  // Length of the caller's own coefficient lists after the call, which shortens them in place. Set
  // it only together with Coefficients, since the check dereferences all three lists.
  std::optional<size_t> GivenRowsAfter;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TChangeCase& c, std::ostream* os) {
  *os << c.Name;
}

class ChangeGraphics : public testing::TestWithParam<TChangeCase> {};

TEST_P(ChangeGraphics, Case) {
  const TChangeCase& c = GetParam();
  TSplineSpectrum s(0);
  auto x = Listar(c.X), y = Listar(c.Y);
  std::unique_ptr<TFloatListar> b, cc, d;
  // Each coefficient gets a list of its own, because the cleaning works on the lists passed in and
  // each is measured afterwards. Without Coefficients the three pointers stay null and the spline
  // is computed.
  if (c.Coefficients) b = Listar(*c.Coefficients), cc = Listar(*c.Coefficients), d = Listar(*c.Coefficients);
  ASSERT_TRUE(s.ChangeGraphics(x.get(), y.get(), b.get(), cc.get(), d.get(), c.ir));
  ExpectNear(Values(s.XData()), c.ExpectX, 1e-6f);
  // Y has the looser tolerance because converted values are written with few digits: 31.6228
  // stands for 31.62278.
  ExpectNear(Values(s.YData()), c.ExpectY, 1e-4f);
  float x1, y1, x2, y2;
  // The corners come as x, y, x, y, so the X range is the first and third value.
  s.GetBoundaries(x1, y1, x2, y2);
  if (c.XRange) {
    EXPECT_FLOAT_EQ(x1, c.XRange->first);
    EXPECT_FLOAT_EQ(x2, c.XRange->second);
  }
  if (c.YRange) {
    EXPECT_FLOAT_EQ(y1, c.YRange->first);
    EXPECT_FLOAT_EQ(y2, c.YRange->second);
  }
  if (c.Equidistant) {
    EXPECT_EQ(s.IsEquidistant(), *c.Equidistant);
  }
  if (c.ExpectB) ExpectNear(Values(s.BData()), *c.ExpectB, 1e-6f);
  if (c.GivenRowsAfter) {
    for (const auto* a : {b.get(), cc.get(), d.get()}) EXPECT_EQ(a->MaxIndex(), *c.GivenRowsAfter);
  }
  // Given or computed, B must have one entry per remaining row.
  EXPECT_EQ(s.BData().MaxIndex(), s.XData().MaxIndex());
}

// Several cases work as pairs that differ in one thing. AbsorbanceStaysAbsorbance has 50 where
// TransmittanceToAbsorbance has 90, and that alone decides whether Y is converted.
// NoTransmittanceBecomesAbsorbance6 pins the upper limit: 0.000001 percent would give 8 by the
// formula, but 6 is expected.
const TChangeCase ChangeCases[] = {
    {.Name = "UndefinedRowDropped", .X = {1, 2, 3}, .Y = {1, U, 3}, .ExpectX = {1, 3}, .ExpectY = {1, 3}},
    // The given coefficients lose the row too and no longer fit: the spline of the two points is computed.
    {.Name = "UndefinedRowLeavesGivenCoefficients",
     .X = {1, 2, 3},
     .Y = {1, U, 3},
     .Coefficients = Floats{9, 9, 9},
     .ExpectX = {1, 3},
     .ExpectY = {1, 3},
     .ExpectB = Floats{1, 1},
     .GivenRowsAfter = 2},
    {.Name = "UndefinedCoefficientDropsItsRow",
     .X = {1, 2, 3},
     .Y = {1, 2, 3},
     .Coefficients = Floats{9, U, 9},
     .ExpectX = {1, 3},
     .ExpectY = {1, 3},
     .GivenRowsAfter = 2},
    // Coefficients that fit are taken as they are; the X range is not widened.
    {.Name = "GivenCoefficientsKept",
     .X = {1, 2, 3},
     .Y = {1, 2, 3},
     .Coefficients = Floats{7, 7, 7},
     .ExpectX = {1, 2, 3},
     .ExpectY = {1, 2, 3},
     .XRange = std::pair{1.0f, 3.0f},
     .YRange = std::pair{0.9f, 3.105f},
     .ExpectB = Floats{7, 7, 7}},
    {.Name = "DescendingInputSortedWithDescendingAxis",
     .X = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
     .Y = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     .ExpectX = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     .ExpectY = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
     .XRange = std::pair{10.45f, 0.5275f}},
    {.Name = "FlatY",
     .X = {1, 2, 3},
     .Y = {5, 5, 5},
     .ExpectX = {1, 2, 3},
     .ExpectY = {5, 5, 5},
     .YRange = std::pair{4.0f, 6.0f}},
    {.Name = "OnePoint",
     .X = {2},
     .Y = {5},
     .ExpectX = {2},
     .ExpectY = {5},
     .XRange = std::pair{1.0f, 3.0f},
     .YRange = std::pair{4.0f, 6.0f}},
    {.Name = "TransmittanceToAbsorbance",
     .X = {1, 2, 3},
     .Y = {100, 90, 10},
     .ir = 1,
     .ExpectX = {1, 2, 3},
     .ExpectY = {0, 0.0457575f, 1}},
    {.Name = "AbsorbanceStaysAbsorbance",
     .X = {1, 2, 3},
     .Y = {100, 50, 10},
     .ir = 1,
     .ExpectX = {1, 2, 3},
     .ExpectY = {100, 50, 10}},
    {.Name = "NoTransmittanceBecomesAbsorbance6",
     .X = {1, 2, 3},
     .Y = {100, 90, 0.000001f},
     .ir = 1,
     .ExpectX = {1, 2, 3},
     .ExpectY = {0, 0.0457575f, 6}},
    {.Name = "AbsorbanceToTransmittance",
     .X = {1, 2, 3},
     .Y = {0, 0.5f, 2},
     .ir = 2,
     .ExpectX = {1, 2, 3},
     .ExpectY = {100, 31.6228f, 1}},
    {.Name = "TransmittanceStaysTransmittance",
     .X = {1, 2, 3},
     .Y = {100, 90, 10},
     .ir = 2,
     .ExpectX = {1, 2, 3},
     .ExpectY = {100, 90, 10}},
    {.Name = "WiderSpacingIsNotEquidistant",
     .X = {0, 1, 2, 3, 4, 10},
     .Y = {0, 1, 0, 1, 0, 1},
     .ExpectX = {0, 1, 2, 3, 4, 10},
     .ExpectY = {0, 1, 0, 1, 0, 1},
     .Equidistant = false},
    {.Name = "NarrowerSpacingIsEquidistant",
     .X = {0, 1, 2, 2.5f, 3.5f},
     .Y = {0, 1, 0, 1, 0},
     .ExpectX = {0, 1, 2, 2.5f, 3.5f},
     .ExpectY = {0, 1, 0, 1, 0},
     .Equidistant = true},
};

// The case name becomes part of the test name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Spline, ChangeGraphics, testing::ValuesIn(ChangeCases),
                         [](const auto& test) { return std::string(test.param.Name); });

// A spectrum holding the straight line y = x over 0 .. 10.
std::unique_ptr<TSplineSpectrum> Line() {
  auto s = std::make_unique<TSplineSpectrum>(0);
  Floats x;
  for (int i = 0; i <= 10; ++i) x.push_back(static_cast<float>(i));
  // Both lists are temporaries that end with this statement, so the spectrum must not depend on
  // them when the tests read it later.
  s->ChangeGraphics(Listar(x).get(), Listar(x).get(), nullptr, nullptr, nullptr, 0);
  return s;
}

TEST(SplineSpectrum, BadInputShowsMessageAndKeepsData) {
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scoped(presenter);
  auto s = Line();
  int changes = 0;
  // The handler is attached after Line has filled the spectrum, so that first change is not
  // counted.
  s->SetOnChange([&](TObject*) { ++changes; });
  auto two = Listar({1, 2}), three = Listar({1, 2, 3});
  // A missing list and lists of different length are refused separately, each with its own
  // message.
  EXPECT_FALSE(s->ChangeGraphics(nullptr, two.get(), nullptr, nullptr, nullptr, 0));
  EXPECT_FALSE(s->ChangeGraphics(two.get(), three.get(), nullptr, nullptr, nullptr, 0));
  const auto requests = presenter->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Text, "Arrays do not contain data");
  EXPECT_EQ(requests[1].Text, "X and Y data are inconsistent by index");
  for (const auto& r : requests) {
    EXPECT_EQ(r.DlgType, mtError);
    EXPECT_EQ(r.Buttons, TMsgDlgButtons{mbOK});
  }
  // All eleven points of the line are still there, and a refused call does not notify.
  EXPECT_EQ(s->XData().MaxIndex(), 11u);
  EXPECT_EQ(changes, 0);
}

TEST(SplineSpectrum, NothingLeftAfterCleaning) {
  auto s = Line();
  float before[4], after[4];
  s->GetBoundaries(before[0], before[1], before[2], before[3]);
  int changes = 0;
  s->SetOnChange([&](TObject*) { ++changes; });
  // Each row lacks one of its two values, so cleaning removes both.
  auto x = Listar({1, U}), y = Listar({U, 2});
  // Running out of rows is not an error: the call returns true and empties the data, yet keeps the
  // old boundaries and does not notify.
  EXPECT_TRUE(s->ChangeGraphics(x.get(), y.get(), nullptr, nullptr, nullptr, 0));
  EXPECT_TRUE(s->IsEmpty());
  s->GetBoundaries(after[0], after[1], after[2], after[3]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(s->GetYValue(1), UndefReal);
}

TEST(SplineSpectrum, ChangeNotifiesOnce) {
  TSplineSpectrum s(0);
  int changes = 0;
  s.SetOnChange([&](TObject*) { ++changes; });
  auto x = Listar({1, 2, 3}), y = Listar({1, 4, 9});
  ASSERT_TRUE(s.ChangeGraphics(x.get(), y.get(), nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(changes, 1);
}

TEST(SplineSpectrum, SettingsThatNotify) {
  TSplineSpectrum s(0);
  int changes = 0;
  s.SetOnChange([&](TObject*) { ++changes; });
  // A value past dtLine is ignored, so the draw type stays at dtSpline.
  s.SetDrawType(static_cast<TXYDrawType>(dtLine + 1));
  EXPECT_EQ(s.DrawType(), dtSpline);
  s.SetDrawType(dtSpline);
  EXPECT_EQ(changes, 0);
  s.SetDrawType(dtPoint);
  EXPECT_EQ(s.DrawType(), dtPoint);
  EXPECT_EQ(changes, 1);
  // Points are hidden at the start, so this sets the same value again and must not notify.
  s.SetShowPoints(false);
  EXPECT_EQ(changes, 1);
  s.SetShowPoints(true);
  EXPECT_EQ(changes, 2);
  // These two settings change without a notification, and the count stays at 2.
  s.SetDerivativeShow(true);
  s.SetPointSize(4);
  EXPECT_EQ(changes, 2);
}

// Three Gaussian bands on a gently rising baseline, sampled every unit from 0 to 1000.
std::unique_ptr<TSplineSpectrum> ThreeBands() {
  Floats x, y;
  // The middle band is centred at 450.5, between two samples, so a refined peak position can be
  // told from the nearest sample. The rising baseline makes the sample at 451 slightly higher than
  // the one at 450.
  for (int i = 0; i <= 1000; ++i) {
    const double v = i;
    x.push_back(static_cast<float>(v));
    y.push_back(static_cast<float>(5 + 0.002 * v + 80 * std::exp(-std::pow((v - 200) / 15, 2)) +
                                   40 * std::exp(-std::pow((v - 450.5) / 25, 2)) +
                                   60 * std::exp(-std::pow((v - 800) / 10, 2))));
  }
  auto s = std::make_unique<TSplineSpectrum>(0);
  s->ChangeGraphics(Listar(x).get(), Listar(y).get(), nullptr, nullptr, nullptr, 0);
  return s;
}

TEST(SplineSpectrum, PeakTableFindsBandCentres) {
  auto s = ThreeBands();
  ExpectNear(Values(s->PeakTable()), {200, 450.5f, 800}, 0.3f);
  TFloatListar coarse(0);
  // This fills the caller's list with positions good to about one sample step, while the
  // spectrum's own table is held to 0.3.
  s->NewPeakTable(coarse);
  ExpectNear(Values(coarse), {200, 451, 800}, 1.0f);
  EXPECT_EQ(s->PeakTable().MaxIndex(), 3u);

  // x goes in as the place to search from and comes out as the peak: 450.5 is 20.5 away and 200 is
  // 230 away. The height there is 5 + 0.901 + 40, about 45.9.
  float x = 430, y = UndefReal;
  ASSERT_TRUE(s->FindNearestPeak(x, y));
  EXPECT_NEAR(x, 450.5f, 0.3f);
  EXPECT_NEAR(y, 45.9f, 0.1f);
  EXPECT_NEAR(s->GetYValue(800), 66.6f, 0.01f);
  // Outside the sampled range there is no extrapolation.
  EXPECT_EQ(s->GetYValue(1001), UndefReal);
  EXPECT_EQ(s->GetYValue(UndefReal), UndefReal);

  TSplineSpectrum empty(0);
  // Without peaks the search fails and must leave x untouched.
  x = 5;
  EXPECT_FALSE(empty.FindNearestPeak(x, y));
  EXPECT_EQ(x, 5);
}

TEST(SplineSpectrum, IntegralRanges) {
  auto s = Line();
  // The range lists do not exist until a text has been set.
  EXPECT_EQ(s->IntegralFrom(), nullptr);
  // The text holds triples of start, end and label. The last triple may lack its label, which then
  // reads as empty.
  s->SetIntegralString(" 1,2,A,3,4 ");
  ASSERT_NE(s->IntegralFrom(), nullptr);
  EXPECT_EQ(Values(*s->IntegralFrom()), (Floats{1, 3}));
  EXPECT_EQ(Values(*s->IntegralTo()), (Floats{2, 4}));
  ASSERT_EQ(s->IntegralLabels()->Count(), 2);
  EXPECT_EQ(s->IntegralLabels()->Strings(0), "A");
  EXPECT_EQ(s->IntegralLabels()->Strings(1), "");
  // ∫ x dx is 1.5 over 1 .. 2 and 3.5 over 3 .. 4.
  EXPECT_NEAR(s->IntegralMax(), 3.5f, 1e-5f);

  // Fields that do not read as numbers count as 0; the next text replaces the ranges.
  s->SetIntegralString("x, 2 , C=O");
  // "x" counts as 0, so the range is 0 .. 2 and its integral on y = x is 2.
  EXPECT_EQ(Values(*s->IntegralFrom()), (Floats{0}));
  EXPECT_EQ(Values(*s->IntegralTo()), (Floats{2}));
  EXPECT_EQ(s->IntegralLabels()->Strings(0), "C=O");
  EXPECT_NEAR(s->IntegralMax(), 2.0f, 1e-5f);
  s->SetIntegralString("");
  // An empty text empties the lists but keeps them, unlike the null before the first text.
  EXPECT_EQ(s->IntegralFrom()->MaxIndex(), 0u);
  EXPECT_EQ(s->IntegralMax(), 0);
}

TEST(SplineSpectrum, CloneTakesDataAndDisplayButNotExtras) {
  auto s = ThreeBands();
  s->SetGraphicName("IR");
  s->SetSpectrumCaption("caption");
  s->SetColor(clBlue);
  s->SetLabelColor(clGreen);
  s->SetDrawType(dtLine);
  s->SetShowPoints(true);
  s->SetPointSize(3);
  s->SetDerivativeShow(true);
  const float shown = 450;
  s->DisplayPeaks().Append(&shown, 1);
  s->SetIntegralString("100,300,A");
  int changes = 0;
  s->SetOnChange([&](TObject*) { ++changes; });

  auto base = s->Clone();
  auto* c = dynamic_cast<TSplineSpectrum*>(base.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GraphicName(), "IR");
  EXPECT_EQ(c->SpectrumCaption(), "caption");
  EXPECT_EQ(c->Color(), clBlue);
  EXPECT_EQ(c->LabelColor(), clGreen);
  float a[4], b[4];
  s->GetBoundaries(a[0], a[1], a[2], a[3]);
  c->GetBoundaries(b[0], b[1], b[2], b[3]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]);
  // The same getters run on both objects. The original goes through get() because unique_ptr has
  // no ->* operator.
  for (auto get : {&TSplineSpectrum::XData, &TSplineSpectrum::YData, &TSplineSpectrum::BData,
                   &TSplineSpectrum::CData, &TSplineSpectrum::DData, &TSplineSpectrum::PeakTable})
    EXPECT_EQ(Values((c->*get)()), Values((s.get()->*get)()));
  // Equal values in separate storage: changing one spectrum's data must not reach the other.
  EXPECT_NE(c->XData().Memory(), s->XData().Memory());
  EXPECT_EQ(c->DrawType(), dtLine);
  EXPECT_TRUE(c->ShowPoints());
  EXPECT_EQ(c->PointSize(), 3);
  EXPECT_TRUE(c->IsEquidistant());
  // From here on come the extras that a clone starts without: derivative display, shown peaks and
  // integral ranges.
  EXPECT_FALSE(c->DerivativeShow());
  EXPECT_EQ(c->DisplayPeaks().MaxIndex(), 0u);
  EXPECT_EQ(c->IntegralFrom(), nullptr);
  EXPECT_EQ(c->Picture().Width(), 16);
  c->SetColor(clRed);
  // Exactly one also shows that cloning itself did not notify.
  EXPECT_EQ(changes, 1);  // the handler came along
}

TEST(SplineSpectrum, ClearSpectrumKeepsTheRest) {
  auto s = ThreeBands();
  s->SetIntegralString("100,300,A");
  // Only the rows and their coefficients go; peak table, integral ranges and boundaries outlive
  // them.
  s->ClearSpectrum();
  EXPECT_TRUE(s->IsEmpty());
  EXPECT_EQ(s->BData().MaxIndex(), 0u);
  EXPECT_EQ(s->PeakTable().MaxIndex(), 3u);
  EXPECT_EQ(s->IntegralFrom()->MaxIndex(), 1u);
  float x1, y1, x2, y2;
  s->GetBoundaries(x1, y1, x2, y2);
  EXPECT_NE(x1, UndefReal);
}

}  // namespace
