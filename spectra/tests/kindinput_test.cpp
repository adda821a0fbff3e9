// What the stick, least-squares, line-shape and histogram kinds share when they take data: a missing
// array or arrays of different lengths show the error and keep the data, and a new spectrum carries
// its kind and thumbnail.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/msgbox.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/tests/listars.h"

namespace {

struct TKindCase {
  const char* Name;
  TSpectrumType Kind;
  std::function<std::unique_ptr<TSpectrum>()> Make;
  // ChangeGraphics with the first array for X (and the line shapes' intensities) and the second for
  // the other data; the histogram takes only the first.
  std::function<bool(TSpectrum&, TFloatListar*, TFloatListar*)> Change;
  bool Paired = true;
};

void PrintTo(const TKindCase& c, std::ostream* os) {
  *os << c.Name;
}

class KindInput : public testing::TestWithParam<TKindCase> {};

TEST_P(KindInput, BadArraysShowTheErrorAndKeepTheData) {
  const TKindCase& c = GetParam();
  auto s = c.Make();
  EXPECT_EQ(s->GraphicType(), c.Kind);
  EXPECT_FALSE(s->Picture().Empty());
  EXPECT_TRUE(s->IsEmpty());
  auto one = Listar({1}), two = Listar({1, 2}), otherTwo = Listar({3, 4});
  ASSERT_TRUE(c.Change(*s, two.get(), otherTwo.get()));
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scoped(presenter);
  int changes = 0;
  s->SetOnChange([&](TObject*) { ++changes; });
  std::vector<std::string> expected{"Arrays do not contain data"};
  EXPECT_FALSE(c.Change(*s, nullptr, two.get()));
  if (c.Paired) {
    EXPECT_FALSE(c.Change(*s, two.get(), one.get()));
    expected.push_back("X and Y data are inconsistent by index");
  }
  const auto requests = presenter->Requests();
  ASSERT_EQ(requests.size(), expected.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].Text, expected[i]);
    EXPECT_EQ(requests[i].DlgType, mtError);
    EXPECT_EQ(requests[i].Buttons, TMsgDlgButtons{mbOK});
  }
  EXPECT_FALSE(s->IsEmpty());
  EXPECT_EQ(changes, 0);
}

template <class T>
T& As(TSpectrum& s) {
  return static_cast<T&>(s);
}

const TKindCase KindCases[] = {
    {"Stick", stPeak, [] { return std::make_unique<TLineSpectrum>(0); },
     [](TSpectrum& s, TFloatListar* a, TFloatListar* b) {
       return As<TLineSpectrum>(s).ChangeGraphics(a, b);
     }},
    {"LeastSquares", stLSLine, [] { return std::make_unique<TLSSpectrum>(0); },
     [](TSpectrum& s, TFloatListar* a, TFloatListar* b) { return As<TLSSpectrum>(s).ChangeGraphics(a, b); }},
    {"LineShape", stContour, [] { return std::make_unique<TContourSpectrum>(0); },
     [](TSpectrum& s, TFloatListar* a, TFloatListar* b) {
       return As<TContourSpectrum>(s).ChangeGraphics(a, a, b);
     }},
    {"Histogram", stHistogram, [] { return std::make_unique<THistogramSpectrum>(0); },
     [](TSpectrum& s, TFloatListar* a, TFloatListar*) { return As<THistogramSpectrum>(s).ChangeGraphics(a); },
     false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KindInput, testing::ValuesIn(KindCases),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
