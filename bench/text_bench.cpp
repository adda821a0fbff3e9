// Rates of the runtime's hot text routines, each next to the C library's nearest counterpart
// (snprintf, strtod, strcmp) measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"

namespace {

// The sequence is fixed, so each benchmark that uses it works on the same 1024 values. It climbs
// by about 1.37 a step and, once past 1e9, restarts from the reciprocal, which mixes tiny,
// middling and huge magnitudes. The count must stay 1024, because callers wrap their index with "&
// 1023".
std::vector<double> Reals() {
  std::vector<double> v;
  double x = 0.000123;
  for (int i = 0; i < 1024; ++i) {
    v.push_back(x);
    x = x * 1.37 + 0.11;
    if (x > 1e9) x = 1.0 / x;
  }
  return v;
}

// Starting below zero makes the first 500,000 conversions negative, with the digit count changing
// on the way.
void BM_IntToStr(benchmark::State& state) {
  int i = -500000;
  for (auto _ : state) benchmark::DoNotOptimize(IntToStr(i++));
}
BENCHMARK(BM_IntToStr);

void BM_FloatToStr(benchmark::State& state) {
  const auto v = Reals();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FloatToStr(v[i++ & 1023]));
}
BENCHMARK(BM_FloatToStr);

// The std::string is built inside the loop so that the cost of a string result is counted along
// with the formatting.
void BM_Snprintf15g(benchmark::State& state) {
  const auto v = Reals();
  size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%.15g", v[i++ & 1023]);
    benchmark::DoNotOptimize(std::string(buf));
  }
}
BENCHMARK(BM_Snprintf15g);

// The first pass yields "0: C6H12O6 180.156"; only the integer changes between passes.
void BM_FormatMixed(benchmark::State& state) {
  const AnsiString name = "C6H12O6";
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Format("%d: %s %.3f", i++, name, 180.156));
}
BENCHMARK(BM_FormatMixed);

void BM_SnprintfMixed(benchmark::State& state) {
  const std::string name = "C6H12O6";
  int i = 0;
  char buf[64];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%d: %s %.3f", i++, name.c_str(), 180.156);
    benchmark::DoNotOptimize(std::string(buf));
  }
}
BENCHMARK(BM_SnprintfMixed);

// Called before the timed loops, so both parsers read the same prepared texts and formatting is
// not measured.
std::vector<AnsiString> RealTexts() {
  std::vector<AnsiString> t;
  for (double d : Reals()) t.push_back(FloatToStr(d));
  return t;
}

void BM_StrToFloat(benchmark::State& state) {
  const auto t = RealTexts();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(StrToFloat(t[i++ & 1023]));
}
BENCHMARK(BM_StrToFloat);

void BM_Strtod(benchmark::State& state) {
  const auto t = RealTexts();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(t[i++ & 1023].c_str(), nullptr));
}
BENCHMARK(BM_Strtod);

// Ignoring case, the texts first differ at index 10, '2' against '3', so the comparison has to
// pass the common beginning.
void BM_AnsiCompareText(benchmark::State& state) {
  const AnsiString a = "Benzene-1,2-dicarboxylic acid", b = "benzene-1,3-dicarboxylic acid";
  for (auto _ : state) benchmark::DoNotOptimize(AnsiCompareText(a, b));
}
BENCHMARK(BM_AnsiCompareText);

// strcmp compares bytes and already decides at index 0, 'B' against 'b'.
void BM_Strcmp(benchmark::State& state) {
  const AnsiString a = "Benzene-1,2-dicarboxylic acid", b = "benzene-1,3-dicarboxylic acid";
  for (auto _ : state) benchmark::DoNotOptimize(std::strcmp(a.c_str(), b.c_str()));
}
BENCHMARK(BM_Strcmp);

void BM_AnsiToUtf8RoundTrip(benchmark::State& state) {
  AnsiString text;
  // Cycles through the byte values 32 to 255, so the text holds both ASCII and the upper half of
  // the code page.
  for (int i = 0; i < 1000; ++i) text += static_cast<char>(32 + i % 224);
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToAnsi(AnsiToUtf8(text)));
  // Counts the 1000 source bytes once per round trip, not once per direction.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_AnsiToUtf8RoundTrip);

}  // namespace
