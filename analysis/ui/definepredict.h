#pragma once
// "Prediction data creation": the atom-assigned field whose values are to be learnt, and either a
// new code file with its settings (made here with its header) or a known code file to add to.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"

class TFormDefinePredict : public TForm {
 public:
  // AAssignedFieldList: the atom-assigned fields' names, each with its field number as the object.
  TFormDefinePredict(TComponent* AOwner, const TStringList& AAssignedFieldList);

  // The chosen code file, after OK.
  AnsiString FNewFileName;

  TLabel* LabelAssigned;
  TComboBox* ComboAssigned;
  TGroupBox* GroupAddtoFile;
  TCheckBox* CheckExistingFile;
  TLabel* LabelFilename;
  TComboBox* ComboExistingList;
  TLabel* LabelFileHeader;
  TLabel* LabelFileDescription;
  TBitBtn* BitBrowse;
  TGroupBox* GroupNewFile;
  TLabel* LabelTextDescription;
  TEdit* EditTextDescription;
  TLabel* LabelMaximalSphere;
  TRxSpinEdit* rxMaximalSphere;
  TLabel* LabelNAtoms;
  TRxSpinEdit* rxNAtoms;
  TCheckBox* CheckIncludeCharge;
  TCheckBox* Checkisotopes;
  TCheckBox* CheckStructures;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  void CheckExistingFileClick(TObject* Sender);
  void rxNAtomsChange(TObject* Sender);
  void ComboExistingListClick(TObject* Sender);
  void BitBrowseClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  // The value of rxNAtoms rounded; 1 when it holds no number.
  int32_t NAtomsValue() const;
};
