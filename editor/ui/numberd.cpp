/*
 * Builds the dialog's controls in code and turns what the user typed or chose into a bounded
 * integer. A click in the list copies the item into the edit, and both OK and a double click end
 * in TakeNumber, which reads the edit alone. Each limit setter refills the list through FillList,
 * and TakeNumber checks the same limits again because typed text is not tied to the list.
 */
#include "editor/ui/numberd.h"

#include "editor/ui/eltable.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t SDoubleClickNumber = 2513;

}  // namespace

TNumberDialog::TNumberDialog(TComponent* AOwner) : TMDIChildForm(AOwner) {
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(187);
  SetClientHeight(177);

  Bevel1 = new TBevel(this);
  Bevel1->SetParent(this);
  Bevel1->SetBounds(4, 4, 179, 141);
  NumberEdit = new TEdit(this);
  NumberEdit->SetParent(this);
  NumberEdit->SetBounds(12, 12, 163, 21);
  NumberList = new TListBox(this);
  NumberList->SetParent(this);
  NumberList->SetBounds(12, 33, 163, 9 * 13 + 4);
  NumberList->OnClick = [this](TObject*) {
    if (NumberList->ItemIndex() >= 0)
      NumberEdit->SetText(NumberList->Items().Strings(NumberList->ItemIndex()));
  };
  NumberList->OnDblClick = [this](TObject*) { TakeNumber(); };
  CheckChild = new TCheckBox(this);
  CheckChild->SetParent(this);
  CheckChild->SetCaption("Put the window to child's list");
  CheckChild->SetBounds(8, 150, 175, 17);
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  // The kind brings its own modal result, so the reset to mrNone has to come after it.
  BitOK->SetKind(bkOK);
  BitOK->SetModalResult(mrNone);  // the number decides the result
  BitOK->SetBounds(8, 148, 82, 25);
  BitOK->OnClick = [this](TObject*) { TakeNumber(); };
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(97, 148, 82, 25);

  FCommandMessage = GetResString(SDoubleClickNumber);
}

void TNumberDialog::SetTitle(const AnsiString& value) {
  SetCaption(value);
  FFirstString = value;
}

void TNumberDialog::SetMinValue(int32_t value) {
  FMinValue = value;
  FillList();
}

void TNumberDialog::SetMaxValue(int32_t value) {
  FMaxValue = value;
  FillList();
}

void TNumberDialog::FillList() {
  // 64-bit: the span of two extreme values must not overflow.
  const int64_t span = static_cast<int64_t>(FMaxValue) - FMinValue;
  // Limits 0 and 999 (span 999) list 1000 items; limits 0 and 1000 leave the list as it was, as
  // does a minimum above the maximum, which can occur between the two setter calls.
  if (span < 0 || span >= MaxListedSpan) return;
  NumberList->Items().Clear();
  for (int32_t n = FMinValue; n <= FMaxValue; ++n) NumberList->Items().Add(IntToStr(n));
}

// With limits 3 and 8, "6" closes with 2006, while "9" or an empty edit cancels and leaves
// FSelection unchanged.
void TNumberDialog::TakeNumber() {
  int32_t n = 0;
  if (TryStrToInt(NumberEdit->Text(), n) && n >= FMinValue && n <= FMaxValue) {
    FSelection = n;
    SetModalResult(PickedNumberResult + n);
  } else {
    SetModalResult(mrCancel);
  }
}
