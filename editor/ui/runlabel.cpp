/*
 * Draws a line of text pieces that stands centred when it fits the label's width and otherwise
 * scrolls through it under a timer. Layout measures the text and chooses between the two,
 * TimerStep advances CurrentStep, and Paint turns that step into a position. Changes to the text,
 * font or depth matter to the measured size, so the setters for text and font go through Layout,
 * while the piece colours need just a repaint. A switch shared by the labels stops them together,
 * using a list that the constructor and destructor maintain.
 */
#include "editor/ui/runlabel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace {

// A piece without its "&" or "^" marker, and how far it is shifted down (negative: up).
AnsiString DrawnText(const AnsiString& piece) {
  return !piece.empty() && (piece[0] == '&' || piece[0] == '^') ? piece.substr(1) : piece;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

bool runningStringStopped = false;

// Every label alive, so that the switch reaches them all.
std::vector<TRString*>& LiveLabels() {
  // The pointers do not own the labels; the static is made at first use, so it exists before the
  // first label is added.
  static std::vector<TRString*> labels;
  return labels;
}

}  // namespace

TRString::TRString(TComponent* AOwner)
    : TGraphicControl(AOwner), FRText(std::make_unique<TStringList>()), FFont(std::make_unique<TFont>()) {
  SetBounds(Left(), Top(), 105, 20);
  FRText->Add("Running label");
  FFont->SetName("MS Sans Serif");
  FFont->SetSize(10);
  FFont->SetColor(clBlack);
  // Attached after the font's initial settings, since Layout uses FTimer, which does not exist
  // until the next line.
  FFont->OnChange = [this](TObject*) { Layout(); };
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<uint32_t>(FSpeed));
  FTimer->OnTimer = [this](TObject*) { TimerStep(); };
  LiveLabels().push_back(this);
}

TRString::~TRString() {
  // Without this the global switch would call into a destroyed label.
  std::erase(LiveLabels(), this);
}

bool RunningStringStopped() {
  return runningStringStopped;
}

void SetRunningStringStopped(bool Value) {
  if (Value == runningStringStopped) return;
  runningStringStopped = Value;
  // Stopping first lets Layout begin afresh: RLStart ignores a running timer. Layout then either
  // parks a scrolling label at its StartStep or starts it from step 0.
  for (TRString* label : LiveLabels()) label->RLStop();
  for (TRString* label : LiveLabels()) label->Layout();
}

void TRString::RLStart(int32_t SStep) {
  if (FTimer->Enabled()) return;
  // A step outside 0 to FSteps is ignored, and the run goes on from the current one.
  if (SStep >= 0 && SStep <= FSteps) CurrentStep = SStep;
  FTimer->SetEnabled(true);
}

int32_t TRString::RLStop() {
  FTimer->SetEnabled(false);
  return CurrentStep;
}

void TRString::RLReverse() {
  if (FRunDirection == rdStatic) return;
  // Mirroring the step keeps the text in place: at step 30 of 100 right to left, Paint uses 1 -
  // 0.3 = 0.7, and at step 70 left to right it uses 0.7 as well. FRunDirectionStore is untouched,
  // so the next Layout of a scrolling label restores the set direction.
  CurrentStep = FSteps - CurrentStep;
  switch (FRunDirection) {
    case rdRightToLeft:
      FRunDirection = rdLeftToRight;
      break;
    case rdLeftToRight:
      FRunDirection = rdRightToLeft;
      break;
    case rdTopToBottom:
      FRunDirection = rdBottomToTop;
      break;
    case rdBottomToTop:
      FRunDirection = rdTopToBottom;
      break;
    case rdStatic:
      break;
  }
}

void TRString::SetLabelStyle(TRLabelStyle Value) {
  FLabelStyle = Value;
  Layout();
}

void TRString::SetSpeed(int32_t Value) {
  // The value is the timer interval in milliseconds, so a larger one scrolls more slowly.
  FSpeed = std::clamp(Value, 1, 1000);
  FTimer->SetInterval(static_cast<uint32_t>(FSpeed));
}

void TRString::SetColorBackground(TColor Value) {
  FColor = Value;
  Layout();
}

void TRString::SetRFont(const TFont* Value) {
  if (Value != nullptr) FFont->Assign(*Value);
  Layout();
}

void TRString::SetColorOdd(TColor Value) {
  FOddColor = Value;
  Invalidate();
}

void TRString::SetColorEven(TColor Value) {
  FEvenColor = Value;
  Invalidate();
}

void TRString::MeasureText(TCanvas* Canvas) {
  Canvas->SetFont(FFont.get());
  int32_t width = 0, height = Canvas->TextHeight("a");
  for (int32_t i = 0; i < FRText->Count(); i++) {
    const TSize size = Canvas->TextExtent(DrawnText(FRText->Strings(i)));
    width += size.cx;
    height = std::max(height, size.cy);
  }
  // The relief copies in Paint spread over 2 * FDepth pixels, which the size must include.
  RTWidth = width + 2 * FDepth;
  RTHeight = height + 2 * FDepth;
}

void TRString::Layout() {
  // The scratch bitmap supplies a canvas for measuring outside Paint.
  TBitmap scratch;
  scratch.SetSize(1, 1);
  MeasureText(scratch.Canvas());
  // Width alone decides, for vertical directions too, and text exactly as wide as the label
  // scrolls.
  if (RTWidth < Width()) {
    CnX = (Width() - RTWidth) / 2;
    FRunDirection = rdStatic;
    FTimer->SetEnabled(false);
  } else {
    CnX = 0;
    FRunDirection = FRunDirectionStore;
    if (runningStringStopped) {
      FTimer->SetEnabled(false);
      CurrentStep = StartStep();
      FPositionStore = CurrentStep;
    } else {
      // Has no effect on a label already running, so a layout in mid-run does not throw the text
      // back to the start.
      RLStart(0);
    }
  }
  CnY = RTHeight < Height() ? (Height() - RTHeight) / 2 : 0;
  Invalidate();
}

void TRString::DrawPieces(TCanvas* Canvas, int32_t X, int32_t Y, bool OneColour, TColor Colour) {
  const int32_t shift = Canvas->TextHeight("H") / 3;
  for (int32_t i = 0; i < FRText->Count(); i++) {
    const AnsiString piece = FRText->Strings(i);
    const AnsiString text = DrawnText(piece);
    int32_t y = Y;
    if (!piece.empty() && piece[0] == '&') y += shift;
    if (!piece.empty() && piece[0] == '^') y -= shift;
    // The index counts from 0, so the first piece takes FOddColor and the second FEvenColor.
    Canvas->Font()->SetColor(OneColour ? Colour : (i % 2 == 0 ? FOddColor : FEvenColor));
    Canvas->TextOut(X, y, text);
    X += Canvas->TextWidth(text);
  }
}

void TRString::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  TBitmap picture;
  picture.SetSize(Width(), Height());
  TCanvas* c = picture.Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FColor);
  c->FillRect(TRect{0, 0, Width(), Height()});
  // Also selects FFont into this canvas, which DrawPieces relies on.
  MeasureText(c);
  const double f = FSteps > 0 ? static_cast<double>(CurrentStep) / FSteps : 0;
  int32_t x = CnX, y = CnY;
  switch (FRunDirection) {
    case rdRightToLeft:
      // With text 150 wide in a label of 100, x goes from 100 (just past the right edge) through
      // -25 at half way to -150 (just past the left edge).
      x = RoundHalfEven((1 - f) * (RTWidth + Width())) - RTWidth;
      break;
    case rdLeftToRight:
      x = RoundHalfEven(f * (RTWidth + Width())) - RTWidth;
      break;
    case rdTopToBottom:
      y = RoundHalfEven((1 - f) * (RTHeight + Height())) - RTHeight;
      break;
    case rdBottomToTop:
      y = RoundHalfEven(f * (RTHeight + Height())) - RTHeight;
      break;
    case rdStatic:
      break;
  }
  if (FRunDirection == rdRightToLeft || FRunDirection == rdLeftToRight) y = CnY;
  if (FRunDirection == rdTopToBottom || FRunDirection == rdBottomToTop) x = CnX;
  c->Brush()->SetStyle(bsClear);
  const int32_t d = 2 * FDepth;
  if (FLabelStyle == rlRaised) {
    DrawPieces(c, x, y, true, clBtnHighlight);
    DrawPieces(c, x + d, y + d, true, clBtnShadow);
  } else if (FLabelStyle == rlLowered) {
    DrawPieces(c, x, y, true, clBtnShadow);
    DrawPieces(c, x + d, y + d, true, clBtnHighlight);
  }
  // The face goes on last, midway between the two relief copies, so that it covers them.
  DrawPieces(c, x + FDepth, y + FDepth, false, clBlack);
  Canvas()->Draw(0, 0, &picture);
}

// Solves Paint's formulas for position 0. With FSteps 100, text 150 and room 100, right to left
// gives 100 * 100 / 250 = 40, where Paint finds 0.6 * 250 - 150 = 0; left to right gives 60.
int32_t TRString::StartStep() const {
  const bool across = FRunDirection == rdRightToLeft || FRunDirection == rdLeftToRight;
  const double text = across ? RTWidth : RTHeight, room = across ? Width() : Height();
  if (text + room <= 0) return 0;
  // Right to left and bottom to top enter from the far side: the start stands at 0 after the room.
  const bool fromFarSide = FRunDirection == rdRightToLeft || FRunDirection == rdTopToBottom;
  return RoundHalfEven(FSteps * (fromFarSide ? room : text) / (text + room));
}

void TRString::TimerStep() {
  if (CurrentStep == 0 && OnBegin) OnBegin(this);
  CurrentStep++;
  Invalidate();
  if (OnStep) OnStep(this);
  if (CurrentStep >= FSteps) {
    if (OnEnd) {
      // Stopped before the call so that the handler can start the label again; with no handler the
      // run simply repeats. Either way the step returns to 0 afterwards.
      FTimer->SetEnabled(false);
      OnEnd(this);
    }
    CurrentStep = 0;
  }
}

// A click pauses or resumes scrolling text. After a global stop the stored position is the one
// Layout parked at.
void TRString::Click() {
  if (FRunDirection != rdStatic) {
    if (FTimer->Enabled()) {
      FPositionStore = RLStop();
    } else {
      RLStart(FPositionStore);
    }
  }
  TGraphicControl::Click();
}

void TRLabel::SetDirection(TRDirection Value) {
  FRunDirection = Value;
  // Layout overwrites FRunDirection with rdStatic while the text fits, so the wanted direction is
  // kept here for when it no longer does.
  FRunDirectionStore = Value;
  Invalidate();
}

void TRLabel::SetRText(const TStrings* Value) {
  if (Value != nullptr) FRText->Assign(*Value);
  // New pieces change the measured width, which may switch the label between standing and
  // scrolling.
  Layout();
}
