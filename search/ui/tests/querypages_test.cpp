// The query form's structure and formula pages: the options each search type shows, the stored
// structure options, the stereo checks on a changed query, and the element columns of the formula
// grid with their picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "drawing/editedmolecule.h"
#include "editor/ui/eltable.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/settings.h"
#include "search/ui/bonanza.h"
#include "search/ui/labelthread.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"
#include "search/ui/tests/searchplugins.h"

using namespace gui_test;

namespace {

// Drives a real form by simulated clicks, with a document double in place of a database window.
// SetUp leaves the structure page open. Tests that need other fields or stored options prepare
// them before SetUp runs, or call MakeForm again.
class QueryPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeForm(); }
  // The form made anew, its structure page shown for the one database.
  void MakeForm() {
    // The factory has to be registered before the form is constructed, so that the form gets
    // THighlightDouble objects for its highlighting windows.
    RegisterQueryDoubles();
    // Destroying the old form first keeps two forms from existing at once; plain assignment would
    // construct the new one while the old one still held the document.
    form.reset();
    form = std::make_unique<TFormSearch>(Application);
    form->Show();
    form->AddChildToList(&document);
    // The document is the only entry of the list, so row 0 is its row. The click lands 10 pixels
    // inside the left edge, at half the row's height.
    const TRect r = form->ListDatabases->ItemRect(0);
    Click(form->ListDatabases, r.Left + 10, (r.Top + r.Bottom) / 2);
    ChooseField("Structure");
  }
  // A user's choice of a field of the database: its page shows.
  void ChooseField(const AnsiString& Name) {
    const int32_t i = form->ListFields->Items().IndexOf(Name);
    // IndexOf gives -1 for an unknown name. A failed ASSERT leaves only this helper, so the
    // calling test still runs on.
    ASSERT_GE(i, 0) << Name;
    const TRect r = form->ListFields->ItemRect(i);
    Click(form->ListFields, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  // The element numbers of the formula grid's element columns.
  std::vector<intptr_t> Elements() const {
    std::vector<intptr_t> result;
    // Column 0 holds row labels such as ">=", so elements start at column 1. The number is kept as
    // the object of the header cell, apart from its text: the two differ once a list such as
    // "Cl+Br" is entered.
    for (int32_t c = 1; c < form->StringGridFormula->ColCount(); ++c)
      result.push_back(form->StringGridFormula->Objects(c, 0).AsInt());
    return result;
  }
  // A press on the element cell of column Col.
  void PressElementCell(int32_t Col) {
    // The press opens the modal element picker, so a caller queues the answer with OnNextModal or
    // PickElement beforehand.
    const TRect r = form->StringGridFormula->CellRect(Col, 0);
    MouseDown(form->StringGridFormula, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    MouseUp(form->StringGridFormula, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // Shows Smiles in the structure page's window as a user's edit does, with bond Bond (0: none)
  // turned into a wedge.
  void EditQuery(const char* Smiles, uint32_t Bond) {
    TSimpleMolecule molecule;
    ASSERT_TRUE(SmilesToMolecule(Smiles, molecule, true));
    // Bonds are numbered from 1, which leaves 0 free to mean a flat structure.
    if (Bond) {
      // The wedge's thin end is at atom 2.
      TSingleBond b = molecule.FBond->Data(Bond);
      // AT[0] is the end where the wedge starts. The swap is right only for a bond that has atom 2
      // at one end; for another bond it would just reverse the direction.
      if (b.AT[0] != 2) std::swap(b.AT[0], b.AT[1]);
      b.TB = btWedgeUp;
      molecule.FBond->SetData(Bond, b);
    }
    TStructureWindow* window = form->StructureWindow()->Window();
    window->ReadMolecule(&molecule);
    // Reading a molecule alone does not count as an edit; the modified flag does. It is set last,
    // so that whatever reacts to it finds the new structure in the window.
    window->SetIsModified(true);
  }

  // Declared before the form because members are destroyed in reverse order: the form holds a
  // pointer to the document and has to go first.
  TDocumentDouble document{"Catalogue"};
  std::unique_ptr<TFormSearch> form;
};

// Starts with a grid of two columns: the row labels and carbon, which is element 6.
class FormulaPageTest : public QueryPagesTest {
 protected:
  void SetUp() override {
    QueryPagesTest::SetUp();
    ChooseField("Brutto-formula");
  }
};

// ---- Structure page ----

struct TSearchTypeCase {
  // One search type: its button index, and which of the three groups of controls it shows. In the
  // cases below exactly one flag is set.
  const char* Name;
  int32_t Type;
  bool Fragment, Exact, Similar;
};

class StructureSearchType : public QueryPagesTest, public ::testing::WithParamInterface<TSearchTypeCase> {};

TEST_P(StructureSearchType, ShowsExactlyItsOptions) {
  const TSearchTypeCase& c = GetParam();
  // Start from another type so that every control has to change.
  Click(form->StructureSearchType->Buttons((c.Type + 1) % 3));
  // The button clicked before this one was the next in a circle: 1 for type 0, 2 for type 1 and,
  // since (2 + 1) % 3 is 0, button 0 for type 2.
  Click(form->StructureSearchType->Buttons(c.Type));
  ASSERT_EQ(form->StructureSearchType->ItemIndex(), c.Type);
  // Visibility is compared with the flag in both directions, so a control left over from the
  // previous type fails just as a missing one does.
  for (TControl* ctl : std::initializer_list<TControl*>{form->CheckCharge, form->CheckIsotope,
                                                        form->SemipolarType, form->RadioStereoV3})
    EXPECT_EQ(ctl->Visible(), c.Fragment) << ctl->Name();
  for (TControl* ctl : std::initializer_list<TControl*>{form->LabelDifferent, form->LabelIdentical,
                                                        form->Similarity, form->CheckSortByMatching})
    EXPECT_EQ(ctl->Visible(), c.Similar) << ctl->Name();
  for (TControl* ctl : std::initializer_list<TControl*>{form->CheckSaltPart, form->GroupStereoSearch})
    EXPECT_EQ(ctl->Visible(), c.Exact) << ctl->Name();
  // The double merely stores the last value the form set, so this checks the form's request and
  // not any drawing.
  EXPECT_EQ(form->StructureWindow()->QueryVisible(), c.Fragment);
}

// The last argument names each case after its Name field, which googletest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, StructureSearchType,
                         ::testing::Values(TSearchTypeCase{"Fragment", 0, true, false, false},
                                           TSearchTypeCase{"Exact", 1, false, true, false},
                                           TSearchTypeCase{"Similar", 2, false, false, true}),
                         [](const auto& p) { return std::string(p.param.Name); });

// The boxes are shown by hand before every click. Without that, the first button would hide them
// and the other two would pass without doing anything.
TEST_F(QueryPagesTest, StereoMatchBoxesHideWhicheverStereoButtonIsChosen) {
  Click(form->StructureSearchType->Buttons(1));
  for (TRadioButton* b : {form->RadioStereoSearch, form->RadioStereoHard, form->RadioStereoNotSearch}) {
    for (TCheckBox* box :
         {form->CheckStereoAtomMatch, form->CheckStereoBondMatch, form->CheckStereoConfiguration})
      box->Show();
    Click(b);
    for (TCheckBox* box :
         {form->CheckStereoAtomMatch, form->CheckStereoBondMatch, form->CheckStereoConfiguration})
      EXPECT_FALSE(box->Visible()) << b->Name() << " " << box->Name();
  }
}

// Options outlive the form in the registry, so the key is erased on both sides of each test to
// keep one test's values out of the next.
class StructureOptions : public QueryPagesTest {
 protected:
  void SetUp() override {
    // Erasing comes before the base SetUp, because that constructs the form that reads the
    // options.
    Erase();
    QueryPagesTest::SetUp();
  }
  void TearDown() override { Erase(); }
  static void Erase() { TRegistry().DeleteKey("Software\\Norvane\\Vomar\\OPTIONS_STRUCTURE"); }
};

TEST_F(StructureOptions, SavedOptionsAreReadBackByANewForm) {
  // Every option away from its design state.
  Click(form->CheckCharge);
  Click(form->CheckIsotope);
  Click(form->SemipolarType);
  form->RadioStereoV3->SetItemIndex(0);
  Click(form->BitStructureOptions);
  // The key is not erased here, so the new form can get these values only from what the button
  // stored.
  MakeForm();
  EXPECT_TRUE(form->CheckCharge->Checked());
  EXPECT_TRUE(form->CheckIsotope->Checked());
  EXPECT_FALSE(form->SemipolarType->Checked());
  EXPECT_EQ(form->RadioStereoV3->ItemIndex(), 0);

  // The second round stores the opposite values, which shows that an unchecked box overwrites a
  // stored check and is not simply skipped.
  Click(form->CheckCharge);
  form->RadioStereoV3->SetItemIndex(1);
  Click(form->BitStructureOptions);
  MakeForm();
  EXPECT_FALSE(form->CheckCharge->Checked());
  EXPECT_EQ(form->RadioStereoV3->ItemIndex(), 1);
}

TEST_F(QueryPagesTest, AWedgeBondEnablesTheStereoChoice) {
  EditQuery("CC(C)(O)N", 0);
  EXPECT_FALSE(form->RadioStereoV3->Enabled());
  EXPECT_FALSE(form->RadioStereoAssignmentV3->Enabled());
  // Bond 2 starts at the carbon with four neighbours: a sound stereo query.
  EditQuery("CC(C)(O)N", 2);
  EXPECT_TRUE(form->RadioStereoV3->Enabled());
  EXPECT_TRUE(form->RadioStereoAssignmentV3->Enabled());
  EXPECT_NE(form->StructureWindow()->Window()->Hint(), TFormSearch::BadStereoHint);
  // Going back to the flat structure shows that the choice follows each edit and does not stay
  // enabled after the first wedge.
  EditQuery("CC(C)(O)N", 0);
  EXPECT_FALSE(form->RadioStereoV3->Enabled());
}

TEST_F(QueryPagesTest, AWedgeAtAnAtomWithTwoNeighboursShowsTheBadStereoHint) {
  // Bond 2 of CCO starts at the middle carbon, which has two neighbours.
  EditQuery("CCO", 2);
  TStructureWindow* window = form->StructureWindow()->Window();
  EXPECT_EQ(window->Hint(), TFormSearch::BadStereoHint);
  // A hint holds two texts divided by a bar, as in the VCL: GetShortHint returns the part before
  // it, shown at the pointer, and the rest is meant for the status bar.
  EXPECT_EQ(GetShortHint(window->Hint()), "Bad stereo query-see status bar for details");
  EXPECT_TRUE(window->ShowHint());
  // The stereo choice depends on a wedge being present, not on its being sound, so it is enabled
  // even here.
  EXPECT_TRUE(form->RadioStereoV3->Enabled());
  // Mended, the hint goes.
  EditQuery("CCO", 0);
  EXPECT_NE(window->Hint(), TFormSearch::BadStereoHint);
}

TEST_F(QueryPagesTest, LabelThreadMatchesTheEditedQueryWithItsOptions) {
  TShowLabelThread* thread = form->LabelThread();
  // The loop below polls until the thread is idle, and runs main-thread work between polls instead
  // of blocking.
  ASSERT_NE(thread, nullptr);
  while (!thread->IsWaiting()) RunMainThreadWork(true, std::chrono::milliseconds(1), [] { return true; });
  // The option is changed before the query is edited, so that the edited molecule the thread holds
  // has to carry the new value.
  Click(form->CheckCharge);
  EditQuery("C=O", 0);
  EXPECT_EQ(thread->EditedMolecule()->FIOPT10, form->CheckCharge->Checked());
  EXPECT_EQ(thread->EditedMolecule()->FIOPT12, ss_Replace);
  TSimpleMolecule record;
  ASSERT_TRUE(SmilesToMolecule("CCC=O", record, true));
  bool called = false;
  // The callback is set together with the record, before matching resumes. It captures a local
  // variable, so the test has to stay in scope until the callback has run.
  ASSERT_TRUE(thread->SetStructure(&record, [&](TObject*) { called = true; }));
  thread->ResumeMatch();
  // Returns as soon as the callback has run, or after 30 seconds. Only the arrival of the callback
  // is checked, not the result of the match.
  RunMainThreadWork(true, std::chrono::seconds(30), [&] { return called; });
  EXPECT_TRUE(called);
}

// ---- Formula page ----

TEST_F(FormulaPageTest, NewColumnsTakeThePreferredElementsThenTheLowestMissing) {
  // Seven clicks on top of carbon give eight element columns: H, N, O, P and S as the preferred
  // ones, then elements 2 and 3 as the lowest still missing.
  for (int i = 0; i < 7; ++i) Click(form->BitAddFormula);
  // Carbon is there from the start; He is the lowest element missing once H is present.
  EXPECT_EQ(Elements(), (std::vector<intptr_t>{6, 1, 7, 8, 15, 16, 2, 3}));
  // The column count includes the label column, so with 9 columns the last index is 8 (Li) and the
  // one before it, 7, is He. A new column starts with the range 2 to 5.
  const int32_t last = form->StringGridFormula->ColCount() - 1;
  EXPECT_EQ(form->StringGridFormula->Cells(last - 1, 0), "He");
  EXPECT_EQ(form->StringGridFormula->Cells(last, 1), "2");
  EXPECT_EQ(form->StringGridFormula->Cells(last, 2), "5");
}

TEST_F(FormulaPageTest, ColumnButtonsFollowTheLimits) {
  TStringGrid* grid = form->StringGridFormula;
  EXPECT_FALSE(form->BitDeleteFormula->Enabled());
  grid->SetCol(1);
  // The handler is called directly because the button is disabled; the handler itself has to
  // refuse to remove the last element column.
  form->BitDeleteFormulaClick(form->BitDeleteFormula);
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(Elements(), (std::vector<intptr_t>{6}));
  // 202 columns are the labels plus 201 elements, reached after 200 clicks. The bound of 300 only
  // ends the loop if adding stops having an effect.
  for (int i = 0; i < 300 && grid->ColCount() < 202; ++i) {
    ASSERT_TRUE(form->BitAddFormula->Enabled()) << grid->ColCount();
    Click(form->BitAddFormula);
  }
  EXPECT_FALSE(form->BitAddFormula->Enabled());
  EXPECT_TRUE(form->BitDeleteFormula->Enabled());
  std::vector<intptr_t> all = Elements();
  std::sort(all.begin(), all.end());
  // No equal neighbours after sorting means no duplicates. With 201 distinct numbers running from
  // 1 to 201, each element is there exactly once.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.front(), 1);
  EXPECT_EQ(all.back(), 201);
  form->BitDeleteFormula->Click();
  EXPECT_EQ(grid->ColCount(), 201);
  EXPECT_TRUE(form->BitAddFormula->Enabled());
}

TEST_F(FormulaPageTest, DeletingMovesTheLaterColumnsLeft) {
  TStringGrid* grid = form->StringGridFormula;
  Click(form->BitAddFormula);
  Click(form->BitAddFormula);
  // The columns are now C, H and N. The 7 marks nitrogen's column, so the test can see that the
  // counts move along with the header when hydrogen in column 2 is deleted.
  grid->SetCells(3, 1, "7");
  grid->SetCol(2);
  Click(form->BitDeleteFormula);
  EXPECT_EQ(Elements(), (std::vector<intptr_t>{6, 7}));
  EXPECT_EQ(grid->Cells(2, 0), "N");
  EXPECT_EQ(grid->Cells(2, 1), "7");
  EXPECT_TRUE(form->BitDeleteFormula->Enabled());
}

// The periodic table answers with a picked element, as a click on its button does.
void PickElement(int32_t Element) {
  // Only queues the answer; the dialog opens later, so this has to be called before the press on
  // the cell.
  OnNextModal([Element](TForm* f) {
    auto* dialog = dynamic_cast<TMTDialog*>(f);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->CheckAllowList->Visible());
    EXPECT_FALSE(dialog->CheckChild->Visible());
    // The element travels in the modal result as an offset from PickedNumberResult, which keeps it
    // apart from mrOk, the answer that stands for a typed list.
    f->SetModalResult(PickedNumberResult + Element);
  });
}

TEST_F(FormulaPageTest, PickedElementReplacesTheColumnsElement) {
  Click(form->BitAddFormula);
  PickElement(17);
  PressElementCell(2);
  EXPECT_EQ(Elements(), (std::vector<intptr_t>{6, 17}));
  EXPECT_EQ(form->StringGridFormula->Cells(2, 0), "Cl");
}

TEST_F(FormulaPageTest, AnElementAnotherColumnHoldsIsRefused) {
  Click(form->BitAddFormula);
  PickElement(6);
  AnsiString text;
  // Queued before the press, like the picker's answer, since the message box opens while the press
  // is still being handled. The text is filled in at that point.
  AnswerNextMessageBox(mrOk, &text);
  PressElementCell(2);
  EXPECT_EQ(text, "Chemical element C has already been defined.");
  EXPECT_EQ(Elements(), (std::vector<intptr_t>{6, 1}));
  EXPECT_EQ(form->StringGridFormula->Cells(2, 0), "H");
  // The column's own element is no conflict.
  PickElement(1);
  // Hydrogen is already in column 2, the very column pressed, so the search for duplicates has to
  // leave that column out. No message box is queued this time.
  PressElementCell(2);
  EXPECT_EQ(Elements(), (std::vector<intptr_t>{6, 1}));
}

TEST_F(FormulaPageTest, AnElementListBecomesTheColumnsText) {
  OnNextModal([](TForm* f) {
    auto* dialog = dynamic_cast<TMTDialog*>(f);
    dialog->EditList->SetText("Cl+Br");
    f->SetModalResult(mrOk);
  });
  PressElementCell(1);
  EXPECT_EQ(form->StringGridFormula->Cells(1, 0), "Cl+Br");
  // Only the header text changes; the number stored with the cell is still carbon's.
  EXPECT_EQ(Elements(), (std::vector<intptr_t>{6}));
}

TEST_F(FormulaPageTest, ExactFormulaHasOneRowOfCounts) {
  TStringGrid* grid = form->StringGridFormula;
  // Exact mode leaves the header row and a single count row. The second click brings back the two
  // rows for the lower and upper limits.
  Click(form->CheckExactFormula);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(0, 1), "=");
  EXPECT_TRUE(form->EditExactFormula->Enabled());
  Click(form->CheckExactFormula);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Cells(0, 1), ">=");
  EXPECT_EQ(grid->Cells(0, 2), "<=");
  EXPECT_FALSE(form->EditExactFormula->Enabled());
}

// ---- Atom-assignment page ----

class AssignmentPageTest : public QueryPagesTest {
 protected:
  void SetUp() override {
    // The field has to exist before the base SetUp, which hands the document to the form and fills
    // the field list.
    document.AddField("Shifts", 3, 1, tfAtomAssigned);
    QueryPagesTest::SetUp();
    ChooseField("Shifts");
    form->PageControl1->SetActivePage(form->QueryAtomAssigned);
    // Calls the change handler explicitly, so that the form reacts to the page set in code.
    form->PageControl1Change(form->PageControl1);
    TSimpleMolecule molecule;
    // Twelve atoms are enough to mark ten and then one more, number 12, that does not simply
    // follow the tenth.
    ASSERT_TRUE(SmilesToMolecule("CCCCCCCCCCCC", molecule, true));
    form->AssignmentWindow()->Window()->ReadMolecule(&molecule);
  }
  // The cast holds because the factory registered in MakeForm creates THighlightDouble objects.
  THighlightDouble* Window() const { return static_cast<THighlightDouble*>(form->AssignmentWindow()); }
  std::vector<uint16_t> Marked() const {
    std::vector<uint16_t> result;
    for (uint32_t i = 1; i <= Window()->Highlight()->MaxIndex(); ++i)
      result.push_back(Window()->Highlight()->GetData(i));
    return result;
  }
};

TEST_F(AssignmentPageTest, MarkingAnEleventhAtomKeepsTheNewestAndTheFirstNine) {
  // Each Mark appends the atom and then raises the selection event, in which the form may
  // rearrange the same list.
  for (uint16_t a = 1; a <= 10; ++a) Window()->Mark(a);
  EXPECT_EQ(Marked().size(), 10u);
  EXPECT_EQ(Window()->Window()->Hint(), "Click an atom to mark/unmark it");
  Window()->Mark(12);
  // The list reached the form as 1 to 10 followed by 12. The newest mark moves to the front and
  // atom 10, the last of the older ones, drops out.
  EXPECT_EQ(Marked(), (std::vector<uint16_t>{12, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Window()->Window()->Hint(), "No more, than 10 atom(s) can be selected");
}

TEST_F(AssignmentPageTest, DistancesAndExecuteFollowTheMarkedAtoms) {
  EXPECT_FALSE(form->CheckDistances->Visible());
  EXPECT_FALSE(form->BitExecute->Enabled());
  Window()->Mark(3);
  EXPECT_FALSE(form->CheckDistances->Visible());
  EXPECT_TRUE(form->BitExecute->Enabled());
  Window()->Mark(5);
  // A distance needs two atoms, so the box appears with the second mark, while a search can
  // already be run with one.
  EXPECT_TRUE(form->CheckDistances->Visible());
  // A changed structure drops the marks.
  Window()->Window()->SetIsModified(true);
  EXPECT_TRUE(Marked().empty());
  EXPECT_FALSE(form->CheckDistances->Visible());
  EXPECT_FALSE(form->BitExecute->Enabled());
  // A structure without bonds gives no search, marked or not.
  TSimpleMolecule atom;
  ASSERT_TRUE(SmilesToMolecule("C", atom, true));
  Window()->Window()->ReadMolecule(&atom);
  Window()->Mark(1);
  EXPECT_FALSE(form->BitExecute->Enabled());
}

TEST_F(AssignmentPageTest, BuildQueryOpensTheEditorOnTheAssignmentStructure) {
  Click(form->BitBuildQueryAssignment);
  EXPECT_EQ(Window()->EditCount, 1);
}

// ---- Custom page ----

TEST_F(QueryPagesTest, BuildQueryAsksTheChosenSearchPluginAndKeepsItsAnswer) {
  // Registered before MakeForm, so that the new form finds both plug-ins; the form made by SetUp
  // existed before them.
  const TRegisteredSearchPlugins plugins{{ZARN_TEST_SEARCH_PLUGIN, "Lab search"},
                                         {"missing_search_plugin.so", "Missing search"}};
  document.AddField("Supplier", 6);
  MakeForm();
  ChooseField("Supplier");
  ASSERT_EQ(form->ComboSearchSwitch->Items().Count(), 3);
  // The page a plug-in's own field type shows.
  form->QueryCustom->SetTabVisible(true);
  form->PageControl1->SetActivePage(form->QueryCustom);
  const int32_t lab = form->ComboSearchSwitch->Items().IndexOf("Lab search");
  const int32_t missing = form->ComboSearchSwitch->Items().IndexOf("Missing search");
  // Entry 0 belongs to neither plug-in, which also explains the count of three.
  ASSERT_GT(lab, 0);
  ASSERT_GT(missing, 0);
  form->ComboSearchSwitch->SetItemIndex(lab);
  form->BitBuildQuery->Click();
  EXPECT_TRUE(form->IsQueryBuilded());
  EXPECT_EQ(form->LabelFieldType->Caption(), "ANSIString");
  // The order matters: a query has just been built, so the failing plug-in has to clear that state
  // and not merely leave it unset.
  form->ComboSearchSwitch->SetItemIndex(missing);
  form->BitBuildQuery->Click();
  EXPECT_FALSE(form->IsQueryBuilded());
}

}  // namespace
