#pragma once
// The common base of the editor's small dialogs (periodic table, templates, numbers): the texts
// that describe the dialog to the editor's status line, and the fit to its controls on the first
// showing.

#include <functional>

#include "platform/gui/forms.h"

// The editor's status callback: title, second line, prompt and what the dialog lets the user pick.
using TScreenUpdate = std::function<void(TObject* Sender, const AnsiString& FirstString,
                                         const AnsiString& SecondString, const AnsiString& CommandMessage,
                                         bool AtomSelection, bool BondSelection, bool ButtonEquivalent)>;

class TMDIChildForm : public TForm {
 public:
  explicit TMDIChildForm(TComponent* AOwner);

  const AnsiString& FirstString() const { return FFirstString; }
  const AnsiString& SecondString() const { return FSecondString; }
  const AnsiString& CommandMessage() const { return FCommandMessage; }
  bool AtomSelection() const { return FAtomSelection; }
  bool BondSelection() const { return FBondSelection; }
  bool ButtonEquivalent() const { return FButtonEquivalent; }

  // Set by the editor; no modal dialog calls it.
  TScreenUpdate ScreenUpdate;

  // On the first showing only: at a resolution other than the designed 96 pixels per inch the
  // dialog is fitted to its controls. OnShow calls it with the screen's resolution.
  void FitOnFirstShow(int32_t pixelsPerInch);

 protected:
  AnsiString FFirstString;
  AnsiString FSecondString;
  AnsiString FCommandMessage;
  bool FAtomSelection = false;
  bool FBondSelection = false;
  bool FButtonEquivalent = true;
  bool FFirstRun = true;
};
