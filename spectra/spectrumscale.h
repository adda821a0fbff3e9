#pragma once
// Numbered axes of spectrum plots on any canvas: the horizontal axis strip at the bottom of a
// rectangle and the vertical axis strip at its left, with major ticks on round steps (1, 2 or 5
// times a power of ten) chosen so that the labels have room, and minor ticks between them.

#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/rtl/types.h"

class TInt32List;

// ScaleWidth of DrawYScale at or below this: a width that fits the labels and the name.
constexpr int32_t AutoScaleWidth = -30000;

// One entry of the table of tick steps: the step, the decimals of its labels and the number of
// parts a step is divided into by minor ticks.
struct TTickStep {
  float Step;
  int32_t Decimals;
  int32_t Subdivisions;
};
// Entries 1 to 39, from 0.000001 to 5,000,000.
const TTickStep& TickStep(int32_t entry);
// The label of a tick: fixed-point with the decimals, the point as decimal separator.
AnsiString ScaleLabel(double value, int32_t decimals);

// The horizontal axis strip at the bottom of Rect, right of LeftIndent: XLeft and XRight are the
// values at its ends (XLeft above XRight: a descending axis). IsInteger leaves out minor ticks
// finer than 1; Columns above 1 repeats the ticks under each of that many stacked plots.
// TickList, when given, receives the x of every labelled tick.
void DrawXScale(const TRect& Rect, TCanvas* Canvas, int32_t LeftIndent, float XLeft, float XRight,
                const AnsiString& Name, bool IsInteger, int32_t Columns, TInt32List* TickList);

// The vertical axis strip at the left of Rect for the values YTopValue (top) to YBottomValue (the
// bottom of the plot, above the horizontal axis strip when HasXScale). ScaleWidth: 0 no axis,
// AutoScaleWidth or less a width fitting labels and name, else the width in pixels. Width receives
// the width used and PlotRect the plot area left; TickList the y of every labelled tick.
void DrawYScale(const TRect& Rect, TCanvas* Canvas, bool HasXScale, float YTopValue, float YBottomValue,
                int32_t ScaleWidth, int32_t& Width, TRect& PlotRect, const AnsiString& Name,
                TInt32List* TickList);
