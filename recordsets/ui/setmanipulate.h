#pragma once
// "Data set manipulation": combines dataset A and dataset B by one of seven set operations. Both may
// belong to one database, or to two databases whose records are then paired through an indexed
// integer or text line field chosen on each side.

#include <memory>

#include "core/int32list.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TDBManager;
class TIndexManager;
class TStrings;

class TFormSetManipulate : public TForm {
 public:
  explicit TFormSetManipulate(TComponent* AOwner);
  ~TFormSetManipulate() override;

  TLabel* LabelA;
  TListBox* ListBoxA;
  TLabel* LabelB;
  TListBox* ListBoxB;
  TLabel* LabelIDA;
  TComboBox* ComboIDA;
  TLabel* LabelIDB;
  TComboBox* ComboIDB;
  TLabel* LabelDatabaseA;
  TLabel* LabelDatabaseB;
  TRadioGroup* RadioOperation;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // Prepares the dialog. DataA and DataB (the same list for one database) are the callers' datasets, a
  // name with its record list as the object; the enumerators are the windows' current record sets. A
  // current set smaller than its database is added to the datasets until the dialog goes; the record
  // lists the searches left in a database's search store move into its datasets for good, and the
  // caller then owns them as it owns the other datasets' lists.
  void SetData(TDBManager* AManagerA, TDBManager* AManagerB, TStrings* DataA, TStrings* DataB,
               const TInt32List* AEnumeratorA, const TInt32List* AEnumeratorB);
  // The result of the chosen operation in ascending record order; fills OtherSetList.
  std::unique_ptr<TInt32List> GetFinalList();
  // With two databases, the records of B's database in the result of "A and B" or "A xor B".
  const TInt32List& OtherSetList() const { return *FOtherSetList; }
  // The position in the ascending List of a record matching record ItemNo, -1 when none: the same record
  // without indexes (one database), else the record of the other database with the same ID.
  int32_t FindInOtherSet(const TInt32List& List, int32_t ItemNo, const TIndexManager* ThisIndex,
                         const TIndexManager* OtherIndex) const;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  // Checks the choice; a failed check warns and keeps the dialog open.
  void BitOKClick(TObject* Sender);

 private:
  // The ID fields and the database names, shown with two databases.
  void ShowPairing(bool Visible);
  // The datasets of one side into its list box; selects the current set when it was added.
  void FillList(TListBox* List, TInt32List* Full, TStrings* Data, TInt32List* Current);
  // The indexed integer and text line fields of a database into an ID combo box, one preselected.
  static void FillIDFields(TComboBox* Combo, TDBManager* Manager);
  // The field number chosen in an ID combo box, -1 when none.
  static int32_t IDField(TComboBox* Combo);
  // The record list of the selected dataset of a side.
  static TInt32List* SelectedList(TListBox* List);
  // The warning of a failed check, 0 when the choice holds.
  int FailedCheck();

  bool FIsIdentical = false;
  TDBManager* FManagerA = nullptr;
  TDBManager* FManagerB = nullptr;
  TStrings* FDataA = nullptr;
  TStrings* FDataB = nullptr;
  std::unique_ptr<TInt32List> FListFullA;
  std::unique_ptr<TInt32List> FListFullB;
  std::unique_ptr<TInt32List> FOtherSetList;
  // The current sets the dialog added to FDataA and FDataB (nil: none), freed with the dialog.
  TInt32List* FCurrentA = nullptr;
  TInt32List* FCurrentB = nullptr;
};
