#pragma once
// "Change value of selected field in current dataset": a field, a new value and the way to write it
// into every record of the current set.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormInsertValues : public TForm {
 public:
  explicit TFormInsertValues(TComponent* AOwner);

  TLabel* LabelField;
  TListBox* ListFields;
  TLabel* LabelValue;
  TEdit* EditValue;
  TRadioGroup* RadioReplaceType;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // FieldList: the database's field names with the type, or the array size shifted left by 16, as
  // objects. Lists the single-valued fields after the three fixed ones whose values can be written.
  void SetFields(const TStrings& FieldList);
  // The chosen field ("" none), the value as typed and the substitution type 0 to 4.
  void GetSettings(AnsiString& FieldName, AnsiString& NewValue, int32_t& ChangeType) const;

  void FormShow(TObject* Sender);
  void BitOKClick(TObject* Sender);

 private:
  // True when the dialog may close with the settings; else it has told the user why not.
  bool SettingsAccepted();

  bool FFirstRun = true;
};
