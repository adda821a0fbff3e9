#pragma once
// "Query definition": the text to find, its replacement, the fields to search and the replace options
// of the find and replace command; turns the typed texts into values of the searched field's type.

#include <cstdint>
#include <memory>

#include "core/int32list.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

ZARN_DECLARE_EXCEPTION(EQSException, Exception)

// A typed text as a value of a field type: reals (3, 4) as a single, integers (5), Booleans (9) from
// any beginning of TRUE or FALSE; empty numbers give the undefined value, a text that is no value of
// the type gives an unassigned variant. Other types keep the text, with each "#nn" from the first '#'
// on turned into the character nn until a '#' not followed by two digits.
Variant ConvertQueryText(const AnsiString& Text, int32_t FieldType);

class TFormQueryString : public TForm {
 public:
  explicit TFormQueryString(TComponent* AOwner);
  ~TFormQueryString() override;

  TLabel* LabelFind;
  TComboBox* ComboFind;
  TLabel* LabelReplace;
  TComboBox* ComboReplace;
  TLabel* LabelFields;
  TListBox* ListFields;
  TCheckBox* CheckCase;
  TCheckBox* CheckWholeWords;
  TRadioGroup* RadioReplaceType;
  TLabel* LabelNote;
  TBitBtn* BitOK;
  TBitBtn* BitAll;
  TBitBtn* BitCancel;

  // The searchable fields with their types as objects, and for each whether the current view form
  // shows it (1) or not (0); without presence entries every field counts as shown.
  void FillList(const TStrings& AListFields, const TInt32List& APresentAtForm);
  void SetIsReplace(bool Value);

  // The texts confirmed with OK or All.
  const AnsiString& StringFind() const { return FStringFind; }
  const AnsiString& StringReplace() const { return FStringReplace; }
  // The find and replace texts as values of the type of the last selected field.
  Variant SearchData() const;
  Variant ReplaceData() const;
  // 0 replace the found value, 1 put the replacement before it, 2 after it.
  int32_t ReplaceType() const;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void ComboFindChange(TObject* Sender);
  void BitOKClick(TObject* Sender);

 private:
  int32_t FieldType(int32_t Index) const;
  int32_t LastSelectedType() const;
  // Keeps the focused field's selection consistent; false when a selected field is not on the form.
  bool AlignSelection();
  bool QueryValid(int32_t Type);

  bool FFirstRun = true;
  AnsiString FStringFind;
  AnsiString FStringReplace;
  std::unique_ptr<TInt32List> FPresentAtForm;  // made by FormCreate, freed with the window
  bool FIsReplace = false;
  bool FChecking = false;  // the list's click handler is off while the selection is being aligned
};
