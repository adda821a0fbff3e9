/*
 * Offers the labels R1 to R9 as speed buttons; a click stores the number and closes the modal
 * dialog with mrOk, while Cancel leaves it unset.
 */
#include "editor/ui/attabr.h"

#include "platform/rtl/sysutils.h"

TFormSelectR::TFormSelectR(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Attached abbreviation selection");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(309);
  SetClientHeight(79);
  for (int32_t i = 1; i <= 9; ++i) {
    auto* button = new TSpeedButton(this);
    button->SetParent(this);
    button->SetCaption("R" + IntToStr(i));
    button->SetTag(i);
    button->SetBounds(8 + 33 * (i - 1), 8, 31, 31);
    // The capture copies i, so each button keeps its own number.
    button->OnClick = [this, i](TObject*) {
      FSelected = i;
      SetModalResult(mrOk);
    };
    SpeedR[static_cast<size_t>(i - 1)] = button;
  }
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(117, 46, 75, 25);
}
