#pragma once
// "Comparison type selection": what a comparison dragged from one document window onto another
// does with the two datasets. The tags of the radio buttons are the choice codes the drop handler
// acts on: 1 identical data, 2 database content, 3 similarity to the source's current compound,
// 4 and 7 similarity to the source dataset (average, maximal), 5 and 6 diversity sorting (matrix
// maximization, stepwise elimination), 8 substructure search with the source as substructures.

#include <cstdint>

#include "analysis/ui/datasetchoice.h"

class TFormCompareSelection : public TFormDatasetChoice {
 public:
  explicit TFormCompareSelection(TComponent* AOwner);

  TRadioButton* RadioFields;
  TRadioButton* RadioData;
  TRadioButton* RadioSortCompound;
  TRadioButton* RadioSortDataset;
  TRadioButton* RadioMaximalSimilarity;
  TRadioButton* RadioMatrixMaximization;
  TRadioButton* RadioStepwiseElimination;
  TRadioButton* RadioSubstructure;
  TCheckBox* CheckDouplicates;
  TLabel* LabelMetricsTitle;
  TComboBox* ComboMetric;

  // 2 for "Cosine", 0 for "Tanimoto" (the similarity types of the similarity search).
  int32_t GetSimilarityMetric() const;
  // Widens the dialog when a control would reach closer than 4 pixels to its right edge.
  void FormShow(TObject* Sender);

 protected:
  void PrepareTexts() override;
  bool ApplyRules(int32_t Tag) override;
  int32_t ChoiceHelpContext(int32_t Tag) const override;
};
