#pragma once
// "Select fields to save": the fields of each of two databases whose values the matching-records
// window writes into its text file.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TDBManager;
class TInt32List;

class TTwoDatabaseSelection : public TForm {
 public:
  // The managers and lists are the caller's; the lists receive the chosen field numbers on OK.
  // EBadData "Bad initial data" for a nil argument, "Fields, which can be stored as text, are absent"
  // when either database has no real, integer or text line field.
  TTwoDatabaseSelection(TComponent* AOwner, TDBManager* AManager1, TDBManager* AManager2, TInt32List* AList1,
                        TInt32List* AList2);

  TLabel *LabelFirstDatabase, *LabelSecondDatabase;
  TCheckListBox *CheckDatabase1, *CheckDatabase2;
  TBitBtn *BitOK, *BitCancel;

  void CheckDatabase1ClickCheck(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void FormShow(TObject* Sender);

 private:
  bool SameDatabase() const { return FManager1 == FManager2; }
  bool FFirstRun = true;
  TInt32List* FListDB1;
  TInt32List* FListDB2;
  TDBManager* FManager1;
  TDBManager* FManager2;
};
