/*
 * Puts a borderless 436 by 300 window in the middle of the screen, above other windows. The
 * constructor tries to load the picture, and the paint handler falls back to centred text when no
 * graphic came of it. Closing frees the window, so a pointer to it must not be used afterwards.
 */
#include "shell/ui/splash.h"

#include "platform/rtl/files.h"

TFormSplash* FormSplash = nullptr;

TFormSplash::TFormSplash(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(436);
  SetClientHeight(300);
  Image1 = new TImage(this);
  Image1->SetParent(this);
  Image1->SetAlign(alClient);
  Image1->SetStretch(true);
  try {
    Image1->Picture()->LoadFromFile(ProgramFolder() + "zarn.bmp");
  } catch (const std::exception&) {
    // No picture: the product name is painted instead.
  }
  OnPaint = [this](TObject* Sender) { FormPaint(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TFormSplash::FormPaint(TObject*) {
  if (Image1->Picture()->Graphic()) return;
  Image1->Hide();
  TCanvas* canvas = Canvas();
  canvas->Font()->SetName("Times New Roman");
  // A negative height sets the character height, here 32, without the internal leading.
  canvas->Font()->SetHeight(-32);
  canvas->Brush()->SetColor(Color());
  TRect r = ClientRect();
  canvas->FillRect(r);
  DrawText(canvas->Handle(), "Zarn", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TFormSplash::FormClose(TObject*, TCloseAction& Action) {
  Action = caFree;
}
