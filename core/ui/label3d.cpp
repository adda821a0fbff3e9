#include "core/ui/label3d.h"

namespace {
// The longest caption drawn.
constexpr size_t MaxDrawnCaption = 255;
}  // namespace

TLabel3D::TLabel3D(TComponent* AOwner) : TLabel(AOwner) {
  SetBounds(Left(), Top(), Width() + 1, Height() + 1);
}

void TLabel3D::SetShadowColor(TColor value) {
  if (value == FShadowColor) return;
  FShadowColor = value;
  Invalidate();
}

void TLabel3D::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  if (!Transparent()) {
    canvas->Brush()->SetColor(TControl::Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  uint32_t flags = DT_EXPANDTABS | DT_WORDBREAK;
  if (Alignment() == taRightJustify) flags |= DT_RIGHT;
  if (Alignment() == taCenter) flags |= DT_CENTER;
  if (!ShowAccelChar()) flags |= DT_NOPREFIX;
  AnsiString text = Caption().substr(0, MaxDrawnCaption);
  canvas->SetFont(Font());
  canvas->Font()->SetColor(FShadowColor);
  TRect shadow = r;
  shadow.Left += 1;
  shadow.Right += 1;
  shadow.Top += 1;
  shadow.Bottom += 1;
  DrawText(canvas->Handle(), text, shadow, flags);
  canvas->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
  DrawText(canvas->Handle(), text, r, flags);
}
