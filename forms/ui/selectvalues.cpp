/*
 * Lets the user pick some values of a float array and shrinks that array to the picked ones.
 * SetRealData fills the list box and keeps the array's pointer, so the array must outlive the
 * dialog's use. BitOKClick writes the result straight into the same array before closing with
 * mrOk.
 */
#include "forms/ui/selectvalues.h"

#include <vector>

#include "core/virtarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

TFormSelectValues::TFormSelectValues(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Select items to copy");
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetClientWidth(262);
  SetClientHeight(284);

  ListBox = new TListBox(this);
  ListBox->SetParent(this);
  ListBox->SetMultiSelect(true);
  ListBox->SetBounds(8, 8, 121, 265);
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  // The OK kind's glyph and default role; its click decides the result.
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(160, 16, 75, 25);
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(160, 56, 75, 25);
}

void TFormSelectValues::SetRealData(TFloatListar* ard, int32_t RealStyle) {
  FData = ard;
  ListBox->Clear();
  if (!ard) return;
  for (uint32_t i = 1; i <= ard->MaxIndex(); ++i) {
    const double value = ard->GetData(i);
    ListBox->Items().Add(RealStyle < 0 ? Format("%20e", value) : FloatToStrF(value, ffFixed, 15, RealStyle));
  }
}

void TFormSelectValues::BitOKClick(TObject*) {
  std::vector<float> chosen;
  if (FData)
    for (int32_t i = 0; i < ListBox->Items().Count() && static_cast<uint32_t>(i) < FData->MaxIndex(); ++i)
      if (ListBox->Selected(i)) chosen.push_back(FData->GetData(static_cast<uint32_t>(i) + 1));
  if (chosen.empty()) {
    MessageDlg("No one item has been selected-nothing to copy", mtError, {mbOK});
    SetModalResult(mrCancel);
    return;
  }
  FData->ReDim(static_cast<uint32_t>(chosen.size()));
  for (size_t i = 0; i < chosen.size(); ++i) FData->PutData(static_cast<uint32_t>(i) + 1, chosen[i]);
  SetModalResult(mrOk);
}
