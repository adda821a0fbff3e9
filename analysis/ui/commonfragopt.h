#pragma once
// The options dialog of the common-fragment search: takes the equivalence options, runs the
// search with a progress bar and a Cancel button, and keeps the fragments found.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/model/commonfragments.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormCommonFragment : public TForm {
 public:
  explicit TFormCommonFragment(TComponent* AOwner);
  ~TFormCommonFragment() override;

  TLabel* LabelStatus;
  TProgressBar* Progress;
  TBitBtn* BitCancel;
  TBitBtn* BitStart;
  TCheckBox* CheckBoxBondEqual;
  TCheckBox* CheckBoxAtomEqual;
  TCheckBox* CheckBoxAromatic;
  TCheckBox* CheckHetero;
  TGroupBox* GroupExpalnation;
  TLabel* LabelExplanation;

  // The structure source and the number of records, before the dialog is shown.
  void SetData(TGetStructureProc AGetStructure, int32_t ANRecords);
  // The fragments found, after OK.
  std::vector<std::unique_ptr<TSimpleMolecule>>& StructureList() { return FStructureList; }

  void BitStartClick(TObject* Sender);
  void BitCancelClick(TObject* Sender);
  void CheckBoxBondEqualClick(TObject* Sender);
  void CheckBoxAtomEqualClick(TObject* Sender);
  // Entering one of the equivalence options shows its explanation.
  void rxSpinEditMolSizeMaxEnter(TObject* Sender);
  // Shows the count of the total (below 1: the record count) and the text, lets window messages
  // through; true when the user has cancelled.
  bool ShowProgress(int32_t Current, int32_t Total, const AnsiString& Text);

 private:
  bool FIsCancelled = false;
  std::vector<std::unique_ptr<TSimpleMolecule>> FStructureList;
  TGetStructureProc FGetStructure;
  int32_t FNRecords = 0;
};
