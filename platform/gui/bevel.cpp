/*
 * Draws a one-pixel sunken frame along the edge of its client area.
 */
#include "platform/gui/bevel.h"

#include "platform/gui/extctrls.h"

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 50, 50);
}

void TBevel::Paint() {
  TRect r = ClientRect();
  Frame3D(Canvas(), r, clBtnShadow, clBtnHighlight, 1);
}
