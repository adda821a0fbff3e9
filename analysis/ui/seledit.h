#pragma once
// "Copy type selection": what a copy dragged from one document window onto another does. The tags
// of the radio buttons are the choice codes the drop handler acts on: 1 copy the source dataset,
// 2 copy the source's current record, 3 insert records with unique structures, 4 overwrite or
// merge selected fields.

#include <cstdint>

#include "analysis/ui/datasetchoice.h"

class TFormCompareEdit : public TFormDatasetChoice {
 public:
  explicit TFormCompareEdit(TComponent* AOwner);

  TRadioButton* RadioCopyDataset;
  TRadioButton* RadioSingleCompound;
  TRadioButton* RadioUnique;
  TRadioButton* RadioOverride;

 protected:
  bool ApplyRules(int32_t Tag) override;
  int32_t ChoiceHelpContext(int32_t Tag) const override;
};
