/*
 * Offers four ways to copy records from one dataset to another, as radio buttons on the common
 * dataset choice dialog. The tag given to each button links it to its rule in ApplyRules and its
 * page in ChoiceHelpContext.
 */
#include "analysis/ui/seledit.h"

TFormCompareEdit::TFormCompareEdit(TComponent* AOwner) : TFormDatasetChoice(AOwner) {
  SetName("FormCompareEdit");
  SetCaption("Copy type selection");
  FFillCount = true;
  RadioCopyDataset =
      AddChoice("RadioCopyDataset", 1, "Copy &dataset $ to #", "Copy @ records from dataset $ to dataset #.");
  RadioSingleCompound = AddChoice("RadioSingleCompound", 2, "Copy &single record from $ to #",
                                  "Copy current record from dataset $ to dataset #.");
  RadioUnique =
      AddChoice("RadioUnique", 3, "Insert records with unique structures",
                "Copy records with unique structures from dataset $ to dataset #. Datasets $ and # must "
                "differ from each other");
  RadioOverride =
      AddChoice("RadioOverride", 4, "&Overwrite or merge selected fields in database #",
                "Overwrite or merge selected fields in dataset #. The dataset $ will be used as a "
                "source. The number of records in both datasets must be identical");
  RadioCopyDataset->SetChecked(true);
  PlaceTermsAndButtons(FNextTop + 6);
}

// Overwriting needs two different datasets with equal record counts, so 10 against 12 is refused.
// Unique insertion needs only different datasets, and plain copies are accepted in every case.
bool TFormCompareEdit::ApplyRules(int32_t Tag) {
  if (Tag == 4) return !FIsIdentical && FN1 == FN2;
  if (Tag == 3) return !FIsIdentical;
  return true;
}

// Tag 3 has no case of its own and gives 0.
int32_t TFormCompareEdit::ChoiceHelpContext(int32_t Tag) const {
  switch (Tag) {
    case 1:
      return 116;
    case 2:
      return 115;
    case 4:
      return 117;
    default:
      return 0;
  }
}
