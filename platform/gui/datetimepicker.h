#pragma once
// A date or time shown in a framed box, with an optional check box that says whether a value is
// set.

#include "platform/gui/control.h"
#include "platform/rtl/datetime.h"

enum TDateTimeKind : uint8_t { dtkDate, dtkTime };
enum TDTDateFormat : uint8_t { dfShort, dfLong };

class TDateTimePicker : public TCustomControl {
 public:
  explicit TDateTimePicker(TComponent* AOwner);
  // The whole value; Date and Time are the same value, as the common control keeps it.
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime v);
  TDateTime Date() const { return FDateTime; }
  void SetDate(TDateTime v);
  TDateTime Time() const { return FDateTime; }
  void SetTime(TDateTime v);
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind v);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat v);
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  // The text shown for the value.
  AnsiString DisplayText() const;
  TNotifyEvent OnChange;

 protected:
  void Paint() override;

 private:
  void Changed();
  TDateTime FDateTime;
  TDateTimeKind FKind = dtkDate;
  TDTDateFormat FDateFormat = dfShort;
  bool FShowCheckbox = false;
  bool FChecked = true;
};
