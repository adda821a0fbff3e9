#pragma once
// "Brackets settings": the stay-on-top tool window that edits the type, repeat pattern and label
// of the current bracket of the edited molecule while the user works with brackets.

#include "molecule/brackets.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormBracketsSetting : public TForm {
 public:
  static constexpr int32_t ComponentType = 2;
  static constexpr int32_t MultiplyGroupType = 15;
  static constexpr int32_t SRUType = 16;

  explicit TFormBracketsSetting(TComponent* AOwner);

  // The canvas molecule's bracket array (not owned) and the editor's handler, which rebuilds the
  // molecule's connections, repaints and marks the structure modified.
  void SetBracketArray(TBracketArray* ABracketArray, TNotifyEvent AOnBracketChanged);
  // Makes the bracket current and applies the dialog's settings to it (a bracket just drawn).
  void SafeChangeAndFill(int32_t BracketNo);
  // 1-based; writing shows the settings of that bracket.
  int32_t CurrentBracket() const { return FCurrentBracket; }
  void SetCurrentBracket(int32_t value);

  TLabel* Label1;
  TComboBox* ComboBracketType;
  TLabel* LabelRepeat;
  TComboBox* ComboPolymer;
  TLabel* LabelSRU;
  TEdit* EditSRU;
  TCheckBox* CheckAddAtom;

 private:
  int32_t SelectedType() const { return ComboBracketType->ItemIndex() + 1; }
  bool HasCurrentBracket() const;
  void ComboBracketTypeChange();
  void Apply();
  void EditSRUChange();
  // The edit's value when the selected type accepts it; else reports the error and gives false.
  bool CheckEditValue();

  char FSRU = 'n';
  int32_t FRepeatCount = 2;
  int32_t FComponentNo = 0;
  TBracketArray* FBracketArray = nullptr;
  int32_t FCurrentBracket = 0;
  TNotifyEvent FOnBracketChanged;
  // Set while the dialog itself changes the controls, whose change events then do nothing.
  bool FFilling = false;
};
