// The range slider: its properties, the dragging of its thumbs and its painting.
#include "search/ui/bonanza.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/bitmap.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

// Implements a slider with two thumbs that choose a range within a minimum and a maximum value.
// Setters change the state and request a repaint, while the mouse handlers drag a thumb, raise the
// events and let CheckPositions restore the order and limits of the positions. ThumbX and ValueAt
// convert between values and pixels, and painting and hit testing share ThumbX, so a thumb is
// grabbed where it is drawn. Paint builds the whole picture in a bitmap before it is shown.
TBonanza::TBonanza(TComponent* AOwner) : TGraphicControl(AOwner) {
  fIsLoaded = true;
  SetDefaults();
}

TBonanza::~TBonanza() = default;

void TBonanza::SetDefaults() {
  // Comes before the thumb sizes, because SetBounds computes these itself while fAutoSlider is on.
  SetBounds(Left(), Top(), 250, 30);
  tMinColor = clRed;
  tMaxColor = clBlue;
  lMinPos = 0;
  lMaxPos = 100;
  lMinValue = 0;
  lMaxValue = 100;
  bWUnit = 8;
  bHUnit = 15;
  bUnits = 10;
  fShowUnits = true;
  fAutoSlider = false;
  fShowText = true;
}

void TBonanza::CheckPositions() {
  // Crossed thumbs are separated first and limited afterwards. In 0 to 100, a minimum of 5 with a
  // maximum of 0 becomes -1 and then 0. The inner max keeps the bounds of std::clamp in order even
  // when lMaxValue is below lMinValue.
  if (lMaxPos < lMinPos) lMinPos = lMaxPos - 1;
  lMinPos = std::clamp(lMinPos, lMinValue, std::max(lMinValue, lMaxValue));
  lMaxPos = std::clamp(lMaxPos, lMinValue, std::max(lMinValue, lMaxValue));
}

void TBonanza::ForcePaint() {
  Repaint();
}

void TBonanza::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, std::max(AWidth, 20), std::max(AHeight, 30));
  // Uses the size after the lower limits were applied: 250 by 30 gives thumbs 25 wide and 6 high.
  // The cap of 255 is there because both sizes are stored in one byte.
  if (fAutoSlider) {
    bWUnit = static_cast<uint8_t>(std::min(Width() / 10, 255));
    bHUnit = static_cast<uint8_t>(std::min(Height() / 5, 255));
  }
}

void TBonanza::SetShowPanel(bool value) {
  fShowPanel = value;
  Invalidate();
}

void TBonanza::SetShowText(bool value) {
  fShowText = value;
  Invalidate();
}

void TBonanza::SetShowUnits(bool value) {
  fShowUnits = value;
  Invalidate();
}

void TBonanza::SetSliderMinColor(TColor value) {
  tMinColor = value;
  Invalidate();
}

void TBonanza::SetSliderMaxColor(TColor value) {
  tMaxColor = value;
  Invalidate();
}

void TBonanza::SetAutoSlider(bool value) {
  fAutoSlider = value;
  // Setting the present bounds again makes SetBounds compute the thumb sizes at once instead of at
  // the next resize.
  if (value) SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TBonanza::SetSliderWidth(int32_t value) {
  bWUnit = static_cast<uint8_t>(std::clamp(std::min(value, Width() / 2), 0, 255));
  // A size chosen by hand switches the automatic one off, or the next SetBounds would overwrite
  // it. This call also requests the repaint.
  SetAutoSlider(false);
}

void TBonanza::SetSliderHeight(int32_t value) {
  bHUnit = static_cast<uint8_t>(std::clamp(std::min(value, Height() / 2), 0, 255));
  SetAutoSlider(false);
}

void TBonanza::SetUnits(int32_t value) {
  // TickTexts and DrawScale divide by bUnits, so it must never become 0. Negative values are
  // raised to 1.
  if (value == 0)
    MessageBox("Sorry - At least one unit is necessary! Use ShowUnits() to disable units", "Error",
               MB_OK | MB_ICONERROR);
  else
    bUnits = static_cast<uint8_t>(std::clamp(value, 1, 255));
  Invalidate();
}

void TBonanza::SetSliderMinPos(int32_t value) {
  // A position outside the value range is ignored, not moved to the nearest limit.
  if (value < lMinValue || value > lMaxValue) return;
  lMinPos = value;
  Invalidate();
}

void TBonanza::SetSliderMaxPos(int32_t value) {
  if (value < lMinValue || value > lMaxValue) return;
  lMaxPos = value;
  Invalidate();
}

void TBonanza::SetMinValue(int32_t value) {
  lMinValue = value;
  // Thumbs that would lie below the new minimum move up to it, and the others stay.
  lMinPos = std::max(lMinPos, value);
  lMaxPos = std::max(lMaxPos, value);
  Invalidate();
}

void TBonanza::SetMaxValue(int32_t value) {
  lMaxValue = value;
  lMinPos = std::min(lMinPos, value);
  lMaxPos = std::min(lMaxPos, value);
  Invalidate();
}

// Returns the thumb's left edge, counted from 1. With a span of 100 from 0 and a track of 200
// pixels, position 25 gives 25 * 200 / 100 + 1 = 51, and ValueAt(51) gives 25 again. The product
// is formed in 64 bits so that large values do not overflow it.
int32_t TBonanza::ThumbX(int32_t Position) const {
  if (Span() <= 0 || TrackWidth() <= 0) return 1;
  return static_cast<int32_t>(int64_t{Position - lMinValue} * TrackWidth() / Span()) + 1;
}

// The result is not limited: an X outside the track gives a value outside the range, which
// CheckPositions corrects during a drag.
int32_t TBonanza::ValueAt(int32_t X) const {
  if (TrackWidth() <= 0) return lMinValue;
  return static_cast<int32_t>(int64_t{X - 1} * Span() / TrackWidth()) + lMinValue;
}

std::vector<AnsiString> TBonanza::TickTexts() const {
  std::vector<AnsiString> texts;
  // One text more than there are units, as both ends are labelled. Division drops the fraction:
  // eight units over 0 to 100 start with 0, 12, 25.
  for (int32_t f = 0; f <= bUnits; ++f) texts.push_back(IntToStr(f * Span() / bUnits + lMinValue));
  return texts;
}

void TBonanza::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  const int32_t H = Height();
  // Only the strip the thumbs occupy reacts, from their tips to the bottom edge. For a height of
  // 30 and thumbs of 15 that is Y from 12 to 29.
  if (Y < H - bHUnit - bHUnit / 5 || Y > H - 1) return;
  const int32_t minX = ThumbX(lMinPos), maxX = ThumbX(lMaxPos);
  // Tested first, so the minimum thumb is the one taken where both overlap.
  if (X >= minX && X <= minX + bWUnit)
    fMinPressed = true;
  else if (X >= maxX && X <= maxX + bWUnit)
    fMaxPressed = true;
}

void TBonanza::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  TSlider which = esNoChange;
  if (fMinPressed) {
    which = esMinimumSlider;
    lMinPos = ValueAt(X);
    // A dragged thumb cannot pass the other: it stays one value short of it, while equal positions
    // are allowed.
    if (lMinPos > lMaxPos) lMinPos = lMaxPos - 1;
  } else if (fMaxPressed) {
    which = esMaximumSlider;
    lMaxPos = ValueAt(X);
    if (lMaxPos < lMinPos) lMaxPos = lMinPos + 1;
  }
  // Raised for every mouse move, also without a pressed thumb. Handlers can tell that case by
  // esNoChange.
  if (OnChanging) OnChanging(this, lMinPos, lMaxPos, which);
  CheckPositions();
  if (which != esNoChange) ForcePaint();
}

void TBonanza::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // The released thumb reports its position, first with the thumb, then to its own event.
  if (fMinPressed || fMaxPressed) {
    const TSlider which = fMinPressed ? esMinimumSlider : esMaximumSlider;
    // A reference, so the second event reports the position as the first handler left it.
    int32_t& position = fMinPressed ? lMinPos : lMaxPos;
    if (OnChange) OnChange(this, position, which);
    const TOnMinMax& changed = fMinPressed ? OnMinChanged : OnMaxChanged;
    if (changed) changed(this, position);
  }
  CheckPositions();
  fMinPressed = false;
  fMaxPressed = false;
  Invalidate();
}

void TBonanza::DrawScale(TCanvas* C) {
  const int32_t W = Width(), h = Height() / 5, half = bWUnit / 2;
  C->Pen()->SetColor(clBtnShadow);
  C->MoveTo(half, h - 2);
  C->LineTo(W - half, h - 2);
  C->Pen()->SetColor(clBtnHighlight);
  C->MoveTo(half, h - 1);
  C->LineTo(W - half, h - 1);
  // The chosen range, between the thumbs' centres; an empty value range has none.
  if (Span() > 0) {
    // Drawn over the highlight line, so it has to come after it.
    C->Pen()->SetColor(clBlue);
    C->MoveTo(ThumbX(lMinPos) + half, h - 1);
    C->LineTo(ThumbX(lMaxPos) + half, h - 1);
  }
  const std::vector<AnsiString> texts = TickTexts();
  for (int32_t f = 0; f <= bUnits; ++f) {
    // The same offset of 1 + half as a thumb's centre, so a thumb at a tick's value points at that
    // tick.
    const int32_t x = TrackWidth() * f / bUnits + 1 + half;
    if (fShowUnits) {
      C->Pen()->SetColor(clBtnShadow);
      C->MoveTo(x, h);
      C->LineTo(x, 2 * h);
      C->Pen()->SetColor(clBtnHighlight);
      C->MoveTo(x + 1, h);
      C->LineTo(x + 1, 2 * h);
    }
    if (fShowText) {
      const AnsiString& text = texts[static_cast<size_t>(f)];
      const int32_t tw = C->TextWidth(text);
      int32_t left = x - tw / 2;
      // Keeps the first label from being cut off at the left edge.
      if (left < 1) left = 0;
      TRect box = Rect(left, 2 * h + 1, left + tw, 2 * h + 1 + C->TextHeight(text));
      C->Brush()->SetStyle(bsClear);
      DrawText(C->Handle(), text, box, DT_SINGLELINE | DT_CENTER);
    }
  }
}

void TBonanza::DrawThumb(TCanvas* C, int32_t x0, TColor Color) {
  const int32_t H = Height(), tipY = H - bHUnit - bHUnit / 5;
  C->Pen()->SetColor(clBtnHighlight);
  C->MoveTo(x0, H - 1);
  C->LineTo(x0, H - bHUnit);
  C->LineTo(x0 + bWUnit / 2, tipY);
  C->Pen()->SetColor(clBtnShadow);
  C->LineTo(x0 + bWUnit, H - bHUnit);
  C->LineTo(x0 + bWUnit, H - 1);
  C->LineTo(x0, H - 1);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  // The fill spreads over the colour found at its starting point just inside the lower left
  // corner, so the outline must be closed before it.
  C->FloodFill(x0 + 1, H - 2, C->Pixels(x0 + 1, H - 2), fsSurface);
}

void TBonanza::Paint() {
  const int32_t W = Width(), H = Height();
  TBitmap picture;
  picture.SetSize(W, H);
  TCanvas* C = picture.Canvas();
  C->Font()->Assign(*Font());
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(clBtnFace);
  C->FillRect(Rect(0, 0, W, H));
  // The order decides what lies on top: the maximum thumb covers the minimum one, and the frame
  // comes last.
  DrawScale(C);
  DrawThumb(C, ThumbX(lMinPos), tMinColor);
  DrawThumb(C, ThumbX(lMaxPos), tMaxColor);
  if (fShowPanel) {
    C->Pen()->SetColor(clBtnHighlight);
    C->MoveTo(0, H - 1);
    C->LineTo(0, 0);
    C->LineTo(W - 1, 0);
    C->Pen()->SetColor(clBtnShadow);
    C->LineTo(W - 1, H - 1);
    C->LineTo(0, H - 1);
  }
  Canvas()->Draw(0, 0, &picture);
}
