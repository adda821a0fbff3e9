/*
 * Builds the conversion question in code and runs it modally. The constructor lays out the
 * controls and preselects the new database; AskOldFormatConversionWindow then adjusts the choices
 * to the caller's Mode, shows the form and turns the radio state back into Mode.
 */
#include "engine/ui/oldformat.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include "platform/gui/application.h"

namespace {

// Both radio buttons have the form as parent, which makes them one group: checking one clears the
// other.
TRadioButton* MakeRadio(TForm* form, const AnsiString& caption, int32_t top) {
  auto* radio = new TRadioButton(form);
  radio->SetParent(form);
  radio->SetBounds(64, top, 340, 17);
  radio->SetCaption(caption);
  return radio;
}

TBitBtn* MakeButton(TForm* form, TBitBtnKind kind, int32_t left) {
  auto* button = new TBitBtn(form);
  button->SetParent(form);
  button->SetKind(kind);
  button->SetBounds(left, 144, 75, 25);
  return button;
}

}  // namespace

TFormOldFormat::TFormOldFormat(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Old format data");
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(180);
  Image1 = new TImage(this);
  Image1->SetParent(this);
  Image1->SetBounds(16, 16, 32, 32);
  Image1->SetAutoSize(true);
  LabelMessage = new TLabel(this);
  LabelMessage->SetParent(this);
  LabelMessage->SetAutoSize(false);
  LabelMessage->SetWordWrap(true);
  LabelMessage->SetBounds(64, 16, 340, 56);
  RadioOld = MakeRadio(this, "Convert the old database. All its data will be converted.", 84);
  RadioNew = MakeRadio(this, "Create a new database with all the data from the old one.", 108);
  RadioNew->SetChecked(true);
  BitYes = MakeButton(this, bkYes, 128);
  BitNo = MakeButton(this, bkNo, 216);
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

void TFormOldFormat::FormCreate(TObject*) {
  const QImage icon =
      QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32).toImage();
  Image1->Picture()->Bitmap()->SetImage(icon);
}

int32_t AskOldFormatConversionWindow(const AnsiString& Msg, int32_t& Mode) {
  auto* form = CreateForm<TFormOldFormat>(Application);
  form->LabelMessage->SetCaption(Msg);
  // With Mode -1, checking RadioOld clears the preselected RadioNew, so Mode comes back as 0. With
  // Mode 0 on entry, RadioNew stays checked and Mode comes back as 1 unless the user switches.
  if (Mode < 0) {
    form->RadioOld->SetChecked(true);
    form->RadioOld->SetVisible(false);
    form->RadioNew->SetVisible(false);
  }
  Mode = 0;
  const int32_t result = form->ShowModal();
  // Mode is set after No or a plain close too, so it means something only together with a Yes
  // result.
  if (form->RadioNew->Checked()) Mode = 1;
  delete form;
  return result;
}
