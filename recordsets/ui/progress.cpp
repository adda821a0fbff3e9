/*
 * Gives the engine a progress window whose Cancel button only raises a flag.
 * RegisterProgressWindow installs a factory; each call of it builds a TProgressWindow, which
 * creates and shows its own form. The caller then asks IsCancelled between steps and stops by
 * itself, as nothing here interrupts the work. The die turns only while the form is visible.
 */
#include "recordsets/ui/progress.h"

#include <memory>

#include "core/ui/formfit.h"
#include "engine/enginewindows.h"
#include "platform/gui/application.h"

TProgress::TProgress(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Operation is in progress");
  SetBorderStyle(bsSingle);
  // No border icons means no close box, which leaves the Cancel button as the form's own way to
  // ask for an end.
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(260);
  SetClientHeight(96);
  Dice = new TDice(this);
  Dice->SetParent(this);
  Dice->SetBounds(12, 12, 32, 32);
  LabelComment = new TLabel(this);
  LabelComment->SetParent(this);
  LabelComment->SetAutoSize(false);
  LabelComment->SetWordWrap(true);
  LabelComment->SetBounds(56, 12, 192, 32);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  // Must follow SetKind, which gives the button a cancelling modal result; the click is to do no
  // more than set the flag.
  BitCancel->SetModalResult(mrNone);
  BitCancel->SetBounds(92, 60, 75, 25);
  BitCancel->SetHint("Press the button to abort operation");
  BitCancel->SetShowHint(true);
  BitCancel->OnClick = [this](TObject* sender) { BitCancelClick(sender); };
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnHide = [this](TObject* sender) { FormHide(sender); };
}

void TProgress::FormCreate(TObject*) {
  FIsCancelled = false;
  FFirstRun = true;
}

void TProgress::FormShow(TObject*) {
  Dice->SetRotate(true);
  FitOnFirstShow(Screen->PixelsPerInch());
}

void TProgress::FitOnFirstShow(int32_t PixelsPerInch) {
  // Later showings keep the fitted size, so hiding and showing the window again does not scale it
  // a second time.
  if (!FFirstRun) return;
  FitFormToControls(this, PixelsPerInch);
  FFirstRun = false;
}

void TProgress::FormHide(TObject*) {
  Dice->SetRotate(false);
}

void TProgress::BitCancelClick(TObject*) {
  // Nothing clears the flag after FormCreate, so a cancel stays in force for as long as this
  // window exists.
  FIsCancelled = true;
}

namespace {

class TProgressWindow : public TEngineProgress {
 public:
  // The form has no owner, so the unique_ptr alone frees it. The texts are set before Show, so the
  // window appears with them in place.
  TProgressWindow(const AnsiString& Caption, const AnsiString& Comment)
      : FForm(CreateForm<TProgress>(nullptr)) {
    FForm->SetCaption(Caption);
    FForm->LabelComment->SetCaption(Comment);
    FForm->Show();
  }
  bool IsCancelled() const override { return FForm->IsCancelled(); }
  void Hide() override { FForm->Hide(); }

 private:
  std::unique_ptr<TProgress> FForm;
};

}  // namespace

void RegisterProgressWindow() {
  EngineWindows().ShowProgress = [](TObject*, const AnsiString& Caption,
                                    const AnsiString& Comment) -> std::unique_ptr<TEngineProgress> {
    return std::make_unique<TProgressWindow>(Caption, Comment);
  };
}
