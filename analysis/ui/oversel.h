#pragma once
// The dialog in which the user connects fields of a destination database to fields of a source
// database, record i of the source going with record i of the destination: in copy mode ("Copy
// content of selected fields") the connected destination fields are overwritten by or merged with
// the source fields; in compare mode ("Compare content of selected fields") they are compared, and
// the result may be stored in a boolean field of either database. The dialog only gathers the
// connections and options; the drop handler reads them after OK.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/ui/dialogparts.h"
#include "core/ui/graphmatch.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/types.h"

class TFullDBContent;
class TInt32List;
class TSingleBase;

// Each "#" followed by decimal digits becomes the character of that code modulo 256; a "#" without
// digits after it stays.
AnsiString DecodeDelimiter(const AnsiString& Text);

// The structure options (tautomers, stereo group) are those every field comparison offers.
class TFormSelectedOverride : public TForm, public twobase::TStructureOptions {
 public:
  // The field lists are the caller's; CanEditSource and CanEditDestination say whether a comparison
  // result may be stored in that database.
  TFormSelectedOverride(TComponent* AOwner, const TFullDBContent* AContentSource,
                        const TFullDBContent* AContentDestination, const AnsiString& SourceName,
                        const AnsiString& DestinationName, bool IsCompare, bool CanEditSource,
                        bool CanEditDestination);

  static constexpr int32_t DialogHelpContext = 97;
  int32_t HelpContext() const { return DialogHelpContext; }

  TLabel* Label1;
  TLabel *Label2, *LabelDestination, *Label3, *LabelSource;
  TListBox *ListDestination, *ListSource;
  TLabel *LabelDestinationType, *LabelDestinationInfo, *LabelSourceType, *LabelSourceInfo;
  TGraphMatch* GraphMatch1;
  TBitBtn* BitAutoMatch;
  TGroupBox* GroupStringOptions;
  TCheckBox *CheckCase, *CheckRemove, *CheckUpTo;
  TEdit* EditUpTo;
  TLabel *LabelResultDestination, *LabelResultSource;
  TComboBox *ComboResultDestination, *ComboResultSource;
  TGroupBox* GroupMergeOptions;
  TRadioButton *RadioNotMerge, *RadioUniqueMerge, *RadioAllMerge;
  TLabel* Label4;
  TEdit* EditDelimiterCharacter;
  TCheckBox *CheckMergeCase, *CheckMergeAlfanumerical;
  TLabel* Label6;
  TCheckBox* CheckStructureQuality;
  TLabel* Label7;
  TCheckBox* CheckSaltPart;
  TLabel* LabelWarning;
  TBitBtn *BitOK, *BitCancel;

  bool CheckQuality() const { return CheckStructureQuality->Checked(); }
  // 1 "All", 2 "Unique data", 0 "Not merge".
  int32_t MergeType() const;
  AnsiString MergeDelimiter() const { return DecodeDelimiter(EditDelimiterCharacter->Text()); }
  // -1 without stereo comparison, 8 "Hard", for "Make" 2 (known and unknown configurations do not
  // match) + 1 (relative configuration) + 4 (acyclic double bonds) as checked.
  int32_t StereoSearchType() const;
  int32_t TautomerSearchType() const { return RadioTautomers->ItemIndex(); }
  // -1 when the salt-part option is disabled, else 1 checked and 0 not.
  int32_t saltPartSearch() const;
  // In vendor-catalogue mode the merge class of every destination field in field order: 3 for the
  // identifiers and melting and boiling points, 1 for the others; nil when the mode is off.
  std::unique_ptr<TInt32List> getTypes() const;
  bool VendorCatalogueMode() const { return FVendorMode; }
  // The connections as (destination field number, source field number), in destination list order.
  std::vector<std::pair<int32_t, int32_t>> ConnectedFields() const;

  void FormShow(TObject* Sender);
  void GraphMatch1DragNotify(TObject* Sender, int32_t LeftPoint, int32_t RightPoint, bool& CanDrop);
  void GraphMatch1CountChange(TObject* Sender, int32_t CountNumber);
  void BitAutoMatchClick(TObject* Sender);
  void ListDestinationClick(TObject* Sender);
  void ListSourceClick(TObject* Sender);
  void RadioUniqueMergeClick(TObject* Sender);
  void RadioStereoNoneClick(TObject* Sender);
  void CheckSaltPartClick(TObject* Sender);
  void CheckUpToClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  // A double click on the free area with Shift and Ctrl held switches the vendor-catalogue mode on.
  void FormDblClick(TObject* Sender, TShiftState Shift);

 private:
  void CreateControls();
  void FillFieldLists();
  void ShowField(TListBox* List, const TFullDBContent* Content, TLabel* TypeLabel, TLabel* InfoLabel);
  const TSingleBase* ItemBase(TListBox* List, const TFullDBContent* Content, int32_t Index) const;
  // Whether a connection of destination item Left with source item Right is allowed.
  bool CanConnect(int32_t Left, int32_t Right) const;
  // A result box's text names one of its boolean fields or nothing.
  bool ResultFieldValid(TComboBox* Combo);

  bool FFirstRun = true;
  bool FIsCompare;
  bool FCanEditSource;
  bool FCanEditDestination;
  const TFullDBContent* FContentSource;
  const TFullDBContent* FContentDestination;
  bool FVendorMode = false;
};
