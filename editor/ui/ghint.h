#pragma once
// The graphic hint: a small yellow window beside the pointer whose whole content a painter draws
// (an enlarged structure, a preview). It stays on top, is shown without activation and never
// takes the focus.

#include <functional>

#include "platform/gui/framedcontrol.h"

// A painter of a picture on any canvas, at that canvas's window size.
using TGraphicDrawNotify = std::function<void(TObject* Sender, TCanvas* Canvas)>;

class TGraphHintWindow : public TFramedControl {
 public:
  explicit TGraphHintWindow(TComponent* AOwner);

  TGraphicDrawNotify OnPaint;

  // Shows the hint at Rect (screen coordinates), moved back inside the screen.
  virtual void ActivateHint(const TRect& Rect);
  // Hides the window; the object stays.
  void ReleaseHandle();

 protected:
  void Paint() override;
  void PaintEdge(TCanvas* canvas) override;
};
