#include "core/ui/showprocess.h"

#include <cmath>

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

TLabel* MakeLabel(TForm* form, const AnsiString& caption, int32_t left, int32_t top) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

}  // namespace

TFormShowProcess::TFormShowProcess(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Structural Fragment Creation");
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetClientWidth(321);
  SetClientHeight(145);
  Label1 = MakeLabel(this, "Current record", 16, 16);
  Label2 = MakeLabel(this, "The total number of records", 16, 40);
  LabelCurrent = MakeLabel(this, "0", 232, 16);
  LabelTotal = MakeLabel(this, "0", 232, 40);
  Label3 = MakeLabel(this, "Please wait while the SD file is being analyzed", 16, 28);
  Label3->SetVisible(false);
  ProgressBar1 = new TProgressBar(this);
  ProgressBar1->SetParent(this);
  ProgressBar1->SetBounds(16, 68, 289, 17);
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(100);
  ProgressBar1->SetStep(1);
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetParent(this);
  BitBtn1->SetBounds(123, 104, 75, 25);
  BitBtn1->SetCaption("Cancel");
  BitBtn1->SetCancel(true);
  BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TFormShowProcess::FormCreate(TObject*) {
  FIsCancelled = false;
  FFirstRun = true;
  SetTotalItems(0);
}

void TFormShowProcess::FormShow(TObject*) {
  if (!FFirstRun) return;
  FitFormToControls(this, Screen->PixelsPerInch());
  FFirstRun = false;
}

void TFormShowProcess::SetTotalItems(int32_t value) {
  FTotalItems = value;
  LabelTotal->SetCaption(IntToStr(value));
}

void TFormShowProcess::SetCurrentItem(int32_t value) {
  FCurrentItem = value;
  LabelCurrent->SetCaption(IntToStr(value));
  if (FTotalItems != 0) {
    const double percent = std::nearbyint(100.0 * value / FTotalItems);
    if (std::fabs(percent) < 2e9) ProgressBar1->SetPosition(static_cast<int32_t>(percent));
  }
}

bool TFormShowProcess::Progress(int32_t Ntotal, int32_t NCurrent) {
  LabelTotal->SetCaption(IntToStr(Ntotal));
  LabelCurrent->SetCaption(IntToStr(NCurrent));
  ProgressBar1->SetMax(Ntotal);
  if (Ntotal >= NCurrent && NCurrent > 0) ProgressBar1->SetPosition(NCurrent);
  Application->ProcessMessages();
  return FIsCancelled;
}

void TFormShowProcess::ProgressDisplay(TObject*, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
  if (NTotal <= 0) {
    LabelTotal->SetVisible(false);
    Label2->SetVisible(false);
  } else {
    LabelTotal->SetCaption(IntToStr(NTotal));
    ProgressBar1->SetMax(NTotal);
  }
  if (NTotal >= NCurrent && NCurrent > 0) {
    ProgressBar1->SetPosition(NCurrent);
    LabelCurrent->SetCaption(IntToStr(NCurrent));
  }
  BringToFront();
  Application->ProcessMessages();
  IsCancelled = FIsCancelled;
  if (NTotal == NCurrent) SetCaption("Please wait...");
}

void TFormShowProcess::BitBtn1Click(TObject*) {
  if (!FIsConfirmCancel ||
      MessageDlg("Do you really want to cancel import?", mtConfirmation, mbYesNo, 0) == mrYes)
    FIsCancelled = true;
}
