#pragma once
// "Fields matching": the fields of a file (left) are connected with the fields of the open
// database (right) before a transfer, by dragging lines between the two lists. Each connection is
// checked for type compatibility; equal names can be connected by themselves; a key field and
// required fields can be demanded; for a delimited text the delimiter and the first line can be
// changed, and the file's fields are then read again. The caller shows it modally and reads the
// results after OK.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/types.h"

class TFullDBContent;
class TGraphMatch;
class TInt32List;
class TRxSpinEdit;
class TSingleBase;

// The dialog cannot be built from the lists it was given: "Bad initial data".
class EMatchException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFormMultiFieldsMatching : public TForm {
 public:
  // AFileContent: the file's field list, which the dialog replaces (the caller keeps owning the
  // current one) when a delimiter change reads the file again. ADBContent: the database's list (not
  // owned). ARequiredFieldsList (not owned, may be nil): 1 for every file list position that must
  // be connected. AIsFileToDatabase: 0 the conversion file to database must be allowed, 1 it must
  // keep all data, 2 database to file must keep all data. DisplayDelimiters: the delimiter and line
  // controls show, Delimiter preselected. Raises EMatchException for lists it cannot offer.
  TFormMultiFieldsMatching(TComponent* AOwner, const AnsiString& AFileName,
                           std::unique_ptr<TFullDBContent>& AFileContent, const TFullDBContent* ADBContent,
                           bool AIsSingleMatch, bool AHasStructure, bool AHasKeyField,
                           const TInt32List* ARequiredFieldsList, int32_t AIsFileToDatabase,
                           bool DisplayDelimiters, char Delimiter);
  ~TFormMultiFieldsMatching() override;

  TLabel* Label1;
  TListBox* ListFileContent;
  TGraphMatch* GraphMatch;
  TLabel* Label2;
  TListBox* ListDBContent;
  TLabel *Label3, *LabelFileType, *Label4, *LabelDBType;
  TLabel* LabelKeyField;
  TComboBox* ComboKeyField;
  TLabel *Label5, *Label6;
  TCheckBox* CheckRetainContent;
  TLabel* Label7;
  TComboBox* ComboDelimiter;
  TLabel* Label8;
  TRxSpinEdit* rxSpinStart;
  TLabel* Label9;
  TComboBox* ComboEndLine;
  TBitBtn *BitAutoMatch, *BitOK, *BitCancel;
  TComboBox *ComboFileFields, *ComboDBFields;

  // For the file item at list position Index: the index of the connected database field, or -1.
  int32_t GetMatch(int32_t Index) const;
  // The list position of the database item connected to file item Index, or -1.
  int32_t GetMatchIndex(int32_t Index) const;
  // The file-field index of the key; -1 without a key or when it is not connected.
  int32_t GetKeyField() const;
  // The database-field index connected to the key; -1 when none.
  int32_t GetKeyMatchedField() const;
  // The number of file items.
  int32_t GetMatchCount() const;
  // LineEnd 1,000,000,000 when the end line is not a number ("<last>").
  void GetDelimChar(char& Delimiter, int32_t& LineStart, int32_t& LineEnd, bool& ContentRetain) const;

  void BitAutoMatchClick(TObject* Sender);
  void GraphMatchDragNotify(int32_t LeftPoint, int32_t RightPoint, bool& CanDrop);
  void GraphMatchDrop(TObject* Sender);
  void ComboKeyFieldChange(TObject* Sender);
  void ComboDelimiterChange(TObject* Sender);
  void BitOKClick(TObject* Sender);

 private:
  void CreateControls();
  void FillFileSide(int32_t First);
  void ShowTypes();
  void UpdateOK();
  // The key's file list position, -1 without one.
  int32_t KeyPosition() const;
  const TSingleBase* FileField(int32_t Position) const;
  const TSingleBase* DBField(int32_t Position) const;

  bool FIsSingleMatch;
  bool FHasKeyField;
  std::unique_ptr<TFullDBContent>& FStore;
  const TFullDBContent* FDBContent;
  const TInt32List* FRequiredFieldsList;
  int32_t FIsFileToDatabase;
  AnsiString FFileName;
  // Single match: the file item connected before the last drop.
  int32_t FSingleConnected = -1;
};
