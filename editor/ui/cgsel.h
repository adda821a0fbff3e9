#pragma once
// The colour grid of the options dialog, which can also be set to any colour: the nearest of its
// sixteen standard colours is chosen.

#include "platform/gui/colorgrid.h"

// The grid position of the standard colour nearest to Color (the sum of the differences of red,
// green and blue); the lower position on a tie.
int32_t NearestColorGridIndex(TColor Color);

class TSelectedColorGrid : public TColorGrid {
 public:
  using TColorGrid::TColorGrid;
  // Chooses the standard colour nearest to Value as foreground or background.
  void SetFColor(TColor Value) { SetForegroundIndex(NearestColorGridIndex(Value)); }
  void SetBColor(TColor Value) { SetBackgroundIndex(NearestColorGridIndex(Value)); }
};
