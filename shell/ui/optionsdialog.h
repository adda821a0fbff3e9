#pragma once
// "Options": the dialog in which the user edits the program options (programoptions.h). OK takes
// the values over step by step and saves them; a folder or extension that fails its check stops
// there with "Illegal directory" on its page, the values taken over before it staying in effect
// for this run without being saved.

#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"

class TFormZarnOptions : public TForm {
 public:
  explicit TFormZarnOptions(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // The click handler of the three stereo choices.
  void RadioStereoNoneClick(TObject* Sender);
  void RadioImportClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void BitHelpClick(TObject* Sender);

  TPageControl* PageControl1;
  TTabSheet* TabCustomData;
  TTabSheet* TabDirectories;
  TTabSheet* TabExtensions;
  TTabSheet* TabImport;
  TTabSheet* TabMiscellaneous;
  TrxSlider* rxSlider1;
  TEdit* EditDatabaseDirectory;
  TEdit* EditDataDirectory;
  // The platform's folder chooser in place of a drive box and a folder list for each folder.
  TButton* ButtonBrowseDatabase;
  TButton* ButtonBrowseData;
  TEdit* EditDatabase;
  TEdit* EditList;
  TEdit* EditJCAMP;
  TEdit* EditSDF;
  TEdit* EditViewForm;
  TEdit* EditViewTable;
  TEdit* EditPrintForm;
  TRadioGroup* RadioImport;
  TGroupBox* GroupStereo;
  TRadioButton* RadioStereoNone;
  TRadioButton* RadioStereoCompare;
  TRadioButton* RadioStereoHard;
  TCheckBox* CheckAtomUnspecified;
  TLabel* LabelAtomUnspecified;
  TCheckBox* CheckDoubleBonds;
  TCheckBox* CheckStereorelative;
  TCheckBox* CheckGroups;
  TCheckBox* CheckHints;
  TEdit* EditItemsDelimiter;
  TCheckBox* CheckDisplayHintWindow;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

 private:
  void BuildControls();
  // Shows "Illegal directory" and puts the focus on Control on its page.
  void Refuse(TTabSheet* Page, TWinControl* Control);
  // The stereo choice as stored: -1 none, 8 hard, else the sum of the ticked bits.
  int32_t StereoValue() const;

  bool FFirstRun = true;
};

// Tools > Options: the dialog, owned by Owner, shown modally and released.
void ShowOptionsDialog(TComponent* Owner);
