/*
 * Opens the window over a small glossary written to a scratch folder and drives it mostly by
 * calling its handlers directly, without a modal loop. Message boxes are answered by hooks queued
 * before the call, and their texts are handed back for comparison. The tests cover the list order,
 * the search with its wrap, the size limits, a pick, the modeless state and closing.
 */
#include "glossary/ui/glosform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/ui/combsize.h"
#include "editor/ui/structw.h"
#include "glossary/tests/glossfixture.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/modal.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/variant.h"

using namespace glossary_test;

namespace {

class GlossaryWindowTest : public testing::Test {
 protected:
  // The window over a set of these names, each with a two-atom structure.
  void Open(const std::vector<std::string>& Names) {
    // The files must be there before the window is made, as its constructor reads the names.
    folder.Write("comp.dat", OneCharacterPieces());
    WriteSet(folder, "glos1.", Names, std::vector<TFixRecord>(Names.size(), Ethane()));
    window = std::make_unique<TFormDisplayGlossary>(nullptr, folder.Path() + "/");
  }
  std::string Selected() const {
    const int32_t k = window->ListNames->ItemIndex();
    return k < 0 ? "<none>" : window->ListNames->Items().Strings(k);
  }
  void Select(const std::string& Name) {
    window->ListNames->SetItemIndex(window->ListNames->Items().IndexOf(Name));
    window->ListNamesClick();
  }
  // Searches for Text, answering the wrap question with Answer; the texts of the boxes shown.
  std::vector<std::string> Search(const std::string& Text, TModalResult Answer = mrYes) {
    window->EditSubstring->SetText(Text);
    AnsiString question, information;
    // One search shows two boxes at most, the wrap question and then the not-found message, so two
    // answers are queued in that order.
    gui_test::AnswerNextMessageBox(Answer, &question);
    gui_test::AnswerNextMessageBox(mrOk, &information);
    window->BitSearchClick();
    // Drops answers the search did not use, so they cannot reach a later box.
    ClearModalHooks();
    std::vector<std::string> shown;
    // A text left empty means that no box took that answer.
    if (!question.empty()) shown.push_back(question);
    if (!information.empty()) shown.push_back(information);
    return shown;
  }
  ScratchFolder folder;
  // Declared after folder, so the window is destroyed before the folder it reads from.
  std::unique_ptr<TFormDisplayGlossary> window;
};

// Must match the text in BitSearchClick to the letter.
const std::string Question = "End of compound list was reached. Continue search from beginning?";

}  // namespace

TEST_F(GlossaryWindowTest, OpensWithItsSortedNamesAndTheFirstStructure) {
  Open({"Water", "acetone", "Benzene"});
  EXPECT_EQ(window->Caption(), "Trivial names");
  EXPECT_EQ(window->ClientWidth(), 392);
  EXPECT_EQ(window->ClientHeight(), 280);
  ASSERT_EQ(window->ListNames->Items().Count(), 3);
  // "acetone" comes before "Benzene" and "Water", so the order ignores case; by character codes
  // the lower-case name would be last.
  EXPECT_EQ(window->ListNames->Items().Strings(0), "acetone");
  EXPECT_EQ(window->ListNames->Items().Strings(2), "Water");
  EXPECT_EQ(Selected(), "acetone");
  EXPECT_EQ(window->StructureWindow1->Molecule()->FAtom->NAtoms(), 2u);
  EXPECT_FALSE(window->BitSearch->Enabled());
  EXPECT_FALSE(window->CheckStayOntop->Visible());
  EXPECT_FALSE(window->BitCopy->Visible());
}

TEST_F(GlossaryWindowTest, FindNextIsEnabledForAText) {
  Open({"Water", "acetone"});
  struct TCase {
    const char* Text;
    bool Enabled;
  } cases[] = {{"", false}, {"   ", false}, {"a", true}, {" wat ", true}};
  for (const TCase& c : cases) {
    window->EditSubstring->SetText(c.Text);
    EXPECT_EQ(window->BitSearch->Enabled(), c.Enabled) << '"' << c.Text << '"';
  }
  window = nullptr;
  ScratchFolder other;
  other.Write("comp.dat", OneCharacterPieces());
  WriteSet(other, "glos1.", {"Water"}, {Ethane()});
  window = std::make_unique<TFormDisplayGlossary>(nullptr, other.Path() + "/");
  window->EditSubstring->SetText("a");
  EXPECT_FALSE(window->BitSearch->Enabled());  // one name has nothing to search
}

TEST_F(GlossaryWindowTest, SearchSelectsTheNextNameHoldingTheUpperCasedText) {
  Open({"Acetone", "Benzene", "BENZOIC ACID", "NITROBENZENE"});
  // The search begins after "Acetone" at index 0, passes "Benzene" and stops at index 2.
  EXPECT_TRUE(Search("benz").empty());
  EXPECT_EQ(Selected(), "BENZOIC ACID");  // "Benzene" does not hold "BENZ"
  EXPECT_TRUE(Search(" benz ").empty());
  EXPECT_EQ(Selected(), "NITROBENZENE");
  // From the last name the search starts at the first without asking.
  EXPECT_TRUE(Search("benz").empty());
  EXPECT_EQ(Selected(), "BENZOIC ACID");
}

TEST_F(GlossaryWindowTest, SearchWrapsAfterTheQuestionAndNoEndsIt) {
  Open({"Acetone", "BENZENE", "Water"});
  Select("BENZENE");
  // From index 1 the search reads "Water", asks, goes on at "Acetone" and comes back to "BENZENE"
  // itself, which counts as a match.
  EXPECT_EQ(Search("benz"), std::vector<std::string>{Question});
  EXPECT_EQ(Selected(), "BENZENE");
  Select("Acetone");
  // The refusal leaves the selection alone and shows no second box.
  EXPECT_EQ(Search("xyz", mrNo), std::vector<std::string>{Question});
  EXPECT_EQ(Selected(), "Acetone");
  // The message quotes the text as typed, with its trailing blank, though the search used the
  // trimmed one.
  EXPECT_EQ(Search("xyz ", mrYes), (std::vector<std::string>{Question, "Can not find substring xyz "}));
  EXPECT_EQ(Selected(), "Acetone");
}

TEST_F(GlossaryWindowTest, KeepsItsSmallestSizeAndTheSplitterFromTheSides) {
  Open({"Water", "acetone"});
  window->SetBounds(0, 0, 100, 60);
  window->FormResize();
  EXPECT_EQ(window->Width(), 250);
  EXPECT_EQ(window->Height(), 120);
  window->SetBounds(0, 0, 500, 300);
  // In a window 500 wide, 10 lies under the lower limit of 50, and 480 lies above the upper one,
  // which is at most 450.
  for (int32_t panel : {10, 480}) {
    window->Panel1->SetWidth(panel);
    window->GrabBar1Move();
    EXPECT_GE(window->Splitter1->Left(), 50) << panel;
    EXPECT_LE(window->Splitter1->Left(), window->ClientWidth() - 50) << panel;
  }
  // The list fills its panel less the margins.
  EXPECT_EQ(window->ListNames->Width(), window->Panel1->ClientWidth() - 8);
  EXPECT_EQ(window->ListNames->Top() + window->ListNames->Height(), window->Panel1->ClientHeight() - 4);
}

TEST_F(GlossaryWindowTest, APickCallsBackOnceWithTheShownStructureAndEndsTheModalWindow) {
  Open({"Water", "acetone"});
  int calls = 0;
  int32_t atom = 0, bond = 0;
  uint32_t atoms = 0;
  window->OnSelectionNotify = [&](TObject* Sender, int32_t SelAtom, int32_t SelBond,
                                  const Variant& Molecule) {
    ++calls;
    EXPECT_EQ(Sender, window.get());
    atom = SelAtom;
    bond = SelBond;
    TSimpleMolecule m;
    m.VariantToMolecule(Molecule);
    atoms = m.FAtom->NAtoms();
  };
  window->CloseAfterSelection = true;
  ASSERT_TRUE(window->StructureWindow1->OnSelection);
  // The last two arguments are atom 2 and bond 0, which must come out of the callback unchanged.
  window->StructureWindow1->OnSelection(window->StructureWindow1, 0, {}, 10, 10, 2, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(atom, 2);
  EXPECT_EQ(bond, 0);
  EXPECT_EQ(atoms, 2u);
  EXPECT_EQ(window->ModalResult(), mrOk);
}

TEST_F(GlossaryWindowTest, WithoutAModalCallerItCopiesAndStaysOnTopAndAPickDoesNothing) {
  Open({"Water", "acetone"});
  window->PrepareForModelless();
  EXPECT_TRUE(window->CheckStayOntop->Visible());
  EXPECT_TRUE(window->BitCopy->Visible());
  // Positions are compared with the actual heights of the neighbours, so the checks hold whatever
  // heights the controls have.
  EXPECT_EQ(window->Label1->Top(), window->CheckStayOntop->Top() + window->CheckStayOntop->Height() + 2);
  EXPECT_EQ(window->EditSubstring->Top(), window->Label1->Top() + window->Label1->Height() + 2);
  EXPECT_EQ(window->ListNames->Top(), window->BitSearch->Top() + window->BitSearch->Height() + 2);
  EXPECT_FALSE(window->StructureWindow1->OnSelection);
  window->CheckStayOntop->SetChecked(true);
  window->CheckStayOntopClick();
  EXPECT_EQ(window->FormStyle(), fsStayOnTop);
  window->CheckStayOntop->SetChecked(false);
  window->CheckStayOntopClick();
  EXPECT_EQ(window->FormStyle(), fsNormal);
  // Emptied first, so the format found below comes from this copy.
  Clipboard()->Clear();
  window->BitCopyClick();
  EXPECT_TRUE(Clipboard()->HasFormat(RegisterClipboardFormat("MDL_MOL")));
}

TEST_F(GlossaryWindowTest, ClosingSetsDone) {
  Open({"Water"});
  window->Show();
  EXPECT_FALSE(window->done);
  // Close reaches the DoClose override, which sets done before the base class runs.
  window->Close();
  EXPECT_TRUE(window->done);
}
