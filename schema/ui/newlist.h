#pragma once
// "Create new list": a name and one of the offered list types (with the main unit's name for
// measure units). OK makes the list file beside the program and loads it into the directory; a bad
// input keeps the dialog open and tells the user why.

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "schema/listmaintain.h"

class TNewList : public TForm {
 public:
  TNewList(TComponent* AOwner, TListMaintain* ListData, TListSet TypeEnabled);

  TLabel* LabelName;
  TEdit* EditName;
  TRadioGroup* RadioType;
  TGroupBox* GroupUnit;
  TEdit* EditUnit;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // The list made by OK, or null.
  TListMain* CreatedList() const { return FCreatedList; }

  void FormShow(TObject* Sender);
  // The first showing's set-up; at a resolution other than 96 pixels per inch the dialog is sized
  // to its visible controls.
  void FirstShow(int32_t PixelsPerInch);
  void RadioTypeClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

 private:
  TListType SelectedType() const;

  bool FFirstRun = true;
  TListMain* FCreatedList = nullptr;
  TListMaintain* FListData;
  bool FCanClose = true;
  AnsiString FCloseMessage;
};
