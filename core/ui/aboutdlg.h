#pragma once
// The component that shows the about box with the owner's product texts (set at start-up from
// the program's version information) and facts about the computer.

#include "core/ui/aboutun.h"
#include "platform/gui/component.h"

// The about box while it is open.
extern TAboutBox* AboutBox;

class TAboutBoxDlg : public TComponent {
 public:
  explicit TAboutBoxDlg(TComponent* AOwner) : TComponent(AOwner) {}

  const WideString& ProductName() const { return FProductName; }
  void SetProductName(const WideString& value) { FProductName = value; }
  const WideString& Version() const { return FVersion; }
  void SetVersion(const WideString& value) { FVersion = value; }
  const WideString& Copyright() const { return FCopyright; }
  void SetCopyright(const WideString& value) { FCopyright = value; }
  const WideString& Comments() const { return FComments; }
  void SetComments(const WideString& value) { FComments = value; }

  // Fills the about box and shows it modally; true when it closed with OK, and also when
  // preparing or showing it failed.
  bool Execute();

 private:
  WideString FProductName;
  WideString FVersion;
  WideString FCopyright;
  WideString FComments;
};

// Writes the product texts and the computer's facts into the box's labels and caption.
void FillAboutBox(TAboutBox* box, const TAboutBoxDlg& texts);
