/*
 * Implements two self-painted controls, a captioned on/off switch and a horizontal slider over an
 * integer range. Clicks, accelerators, drags and arrow keys all end in one setter per control,
 * which ignores an unchanged value, stores a new one, asks for a repaint and raises the event
 * last, so handlers find the new state in place. The slider's painting and its mouse handling
 * share the same track ends, which keeps the thumb under the pointer up to rounding and the
 * increment.
 */
#include "platform/gui/rxctrls.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/keys.h"

namespace {

constexpr int32_t kSwitchWidth = 34;  // the rocker left of the caption
constexpr int32_t kThumbWidth = 10;

}  // namespace

TrxSwitch::TrxSwitch(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 90, 22);
}

// Events fire for changes made by code as well as by the user, but not when the state is already
// the one asked for.
void TrxSwitch::SetStateOn(bool value) {
  if (value == FStateOn) return;
  FStateOn = value;
  Invalidate();
  const TNotifyEvent& event = value ? OnOn : OnOff;
  if (event) event(this);
}

void TrxSwitch::Click() {
  if (!Enabled()) return;  // a disabled switch keeps its state under the pointer
  // The state flips before the inherited Click, so anything that call triggers already sees the
  // new state.
  SetStateOn(!FStateOn);
  TCustomControl::Click();
}

void TrxSwitch::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<uint16_t>(Message.WParam), Caption()) &&
      CanFocus()) {
    SetFocus();
    Click();
    // A nonzero result marks the accelerator as handled; without a match the message goes on to
    // the base class.
    Message.Result = 1;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TrxSwitch::Paint() {
  TCanvas* canvas = Canvas();
  const TRect all = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(all);
  // The rocker: a rounded track with the knob at the end of the current state.
  const int32_t h = std::min<int32_t>(all.Height() - 4, 16);
  // In a client area 22 high, h is 16 and top is 3. The track then runs from x 2 to 32, and the
  // knob, 12 wide, covers 4 to 16 when off and 18 to 30 when on.
  const int32_t top = (all.Height() - h) / 2;
  const TRect track = Rect(2, top, 2 + kSwitchWidth - 4, top + h);
  canvas->Pen()->SetColor(Enabled() ? clBtnShadow : clGrayText);
  canvas->Brush()->SetColor(FStateOn && Enabled() ? TColor(0x0040A040) : clBtnShadow);
  canvas->RoundRect(track.Left, track.Top, track.Right, track.Bottom, h, h);
  const int32_t knob = h - 4;
  const int32_t knobLeft = FStateOn ? track.Right - 2 - knob : track.Left + 2;
  canvas->Brush()->SetColor(clWindow);
  canvas->Ellipse(knobLeft, track.Top + 2, knobLeft + knob, track.Top + 2 + knob);
  // The caption, with its accelerator underlined.
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  // Gray goes on after SetFont, which would otherwise replace it with the control's own font
  // colour.
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  TRect text = Rect(kSwitchWidth + 2, 0, all.Right, all.Bottom);
  DrawText(canvas->Handle(), FText, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (Focused()) canvas->DrawFocusRect(Rect(0, 0, all.Right, all.Bottom));
}

// ---------------------------------------------------------------------------------------------

TrxSlider::TrxSlider(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 150, 24);
}

void TrxSlider::SetMinValue(int32_t value) {
  FMinValue = value;
  // The other bound is pushed along because std::clamp in SetValue needs minimum <= maximum. With
  // range 0 to 10 and value 3, a new minimum of 5 moves the value to 5 and raises OnChange.
  FMaxValue = std::max(FMaxValue, value);
  SetValue(FValue);
  // The thumb and step points shift with the range even when the value stays, and SetValue then
  // asks for no repaint.
  Invalidate();
}

void TrxSlider::SetMaxValue(int32_t value) {
  FMaxValue = value;
  FMinValue = std::min(FMinValue, value);
  SetValue(FValue);
  Invalidate();
}

void TrxSlider::SetIncrement(int32_t value) {
  // ValueAt and Paint divide by the increment and Paint's loop advances by it, so it must never
  // drop below 1.
  FIncrement = std::max<int32_t>(1, value);
}

void TrxSlider::SetValue(int32_t value) {
  value = std::clamp(value, FMinValue, FMaxValue);
  if (value == FValue) return;
  FValue = value;
  Invalidate();
  if (OnChange) OnChange(this);
}

int32_t TrxSlider::TrackLeft() const {
  // Half a thumb plus a margin of 2 gives 7, so at the minimum the thumb spans 2 to 12 and stays
  // inside the control.
  return kThumbWidth / 2 + 2;
}

int32_t TrxSlider::TrackRight() const {
  // Keeping the right end at least one pixel past the left spares ValueAt a division by zero in a
  // very narrow control.
  return std::max(TrackLeft() + 1, ClientWidth() - kThumbWidth / 2 - 2);
}

int32_t TrxSlider::ThumbCentre() const {
  // An empty range would make the share 0/0.
  if (FMaxValue == FMinValue) return TrackLeft();
  const double share = double(FValue - FMinValue) / double(FMaxValue - FMinValue);
  return TrackLeft() + static_cast<int32_t>(std::lround(share * (TrackRight() - TrackLeft())));
}

int32_t TrxSlider::ValueAt(int32_t x) const {
  const double share = std::clamp(double(x - TrackLeft()) / double(TrackRight() - TrackLeft()), 0.0, 1.0);
  const double steps = std::round(share * (FMaxValue - FMinValue) / FIncrement);
  // Steps count from the minimum, and the cap keeps the maximum reachable when the range is no
  // multiple of the increment: for 0 to 10 by 4, the right end gives 2.5 steps, rounded to 3,
  // hence 12, cut to 10.
  return std::min(FMaxValue, FMinValue + static_cast<int32_t>(steps) * FIncrement);
}

void TrxSlider::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus()) SetFocus();
  FDragging = true;
  SetValue(ValueAt(X));
}

void TrxSlider::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FDragging) SetValue(ValueAt(X));
}

void TrxSlider::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // Only releasing the left button ends the drag; the final value is set before the base class
  // hears of the release.
  if (FDragging && Button == mbLeft) {
    SetValue(ValueAt(X));
    FDragging = false;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TrxSlider::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_LEFT || Key == VK_DOWN) {
    SetValue(FValue - FIncrement);
    // Zeroing Key marks it as used, even at the end of the range where the value cannot move.
    Key = 0;
  } else if (Key == VK_RIGHT || Key == VK_UP) {
    SetValue(FValue + FIncrement);
    Key = 0;
  }
}

void TrxSlider::Paint() {
  TCanvas* canvas = Canvas();
  const TRect all = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(all);
  const int32_t middle = all.Height() / 2;
  // The sunken groove, the step points under it and the raised thumb.
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
  canvas->Rectangle(TrackLeft() - 2, middle - 2, TrackRight() + 2, middle + 2);
  // Step points are drawn for at most 100 steps, which also bounds the loop: 0 to 100 by 1 gets
  // 101 marks, 0 to 1000 by 1 none.
  if (FMaxValue > FMinValue && (FMaxValue - FMinValue) / FIncrement <= 100)
    for (int32_t v = FMinValue; v <= FMaxValue; v += FIncrement) {
      const double share = double(v - FMinValue) / double(FMaxValue - FMinValue);
      const int32_t x = TrackLeft() + static_cast<int32_t>(std::lround(share * (TrackRight() - TrackLeft())));
      canvas->MoveTo(x, middle + 5);
      canvas->LineTo(x, middle + 8);
    }
  const int32_t x = ThumbCentre();
  canvas->Pen()->SetColor(clBtnText);
  canvas->Brush()->SetColor(Enabled() ? clBtnFace : clBtnShadow);
  canvas->Rectangle(x - kThumbWidth / 2, middle - 8, x + kThumbWidth / 2, middle + 5);
  if (Focused()) canvas->DrawFocusRect(all);
}
