#pragma once
// A self-painting control with an edge of its own around its client area (a thin border, a
// sizing frame): a child window cannot carry the system's frame, so the control draws it. The
// bounds include the edge; client coordinates, painting, input and children are those of the
// area inside it.

#include "platform/gui/control.h"

class TFramedControl : public TCustomControl {
 public:
  explicit TFramedControl(TComponent* AOwner);

  int32_t Edge() const { return FEdge; }
  // The edge's width on every side and the new bounds, applied together so that the client area
  // can stay where it is while the edge grows outward.
  void SetEdge(int32_t value, const TRect& bounds);

  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  QWidget* ClientWidget() const override { return FClient; }

 protected:
  // Draws the edge on a canvas covering the whole bounds (0, 0, Width, Height).
  virtual void PaintEdge(TCanvas* canvas) { (void)canvas; }
  void PaintWith(QPainter& painter) override;
  void ApplyGeometry() override;

 private:
  QWidget* FClient = nullptr;
  int32_t FEdge = 0;
};
