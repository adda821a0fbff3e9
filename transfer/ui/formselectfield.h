#pragma once
// "Fields selection": which database fields an export writes and in which order and, for
// delimited lists, the field delimiter, the line of field names, the decimal separator and the
// text separator. Without a selection list it picks a single field. The caller shows it modally
// and reads the results after OK.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/types.h"

class TFullDBContent;
class TInt32List;

// The objects of the two special items (the field index otherwise).
inline constexpr int32_t sfMatchItem = 1000000;
inline constexpr int32_t sfRecordNumbersItem = 2147483647;

class TFormSelectField : public TForm {
 public:
  // DBContent: the database's field list (not owned). AIsInteger, AIsFloat, AIsDate, AIsRange,
  // AIsArray: which kinds of fields are offered; AIsExcel, AIsAccess: a spreadsheet or Access
  // target. ASelectedList (not owned; nil for the single-field picker) receives the chosen
  // fields on OK. CanAddMatch: the "<match>" item is offered first. SelectDelimiters,
  // SelectFieldNames: the delimiter controls, the field-names box and the decimal separator show.
  TFormSelectField(TComponent* AOwner, const TFullDBContent* DBContent, bool AIsInteger, bool AIsFloat,
                   bool AIsDate, bool AIsRange, bool AIsArray, bool AIsExcel, bool AIsAccess,
                   TInt32List* ASelectedList, bool CanAddMatch, bool SelectDelimiters, bool SelectFieldNames,
                   bool isJet);
  ~TFormSelectField() override;

  TLabel *Label1, *Label2;
  TListBox *ListFields, *ListSelected;
  TLabel *Label3, *LabelType, *Label4, *LabelTypeSelected;
  TSpeedButton *SpeedMoveRight, *SpeedMoveLeft, *SpeedMoveUp, *SpeedMoveDown, *SpeedSelectAll,
      *SpeedDeselectAll;
  TBitBtn *BitOK, *BitCancel;
  TLabel* Label6;
  TEdit* EditTextSeparator;
  TLabel* Label5;
  TComboBox* ComboDelimiter;
  TCheckBox* CheckSaveFieldNames;
  TLabel* LabelDecimalSeparator;
  TComboBox* ComboDecimalSeparator;
  TLabel* LabelIDFieldCaption;
  TComboBox* ComboIDFieldNames;
  TCheckBox* CheckStringSearch;
  TCheckBox* CheckBinary;
  TCheckBox* CheckMetafile;

  // The object of the selected offered item, -1 when none.
  int32_t SelectedField() const;
  // Delimiter: tab, ";", ",", a blank or CR LF; DisplayFields: "Export field names".
  void GetSpecialData(AnsiString& Delimiter, bool& DisplayFields) const;
  // The first character of the text separator, "|" when it is empty.
  char TextSeparator() const;
  // "." or ","; for "regional settings" the decimal point of the user's locale, "." without one.
  char DecimalSeparator() const;
  // The field chosen as ID field while its controls show (EnableIDNumber), else -1.
  int32_t IDFieldIndex() const;
  // With string search ticked, the marked chosen fields with their objects; else nothing.
  void getSearchableField(TStrings& fieldList) const;
  void EnableIDNumber(bool Value);
  void EnableStringSearch(bool Value);

  // The buttons' states after a change of the lists.
  void UpdateButtons();
  void SpeedMoveRightClick(TObject* Sender);
  void SpeedMoveLeftClick(TObject* Sender);
  void SpeedMoveUpClick(TObject* Sender);
  void SpeedMoveDownClick(TObject* Sender);
  void SpeedSelectAllClick(TObject* Sender);
  void SpeedDeselectAllClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void FormShow(TObject* Sender);
  // Shift+Ctrl with the right button on the free area: "<record numbers>" is offered first.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void CreateControls();
  void FillFields(bool AIsInteger, bool AIsFloat, bool AIsDate, bool AIsRange, bool AIsArray, bool AIsExcel,
                  bool AIsAccess, bool isJet);
  void FillIDFields();
  // The four identifier fields chosen for string search, when all are offered.
  void SetUpStringSearch();
  AnsiString TypeName(int32_t Object) const;
  void ShowTypes();
  static void MoveItem(TListBox* From, int32_t Index, TListBox* To);

  const TFullDBContent* FDBContent;
  bool FFirstRun = true;
  TInt32List* FSelectedList;
  bool FAlredyBinary = false;
  bool FCanAddMatch;
};
