#include "engine/ui/processform.h"

#include <algorithm>
#include <cmath>

#include "core/ui/formfit.h"
#include "engine/enginestrings.h"
#include "platform/gui/application.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

TFormProcess::TFormProcess(TComponent* AOwner, int64_t ANTotal) : TForm(AOwner), FNTotal(ANTotal) {
  SetCaption("Similarity calculation");
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(105);
  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetAutoSize(false);
  Label1->SetAlignment(taCenter);
  Label1->SetBounds(8, 12, 284, 16);
  ProgressBar1 = new TProgressBar(this);
  ProgressBar1->SetParent(this);
  ProgressBar1->SetBounds(8, 36, 284, 17);
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(100);
  ProgressBar1->SetStep(1);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetBounds(112, 68, 75, 25);
  BitCancel->SetCaption("Cancel");
  BitCancel->SetCancel(true);
  BitCancel->OnClick = [this](TObject* sender) { BitCancelClick(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TFormProcess::NewPrepare(const AnsiString& ACaption, int64_t ANTotal) {
  SetCaption(ACaption);
  FNTotal = ANTotal;
  ProgressBar1->SetPosition(0);
  ShowPosition();
  Repaint();
}

void TFormProcess::SetNTotal(int64_t Value) {
  // The whole 64-bit numbers: totals above 4 GB keep their percentage. Without a total the bar
  // stays where it is.
  if (FNTotal != 0) {
    const double percent = std::nearbyint(100.0 * static_cast<double>(Value) / static_cast<double>(FNTotal));
    ProgressBar1->SetPosition(static_cast<int32_t>(std::clamp(percent, 0.0, 100.0)));
  }
  ShowPosition();
}

void TFormProcess::ShowPosition() {
  Label1->SetCaption(IntToStr(ProgressBar1->Position()) + GetResString(sPercentCompleted));
}

void TFormProcess::BitCancelClick(TObject*) {
  FIsCancelled = true;
}

void TFormProcess::FormShow(TObject*) {
  FitOnFirstShow(Screen->PixelsPerInch());
}

void TFormProcess::FitOnFirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  FitFormToControls(this, PixelsPerInch);
  FFirstRun = false;
}
