#pragma once
// "Illegal list": the list of a field is missing; the user picks another list of the field's
// kind (measure units for real-with-units fields, simple and hierarchy lists for list fields),
// sees its items, or makes a new one.

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "schema/listmaintain.h"

class TFormSelectList : public TForm {
 public:
  TFormSelectList(TComponent* AOwner, TListMaintain* AllList, const AnsiString& FieldName, int32_t FieldType);

  TLabel* LabelNotFound;
  TLabel* LabelField;
  TLabel* LabelSelect;
  TLabel* LabelAvailable;
  TListBox* ListAvailable;
  TLabel* LabelContent;
  TListBox* ListContent;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TButton* BitNew;

  // The list chosen, or null.
  TListMain* SelectedList() const;

  void FormShow(TObject* Sender);
  // The first showing's set-up; at a resolution other than 96 pixels per inch the dialog is sized
  // to its controls.
  void FirstShow(int32_t PixelsPerInch);
  void ListAvailableClick(TObject* Sender);
  void BitNewClick(TObject* Sender);

 private:
  TListMaintain* FAllList;
  int32_t FFieldType;
  bool FFirstRun = true;
};
