/*
 * Offers eight ways to compare or sort two datasets, as radio buttons on top of the common dataset
 * choice dialog. The constructor adds the choices, then the duplicates box and the metric list
 * below them, and moves FNextTop down after each row so that the closing part lands underneath.
 * PrepareTexts rewords the diversity choices when both datasets are the same, and ApplyRules
 * decides for a tag whether the choice is possible and which extra controls it shows.
 */
#include "analysis/ui/selcompr.h"

#include <QWidget>
#include <algorithm>

namespace {

// The longer text is for two different datasets; PrepareTexts replaces it by the shorter one below
// when source and destination are identical.
const char* const kDiversityText =
    "Diversity sorting of #. The dataset $ is assumed to be already selected. This procedure may take a long "
    "time.";
const char* const kDiversityIdenticalText = "Diversity sorting of #. This procedure may take a long time.";

// The caption up to "#" followed by its part from the first ",": the diversity captions without
// the dataset they would be relative to.
AnsiString WithoutRelativePart(const AnsiString& Caption) {
  // "Diversity sorting of # relative to dataset $, matrix" becomes "Diversity sorting of #,
  // matrix". A caption without either mark, or with the comma before the "#", comes back
  // unchanged, and so does one that was already shortened.
  const size_t hash = Caption.find('#');
  const size_t comma = Caption.find(',');
  if (hash == AnsiString::npos || comma == AnsiString::npos || comma < hash) return Caption;
  return Caption.substr(0, hash + 1) + Caption.substr(comma);
}

}  // namespace

// The number given to AddChoice is the tag that ApplyRules and ChoiceHelpContext switch on. The
// tags do not follow the order of the rows: 7 stands between 4 and 5.
TFormCompareSelection::TFormCompareSelection(TComponent* AOwner) : TFormDatasetChoice(AOwner) {
  SetName("FormCompareSelection");
  SetCaption("Comparison type selection");
  RadioFields =
      AddChoice("RadioFields", 1, "&Identical data",
                "Comparison of dataset # with dataset $ in order to find records with identical data "
                "in a certain field.");
  RadioData =
      AddChoice("RadioData", 2, "Database &content",
                "Comparison of dataset # with dataset $ record-by-record in order to find non-identical "
                "data. The number of records in both datasets must be equal and non-zero.");
  RadioSortCompound =
      AddChoice("RadioSortCompound", 3, "&Similarity sorting of # relative to current compound in $",
                "Similarity sorting of # relative to current compound in $");
  RadioSortDataset =
      AddChoice("RadioSortDataset", 4,
                "Similarity sor&ting of # relative to dataset $, average similarity being used as "
                "metric.",
                "Similarity sorting of # relative to dataset $. Datasets # and $ have to be different");
  RadioMaximalSimilarity = AddChoice(
      "RadioMaximalSimilarity", 7,
      "Similarity s&orting of # relative to dataset $, maximal similarity being used as metric.",
      "Similarity sorting of # relative to dataset $. Datasets # and $ must differ from each other");
  RadioMatrixMaximization =
      AddChoice("RadioMatrixMaximization", 5,
                "Diversity sorting of # relative to dataset $, matrix &maximization algorhithm will be used",
                kDiversityText);
  RadioStepwiseElimination =
      AddChoice("RadioStepwiseElimination", 6,
                "Diversity sorting of # relative to dataset $, stepwise &elimination algorhithm will be used",
                kDiversityText);
  RadioSubstructure =
      AddChoice("RadioSubstructure", 8, "S&ubstructure search in #, dataset $ being source of substructures",
                "Substructure search in #, dataset $ being source of substructures. Datasets # and $ "
                "have to be different");

  CheckDouplicates = new TCheckBox(this);
  CheckDouplicates->SetName("CheckDouplicates");
  CheckDouplicates->SetParent(this);
  CheckDouplicates->SetBounds(28, FNextTop, 480, 19);
  CheckDouplicates->SetCaption("&Remove duplicated structures in #");
  CheckDouplicates->SetChecked(true);
  CheckDouplicates->SetVisible(false);
  // The caption contains a "#", so it is registered in FCaptions, the same table from which
  // PrepareTexts takes the radio captions.
  FCaptions[CheckDouplicates] = CheckDouplicates->Caption();
  FNextTop += 24;

  LabelMetricsTitle = new TLabel(this);
  LabelMetricsTitle->SetName("LabelMetricsTitle");
  LabelMetricsTitle->SetParent(this);
  LabelMetricsTitle->SetBounds(28, FNextTop + 4, 100, 13);
  LabelMetricsTitle->SetCaption("Similarit&y metric");
  LabelMetricsTitle->SetVisible(false);
  ComboMetric = new TComboBox(this);
  ComboMetric->SetName("ComboMetric");
  ComboMetric->SetParent(this);
  ComboMetric->SetStyle(csDropDownList);
  ComboMetric->SetBounds(136, FNextTop, 145, 21);
  // GetSimilarityMetric depends on this order: row 0 is "Cosine" and row 1 "Tanimoto".
  ComboMetric->Items().Add("Cosine");
  ComboMetric->Items().Add("Tanimoto");
  ComboMetric->SetItemIndex(0);
  ComboMetric->SetVisible(false);
  LabelMetricsTitle->SetFocusControl(ComboMetric);
  FNextTop += 28;

  // Comes after the two extra rows, which have moved FNextTop by 24 and 28 pixels; placed earlier,
  // the closing part would overlap them.
  PlaceTermsAndButtons(FNextTop);
  RadioFields->SetChecked(true);
  OnShow = [this](TObject* s) { FormShow(s); };
}

int32_t TFormCompareSelection::GetSimilarityMetric() const {
  // Row 1 gives 0; every other index, including -1 for no selection, gives 2.
  return ComboMetric->ItemIndex() == 1 ? 0 : 2;
}

// Changes something only for identical datasets. FS is indexed by tag, so entries 5 and 6 are the
// texts of the two diversity choices.
void TFormCompareSelection::PrepareTexts() {
  if (!FIsIdentical) return;
  FS[5] = FS[6] = kDiversityIdenticalText;
  for (TRadioButton* button : {RadioMatrixMaximization, RadioStepwiseElimination})
    FCaptions[button] = WithoutRelativePart(FCaptions[button]);
}

// Besides returning whether the choice is possible, this sets the visibility of the extra
// controls, and does so even when the result is false. With 10 and 12 records, tag 2 is refused;
// tags 1, 3, 5 and 6 are accepted for any counts.
bool TFormCompareSelection::ApplyRules(int32_t Tag) {
  bool applies = true;
  switch (Tag) {
    case 2:
      // Record-by-record needs records on both sides: equal counts of zero compare nothing.
      applies = !FIsIdentical && FN1 == FN2 && FN1 > 0;
      break;
    case 4:
    case 7:
    case 8:
      applies = !FIsIdentical;
      break;
    default:
      break;
  }
  // Duplicates can be removed only in a diversity sorting against a different dataset.
  CheckDouplicates->SetVisible((Tag == 5 || Tag == 6) && !FIsIdentical);
  const bool metric = Tag == 3 || Tag == 7;
  ComboMetric->SetVisible(metric);
  LabelMetricsTitle->SetVisible(metric);
  return applies;
}

int32_t TFormCompareSelection::ChoiceHelpContext(int32_t Tag) const {
  switch (Tag) {
    case 1:
      return 118;
    case 2:
      return 119;
    case 3:
      return 120;
    case 4:
      return 121;
    case 5:
    case 6:
      // Both diversity methods share a page, but sorting a dataset by itself has a page of its
      // own. Tags 7 and 8 fall to the default and give 0.
      return FIsIdentical ? 122 : 123;
    default:
      return 0;
  }
}

void TFormCompareSelection::FormShow(TObject*) {
  int32_t right = 0;
  for (int32_t i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    // A radio button is as wide as its caption needs.
    if (auto* button = dynamic_cast<TRadioButton*>(control))
      button->SetWidth(std::max(button->Width(), button->Widget()->sizeHint().width()));
    if (control->Visible()) right = std::max(right, control->Left() + control->Width());
  }
  // With a client width of 500 and a control ending at 498, the width becomes 502. Hidden controls
  // do not count, and the dialog is never made narrower.
  if (right > ClientWidth() - 4) SetClientWidth(right + 4);
}
