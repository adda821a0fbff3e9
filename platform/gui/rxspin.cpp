/*
 * Wraps a QDoubleSpinBox that holds the value, range, step and decimals itself, so the accessors
 * pass straight through to it. Its valueChanged signal leads to Change and on to OnChange, whether
 * the user or code moved the value. Text given to the control is parsed and set as a value.
 */
#include "platform/gui/rxspin.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>

#include "platform/gui/application.h"
#include "platform/gui/qtconv.h"
#include "platform/rtl/sysutils.h"

namespace {

// An exception of a change handler goes to the application, as one of a message handler does.
template <class F>
void Guarded(TObject* sender, F&& f) {
  // An exception must not unwind through Qt's signal code; without an Application object it is
  // dropped here.
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

}  // namespace

TRxSpinEdit::TRxSpinEdit(TComponent* AOwner) : TWinControl(AOwner) {
  auto* s = new QDoubleSpinBox();
  // The period is the decimal separator whatever the locale.
  s->setLocale(QLocale::c());
  s->setRange(0, 100);
  // Values are rounded to whole numbers until SetDecimal allows more: 2.6 becomes 3.
  s->setDecimals(0);
  SetWidget(s);
  SetTabStop(true);
  SetBounds(0, 0, 121, 22);
  if (auto* edit = s->findChild<QLineEdit*>()) AddInputWidget(edit);
  QObject::connect(s, &QDoubleSpinBox::valueChanged, s, [this](double) { Guarded(this, [&] { Change(); }); });
}

QDoubleSpinBox* TRxSpinEdit::Spin() const {
  return static_cast<QDoubleSpinBox*>(Widget());
}
double TRxSpinEdit::Value() const {
  return Spin()->value();
}
void TRxSpinEdit::SetValue(double v) {
  Spin()->setValue(v);
}
double TRxSpinEdit::MinValue() const {
  return Spin()->minimum();
}
void TRxSpinEdit::SetMinValue(double v) {
  Spin()->setMinimum(v);
}
double TRxSpinEdit::MaxValue() const {
  return Spin()->maximum();
}
void TRxSpinEdit::SetMaxValue(double v) {
  Spin()->setMaximum(v);
}
double TRxSpinEdit::Increment() const {
  return Spin()->singleStep();
}
void TRxSpinEdit::SetIncrement(double v) {
  Spin()->setSingleStep(v);
}
int32_t TRxSpinEdit::Decimal() const {
  return Spin()->decimals();
}
void TRxSpinEdit::SetDecimal(int32_t v) {
  Spin()->setDecimals(v);
}
AnsiString TRxSpinEdit::GetText() const {
  return FromQString(Spin()->text());
}
void TRxSpinEdit::TextChanged() {
  double v = 0;
  // Text that does not parse as a number leaves the value as it was.
  if (TryStrToFloat(FText, v)) SetValue(v);
}
void TRxSpinEdit::Change() {
  if (OnChange) OnChange(this);
}
