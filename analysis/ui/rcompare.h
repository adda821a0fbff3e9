#pragma once
// "Selection of fields to be compared": the field of the source and the field of the destination
// database by which the comparison "Identical data" matches records, with its options. The dialog
// remembers the fields and options chosen last, by name, and offers them again while they exist.

#include <cstdint>

#include "analysis/ui/dialogparts.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/types.h"

class TControlStateSave;
class TFullDBContent;
class TSingleBase;

// The structure options (tautomers, stereo group) are those every field comparison offers.
class TFormSelectCompare : public TForm, public twobase::TStructureOptions {
 public:
  // The field lists are the caller's. When either database has no comparable field the dialog
  // closes as soon as it is shown.
  TFormSelectCompare(TComponent* AOwner, const AnsiString& ASourceName, const AnsiString& ADestinationName,
                     const TFullDBContent* ASourceBase, const TFullDBContent* ADestinationBase);

  TLabel *Label1, *LabelSource, *Label2, *LabelDestination;
  TListBox *ListSource, *ListDestination;
  TLabel *Label3, *LabelSourceType, *Label4, *LabelDestinationType;
  TLabel *LabelSourceAtomAssigned, *LabelDestinationAtomAssigned;
  TGroupBox* GroupCase;
  TCheckBox* CheckCase;
  TCheckBox* CheckSaltPart;
  TBitBtn *BitOK, *BitCancel, *BitHelp;

  static constexpr int32_t DialogHelpContext = 19;
  int32_t HelpContext() const { return DialogHelpContext; }
  // The remembering component; nil when the dialog closes by itself.
  TControlStateSave* StateSave() const { return FCS; }

  // 1 or 0 for the case option while it applies, else the tautomer choice while it applies, else
  // 1 for the salt-part option checked and 0 otherwise.
  int32_t GetIntegerValue() const;
  // -1 without stereo comparison, 0 for "Absolute", 1 for "Relative".
  int32_t GetStereoSearchType() const;
  // -1 when the salt-part option is disabled, else 1 checked and 0 not.
  int32_t GetSaltPartSearch() const;
  // The chosen field numbers, -1 without a choice.
  int32_t SourceField() const;
  int32_t DestinationField() const;

  void FormShow(TObject* Sender);
  void ListSourceClick(TObject* Sender);
  void ListDestinationClick(TObject* Sender);
  void RadioStereoNoneClick(TObject* Sender);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void CreateControls();
  void FormCreate();
  void FillFieldList(TListBox* List, const TFullDBContent* Base);
  void ShowField(TListBox* List, const TFullDBContent* Base, TLabel* TypeLabel, TLabel* AtomLabel);
  void UpdateControls();
  void EnableStereoGroup(bool Value);
  const TSingleBase* SelectedBase(TListBox* List, const TFullDBContent* Base) const;

  const TFullDBContent* FSourceBase;
  const TFullDBContent* FDestinationBase;
  bool FFirstRun = true;
  TControlStateSave* FCS = nullptr;
};
