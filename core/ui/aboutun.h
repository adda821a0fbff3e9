#pragma once
// The about box: the product's name, version, copyright line and comment beside the program's
// icon, and facts about the computer.

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TAboutBox : public TForm {
 public:
  explicit TAboutBox(TComponent* AOwner);

  TPanel* Panel1;
  TImage* ProgramIcon;
  TLabel* ProductName;
  TLabel* Version;
  TLabel* Copyright;
  TLabel* Comments;
  // Value labels of the computer's facts, each beside its caption label.
  TLabel* WinVersion;
  TLabel* CPU;
  TLabel* FreeMemory;
  TLabel* FreeResources;
  TLabel* UserName;
  TLabel* CompanyName;
  TLabel* FreeDisk;
  TLabel* WinPlatform;
  TLabel* PhysicalTotal;
  TButton* OKButton;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  bool FirstRun() const { return FFirstRun; }

 private:
  bool FFirstRun = true;
};
