#include "core/ui/colb.h"

// ---- TColorButton ----

void TColorButton::SetColor(TColor value) {
  FColor = value;
  Invalidate();
}

void TColorButton::Paint() {
  if (!Enabled() && !Designing())
    SetState(bsDisabled);
  else if (State() == bsDisabled)
    SetState(bsUp);
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  bool down = State() == bsDown || State() == bsExclusive;
  TRect inner = DrawButtonFace(canvas, ClientRect(), 1, bsNew, false, down, false);
  inner.Right -= 1;
  inner.Bottom -= 1;
  canvas->Brush()->SetColor(FColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(inner);
  canvas->Brush()->SetStyle(bsClear);
  AnsiString caption = Caption();
  if (Enabled()) {
    TRect r = inner;
    DrawText(canvas->Handle(), caption, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    return;
  }
  // Embossed: a white copy one pixel down and right under the grey text.
  TRect shadow = inner;
  shadow.Left += 1;
  shadow.Top += 1;
  shadow.Right += 1;
  shadow.Bottom += 1;
  canvas->Font()->SetColor(clWhite);
  DrawText(canvas->Handle(), caption, shadow, 0);
  canvas->Font()->SetColor(clGray);
  TRect r = inner;
  DrawText(canvas->Handle(), caption, r, 0);
}

// ---- TFocusHeader ----

int32_t TFocusHeader::SelectedSection() const {
  if (!FSelectedSection) return -1;
  return const_cast<TFocusHeader*>(this)->Sections()->IndexOf(FSelectedSection);
}

void TFocusHeader::SetSelectedSection(int32_t value) {
  THeaderSections* sections = Sections();
  if (value >= 0 && value < sections->Count()) {
    if (sections->Items(value) == FSelectedSection) return;
    FSelectedSection = sections->Items(value);
    Repaint();
  } else if (value == -1) {
    FSelectedSection = nullptr;
    Repaint();
  }
}

void TFocusHeader::SectionClick(THeaderSection* Section) {
  FSelectedSection = Section;
  THeaderControl::SectionClick(Section);
  Repaint();
}

void TFocusHeader::Paint() {
  THeaderControl::Paint();
  int32_t index = SelectedSection();
  if (index < 0) return;
  THeaderSection* section = Sections()->Items(index);
  Canvas()->DrawFocusRect(Rect(section->Left() + 4, 4, section->Right() - 4, Height() - 4));
}
