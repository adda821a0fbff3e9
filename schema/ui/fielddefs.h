#pragma once
// "Database field definition": defines a new field of a field list or edits an existing one. It
// offers only what the field-type table allows for the chosen type, checks name, list, default,
// minimum and maximum on OK, and changes the field list only then.

#include <array>
#include <memory>

#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "schema/dbcontent.h"
#include "schema/listmaintain.h"

class TSingleFieldDefs : public TForm {
 public:
  // SF null makes a new field (under the "Record" field ParentID when that is not 0); SF given is
  // edited. IsOld: SF exists in the database, so its type may change only along the conversion
  // table. A null FullContent raises EFullContent.
  TSingleFieldDefs(TComponent* AOwner, TListMaintain* DLists, TSingleBase* SF, TFullDBContent* FullContent,
                   int32_t ParentID, bool IsOld);
  ~TSingleFieldDefs() override;

  TLabel* LabelName;
  TEdit* FieldName;
  TGroupBox* GroupDescription;
  TLabel* LabelType;
  TComboBox* ComboType;
  TCheckBox* CheckArray;
  TLabel* LabelSize;
  TSpinEdit* EditSize;
  TLabel* LabelArrayName;
  TComboBox* ComboArrayName;
  TBitBtn* BitColomnName;
  TCheckBox* CheckAtom;
  TCheckBox* CheckSpecial;
  TCheckBox* CheckRange;
  TCheckBox* CheckIndex;
  TLabel* LabelStorage;
  TComboBox* ComboTable;
  TGroupBox* GroupFilling;
  TLabel* LabelDefault;
  TEdit* EditDefault;
  TDateTimePicker* DateEdit1;
  TComboBox* ComboInplaceList;
  TLabel* LabelMinimal;
  TEdit* EditMinimal;
  TLabel* LabelMaximal;
  TEdit* EditMaximal;
  TCheckBox* CheckIncremented;
  TGroupBox* GroupList;
  TComboBox* ComboList;
  TBitBtn* BitListNew;
  TLabel* LabelContent;
  TListBox* ListBox1;
  TLabel* LabelListType;
  TGroupBox* GroupEquation;
  TMemo* MemoEquation;
  TCheckBox* CheckEquation;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  // The user changed the index box (read after OK).
  bool fIsIndexChanged = false;
  // The working definition (tests look at what OK stored).
  const TSingleBase& WorkingField() const { return *FSField; }

  void FormShow(TObject* Sender);
  // The first showing's set-up; at a resolution other than 96 pixels per inch the dialog is sized
  // to its visible controls.
  void FirstShow(int32_t PixelsPerInch);
  void ComboTypeChange(TObject* Sender);
  void CheckArrayClick(TObject* Sender);
  void EditSizeChange(TObject* Sender);
  void CheckRangeClick(TObject* Sender);
  void CheckIndexClick(TObject* Sender);
  void CheckIncrementedClick(TObject* Sender);
  void FieldNameChange(TObject* Sender);
  void BitColomnNameClick(TObject* Sender);
  void ComboListChange(TObject* Sender);
  void BitListNewClick(TObject* Sender);
  void EditDefaultMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void ComboInplaceListExit(TObject* Sender);
  void EditDefaultDblClick(TObject* Sender);
  void DateEdit1Change(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

 private:
  // The selected built-in type, 0 for a plug-in type, -1 without a selection.
  int32_t SelectedType() const;
  void ShowDefinition();
  void FillingRules();
  void SetRangeHints(bool range);
  void SetDatePicker(bool show);
  void FieldsFromControls();
  bool Fail(int32_t message, TWinControl* focus);

  std::unique_ptr<TSingleBase> FSField;
  TSingleBase* FInput;
  TFullDBContent* FFullContent;
  TListMaintain* FAllLists;
  int32_t FParentID;
  bool FEditOld;
  bool FIsChild = false;
  int32_t NStandard = 0;
  bool FIndexAutoSet = false;
  bool FCanClose = true;
  bool FFirstRun = true;
  bool FSettingFlags = false;
  bool FDateShown = false;
  std::array<AnsiString, MaxArrayColumns> ArrayItemNameStore;
  AnsiString FDefaultHint, FMinimalHint, FMaximalHint, FDateHint;
  TColor FDefaultColor;
  int32_t FDefaultWidth = 0;
};

// Opens the dialog; true after OK. IndexChanged takes the dialog's index change mark.
bool EditFieldDefinition(TComponent* AOwner, TListMaintain* DLists, TSingleBase* SF,
                         TFullDBContent* FullContent, int32_t ParentID, bool IsOld,
                         bool* IndexChanged = nullptr);
