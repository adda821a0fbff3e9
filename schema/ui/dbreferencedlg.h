#pragma once
// The dialogs of database-reference lists: "Reference to databases" lists the references of one
// list (a database and its index field each) for adding, changing, deleting and picking one;
// "Reference field" opens a referenced database through the application's automation object and
// offers the fields that can identify its records.

#include <cstdint>
#include <vector>

#include "core/ui/headlist.h"
#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"

class TFormDBReference : public TForm {
 public:
  explicit TFormDBReference(TComponent* AOwner);

  TListBox* ListFields;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  const AnsiString& DatabaseName() const { return FDatabaseName; }
  // Opens the database (a full file name) in the program and lists "<Entry number>" and its
  // fields of the kinds that identify records. The wait for the program's start-up ends after
  // 30 seconds on the runtime's clock; the list then stays empty.
  void SetDatabaseName(const AnsiString& value);
  // The selected entry's text, "" without one.
  AnsiString SelectedField() const;
  // Selects the entry of exactly that text, when there is one.
  void SetSelectedField(const AnsiString& value);

 private:
  AnsiString FDatabaseName;
};

// How long the field list waits for the program to finish starting, in seconds.
inline constexpr int32_t ReferenceStartupWait = 30;

class TFormDBReferenceList : public TForm {
 public:
  explicit TFormDBReferenceList(TComponent* AOwner);

  THeaderListbox* HeaderDB;
  TButton* ButtonNew;
  TButton* ButtonDelete;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // One reference: the stored database path, the field and the item ID.
  struct TReference {
    AnsiString Database;
    AnsiString Field;
    int32_t ID = 0;
  };

  // Takes the list's items (a database, a tab and a field each, IDs as objects); items without a
  // tab are left out and count as a change.
  void LoadItems(const TStringList& Items);
  // Writes the references back into the items, in order.
  void StoreItems(TStringList& Items) const;
  const std::vector<TReference>& References() const { return FReferences; }
  // The selected reference's ID; false without a selection.
  bool SelectedID(int32_t& ID) const;
  void SelectID(int32_t ID);
  bool IsModified() const { return FIsModified; }

  void ButtonNewClick(TObject* Sender);
  void ButtonDeleteClick(TObject* Sender);
  // Clicking "Index field" with an entry selected picks that reference's field anew.
  void HeaderSectionClick(THeaderControl* HeaderControl, THeaderSection* Section);

 private:
  void AddEntry(const TReference& reference);
  void ShowEntry(int32_t index);
  // The "Reference field" dialog on the database, with the field selected; true after OK.
  bool PickField(const AnsiString& fileName, AnsiString& field);

  std::vector<TReference> FReferences;  // one for each entry of HeaderDB, in order
  bool FIsModified = false;
  int32_t FMaxID = 0;
};

// Hands the list model the dialog (ExecuteDBReferenceListDialog of schema/dbreference.h).
bool ShowDBReferenceListDialog(TObject* AOwner, const AnsiString& Caption, TStringList& Items,
                               int32_t& ItemID, bool& IsModified);
