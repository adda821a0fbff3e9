// The two choice dialogs of a document window dropped on another: captions and texts naming both
// datasets, the choices refused for one database or unequal counts, the help contexts, the metric,
// the duplicates box and the choices their caller has no command for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analysis/ui/selcompr.h"
#include "analysis/ui/seledit.h"
#include "analysis/ui/tests/comparedocumentdouble.h"
#include "platform/graphics/color.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"

namespace {

// One drop of Source on Target, N1 and N2 being their record counts. Identical is handed to the
// dialog as it stands; it is not worked out from the names.
struct TDrop {
  const char* Source;
  const char* Target;
  int32_t N1, N2;
  bool Identical;
};

constexpr TDrop kTwoBases{"alpha", "beta", 100, 100, false};
constexpr TDrop kOneBase{"alpha", "alpha", 100, 100, true};
constexpr TDrop kUnequal{"alpha", "beta", 120, 100, false};
// The counts are equal here, so a refusal comes from their being zero and not from a difference.
constexpr TDrop kEmpty{"alpha", "beta", 0, 0, false};

// Shared by both choice dialogs, which need the same SetDBNames, ChoiceButton, GetSelection, BitOK
// and LabelTerms. Controls that one dialog has alone are used only in that dialog's tests.
template <class TDialog>
class ChoiceDialogTest : public testing::Test {
 protected:
  void Open(const TDrop& Drop) {
    // Destroys the previous dialog first; the assignment alone would create the new one while the
    // old one still exists.
    dialog.reset();
    dialog = std::make_unique<TDialog>(Application);
    dialog->SetDBNames(Drop.Source, Drop.Target, Drop.N1, Drop.N2, Drop.Identical);
    dialog->Show();
    gui_test::ProcessEvents();
  }
  // Clicks the choice as the user does: whether the dialog then lets it go through.
  bool Choose(int32_t Tag) {
    TRadioButton* button = dialog->ChoiceButton(Tag);
    EXPECT_NE(button, nullptr) << Tag;
    // EXPECT_NE records the failure but goes on, so this return keeps the null button from being
    // clicked.
    if (!button) return false;
    gui_test::Click(button);
    EXPECT_EQ(dialog->GetSelection(), Tag);
    // A refused choice still becomes the selection; the refusal shows in the disabled OK button,
    // and the colour of the text has to agree with it.
    const bool accepted = dialog->BitOK->Enabled();
    EXPECT_EQ(dialog->LabelTerms->Font()->Color(), accepted ? clBlue : clRed) << Tag;
    return accepted;
  }
  struct TRefusals {
    const char* Name;
    TDrop Drop;
    // Tags of the choices that must not go through; an empty set means that all of them do.
    std::set<int32_t> Refused;
  };
  // For each drop, every choice from 1 to Last goes through unless it is refused.
  void ExpectRefusals(std::initializer_list<TRefusals> Cases, int32_t Last) {
    for (const TRefusals& c : Cases) {
      // One dialog serves all the tags of a case, so a refusal must also lift again: with one
      // database choice 2 disables OK and choice 3 has to enable it.
      Open(c.Drop);
      for (int32_t tag = 1; tag <= Last; ++tag)
        EXPECT_EQ(Choose(tag), !c.Refused.contains(tag)) << c.Name << ", choice " << tag;
    }
  }
  std::unique_ptr<TDialog> dialog;
};

using CompareSelectionTest = ChoiceDialogTest<TFormCompareSelection>;
using CompareEditTest = ChoiceDialogTest<TFormCompareEdit>;

TEST_F(CompareSelectionTest, ChoicesAreRefusedAsTheTwoDatasetsRequire) {
  // Choice 2 needs equal counts above zero and two databases; 4, 7 and 8 need only two databases,
  // so they pass with 120 against 100 records.
  ExpectRefusals({{"two databases", kTwoBases, {}},
                  {"one database on two windows", kOneBase, {2, 4, 7, 8}},
                  {"120 source and 100 target records", kUnequal, {2}},
                  {"no records on either side", kEmpty, {2}}},
                 8);
}

TEST_F(CompareEditTest, ChoicesAreRefusedAsTheTwoDatasetsRequire) {
  // Choices 3 and 4 both need two databases, and 4 also needs equal counts.
  ExpectRefusals({{"two databases", kTwoBases, {}},
                  {"one database on two windows", kOneBase, {3, 4}},
                  {"120 source and 100 target records", kUnequal, {4}}},
                 4);
}

TEST_F(CompareSelectionTest, CaptionsAndTextsNameBothDatasetsAsTheyStand) {
  // Captions carry "&" before their shortcut letter, the explaining texts do not. In the drop with
  // "$" and "#" inside the names, a name already put into the text must not be searched for
  // placeholders again, or its own characters would be replaced.
  struct Case {
    const char* Name;
    TDrop Drop;
    int32_t Tag;
    const char* Caption;
    const char* Text;
  } cases[] = {
      {"diversity between two databases", kTwoBases, 5,
       "Diversity sorting of beta relative to dataset alpha, matrix &maximization algorhithm will be used",
       "Diversity sorting of beta. The dataset alpha is assumed to be already selected. This procedure may "
       "take a "
       "long time."},
      {"diversity of one database", kOneBase, 5,
       "Diversity sorting of alpha, matrix &maximization algorhithm will be used",
       "Diversity sorting of alpha. This procedure may take a long time."},
      {"stepwise elimination of one database", kOneBase, 6,
       "Diversity sorting of alpha, stepwise &elimination algorhithm will be used",
       "Diversity sorting of alpha. This procedure may take a long time."},
      {"names holding the placeholders",
       {"cost$#1", "#tar$get", 5, 5, false},
       3,
       "&Similarity sorting of #tar$get relative to current compound in cost$#1",
       "Similarity sorting of #tar$get relative to current compound in cost$#1"},
      {"substructure search", kTwoBases, 8,
       "S&ubstructure search in beta, dataset alpha being source of substructures",
       "Substructure search in beta, dataset alpha being source of substructures. Datasets beta and alpha "
       "have to be "
       "different"},
  };
  for (const Case& c : cases) {
    Open(c.Drop);
    EXPECT_EQ(dialog->ChoiceButton(c.Tag)->Caption(), c.Caption) << c.Name;
    Choose(c.Tag);
    EXPECT_EQ(dialog->LabelTerms->Caption(), c.Text) << c.Name;
  }
  // Different names from the loop's, again with the special characters; the box names the target,
  // whose duplicates it is about.
  Open({"a#b", "c$d", 1, 1, false});
  EXPECT_EQ(dialog->CheckDouplicates->Caption(), "&Remove duplicated structures in c$d");
  // The first text shows from the start.
  EXPECT_EQ(
      dialog->LabelTerms->Caption(),
      "Comparison of dataset c$d with dataset a#b in order to find records with identical data in a certain "
      "field.");
}

TEST_F(CompareEditTest, TheCopyTextsShowTheSourceCountAndTheNamesAsTheyStand) {
  // The count shown is the source's 120, not the target's 7, and the "@" and "#" in the name stay
  // as they are.
  Open({"cat@log#", "stock$", 120, 7, false});
  EXPECT_EQ(dialog->LabelTerms->Caption(), "Copy 120 records from dataset cat@log# to dataset stock$.");
  EXPECT_EQ(dialog->RadioCopyDataset->Caption(), "Copy &dataset cat@log# to stock$");
  // With 120 against 7 records this choice is refused, but its text still appears and tells the
  // user what is required.
  Choose(4);
  EXPECT_EQ(dialog->LabelTerms->Caption(),
            "Overwrite or merge selected fields in dataset stock$. The dataset cat@log# will be used as a "
            "source. The "
            "number of records in both datasets must be identical");
}

TEST_F(CompareSelectionTest, HelpContextsMetricAndDuplicatesFollowTheChoice) {
  struct Case {
    const char* Name;
    TDrop Drop;
    int32_t Tag;
    int32_t Help;  // after choice 1 (118)
    bool Metric, Duplicates;
  } cases[] = {
      {"identical data", kTwoBases, 1, 118, false, false},
      {"database content", kTwoBases, 2, 119, false, false},
      {"similarity to the current compound", kTwoBases, 3, 120, true, false},
      {"average similarity", kTwoBases, 4, 121, false, false},
      {"matrix maximization", kTwoBases, 5, 123, false, true},
      {"stepwise elimination", kTwoBases, 6, 123, false, true},
      {"matrix maximization of one database", kOneBase, 5, 122, false, false},
      {"stepwise elimination of one database", kOneBase, 6, 122, false, false},
      {"maximal similarity", kTwoBases, 7, 118, true, false},
      {"substructure search", kTwoBases, 8, 118, false, false},
  };
  for (const Case& c : cases) {
    Open(c.Drop);
    // Choice 1 sets help context 118 first. Choices 7 and 8 expect 118 as well, while the others
    // must replace it.
    Choose(1);
    Choose(c.Tag);
    EXPECT_EQ(dialog->HelpContext(), c.Help) << c.Name;
    EXPECT_EQ(dialog->ComboMetric->Visible(), c.Metric) << c.Name;
    EXPECT_EQ(dialog->LabelMetricsTitle->Visible(), c.Metric) << c.Name;
    // The box belongs to the diversity choices 5 and 6, and only between two databases; with one
    // database the same choices hide it and use another help context.
    EXPECT_EQ(dialog->CheckDouplicates->Visible(), c.Duplicates) << c.Name;
  }
  Open(kTwoBases);
  EXPECT_EQ(dialog->GetSimilarityMetric(), 2);
  EXPECT_EQ(dialog->ComboMetric->Text(), "Cosine");
  // The metric's number is not its place in the list: item 1 gives metric 0, while the initial
  // Cosine gives 2.
  dialog->ComboMetric->SetItemIndex(1);
  EXPECT_EQ(dialog->GetSimilarityMetric(), 0);
  EXPECT_TRUE(dialog->CheckDouplicates->Checked());
}

TEST_F(CompareEditTest, HelpContextsFollowTheChoice) {
  Open(kTwoBases);
  for (auto [tag, help] : {std::pair{1, 116}, std::pair{2, 115}, std::pair{3, 115}, std::pair{4, 117}}) {
    Choose(tag);
    EXPECT_EQ(dialog->HelpContext(), help) << tag;
  }
}

TEST_F(CompareEditTest, TheTwoDocumentWindowsGiveNamesCountsAndSameness) {
  TCompareDocumentDouble stock("stock", 7), vendor("vendor", 120);
  dialog = std::make_unique<TFormCompareEdit>(Application);
  // The source comes first. Names and counts are taken from the documents, so 120 against 7
  // records allows choice 3 and refuses 4.
  dialog->SetDocuments(vendor, stock);
  EXPECT_EQ(dialog->LabelTerms->Caption(), "Copy 120 records from dataset vendor to dataset stock.");
  EXPECT_TRUE(Choose(3));
  EXPECT_FALSE(Choose(4));
  // The same document on both sides counts as one database, which now refuses the choice accepted
  // just before.
  dialog->SetDocuments(stock, stock);
  EXPECT_FALSE(Choose(3));
}

TEST_F(CompareEditTest, OkReturnsTheChosenTagAndCancelNone) {
  Open(kTwoBases);
  // Open has shown the dialog, and a visible form cannot be shown modally.
  dialog->Hide();
  for (auto [button, result, tag] : {std::tuple{&TFormCompareEdit::BitOK, mrOk, 2},
                                     std::tuple{&TFormCompareEdit::BitCancel, mrCancel, 2}}) {
    // The handler is queued before ShowModal, which returns only once the button has closed the
    // dialog. The initialiser gives the lambda its own copy of the structured binding.
    gui_test::OnNextModal([&, button = button](TForm* form) {
      gui_test::Click(dialog->RadioSingleCompound);
      gui_test::Click(static_cast<TFormCompareEdit*>(form)->*button);
    });
    EXPECT_EQ(dialog->ShowModal(), result);
    // The tag is 2 after Cancel too, so a caller has to tell the two endings apart by the result
    // of ShowModal.
    EXPECT_EQ(dialog->GetSelection(), tag);
  }
}

}  // namespace
