#pragma once
// TControlStateSave makes a dialog remember the state of its controls between uses: the texts of
// edit boxes, the checks of check boxes and radio buttons, the item of radio groups and the chosen
// item of list and combo boxes, in the current user's settings under the key
// "Software\Norvane\<program>" and a section of its own. The states are restored each time the owner
// window shows and saved each time it goes out of sight (its close, and its destruction while shown).

#include <QPointer>

#include "platform/gui/component.h"
#include "platform/rtl/types.h"

class TControlStateSave : public TComponent {
 public:
  // The owner, a windowed control (a form), is watched; SaveSection becomes its name.
  explicit TControlStateSave(TComponent* AOwner);
  ~TControlStateSave() override;

  const AnsiString& SaveSection() const { return FSaveSection; }
  void SetSaveSection(const AnsiString& Value) { FSaveSection = Value; }
  // When set, the click and change events of enabled controls fire while their states are restored,
  // as on a user's change; otherwise no event fires.
  bool SendNotify() const { return FSendNotify; }
  void SetSendNotify(bool Value) { FSendNotify = Value; }

  // "Software\Norvane\" followed by the running program's file name up to a ".exe" extension.
  static AnsiString SettingsKey();
  void RestoreStates();
  void SaveStates();

 private:
  AnsiString FSaveSection;
  bool FSendNotify = false;
  // The event filter, a child of the owner's window: it goes with the window.
  QPointer<QObject> FWatcher;
};
