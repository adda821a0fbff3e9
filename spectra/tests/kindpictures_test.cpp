// One spectrum of each kind drawn on a bitmap as a chemist would see it: a mass spectrum, a
// calibration line, a simulated NMR multiplet and a distribution. Set ZARN_SPECTRA_PNG_DIR to a
// folder to get the pictures as PNG files for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/graphics/bitmap.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/tests/listars.h"

namespace {

const TRect Plot{50, 20, 770, 420};

// Draws the spectrum over its own bounds inside a framed plot, saves it when asked, and counts the
// pixels of each colour.
class TPicture {
 public:
  TPicture(TSpectrum& s, const char* name) {
    FBitmap.SetSize(800, 450);
    TCanvas* canvas = FBitmap.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect{0, 0, 800, 450});
    canvas->Font()->SetName("Arial");
    canvas->Font()->SetSize(9);
    canvas->Pen()->SetColor(clSilver);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(Plot.Left - 1, Plot.Top - 1, Plot.Right + 2, Plot.Bottom + 2);
    float xLeft, yMin, xRight, yMax;
    s.GetBoundaries(xLeft, yMin, xRight, yMax);
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    s.DrawSpectrum(canvas, Plot, Plot, nullptr, xLeft, yMax, xRight, yMin);
    if (const char* dir = std::getenv("ZARN_SPECTRA_PNG_DIR"); dir != nullptr && *dir != 0)
      FBitmap.Image().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }
  int Count(TColor color) {
    return CountIf([color](TColor c) { return c == color; });
  }
  // Smoothed text has few pixels of its exact colour: these count the red ones.
  int CountReddish() {
    return CountIf([](TColor c) { return GetRValue(c) > 160 && GetGValue(c) < 120 && GetBValue(c) < 120; });
  }

 private:
  template <class F>
  int CountIf(F f) {
    int n = 0;
    for (int y = 0; y < 450; ++y)
      for (int x = 0; x < 800; ++x) n += f(FBitmap.Canvas()->Pixels(x, y));
    return n;
  }

  TBitmap FBitmap;
};

// Toluene by electron impact: the tropylium ion at 91 and the molecular ion at 92.
TEST(KindPictures, MassSpectrum) {
  TLineSpectrum s(0);
  s.SetColor(clNavy);
  s.SetSpectrumCaption("Toluene, EI 70 eV");
  s.ChangeGraphics(Listar({27, 39, 50, 51, 62, 63, 65, 89, 90, 91, 92, 93}).get(),
                   Listar({3, 10, 4, 5, 3, 5, 12, 4, 3, 100, 62, 4.5f}).get());
  TPicture picture(s, "stick_spectrum");
  EXPECT_GT(picture.Count(clNavy), 700);
  EXPECT_GT(picture.CountReddish(), 100);  // the labels
}

// A photometric calibration: absorbance against concentration.
TEST(KindPictures, CalibrationLine) {
  TLSSpectrum s(0);
  s.SetColor(clGreen);
  s.SetPointSize(3);
  s.SetSpectrumCaption("Calibration, A = f(c / mg/l)");
  s.ChangeGraphics(Listar({0, 2, 4, 6, 8, 10, 12}).get(),
                   Listar({0.004f, 0.101f, 0.196f, 0.309f, 0.398f, 0.507f, 0.596f}).get());
  TPicture picture(s, "ls_spectrum");
  EXPECT_GT(picture.Count(clGreen), 600);
}

// The quartet and triplet of an ethyl group at 400 MHz, each line of width 1 Hz, with the single
// lines in grey and the derivative.
TEST(KindPictures, SimulatedMultiplets) {
  TContourSpectrum s(0);
  s.SetContourType(ctLorentz);
  s.SetColor(clBlue);
  s.SetContoursShow(true);
  s.SetSpectrumCaption("Ethyl, 400 MHz, Lorentz lines");
  Floats x, i, h;
  const float j = 7.1f / 400;
  for (int k = 0; k < 4; ++k) {
    x.push_back(3.6f + (k - 1.5f) * j);
    i.push_back(k == 0 || k == 3 ? 1.0f : 3.0f);
    h.push_back(1.5f / 400);
  }
  for (int k = 0; k < 3; ++k) {
    x.push_back(3.52f + (k - 1) * j);
    i.push_back(k == 1 ? 4.0f : 2.0f);
    h.push_back(1.5f / 400);
  }
  s.ChangeGraphics(Listar(x).get(), Listar(i).get(), Listar(h).get());
  TPicture picture(s, "contour_spectrum");
  EXPECT_GT(picture.Count(clBlue), 800);
}

// Molecular weights of a set of compounds, in 15 intervals.
TEST(KindPictures, Distribution) {
  THistogramSpectrum s(0);
  s.SetColor(clTeal);
  s.SetLabelColor(clRed);
  s.SetSpectrumCaption("Molecular weight");
  std::mt19937 random(7);
  std::normal_distribution<float> weight(320, 60);
  Floats v;
  for (int k = 0; k < 500; ++k) v.push_back(weight(random));
  s.SetIntervalNumber(15);
  s.ChangeGraphics(Listar(v).get());
  TPicture picture(s, "histogram_spectrum");
  EXPECT_GT(picture.Count(clTeal), 5000);
  EXPECT_GT(picture.Count(clRed), 500);
}

}  // namespace
