/*
 * Sets up a 121 by 121 focusable box and paints it filled and framed, showing no content.
 */
#include "platform/gui/olecontainer.h"

TOleContainer::TOleContainer(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 121, 121);
  SetColor(clWindow);
  SetTabStop(true);
}

void TOleContainer::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->Pen()->SetColor(clBtnShadow);
  c->Rectangle(ClientRect());
}
