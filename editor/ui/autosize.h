#pragma once
// The base of every window that shows a picture that may be too small to read (structures,
// spectra): while the pointer is over a window smaller than MinSizeToShowHint it pops up an
// enlarged picture in a graphic hint; with Size_and_Move it gets a sizing frame while the pointer
// is over it and can be dragged about inside its parent. Descendants paint, and hand the hint a
// painter of the same picture (PaintHint).

#include <cstdint>

#include "editor/ui/ghint.h"

class TAutoSizeWindow : public TFramedControl {
 public:
  explicit TAutoSizeWindow(TComponent* AOwner);
  ~TAutoSizeWindow() override;

  // Declared defaults: form definitions store a property only when it differs from these.
  static constexpr uint16_t DefaultMinSizeToShowHint = 40;
  static constexpr bool DefaultSizeAndMove = false;
  static constexpr uint16_t DefaultMinWindowWidth = 10;
  static constexpr uint16_t DefaultMinWindowHeight = 10;

  // Below this client width or height the hint is offered.
  uint16_t MinSizeToShowHint() const { return FMinSizeToShowHint; }
  void SetMinSizeToShowHint(uint16_t v) { FMinSizeToShowHint = v; }
  // Smallest width and height of the hint; below 10 no hint is shown.
  uint16_t SizeDataHint() const { return FHintSize; }
  void SetSizeDataHint(uint16_t v) { FHintSize = v; }
  // Smallest size when sized with the frame (at least twice the frame plus 10).
  uint16_t MinWindowWidth() const { return FMinWidthWindow; }
  void SetMinWindowWidth(uint16_t v);
  uint16_t MinWindowHeight() const { return FMinHeightWindow; }
  void SetMinWindowHeight(uint16_t v);
  bool HasBorder() const { return FIsBorder; }
  void SetHasBorder(bool v);
  bool Size_and_Move() const { return FSizeMove; }
  void SetSize_and_Move(bool v) { FSizeMove = v; }
  const TGraphicDrawNotify& PaintHint() const { return FPaintHint; }
  void SetPaintHint(TGraphicDrawNotify v) { FPaintHint = std::move(v); }

  // Turns the sizing frame on or off; the bounds grow or shrink by it, the client area stays.
  void SetFramed(bool On);
  bool Framed() const { return FFramed; }
  // The hint window while it is shown, else nullptr.
  TGraphHintWindow* DataHint() const { return FDataHint; }
  bool Moving() const { return FDragging; }

  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 protected:
  void PaintEdge(TCanvas* canvas) override;

 private:
  // Which sides a press on the frame drags (none: the press was in the client area).
  struct TFrameGrip {
    bool Left = false, Top = false, Right = false, Bottom = false;
    bool Any() const { return Left || Top || Right || Bottom; }
  };
  void ShowDataHint();
  void SizeWithFrame(const TPoint& cursor);

  TGraphHintWindow* FDataHint = nullptr;
  uint16_t FMinSizeToShowHint = 100;
  uint16_t FHintSize = 150;
  uint16_t FMinWidthWindow;
  uint16_t FMinHeightWindow;
  bool FIsBorder = false;
  bool FSizeMove = false;
  bool FFramed = false;
  TPoint FDragPoint;
  TGraphicDrawNotify FPaintHint;
  bool FDragging = false;
  TFrameGrip FGrip;
};
