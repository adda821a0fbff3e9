/*
 * Converts data values to pixels and hides the parts of curves and sticks that lie behind earlier
 * ones. The horizon array they share holds one row per pixel column, column c in cell c + 1. Rows
 * grow downwards, so std::min picks the point higher on the screen, and an updated horizon can
 * only move up.
 */
#include "spectra/drawrules.h"

#include <algorithm>
#include <cmath>

#include "core/virtarray.h"
#include "platform/graphics/gdidevice.h"
#include "spectra/spectrum.h"

bool MapToPixel(double value, float from, float to, int32_t lo, int32_t hi, int32_t& pixel) {
  int32_t offset;
  // With a view 0 .. 10 on pixels 100 .. 300, value 5 gives offset 100 and pixel 200. On failure
  // pixel keeps its old content, so callers must test the result.
  if (!RoundPixel((value - from) * (double(hi) - lo) / (double(to) - from), offset)) return false;
  pixel = lo + offset;
  return true;
}

int32_t PinnedRow(double r, int32_t top) {
  // Not-a-number fails this test and the next one, and so ends at -30000. The pinned rows do not
  // include top.
  if (std::fabs(r) < 30000) return top + static_cast<int32_t>(std::nearbyint(r));
  return r >= 0 ? 30000 : -30000;
}

void LowerStickToHorizon(TLongListar* MinYClip, int32_t column, int32_t& y, int32_t& y0) {
  if (MinYClip == nullptr || column < 0 || uint32_t(column) + 1 > MinYClip->MaxIndex()) return;
  const uint32_t cell = uint32_t(column) + 1;
  const int32_t horizon = MinYClip->GetData(cell);
  // The cell must be written before y and y0 change. Horizon 50 with a stick from 80 to 40 stores
  // 40 and leaves the stick 50 to 40.
  MinYClip->PutData(cell, std::min({horizon, y, y0}));
  y = std::min(y, horizon);
  y0 = std::min(y0, horizon);
}

TColor NearestColor(TCanvas* canvas, COLORREF color) {
  const COLORREF nearest = GetNearestColor(canvas->Handle(), color);
  return static_cast<TColor>(nearest == CLR_INVALID ? color : nearest);
}

TCanvasColours::TCanvasColours(TCanvas* canvas)
    : FCanvas(canvas),
      FPen(canvas->Pen()->Color()),
      FBrush(canvas->Brush()->Color()),
      FFont(canvas->Font()->Color()) {}

TCanvasColours::~TCanvasColours() {
  FCanvas->Pen()->SetColor(FPen);
  FCanvas->Brush()->SetColor(FBrush);
  FCanvas->Font()->SetColor(FFont);
}

TColumnCurve::TColumnCurve(TCanvas* canvas, TLongListar* MinYClip, bool updateHorizon)
    : FCanvas(canvas), FClip(MinYClip), FUpdate(updateHorizon) {}

// The last run is drawn here, so the canvas must still exist and its pen must still have the
// curve's colour.
TColumnCurve::~TColumnCurve() {
  Flush();
}

void TColumnCurve::Add(int32_t column, int32_t row) {
  const int32_t c = column - 1;  // the segment runs from column c to c + 1
  if (FClip == nullptr) {
    // Dense data put many points on one pixel: repeated points are dropped.
    if (FRun.empty() || !(FRun.back() == TPoint{column, row})) FRun.push_back(TPoint{column, row});
    // Dropped repeats count too; Flush needs this to tell one point from several on the same
    // pixel.
    ++FAdded;
  } else if (FPrevious && c + 1 >= 1 && uint32_t(c + 2) <= FClip->MaxIndex()) {
    int32_t y1 = FPreviousRow, y2 = row;
    const int32_t h1 = FClip->GetData(c + 1), h2 = FClip->GetData(c + 2);
    // Only a segment strictly below the horizon at both ends is hidden. With horizon 50 and 50,
    // rows 60 and 40 are drawn from 50 to 40.
    if (!(h1 < y1 && h2 < y2)) {
      y1 = std::min(y1, h1);
      y2 = std::min(y2, h2);
      FCanvas->MoveTo(c, y1);
      FCanvas->LineTo(c + 1, y2);
      if (FUpdate) {
        FClip->PutData(c + 1, y1);
        FClip->PutData(c + 2, y2);
      }
    }
  } else if (FPrevious) {
    // Columns without a horizon cell are drawn unclipped and leave the horizon as it is.
    FCanvas->MoveTo(c, FPreviousRow);
    FCanvas->LineTo(c + 1, row);
  }
  FPrevious = true;
  FPreviousRow = row;
}

void TColumnCurve::Gap() {
  FPrevious = false;
  Flush();
}

// Three equal points leave one entry in FRun and FAdded at 3, so the entry is doubled and drawn; a
// single Add draws nothing.
void TColumnCurve::Flush() {
  // A lone point is a segment only when it stands for more than one column.
  if (FRun.size() == 1 && FAdded > 1) FRun.push_back(FRun.back());
  if (FRun.size() > 1) FCanvas->Polyline(FRun);
  FRun.clear();
  FAdded = 0;
}
