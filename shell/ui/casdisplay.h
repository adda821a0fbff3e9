#pragma once
// The small always-on-top window that shows the compound behind a CAS number or InChIKey found on
// the clipboard: its name, its structure and, in the caption, the CAS number ("confirmed" when the
// lookup says so). It keeps the numbers shown in this run; its arrows step through them and a
// double-click on the structure searches the web for the number.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/forms.h"
#include "platform/gui/updown.h"

class TEdit;
class TPanel;
class TStructureWindow;

class TFormDisplayStructure : public TForm {
 public:
  explicit TFormDisplayStructure(TComponent* AOwner);
  ~TFormDisplayStructure() override;

  // CAS joins the numbers shown (once; a number already there keeps the arrows' position) and
  // becomes the caption, with " confirmed" when isConfirmed.
  void setCASConfirmed(const AnsiString& CAS, bool isConfirmed);
  // Stands the window with its lower right corner at that of the screen's available area.
  void PlaceInScreenCorner();

  void FormClose(TObject* Sender, TCloseAction& Action);
  void StructureWindowDblClick(TObject* Sender);
  void UpDownChangingEx(TObject* Sender, bool& AllowChange, int16_t NewValue, TUpDownDirection Direction);

  // Called with the CAS number to show when the user steps to another one.
  std::function<void(const AnsiString& CAS)> onBrowseCAS;
  const std::vector<AnsiString>& CASList() const { return fCASList; }
  int32_t Position() const { return fPosition; }

  TPanel* PanelTop;
  TPanel* PanelButtons;
  TUpDown* UpDown;
  TEdit* EditName;
  TStructureWindow* StructureWindow;

 private:
  std::vector<AnsiString> fCASList;
  int32_t fPosition = 0;
};

// The one CAS structure window of the run (owner the application) once the monitor was switched on.
extern TFormDisplayStructure* FormDisplayStructure;
