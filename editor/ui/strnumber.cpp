/*
 * Lets the user type a structure number, loads that structure into a preview and accepts OK only
 * within 1 to the maximum. The change handler and the OK handler both read the box through Number,
 * so preview and acceptance follow the same rule. The file is loaded anew for each number shown.
 */
#include "editor/ui/strnumber.h"

#include <cmath>
#include <limits>

#include "formats/structfiles/structrecords.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

TFormStructureNumber::TFormStructureNumber(TComponent* AOwner, const AnsiString& AFormatName,
                                           const AnsiString& AFileName, int32_t AMaxValue)
    : TForm(AOwner), FFormatName(AFormatName), FFileName(AFileName), FMaxValue(AMaxValue) {
  SetCaption("Multiply structures-select a structure");
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(360);
  SetClientHeight(170);

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetBounds(0, 0, 110, 170);
  Panel1->SetAlign(alLeft);
  Label1 = new TLabel(this);
  Label1->SetParent(Panel1);
  Label1->SetCaption("&Number");
  Label1->SetBounds(10, 12, 90, 13);
  rxStrNum = new TSpinEdit(this);
  rxStrNum->SetParent(Panel1);
  rxStrNum->SetBounds(10, 30, 90, 22);
  // The box takes any number typed, as the number is checked on OK against 1 .. AMaxValue.
  rxStrNum->SetMinValue(0);
  rxStrNum->SetMaxValue(std::numeric_limits<int32_t>::max());
  rxStrNum->SetValue(1);
  Label1->SetFocusControl(rxStrNum);
  BitOK = new TBitBtn(this);
  BitOK->SetParent(Panel1);
  BitOK->SetKind(bkOK);
  // With mrNone the click alone does not close the dialog; BitOKClick sets mrOk after the range
  // test.
  BitOK->SetModalResult(mrNone);  // the number decides
  BitOK->SetBounds(10, 70, 90, 25);
  BitOK->OnClick = [this](TObject*) { BitOKClick(); };
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(Panel1);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(10, 104, 90, 25);

  StructureWindow1 = new TStructureWindow(this);
  StructureWindow1->SetParent(this);
  StructureWindow1->SetAlign(alClient);
  Constraints().SetMinWidth(Panel1->Left() + Panel1->Width() + 150);
  Constraints().SetMinHeight(BitCancel->Top() + BitCancel->Height() + 50);

  ShowStructure(1);
  // Assigned last, so that SetValue(1) above cannot start a load before StructureWindow1 exists.
  rxStrNum->OnChange = [this](TObject*) { rxStrNumChange(); };
}

int32_t TFormStructureNumber::Number() const {
  double value = 0;
  // The 1e9 limit keeps the rounded result within int32_t. Text such as 2.6 gives 3, while
  // unreadable text gives 0, which both callers treat as out of range.
  if (!TryStrToFloat(Trim(rxStrNum->Text()), value) || !std::isfinite(value) || std::fabs(value) > 1e9)
    return 0;
  return static_cast<int32_t>(std::lround(value));
}

void TFormStructureNumber::ShowStructure(int32_t N) {
  try {
    if (LoadStructureRecord(FFileName, FFormatName, N, nullptr, StructureWindow1))
      StructureWindow1->RescaleStructure();
  } catch (const Exception&) {
    // The preview keeps what it showed.
  }
}

void TFormStructureNumber::rxStrNumChange() {
  const int32_t n = Number();
  // A number out of range is ignored here without a message, since it may be half typed; the
  // preview stays as it was.
  if (n >= 1 && n <= FMaxValue) ShowStructure(n);
}

void TFormStructureNumber::BitOKClick() {
  const int32_t n = Number();
  if (n >= 1 && n <= FMaxValue) {
    SetModalResult(mrOk);
    return;
  }
  MessageDlg(Format("Illegal structure number typed. It should be in the range of 1..%d", FMaxValue), mtError,
             {mbOK});
  // The dialog is still open, so the focus goes back to the box for another try.
  if (rxStrNum->CanFocus()) rxStrNum->SetFocus();
}
