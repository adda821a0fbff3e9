#pragma once
// The common part of the two dialogs that ask what to do with two datasets when one document window
// is dropped on another: radio buttons whose tags are the choice codes, an explanatory text that
// names both datasets ("#" the target, "$" the source) and turns red with OK disabled when the
// checked choice does not apply, and the help context that follows the choice.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/types.h"

class TCompareDocument;

// Template with every "#" replaced by Target, every "$" by Source and, when Count is given, every "@"
// by Count in decimal, in one pass: a name holding those characters is put in as it stands.
AnsiString FillDatasetNames(const AnsiString& Template, const AnsiString& Target, const AnsiString& Source,
                            const AnsiString* Count = nullptr);

class TFormDatasetChoice : public TForm {
 public:
  explicit TFormDatasetChoice(TComponent* AOwner);

  TLabel* LabelTerms;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // The names and record counts of the source (N1) and the target (N2) and whether both windows show
  // the same database: every caption and text names them; LabelTerms shows text 1.
  void SetDBNames(const AnsiString& DBSource, const AnsiString& DBTarget, int32_t N1, int32_t N2,
                  bool IsIdentical);
  // The same from the dragged (source) and the dropped-on (target) document window: the names of
  // their databases, the counts of their record lists, and whether both show one database.
  void SetDocuments(const TCompareDocument& Source, const TCompareDocument& Target);
  // The tag of the checked radio button, 0 when none is checked.
  int32_t GetSelection() const;
  int32_t HelpContext() const { return FHelpContext; }
  // The radio button of a choice; nil for a tag the dialog lacks.
  TRadioButton* ChoiceButton(int32_t Tag) const;

  // The click event of every radio button: the choice's text in blue and OK enabled, then the
  // dialog's rules may refuse it (red text, OK disabled); the help context follows the choice.
  void ChoiceClick(TObject* Sender);

 protected:
  // Adds the radio button of a choice below the last one, with its caption and explanatory text.
  TRadioButton* AddChoice(const AnsiString& Name, int32_t Tag, const AnsiString& Caption,
                          const AnsiString& Text);
  // The dialog's own part of SetDBNames, after the names are stored and before the texts are filled.
  virtual void PrepareTexts() {}
  // True when the choice applies; may show or hide the dialog's further controls.
  virtual bool ApplyRules(int32_t Tag) = 0;
  // The help context of a choice; 0 leaves it unchanged.
  virtual int32_t ChoiceHelpContext(int32_t Tag) const = 0;
  // Places the explanatory text and the buttons below the choices and the controls above Top.
  void PlaceTermsAndButtons(int32_t Top);

  std::vector<TRadioButton*> FButtons;
  std::map<int32_t, AnsiString> FS;           // explanatory texts by tag
  std::map<TControl*, AnsiString> FCaptions;  // captions with their placeholders
  bool FFillCount = false;                    // the texts put the source's record count for "@"
  int32_t FN1 = 0;
  int32_t FN2 = 0;
  bool FIsIdentical = false;
  int32_t FHelpContext = 0;
  int32_t FNextTop = 8;

 private:
  void ShowTerms(int32_t Tag);
  std::map<int32_t, AnsiString> FFilledTexts;
};
