/*
 * Holds one date-time number and draws it as text in a framed box, after an optional check box.
 * The setters for the value and the check mark drop an equal value, then share one routine that
 * repaints and fires the change event. The setters for kind, format and check box visibility only
 * repaint.
 */
#include "platform/gui/datetimepicker.h"

#include <cmath>

#include "platform/rtl/sysutils.h"

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCustomControl(AOwner), FDateTime(Now()) {
  SetBounds(0, 0, 186, 21);
  SetColor(clWindow);
  SetTabStop(true);
}

void TDateTimePicker::Changed() {
  Invalidate();
  if (OnChange) OnChange(this);
}

void TDateTimePicker::SetDateTime(TDateTime v) {
  if (v == FDateTime) return;
  FDateTime = v;
  Changed();
}

// Setting the date keeps the time of day, and setting the time keeps the day.
void TDateTimePicker::SetDate(TDateTime v) {
  // The whole part of the number is the day and the fraction the time: with 45000.75 held, passing
  // 45100.25 stores 45100 + 0.75 = 45100.75.
  SetDateTime(std::trunc(v) + (FDateTime - std::trunc(FDateTime)));
}
void TDateTimePicker::SetTime(TDateTime v) {
  SetDateTime(std::trunc(FDateTime) + (v - std::trunc(v)));
}

void TDateTimePicker::SetKind(TDateTimeKind v) {
  FKind = v;
  Invalidate();
}
void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
  FDateFormat = v;
  Invalidate();
}
void TDateTimePicker::SetShowCheckbox(bool v) {
  FShowCheckbox = v;
  Invalidate();
}
void TDateTimePicker::SetChecked(bool v) {
  if (v == FChecked) return;
  FChecked = v;
  Changed();
}

AnsiString TDateTimePicker::DisplayText() const {
  if (FKind == dtkTime) return TimeToStr(FDateTime);
  if (FDateFormat == dfLong) return FormatDateTime(FormatSettings.LongDateFormat, FDateTime);
  return DateToStr(FDateTime);
}

void TDateTimePicker::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->Pen()->SetColor(clBtnShadow);
  c->Rectangle(ClientRect());
  c->SetFont(Font());
  int32_t x = 4;
  if (FShowCheckbox) {
    int32_t top = (Height() - 13) / 2;
    c->Brush()->SetColor(clWindow);
    c->Pen()->SetColor(clWindowText);
    c->Rectangle(x, top, x + 13, top + 13);
    if (FChecked) {
      c->MoveTo(x + 3, top + 6);
      c->LineTo(x + 5, top + 9);
      c->LineTo(x + 10, top + 3);
    }
    // The box is 13 wide and 4 more separate it from the text, which then starts at 21 instead of
    // 4.
    x += 17;
  }
  c->Brush()->SetStyle(bsClear);
  // An unchecked box hides the text but leaves the stored value alone. Without a check box the
  // checked state has no effect here.
  if (!FShowCheckbox || FChecked) c->TextOut(x, (Height() - c->TextHeight("0")) / 2, DisplayText());
}
