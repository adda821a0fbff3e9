#pragma once
// "Select a database field": one field of a database, for the removal of duplicates (key field and
// how to treat the duplicates) or for saving matching values (a real-number field).

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TDBManager;

class TFormSelectSingleField : public TForm {
 public:
  explicit TFormSelectSingleField(TComponent* AOwner);
  ~TFormSelectSingleField() override;

  TLabel* Label1;
  TComboBox* ComboFields;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TRadioButton* RadioMarkAll;
  TRadioButton* RadioSubset;

  // IsReal: the single real fields after the three fixed ones, the first chosen; a database without
  // one is reported and the dialog closes. Else the integer, text line and structure fields, an ID
  // field preselected. Each item carries its field's index in the field list.
  void SetData(const TDBManager& DM, bool IsReal);
  // The chosen field's index in the field list, -1 when none is chosen.
  int32_t SelectedField() const;
  // Shows the two ways to treat duplicates, with the buttons below them.
  void SetRadioVisible();
};
