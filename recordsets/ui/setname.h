#pragma once
// The set name dialog: the name under which the current record set is remembered and, optionally,
// the ID field under which it is stored permanently.

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TPermanentListManager;

class TFormSetName : public TForm {
 public:
  explicit TFormSetName(TComponent* AOwner);

  TLabel* LabelPrompt;
  TEdit* EditName;
  TCheckBox* CheckPermanent;
  TComboBox* ComboIDFields;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // The stored sets a permanent name must not repeat (not owned; may be null).
  void SetManager(TPermanentListManager* Manager) { FManager = Manager; }
  // Offers the ID fields (one per line) and preselects one whose name begins with ID.
  void SetIDFields(const AnsiString& IDFields);

  void FormShow(TObject* Sender);
  void BitOKClick(TObject* Sender);

 private:
  bool NameAccepted();

  TPermanentListManager* FManager = nullptr;
  bool FFirstRun = true;
};

// Asks for a set name. On entry SetName is the proposed name and IDFields the offered ID fields, one
// per line; both are emptied. True on OK, with the typed name and, when the set is to be stored
// permanently, the chosen ID field in IDFields.
bool AskSetName(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& SetName,
                AnsiString& IDFields, TPermanentListManager* Manager);
