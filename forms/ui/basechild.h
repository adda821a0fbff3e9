#pragma once
// "Database single entry": the window in which a form element shows one value on its own (an
// array grid with the record's structure beside it, a picture or a spectrum in full size, the
// structure for editing an atom assignment). Shown modally it has OK and Cancel at its right and
// cannot be made smaller than them plus 200 pixels each way; as an MDI child of the main window it
// has no buttons. The creator fills it, chooses the mode and sets the close action.

#include <cstdint>

#include "platform/gui/forms.h"

class TBitBtn;
class TPanel;

class TBaseChild : public TForm {
 public:
  explicit TBaseChild(TComponent* AOwner);

  TPanel* PanelControl;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  // What closing does: caHide for a modal window, caFree for an MDI child.
  TCloseAction CAction = caHide;

  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormShow(TObject* Sender);
  // The structure control's selection in an MDI child: the first row of the window's grid that
  // holds the clicked atom becomes current and lights its atoms; no such row clears both.
  void StructureSelection(TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y,
                          uint16_t SelectedAtom, uint16_t SelectedBond);

 protected:
  // Frees the list drop-downs of its grids that ask to be freed.
  void WndProc(TMessage& Message) override;
  void DoShow() override;
};
