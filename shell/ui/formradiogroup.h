#pragma once
// The options panel of the transfer file dialogs: a borderless form that the export and import
// dialogs place below their file list. It holds a radio group for the chosen entry's kind of file,
// the largest number of records a file, the hydrogen and ID switches of SD files and the switch for
// one LINK block a record of JCAMP-LINK files; SetState arranges it for a filter entry.

#include <cstdint>

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

// The record limit a file when none is given.
inline constexpr int32_t UnlimitedRecords = 2000000000;

class TFormRadioGroup : public TForm {
 public:
  explicit TFormRadioGroup(TComponent* AOwner);

  TRadioGroup* RadioSelect;
  TLabel* Label1;
  TComboBox* ComboNExported;
  TCheckBox* CheckJCAMPHeader;
  TCheckBox* CheckAddHydrogens;
  TCheckBox* CheckAddID;

  void FormCreate(TObject* Sender);
  // Shows the panel with every control but the record limit box and the LINK block switch.
  void DialShow();
  // StateNo 10: only the LINK block switch. Otherwise the radio group shows for 0 and 2 (with two
  // items at most), the record limit for 1 and 2; with the limit shown the group makes room for it.
  void SetState(int32_t StateNo);
  // The record limit typed or chosen: 240000 for its second item, else the number typed, and
  // UnlimitedRecords for anything that is not a number of at least 1.
  int32_t GetNRecords() const;

 private:
  int32_t FLabelLeft = 0;
};
