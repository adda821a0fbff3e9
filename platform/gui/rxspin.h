#pragma once
// The RX Library's spin edit for real numbers: an edit with up and down buttons that steps its
// value by Increment between MinValue and MaxValue and shows it with Decimal decimals.

#include <cstdint>

#include "platform/gui/control.h"

class QDoubleSpinBox;

class TRxSpinEdit : public TWinControl {
 public:
  explicit TRxSpinEdit(TComponent* AOwner);
  // Kept within the range and rounded to the decimals.
  double Value() const;
  void SetValue(double v);
  double MinValue() const;
  void SetMinValue(double v);
  double MaxValue() const;
  void SetMaxValue(double v);
  double Increment() const;
  void SetIncrement(double v);
  int32_t Decimal() const;
  void SetDecimal(int32_t v);
  // After every change of Value.
  TNotifyEvent OnChange;

 protected:
  AnsiString GetText() const override;
  void TextChanged() override;
  virtual void Change();
  QDoubleSpinBox* Spin() const;
};
