/*
 * Chooses round tick steps and draws the X and Y scales around a plot. ChooseEntry tries the steps
 * from fine to coarse against a room test that each scale supplies, Ticks lists the tick values,
 * and the scale functions turn them into pixels, lines and labels. DrawYScale is meant to run
 * first where both are used: its Width is the LeftIndent of DrawXScale. Both can hand back the
 * pixel positions of the labelled ticks.
 */
#include "spectra/spectrumscale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/int32list.h"
#include "platform/rtl/sysutils.h"

namespace {

std::array<TTickStep, 39> MakeTickSteps() {
  std::array<TTickStep, 39> table{};
  size_t k = 0;
  // Steps below 1 show as many decimals as their power needs: 0.05 has e = -2 and two decimals.
  // Steps of 1, 2 and 5 are cut into 10, 2 and 5 parts, so the minor ticks are round values too.
  for (int32_t e = -6; e <= 6; ++e)
    for (const auto& [m, parts] : {std::pair{1, 10}, std::pair{2, 2}, std::pair{5, 5}})
      table[k++] = TTickStep{static_cast<float>(m * std::pow(10.0, e)), e < 0 ? -e : 0, parts};
  return table;
}

// Filled while the program starts, so initialisers of globals in other files must not rely on it.
const std::array<TTickStep, 39> TickSteps = MakeTickSteps();

// The first entry whose ticks leave room for their labels: fits(steps, entry) decides.
template <class Fits>
int32_t ChooseEntry(double range, Fits fits) {
  // The steps rise with the entry, so the first that fits is the finest one.
  for (int32_t entry = 1; entry <= 39; ++entry) {
    const double n = range / TickStep(entry).Step;
    // Steps that would give 65,000 ticks or more are passed over before fits measures a label: on
    // a range of 100, step 0.001 is skipped and 0.002 is tried.
    if (n >= 65000) continue;
    if (fits(std::nearbyint(n), entry)) return entry;
  }
  // When nothing fits, the largest step is used all the same.
  return 39;
}

// The ticks of an axis from start to end: minor ticks (within the axis, ends included) and the
// labelled major ones, in drawing order.
struct TTick {
  float Value;
  bool Major;
};

std::vector<TTick> Ticks(float start, float end, const TTickStep& entry, bool skipFineMinor) {
  std::vector<TTick> ticks;
  const bool descending = end < start;
  const float step = descending ? -entry.Step : entry.Step;
  // Compares in the direction of the axis, so the rest of the function need not distinguish rising
  // from falling axes.
  auto before = [descending](float a, float b) { return descending ? a > b : a < b; };
  float first = static_cast<float>(step * std::nearbyint(double(start) / step));
  // The first multiple must lie before the start, because the loop adds a step before it stores a
  // labelled tick. With step 0.5, a start of 0.7 gives 0.5; a start of 1.0 also goes back to 0.5,
  // and so 1.0 itself gets its tick.
  if (!before(first, start)) first -= step;
  const float minor = step / static_cast<float>(entry.Subdivisions);
  const float lo = std::min(start, end), hi = std::max(start, end);
  // A step chosen to fit is at least the 65,000th part of the axis. An axis too long even for the
  // largest step, or a step too fine to move a single-precision value this far from zero, ends
  // there instead of never.
  for (int32_t round = 0; round < 70000; ++round) {
    // On integer axes minor ticks less than 1 apart are left out: step 1 in ten parts shows none,
    // step 2 in two parts keeps them. The limit of 0.99 allows for rounding.
    if (!(skipFineMinor && std::fabs(minor) < 0.99f))
      for (int32_t j = 1; j < entry.Subdivisions; ++j) {
        // The range test is needed because the first interval begins before the axis and the last
        // may run past its end.
        const float v = first + static_cast<float>(j) * minor;
        if (lo <= v && v <= hi) ticks.push_back({v, false});
      }
    const float next = first + step;
    // This comes after the minor ticks, so the last, incomplete interval still gets its own. A
    // tick exactly on the end is kept.
    if (next == first || before(end, next)) break;
    first = next;
    ticks.push_back({first, true});
  }
  return ticks;
}

int32_t RoundToPixel(double value) {
  // Limited before the cast, since converting a double beyond the 32-bit range is undefined.
  return static_cast<int32_t>(std::clamp(std::nearbyint(value), -1e9, 1e9));
}

// A name written in grey on a box of the brush, the font colour kept.
void WriteName(TCanvas* canvas, int32_t x, int32_t y, const AnsiString& text, int32_t boxRight) {
  const TColor font = canvas->Font()->Color();
  const TSize size = canvas->TextExtent(text);
  // The box is as wide as the text or reaches boxRight, whichever is further; 0 therefore means
  // the text alone for a name at positive coordinates.
  canvas->FillRect(TRect{x, y, std::max(boxRight, x + size.cx), y + size.cy});
  canvas->Font()->SetColor(clGray);
  canvas->TextOut(x, y, text);
  canvas->Font()->SetColor(font);
}

}  // namespace

const TTickStep& TickStep(int32_t entry) {
  // Entries count from 1; those out of range give the nearest end of the table.
  return TickSteps.at(static_cast<size_t>(std::clamp(entry, 1, 39) - 1));
}

AnsiString ScaleLabel(double value, int32_t decimals) {
  return FloatToStrF(value, ffFixed, 15, decimals);
}

void DrawXScale(const TRect& Rect, TCanvas* Canvas, int32_t LeftIndent, float XLeft, float XRight,
                const AnsiString& Name, bool IsInteger, int32_t Columns, TInt32List* TickList) {
  const int32_t th = Canvas->TextHeight("1");
  const int32_t w = Rect.Right - Rect.Left - LeftIndent;
  // The small addition keeps the range above zero. Labels may take a third of the width: with a
  // range of 10, labels averaging 20 pixels and 500 pixels of room, step 1 needs 600 and fails,
  // and step 2 needs 300 and fits.
  const int32_t entry = ChooseEntry(std::fabs(double(XLeft) - XRight) + 1e-9, [&](double n, int32_t e) {
    const int32_t d = TickStep(e).Decimals;
    const double average =
        (Canvas->TextWidth(ScaleLabel(XLeft, d)) + Canvas->TextWidth(ScaleLabel(XRight, d))) / 2.0;
    return w >= n * average * 3;
  });
  const TTickStep& step = TickStep(entry);

  // One text height for the ticks, one for the labels and 3 pixels more. DrawYScale keeps the same
  // 2 * th + 3 free, and the two must stay equal for the plot to end on this line.
  const TRect strip{Rect.Left + LeftIndent, Rect.Bottom - 2 * th - 3, Rect.Right, Rect.Bottom};
  Canvas->FillRect(strip);
  Canvas->MoveTo(strip.Left, strip.Top);
  Canvas->LineTo(strip.Right, strip.Top);
  // Stacked plots: a separator above the strip for each further column, ticks repeated under it.
  std::vector<int32_t> levels{strip.Top};
  if (Columns > 1) {
    // With three columns between 0 and 300, separators stand at 100 and 200; the strip's own line
    // at 300 is already in levels.
    const double colH = double(strip.Top - Rect.Top) / Columns;
    for (int32_t k = 1; k < Columns; ++k) {
      const int32_t y = Rect.Top + RoundToPixel(k * colH);
      Canvas->MoveTo(strip.Left, y);
      Canvas->LineTo(strip.Right, y);
      levels.push_back(y);
    }
  }
  // Negative on a falling axis, where the distance from XLeft is negative too, so positions still
  // run from left to right. The ends must differ.
  const double scale = w / (double(XRight) - XLeft);
  for (const TTick& tick : Ticks(XLeft, XRight, step, IsInteger)) {
    const int32_t x = RoundToPixel((double(tick.Value) - XLeft) * scale + Rect.Left + LeftIndent);
    const int32_t length = tick.Major ? th : th / 2;
    for (int32_t y : levels) {
      Canvas->MoveTo(x, y);
      Canvas->LineTo(x, y + length);
    }
    if (!tick.Major) continue;
    const AnsiString text = ScaleLabel(tick.Value, step.Decimals);
    Canvas->TextOut(x - Canvas->TextWidth(text) / 2, strip.Top + th, text);
    if (TickList != nullptr) TickList->Add(x);
  }
  // Written last, so its box covers the labels beneath it instead of being crossed by them.
  if (!Name.empty()) WriteName(Canvas, Rect.Right - Canvas->TextWidth(Name), strip.Top + 1, Name, 0);
}

void DrawYScale(const TRect& Rect, TCanvas* Canvas, bool HasXScale, float YTopValue, float YBottomValue,
                int32_t ScaleWidth, int32_t& Width, TRect& PlotRect, const AnsiString& Name,
                TInt32List* TickList) {
  const int32_t th = Canvas->TextHeight("1");
  const int32_t plotBottom = Rect.Bottom - (HasXScale ? 2 * th + 3 : 0);
  PlotRect = TRect{Rect.Left, Rect.Top, Rect.Right, plotBottom};
  // Width and PlotRect are set before the early return, so a caller that wants no Y scale still
  // gets a plot rectangle, over the full width.
  Width = 0;
  if (ScaleWidth == 0) return;

  const int32_t height = plotBottom - Rect.Top;
  const int32_t entry =
      ChooseEntry(std::fabs(double(YTopValue) - YBottomValue) + 1e-9, [&](double n, int32_t e) {
        // A labelled tick needs one and a half text heights: 300 pixels with text 20 high allow
        // ten steps.
        return height >= n * 1.5 * Canvas->TextHeight(ScaleLabel(YBottomValue, TickStep(e).Decimals));
      });
  const TTickStep& step = TickStep(entry);
  const int32_t tickLength = Canvas->TextHeight(ScaleLabel(YBottomValue, step.Decimals));

  // The name goes on one line, or on two at its first blank (else its first point) when the
  // labels leave it too little room.
  AnsiString first = Name, second;
  Width = ScaleWidth;
  // A larger ScaleWidth is used as given, with the name on one line; otherwise the width is
  // measured here.
  if (ScaleWidth <= AutoScaleWidth) {
    // The 5 covers the 3 pixels left of the labels and a gap of 2 before the ticks, which take
    // about th.
    Width = th + 5 +
            std::max(Canvas->TextWidth(ScaleLabel(YTopValue, step.Decimals)),
                     Canvas->TextWidth(ScaleLabel(YBottomValue, step.Decimals)));
    if (Canvas->TextWidth(Name) > Width) {
      size_t cut = Name.find(' ');
      if (cut == AnsiString::npos) cut = Name.find('.');
      if (cut != AnsiString::npos) {
        // "Signal height" is cut into "Signal" and "height": the blank is dropped, whereas a point
        // stays at the end of the first part. A name with neither stays whole and widens the scale
        // instead.
        first = Name.substr(0, cut + 1);
        second = Name.substr(cut + 1);
        if (!first.empty() && first.back() == ' ') first.pop_back();
      }
      Width = std::max({Width, Canvas->TextWidth(first), Canvas->TextWidth(second)});
    }
  }
  PlotRect.Left = Rect.Left + Width;

  // Reaches down to Rect.Bottom, because the X strip starts only at LeftIndent and leaves this
  // corner unfilled.
  Canvas->FillRect(TRect{Rect.Left, Rect.Top, Rect.Left + Width, Rect.Bottom});
  const int32_t axis = Rect.Left + Width;
  Canvas->MoveTo(axis, Rect.Top);
  Canvas->LineTo(axis, plotBottom);
  // YTopValue falls on the top edge and YBottomValue on the plot's bottom, whichever is larger;
  // the two must differ.
  const double scale = (plotBottom - Rect.Top) / (double(YBottomValue) - YTopValue);
  for (const TTick& tick : Ticks(YTopValue, YBottomValue, step, false)) {
    const int32_t y = RoundToPixel((double(tick.Value) - YTopValue) * scale + Rect.Top);
    Canvas->MoveTo(axis, y);
    Canvas->LineTo(axis - (tick.Major ? tickLength : tickLength / 2), y);
    if (!tick.Major) continue;
    Canvas->TextOut(Rect.Left + 3, y, ScaleLabel(tick.Value, step.Decimals));
    if (TickList != nullptr) TickList->Add(y);
  }
  // The names come after the ticks so that their boxes cover labels in the way; the boxes end just
  // before the axis line.
  if (!first.empty()) WriteName(Canvas, Rect.Left, Rect.Top, first, PlotRect.Left - 1);
  if (!second.empty())
    WriteName(Canvas, Rect.Left, Rect.Top + Canvas->TextHeight(first), second, PlotRect.Left - 1);
}
