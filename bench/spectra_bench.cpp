// Drawing a spline spectrum of 100,000 points into a plot 1,000 pixels wide, as the plot window
// repaints it on every mouse move of a scroll drag: the whole spectrum and a view zoomed to a tenth.
// matplotlib (Debian's python3-matplotlib, Agg renderer, no antialiasing) draws the same points into
// an image of the same size in the same run (bench/spectra_matplotlib.py); without it its rate is 0.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "bench/support/sdfstructures.h"
#include "platform/graphics/bitmap.h"
#include "spectra/splinespectrum.h"

namespace {

constexpr int Points = 100000;
constexpr int Width = 1000, Height = 400;
const std::string XFile = "/tmp/zarn-spectra-bench-x.f32", YFile = "/tmp/zarn-spectra-bench-y.f32";

// An IR-like absorbance curve from 4000 to 400 wavenumbers with bands of several widths.
std::unique_ptr<TSplineSpectrum> MakeSpectrum() {
  TFloatListar x(Points), y(Points);
  for (int i = 1; i <= Points; ++i) {
    const double v = 4000 - 3600.0 * (i - 1) / (Points - 1);
    double a = 0.05 + 0.02 * std::sin(v / 170);
    for (const auto& [centre, height, width] : {std::tuple{2955, 0.6, 30},
                                                {2870, 0.4, 20},
                                                {1715, 1.2, 14},
                                                {1460, 0.3, 12},
                                                {1200, 0.5, 25},
                                                {750, 0.2, 15}})
      a += height * std::exp(-std::pow((v - centre) / width, 2));
    x.PutData(i, static_cast<float>(v));
    y.PutData(i, static_cast<float>(a));
  }
  std::ofstream(XFile, std::ios::binary).write(reinterpret_cast<const char*>(x.Memory()), x.MemSize());
  std::ofstream(YFile, std::ios::binary).write(reinterpret_cast<const char*>(y.Memory()), y.MemSize());
  auto s = std::make_unique<TSplineSpectrum>(0);
  s->ChangeGraphics(&x, &y, nullptr, nullptr, nullptr, 0);
  s->SetColor(clNavy);
  return s;
}

void Draw(benchmark::State& state, double zoom) {
  static const auto spectrum = MakeSpectrum();
  float xLeft, yBottom, xRight, yTop;
  spectrum->GetBoundaries(xLeft, yBottom, xRight, yTop);
  // The zoomed view is a tenth of the range around the carbonyl band.
  const float from = zoom == 1 ? xLeft : 1715 + (xLeft - xRight) * 0.05f;
  const float to = zoom == 1 ? xRight : 1715 - (xLeft - xRight) * 0.05f;
  TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  TCanvas* canvas = bitmap.Canvas();
  const TRect plot{0, 0, Width, Height};
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(plot);
    spectrum->DrawSpectrum(canvas, plot, plot, nullptr, from, yTop, to, yBottom);
    benchmark::DoNotOptimize(canvas->Pixels(Width / 2, Height / 2));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double ours = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
  std::istringstream reply(RunBenchPython({std::string(ZARN_BENCH_DIR) + "/spectra_matplotlib.py", XFile,
                                           YFile, std::to_string(Width), std::to_string(Height),
                                           std::to_string(from), std::to_string(to), "3"}));
  double matplotlibRate = 0;
  reply >> matplotlibRate;
  state.counters["drawings/s"] = ours;
  state.counters["matplotlib drawings/s"] = matplotlibRate;
  if (matplotlibRate > 0) state.counters["ours/matplotlib"] = ours / matplotlibRate;
}

void BM_DrawSplineWhole(benchmark::State& state) {
  Draw(state, 1);
}
void BM_DrawSplineZoomed(benchmark::State& state) {
  Draw(state, 10);
}
BENCHMARK(BM_DrawSplineWhole)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSplineZoomed)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Drawing needs a GUI application object (headless).
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
