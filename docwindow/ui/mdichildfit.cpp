// The layout of the form pages: a data control that changed its own element record, and the
// controls fitted to the room of their page when the page's scroll box changes size.
#include <algorithm>
#include <cmath>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/placecontrol.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/rxctrls.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"

namespace {

// The field type of the gross formula, whose drawing does not grow with its element.
constexpr int32_t ftGrossFormula = 2;

}  // namespace

void PlaceDataControl(TDataControl* Control, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  const int32_t widthBefore = Control->Width();
  Control->SetBounds(Left, Top, Width, Height);
  const int32_t shift = Control->Width() - widthBefore;
  for (int32_t k = 0; k < Control->ControlCount(); ++k)
    if (auto* button = dynamic_cast<TSpeedButton*>(Control->Controls(k)))
      button->SetLeft(button->Left() + shift);
}

void TMDIChild::FormElementModified(TObject* Sender) {
  FFormModified = true;
  if (!FSelectedForm) return;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    auto* control = dynamic_cast<TDataControl*>(item.FControlStore);
    if (!control || control != Sender) continue;
    TSingleForm changed = control->FormContent();
    changed.FControlStore = control;
    FSelectedForm->SetData(i, changed);
    return;
  }
}

void TMDIChild::PageScrollBoxResize(TObject* Sender) {
  auto* box = dynamic_cast<TScrollBox*>(Sender);
  if (Loading() || FFromSliderZoom || !box) return;
  // 2. A control alone on its page fills it.
  if (box->ControlCount() == 1) {
    auto* control = dynamic_cast<TDataControl*>(box->Controls(0));
    if (control && control->AutoResize() && box->ClientWidth() > 20 && box->ClientHeight() > 20) {
      try {
        PlaceDataControl(control, 0, 0, box->ClientWidth() - 4, box->ClientHeight() - 4);
      } catch (const std::exception&) {
        // A control that cannot take the size keeps the one it has.
      }
    }
    return;
  }
  // 3.
  box->ScrollTo(0, 0);
  const int32_t W = box->Width() - 4, H = box->Height() - 4;
  if (W <= 10 || H <= 10) return;
  std::vector<TDataControl*> controls;
  TDataControl* growing = nullptr;
  int32_t autoCount = 0, R = 0, B = 0;
  for (int32_t c = 0; c < box->ControlCount(); ++c) {
    auto* control = dynamic_cast<TDataControl*>(box->Controls(c));
    if (!control) continue;
    controls.push_back(control);
    const TSingleForm& design = control->FormContent();
    R = std::max(R, design.X + design.W);
    B = std::max(B, design.Y + design.H);
    if (control->AutoResize()) {
      ++autoCount;
      growing = control;
    }
  }
  if (autoCount == 1) {
    const TSingleBase* field = DBManager->FDBContent->SBFromID(growing->FormContent().FFieldID);
    if (!field || field->FieldType == ftGrossFormula) return;
    if (SliderZoom->Value() != 100) SliderZoom->SetValue(100);
    const TSingleForm& grown = growing->FormContent();
    const int32_t R0 = grown.X + grown.W, B0 = grown.Y + grown.H;
    const int32_t dx = std::max(0, W - R - 2), dy = std::max(0, H - B - 2);
    for (TDataControl* control : controls) {
      const TSingleForm& design = control->FormContent();
      if (control == growing)
        PlaceDataControl(control, design.X, design.Y, design.W + dx, design.H + dy);
      else
        PlaceDataControl(control, design.X + (design.X >= R0 ? dx : 0), design.Y + (design.Y >= B0 ? dy : 0),
                         design.W, design.H);
    }
  } else if (autoCount > 1) {
    const double sx = static_cast<double>(W) / std::max(R, 1), sy = static_cast<double>(H) / std::max(B, 1);
    // The pages are enlarged, never shrunk.
    if (sx > 1 && sy > 1) SliderZoom->SetValue(static_cast<int32_t>(std::nearbyint(std::min(sx, sy) * 100)));
  }
}
