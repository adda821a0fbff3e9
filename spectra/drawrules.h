#pragma once
// Drawing rules that the spectrum kinds share: the mapping of data to pixels without a range test,
// the pinning of curves far outside the view, and hidden-line drawing against the horizon (for
// curves drawn column by column and for vertical sticks and bars).

#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"

class TLongListar;

// The pixel of value on an axis whose view from .. to spans the pixels lo .. hi:
// lo + Round((value − from)(hi − lo)/(to − from)); false when that lies beyond what can be drawn.
bool MapToPixel(double value, float from, float to, int32_t lo, int32_t hi, int32_t& pixel);

// The row of a curve point r pixels below top: top + Round(r), or ±30000 when |r| reaches 30000,
// so that curves far outside the view stay drawable.
int32_t PinnedRow(double r, int32_t top);

// A vertical stick or bar at column from y0 to y drawn behind the horizon: both ends are lowered to
// the horizon where it lies above them, and the horizon rises to the unlowered ends.
void LowerStickToHorizon(TLongListar* MinYClip, int32_t column, int32_t& y, int32_t& y0);

// The colour nearest to color that the canvas's device shows.
TColor NearestColor(TCanvas* canvas, COLORREF color);

// Restores the pen, brush and font colours of a canvas when drawing ends, also by an exception.
class TCanvasColours {
 public:
  explicit TCanvasColours(TCanvas* canvas);
  ~TCanvasColours();
  TCanvasColours(const TCanvasColours&) = delete;
  TCanvasColours& operator=(const TCanvasColours&) = delete;

 private:
  TCanvas* FCanvas;
  TColor FPen, FBrush, FFont;
};

// A curve given as one row per pixel column; consecutive columns are joined. Without a horizon the
// joined runs are drawn as polylines; with one, each segment follows the horizon rule: hidden when
// both ends lie below it, else its ends are raised to it and (with updateHorizon) it rises to them.
class TColumnCurve {
 public:
  TColumnCurve(TCanvas* canvas, TLongListar* MinYClip, bool updateHorizon);
  ~TColumnCurve();
  TColumnCurve(const TColumnCurve&) = delete;
  TColumnCurve& operator=(const TColumnCurve&) = delete;
  // The next point; with a horizon, each point lies one column right of the one before.
  void Add(int32_t column, int32_t row);
  // A column without a point: the curve breaks here.
  void Gap();

 private:
  void Flush();

  TCanvas* FCanvas;
  TLongListar* FClip;
  bool FUpdate;
  bool FPrevious = false;
  int32_t FPreviousRow = 0;
  std::vector<TPoint> FRun;
  int FAdded = 0;
};
