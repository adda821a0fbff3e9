#pragma once
// "Database information": a database's counts, dates, fields and value lists; its six descriptive
// texts and remote-opening protection, and its three passwords. Nothing reaches the database before
// OK; the caller then writes the definition file.

#include <array>
#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/types.h"

class TDBManager;

class TFormDatabaseProperties : public TForm {
 public:
  TFormDatabaseProperties(TComponent* AOwner, TDBManager* AManager);
  // Wipes the new passwords that were not handed to the engine.
  ~TFormDatabaseProperties() override;

  TLabel* LabelNumberOfRecords;
  TLabel* LabelCreationDate;
  TLabel* LabelEditDate;
  TLabel* LabelNumberOfFields;
  TListBox* ListUsed;
  TListBox* ListFields;
  TLabel* LabelFieldType;
  TLabel* LabelArraySize;
  TLabel* LabelAtomAssigned;
  TLabel* LabelRange;
  TEdit* EditDescription;
  TEdit* EditURLText;
  TEdit* EditOwner;
  TEdit* EditCopyright;
  TEdit* EditURLAddress;
  TEdit* EditMail;
  TCheckBox* CheckRemoteOpen;
  TButton* ButtonOpenPassword;
  TButton* ButtonEditPassword;
  TButton* ButtonExportPassword;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  void ListFieldsClick(TObject* Sender);
  void EditDescriptionChange(TObject* Sender);
  // The three password buttons, told apart by their tag (1 opening, 2 editing, 3 exporting).
  void ButtonOpenPasswordClick(TObject* Sender);
  void BitOKClick(TObject* Sender);

 private:
  TDBManager* FManager;
  // The new password of each kind (tag - 1), valid where FPasswordSet says it was set here; a kind
  // not set here is left as it is.
  std::array<AnsiString, 3> FNewPassword;
  std::array<bool, 3> FPasswordSet{};
};
