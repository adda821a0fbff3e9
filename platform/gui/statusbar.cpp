/*
 * Keeps a row of text panels and paints them itself. The bar owns the panels that AddPanel creates
 * and sets their pointer back to it, through which a new width or text repaints the bar.
 */
#include "platform/gui/statusbar.h"

#include <QWidget>

#include "platform/gui/extctrls.h"

void TStatusPanel::SetWidth(int32_t value) {
  FWidth = value;
  if (FBar) FBar->Invalidate();
}

void TStatusPanel::SetText(const AnsiString& value) {
  FText = value;
  if (FBar) FBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // A click on the bar must not take the keyboard focus from another control.
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetBounds(0, 0, 200, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() {
  for (TStatusPanel* panel : FPanels) delete panel;
}

TStatusPanel* TStatusBar::AddPanel() {
  auto* panel = new TStatusPanel;
  panel->FBar = this;
  FPanels.push_back(panel);
  Invalidate();
  return panel;
}

void TStatusBar::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(ClientRect());
  canvas->SetFont(Font());
  int32_t left = 0;
  for (size_t i = 0; i < FPanels.size() && left < ClientWidth(); ++i) {
    const bool last = i + 1 == FPanels.size();
    TRect r = Rect(left, 2, last ? ClientWidth() : left + FPanels[i]->Width(), ClientHeight());
    // Taken before Frame3D shrinks r. Panels 50 wide start at 0, 52 and 104.
    left = r.Right + 2;
    Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    // The text is drawn without a background of its own, over the fill made above.
    canvas->Brush()->SetStyle(bsClear);
    InflateRect(r, -2, 0);
    DrawText(canvas->Handle(), FPanels[i]->Text(), r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
}
