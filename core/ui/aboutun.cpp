#include "core/ui/aboutun.h"

namespace {

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const AnsiString& caption, int32_t left,
                  int32_t top) {
  auto* label = new TLabel(owner);
  label->SetParent(parent);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("About");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(430);
  SetClientHeight(382);

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetBounds(8, 8, 414, 129);
  Panel1->SetCaption("");
  ProgramIcon = new TImage(this);
  ProgramIcon->SetParent(Panel1);
  ProgramIcon->SetBounds(8, 8, 65, 57);
  ProgramIcon->SetStretch(true);
  ProductName = MakeLabel(this, Panel1, "Product Name", 88, 16);
  Version = MakeLabel(this, Panel1, "Version", 88, 40);
  Copyright = MakeLabel(this, Panel1, "Copyright", 8, 80);
  Comments = MakeLabel(this, Panel1, "Comments", 8, 104);

  struct TFact {
    const char* caption;
    TLabel** value;
  };
  const TFact facts[] = {
      {"Operating system:", &WinPlatform},
      {"Windows Version:", &WinVersion},
      {"CPU:", &CPU},
      {"Total physical memory:", &PhysicalTotal},
      {"Available physical memory:", &FreeMemory},
      {"USER memory available:", &FreeResources},
      {"User:", &UserName},
      {"Computer:", &CompanyName},
      {"Free disk space:", &FreeDisk},
  };
  int32_t top = 148;
  for (const TFact& fact : facts) {
    MakeLabel(this, this, fact.caption, 16, top);
    *fact.value = MakeLabel(this, this, "", 184, top);
    top += 20;
  }

  OKButton = new TButton(this);
  OKButton->SetParent(this);
  OKButton->SetCaption("OK");
  OKButton->SetModalResult(mrOk);
  OKButton->SetDefault(true);
  OKButton->SetCancel(true);
  OKButton->SetBounds(177, 342, 75, 25);
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TAboutBox::FormCreate(TObject*) {
  FFirstRun = true;
}

void TAboutBox::FormShow(TObject*) {
  if (!Designing()) FFirstRun = false;
}
