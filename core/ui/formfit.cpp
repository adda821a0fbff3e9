/*
 * Sets a form's client size so that it reaches just past the outermost edges of its controls.
 * FitFormToControls goes through the components once: InsideScrollBox and ShowsWithForm sort out
 * those that do not count, and InFormClient brings the positions of nested controls to a common
 * origin.
 */
#include "core/ui/formfit.h"

#include <algorithm>

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"

namespace {

bool InsideScrollBox(const TControl* control, const TForm* form) {
  // Starts at the parent, so a scroll box itself is measured; only what lies in it is skipped.
  for (const TWinControl* p = control->Parent(); p != nullptr && p != form; p = p->Parent()) {
    if (dynamic_cast<const TScrollBox*>(p) != nullptr) return true;
  }
  return false;
}

// Visible itself and in every parent up to the form: the form shows it once the form is shown.
bool ShowsWithForm(const TControl* control, const TForm* form) {
  for (const TControl* c = control; c != nullptr && c != form; c = c->Parent()) {
    if (!c->Visible()) return false;
  }
  return true;
}

// The control's rectangle in the form's client coordinates.
TRect InFormClient(const TControl* control, const TForm* form) {
  // Left and Top are relative to the parent. A button at 10, 75 wide, in a panel at 20 spans 30 to
  // 105.
  int32_t left = control->Left(), top = control->Top();
  for (const TWinControl* p = control->Parent(); p != nullptr && p != form; p = p->Parent()) {
    left += p->Left();
    top += p->Top();
  }
  return TRect{left, top, left + control->Width(), top + control->Height()};
}

}  // namespace

void FitFormToControls(TForm* form, int32_t pixelsPerInch) {
  if (pixelsPerInch == 96 || form->ComponentCount() == 0) return;
  int32_t right = 0, bottom = 0;
  for (int32_t i = 0; i < form->ComponentCount(); ++i) {
    const auto* control = dynamic_cast<const TControl*>(form->Components(i));
    if (control == nullptr || !control->Visible() || InsideScrollBox(control, form)) continue;
    if (dynamic_cast<const TWinControl*>(control) != nullptr && !ShowsWithForm(control, form)) continue;
    const TRect r = InFormClient(control, form);
    right = std::max(right, r.Right);
    bottom = std::max(bottom, r.Bottom);
  }
  form->SetClientWidth(right + 4);
  form->SetClientHeight(bottom + 4);
}
