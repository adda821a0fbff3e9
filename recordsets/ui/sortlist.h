#pragma once
// "Sort database": the fields to sort the records by, in order of priority, each ascending or
// descending, with case and length options where the field's type has them. OK hands back one sort
// field word per chosen field: the field's index in the low 16 bits, the flags above.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFullDBContent;
class TInt32List;

// Whether records can be sorted by a field of this type and array size.
bool FieldSortable(int32_t FieldType, int32_t ArraySize);

class TSortList : public TForm {
 public:
  // AContent: the database's field list (nil: the dialog closes as soon as it runs); AList receives
  // the sort field words on OK. Neither is owned.
  TSortList(TComponent* AOwner, const TFullDBContent* AContent, TInt32List* AList);

  TLabel* LabelDatabase;
  TListBox* ListDatabase;
  TLabel* LabelDatabaseType;
  TSpeedButton* SpeedAdd;
  TSpeedButton* SpeedRemove;
  TLabel* LabelSorted;
  TListBox* ListSorted;
  TLabel* LabelSortedType;
  TSpeedButton* SpeedUp;
  TSpeedButton* SpeedDown;
  TRadioGroup* RadioSortType;
  TCheckBox* CheckCase;
  TCheckBox* CheckLength;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  void ListDatabaseClick(TObject* Sender);
  void ListSortedClick(TObject* Sender);
  void SpeedAddClick(TObject* Sender);
  void SpeedRemoveClick(TObject* Sender);
  void SpeedUpClick(TObject* Sender);
  void SpeedDownClick(TObject* Sender);
  void RadioSortTypeClick(TObject* Sender);
  void CheckCaseClick(TObject* Sender);
  void CheckLengthClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void FormShow(TObject* Sender);

  // The sort field word of a row of "Sorted fields".
  uint32_t SortWord(int32_t Row) const;

 private:
  // The field type of a field index, 0 when there is none.
  int32_t TypeOf(uint32_t FieldIndex) const;
  void Exchange(int32_t Row, int32_t Other);
  // Sets or clears a flag of the selected sort word.
  void SetFlag(uint32_t Flag, bool Value);

  const TFullDBContent* FDBContent;
  TInt32List* FList;
  bool FFirstRun = true;
  // Set while the controls are set from the selection, whose clicks change no word then.
  bool FShowing = false;
};
