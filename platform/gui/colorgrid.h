#pragma once
// The sixteen-colour grid: a 4 x 4 grid of the standard colours in which a left click chooses the
// foreground colour and a right click the background colour. The chosen cells are marked "FG" and
// "BG" ("FB" when one cell is both).

#include <array>
#include <cstdint>

#include "platform/gui/control.h"

// The system's default twenty-colour palette, in palette order.
extern const std::array<TColor, 20> DefaultSystemPalette;
// The colour of grid position 0 to 15: palette entries 0 to 7, then 12 to 19.
TColor ColorGridColor(int32_t Index);
int32_t ColorGridPaletteEntry(int32_t Index);

class TColorGrid : public TCustomControl {
 public:
  static constexpr int32_t ColorCount = 16;

  explicit TColorGrid(TComponent* AOwner);

  int32_t ForegroundIndex() const { return FForegroundIndex; }
  void SetForegroundIndex(int32_t Value);
  int32_t BackgroundIndex() const { return FBackgroundIndex; }
  void SetBackgroundIndex(int32_t Value);
  bool ForegroundEnabled() const { return FForegroundEnabled; }
  void SetForegroundEnabled(bool Value);
  bool BackgroundEnabled() const { return FBackgroundEnabled; }
  void SetBackgroundEnabled(bool Value);
  TColor ForegroundColor() const { return ColorGridColor(FForegroundIndex); }
  TColor BackgroundColor() const { return ColorGridColor(FBackgroundIndex); }
  // The grid position under a client point; -1 outside the cells.
  int32_t CellAt(int32_t X, int32_t Y) const;
  TRect CellRect(int32_t Index) const;

  // After every change of either choice.
  TNotifyEvent OnChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 protected:
  void Paint() override;
  virtual void Change();

 private:
  int32_t FForegroundIndex = 0;
  int32_t FBackgroundIndex = 15;
  bool FForegroundEnabled = true;
  bool FBackgroundEnabled = true;
};
