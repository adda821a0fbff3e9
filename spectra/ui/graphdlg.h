#pragma once
// "New graphic is about to be added": asks whether a spectrum dropped on a plot window replaces
// the main spectrum or joins the others.

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"

class TFormNewGraphic : public TForm {
 public:
  explicit TFormNewGraphic(TComponent* AOwner);

  // Item 0 replaces the main graphic, item 1 adds the new one.
  TRadioGroup* RadioType;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // The first showing's set-up: at a resolution other than 96 pixels per inch the dialog is sized
  // to its controls.
  void FirstShow(int32_t PixelsPerInch);

 private:
  bool FFirstRun = true;
};
