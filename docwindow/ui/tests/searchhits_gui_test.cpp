// Searches from the query form over the databases of real document windows: the hits come back as
// the marks of the window's navigator and grid and as record sets, combined with earlier marks or
// ordered by likeness when asked, and the match is marked on the shown structure as RDKit finds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "docwindow/ui/tests/rdkitbondmatches.h"
#include "docwindow/ui/tests/structurequery.h"
#include "drawing/editedmolecule.h"
#include "engine/enumerator.h"
#include "formats/smiles/smilesparser.h"
#include "formats/tests/molfiletestutil.h"
#include "forms/ui/highlightstructure.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/threads.h"
#include "search/advancedsearch.h"
#include "search/ui/labelthread.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"

using namespace gui_test;
using namespace grid_window_test;

namespace {

std::string BondText(const TVirtArray* Labels, uint32_t NBonds) {
  std::string text;
  for (uint32_t b = 1; Labels && b <= NBonds; ++b)
    if (GetVirtArrayBit(Labels, b)) text += (text.empty() ? "" : " ") + std::to_string(b);
  return text;
}

std::set<std::string> Split(const std::string& Line) {
  std::set<std::string> parts;
  std::istringstream in(Line);
  for (std::string part; std::getline(in, part, '|');)
    if (!part.empty()) parts.insert(part);
  return parts;
}

class SearchHitsTest : public GridWindowTest {
 protected:
  void TearDown() override {
    form.reset();
    RegisterHighlightStructureFactory(nullptr);
    GridWindowTest::TearDown();
  }
  // The query form, listing the open window, its database and structure field chosen. It starts
  // with its own settings, not with those an earlier test's form stored when it closed (such as
  // combining the hits with the earlier marks).
  void OpenForm() {
    TRegistry().DeleteKey("Software\\Norvane\\Vomar\\OPTIONS_GENERAL");
    RegisterQueryStructureWindow();
    form = std::make_unique<TFormSearch>(Application);
    FormSearch = form.get();
    form->Show();
    form->AddChildToList(child);
    form->ListDatabases->SetSelected(0, true);
    form->ListDatabasesClick(form->ListDatabases);
    const int32_t field = form->ListFields->Items().IndexOf(GetResString(4200));
    ASSERT_GE(field, 0);
    form->ListFields->SetItemIndex(field);
    form->ListFieldsClick(form->ListFields);
  }
  // Runs a search of kind Kind for Smiles to its end.
  // The query drawn as a user draws it: the form hears of the edit.
  void Draw(const char* Smiles) {
    EXPECT_TRUE(DrawStructureQuery(*form, Smiles)) << Smiles;
    form->QueryStructureModified(form->StructureWindow()->Window());
  }
  std::vector<int32_t> Search(const char* Smiles, int32_t Kind = 0) {
    Draw(Smiles);
    form->StructureSearchType->SetItemIndex(Kind);
    form->BitExecute->Click();
    return RunToEnd();
  }
  // Runs a started search to its end; the driver's hit positions (from 1).
  std::vector<int32_t> RunToEnd() {
    TickTimer(form->TimerHighlight);
    while (form->SearchProcessor() && form->SearchProcessor()->SearchContinue()) CheckSynchronize(10);
    std::vector<int32_t> hits;
    if (const TAdvancedSearchObject* driver = form->SearchProcessor()) {
      for (int32_t p = 0; p < driver->DatabaseSize(); ++p)
        if (driver->IsMarked(p)) hits.push_back(p + 1);
      likeness = driver->EntryNList();
    }
    TickTimer(form->TimerHighlight);
    EXPECT_TRUE(form->BitExecute->Visible());
    ProcessEvents();
    return hits;
  }
  // A picture of the window, kept in ZARN_SCREENSHOT_DIR when it is set.
  void Shoot(const std::string& Name) {
    ASSERT_TRUE(GrabToPng(child, folder.Name(Name)));
    if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR")) GrabToPng(child, std::string(keep) + "/" + Name);
  }
  std::vector<int32_t> Set() const {
    const TEnumerator& list = *child->ENumerator();
    return std::vector<int32_t>(list.List(), list.List() + list.Count());
  }
  // The physical numbers of a record set of the set combo.
  std::vector<int32_t> SetOfCombo(int32_t Index) const {
    const auto* list = child->ComboSetNames->Items().Objects(Index).As<TInt32List>();
    std::vector<int32_t> numbers;
    for (int32_t i = 0; list && i < list->Count(); ++i) numbers.push_back(list->getAsLongint(i));
    return numbers;
  }
  THighlightStructure* ShownStructure() const {
    for (uint32_t i = 1; i <= child->ViewForm()->DataCount(); ++i)
      if (auto* control = dynamic_cast<TDataControl*>(child->ViewForm()->GetData(i).FControlStore))
        if (auto* structure = dynamic_cast<THighlightStructure*>(control->MainControl())) return structure;
    return nullptr;
  }
  // RDKit's bond matches of Query in each molecule.
  std::vector<std::set<std::string>> Judge(const char* Query, const std::vector<TSimpleMolecule*>& Molecules) {
    MolfileScratch scratch;
    TProcessOptions options;
    options.Program = "/usr/bin/python3";
    options.Arguments = {"-c", RDKitBondMatches, Query};
    for (size_t i = 0; i < Molecules.size(); ++i) {
      const AnsiString path = scratch.Name("m" + std::to_string(i) + ".mol");
      std::ofstream(path, std::ios::binary) << SaveSdRecord(scratch, *Molecules[i]);
      options.Arguments.push_back(path);
    }
    options.CaptureOutput = true;
    options.CaptureError = true;
    const TProcessResult r = RunProcess(options);
    EXPECT_EQ(r.ExitCode, 0) << r.Error;
    std::vector<std::set<std::string>> matches;
    std::istringstream lines(r.Output);
    for (std::string line; std::getline(lines, line);) matches.push_back(Split(line));
    EXPECT_EQ(matches.size(), Molecules.size());
    return matches;
  }

  std::unique_ptr<TFormSearch> form;
  // The records of the last search in likeness order, when it sorted by likeness.
  std::vector<int32_t> likeness;
};

TEST_F(SearchHitsTest, ScreenshotOfTheHitsOfASubstructureSearchMarkedInTheGrid) {
  MakeDatabase(30, {{"", 150, 0xFFFFFF}, {"SMILES", 300, 0xFFFFE0}, {"Index", 60, 0xE0F0FF}}, 30);
  Open(900, 820);
  child->PanelGrid->SetHeight(4 * 151 + 19 + 24);
  ProcessEvents();
  child->GrabBar1Move(child->Splitter1);
  ProcessEvents();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  const std::vector<int32_t> hits = Search("c1ccccc1");
  // The window shows every record in its order, so positions are record numbers. Record 1 is a
  // quinone and record 4 a thiazole; records 2, 3 and 5 hold benzene rings.
  ASSERT_GE(hits.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(hits.begin(), hits.begin() + 3), (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(Marked(), hits);
  std::vector<int32_t> shown;
  for (const int32_t r : hits)
    if (r >= child->TableRowStart() && r < child->TableRowStart() + Grid()->DataRowCount()) shown.push_back(r);
  EXPECT_EQ(MarkCells(), shown);
  Shoot("search-hits.png");
}

TEST_F(SearchHitsTest, EverySearchWithHitsLeavesTheNextSearchSet) {
  MakeDatabase(40, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  // A window that shows its records in another order: positions are not record numbers.
  TInt32List reversed;
  for (int32_t p = 40; p >= 1; --p) reversed.Add(p);
  child->SetList(reversed);
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  const std::vector<int32_t> rings = Search("c1ccccc1");
  ASSERT_FALSE(rings.empty());
  EXPECT_EQ(Marked(), rings);
  std::vector<int32_t> physical;
  for (const int32_t p : rings) physical.push_back(41 - p);
  ASSERT_EQ(child->ComboSetNames->Items().Count(), 1);
  EXPECT_EQ(child->ComboSetNames->Items().Strings(0), "Search_1");
  EXPECT_EQ(SetOfCombo(0), physical);
  EXPECT_TRUE(child->ComboSetNames->Visible());
  EXPECT_TRUE(child->LabelSet->Visible());
  // The navigator went to a hit.
  EXPECT_TRUE(child->Navigator->GetBookmark(child->Navigator->CurrentRecord()));

  EXPECT_TRUE(Search("[Xe]").empty());
  EXPECT_EQ(child->ComboSetNames->Items().Count(), 1);
  EXPECT_TRUE(Marked().empty());

  const std::vector<int32_t> amides = Search("C(=O)N");
  ASSERT_FALSE(amides.empty());
  ASSERT_EQ(child->ComboSetNames->Items().Count(), 2);
  EXPECT_EQ(child->ComboSetNames->Items().Strings(1), "Search_2");
}

struct TCombineCase {
  const char* Name;
  bool Keep, Or;
};
void PrintTo(const TCombineCase& Case, std::ostream* out) { *out << Case.Name; }

class CombineWithEarlierMarks : public SearchHitsTest, public testing::WithParamInterface<TCombineCase> {};

TEST_P(CombineWithEarlierMarks, MarksTheCombinationAndStoresTheHits) {
  // 70 records: the last word of the marks is partly used.
  MakeDatabase(70, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  std::set<int32_t> earlier;
  for (int32_t r = 1; r <= 70; r += 3) {
    child->Navigator->SetBookmark(r, true);
    earlier.insert(r);
  }
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  form->CheckKeepBookmarks->SetChecked(GetParam().Keep);
  form->CheckKeepBookmarksClick(form->CheckKeepBookmarks);
  (GetParam().Or ? form->RadioORBookmark : form->RadioANDBookmark)->SetChecked(true);
  const std::vector<int32_t> hits = Search("c1ccccc1");
  ASSERT_FALSE(hits.empty());
  std::set<int32_t> expected(hits.begin(), hits.end()), combined;
  if (GetParam().Keep) {
    if (GetParam().Or)
      std::set_union(earlier.begin(), earlier.end(), expected.begin(), expected.end(),
                     std::inserter(combined, combined.end()));
    else
      std::set_intersection(earlier.begin(), earlier.end(), expected.begin(), expected.end(),
                            std::inserter(combined, combined.end()));
    expected = combined;
  }
  EXPECT_EQ(Marked(), std::vector<int32_t>(expected.begin(), expected.end()));
  EXPECT_EQ(child->Navigator->BookmarkCount(), static_cast<int32_t>(expected.size()));
  ASSERT_EQ(child->ComboSetNames->Items().Count(), 1);
  EXPECT_EQ(SetOfCombo(0), hits);
}

INSTANTIATE_TEST_SUITE_P(Logic, CombineWithEarlierMarks,
                         testing::Values(TCombineCase{"And", true, false}, TCombineCase{"Or", true, true},
                                         TCombineCase{"NotKept", false, false}),
                         [](const testing::TestParamInfo<TCombineCase>& Case) { return std::string(Case.param.Name); });

TEST_F(SearchHitsTest, SortingByLikenessLeavesTheMostAlikeFirstWithTheirMatchColumn) {
  MakeDatabase(40, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  form->CheckSortByMatching->SetChecked(true);
  // The query is the structure of record 3, read by an engine of its own.
  auto reader = OpenFixtureDatabase(base, lists.get());
  ASSERT_TRUE(reader->ReadEntry(3));
  form->StructureWindow()->Window()->ReadMolecule(reader->FOneEntry->GetEntryContent(0)->FMolecule.get());
  form->StructureSearchType->SetItemIndex(2);
  form->BitExecute->Click();
  RunToEnd();
  const std::vector<int32_t> expected = likeness;
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.front(), 3);
  EXPECT_EQ(Set(), expected);
  EXPECT_EQ(child->Navigator->RecordCount(), static_cast<int32_t>(expected.size()));
  EXPECT_TRUE(child->RFInserted());
  // The query's own record is wholly alike.
  EXPECT_EQ(Grid()->Cells(Column("Match"), 1), "1.0000");
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(child->ComboSetNames->Items().Count(), 0);
}

TEST_F(SearchHitsTest, TheMarkedBondsOfTheShownRecordAreThoseRDKitMatches) {
  MakeDatabase(40, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  const std::vector<int32_t> hits = Search("C(=O)N");
  ASSERT_FALSE(hits.empty());
  THighlightStructure* structure = ShownStructure();
  ASSERT_NE(structure, nullptr);
  TSimpleMolecule shown;
  shown.MoleculeCopy(engine->FOneEntry->GetEntryContent(0)->FMolecule.get());
  const std::string marked = BondText(structure->BondLabels(), shown.FBond->NBonds());
  const std::vector<std::set<std::string>> rdkit = Judge("C(=O)N", {&shown});
  ASSERT_EQ(rdkit.size(), 1u);
  EXPECT_EQ(rdkit[0].count(marked), 1u) << marked;
  Shoot("search-labels.png");
}

TEST_F(SearchHitsTest, AClientsStructureSearchRunsOverThisDatabaseAlone) {
  MakeDatabase(30, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  form->ListDatabases->SetSelected(0, false);
  child->Navigator->SetBookmark(1, true);
  TSimpleMolecule benzene;
  ASSERT_TRUE(SmilesToMolecule("c1ccccc1", benzene, true));
  child->StartStructureSearch(benzene.MoleculeToVariant(), 0);
  EXPECT_TRUE(form->ListDatabases->Selected(0));
  const std::vector<int32_t> hits = RunToEnd();
  ASSERT_GE(hits.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(hits.begin(), hits.begin() + 3), (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(Marked(), hits);
  ASSERT_EQ(child->ComboSetNames->Items().Count(), 1);
}

TEST_F(SearchHitsTest, FindShowsTheQueryFormWithThisDatabaseChosen) {
  MakeDatabase(10, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  form->ListDatabases->SetSelected(0, false);
  form->Hide();
  TMenuItem* find = child->Search1->Find("&Find...");
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->ShortCut(), ShortCut('F', {ssCtrl}));
  find->Click();
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(form->ListDatabases->Selected(0));
  // Shown already: the user's choice of databases stays.
  form->ListDatabases->SetSelected(0, false);
  find->Click();
  EXPECT_FALSE(form->ListDatabases->Selected(0));
}

// The shown record's structure replaced by Smiles, as the record display shows it.
void ShowStructure(TMDIChild* Child, TDBManager* Engine, const char* Smiles) {
  TSimpleMolecule molecule;
  ASSERT_TRUE(SmilesToMolecule(Smiles, molecule, true)) << Smiles;
  Engine->FOneEntry->GetEntryContent(0)->FMolecule->MoleculeCopy(&molecule);
  Child->ShowFormData(Child->ViewForm(), Child->Navigator->CurrentRecord());
}

struct TLabelCase {
  const char* Name;
  const char* Structure;  // nullptr: the database's own records
  const char* Query;
};
void PrintTo(const TLabelCase& Case, std::ostream* out) { *out << Case.Name; }

class QueryLabels : public SearchHitsTest, public testing::WithParamInterface<TLabelCase> {};

// The form's query and a client's fragment mark the same bonds, and those are the bonds of one of
// RDKit's matches of the query.
TEST_P(QueryLabels, MarkTheBondsOfAnRDKitMatch) {
  MakeDatabase(40, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  // The options a client's fragment is matched with: charges compared, isotopes not, a semipolar
  // bond equal to a double one.
  form->CheckCharge->SetChecked(true);
  form->CheckIsotope->SetChecked(false);
  form->SemipolarType->SetChecked(true);
  // A search makes the form's structure field known to the windows.
  Search(GetParam().Query);
  TSimpleMolecule query;
  ASSERT_TRUE(SmilesToMolecule(GetParam().Query, query, true));
  THighlightStructure* structure = ShownStructure();
  ASSERT_NE(structure, nullptr);
  std::vector<std::unique_ptr<TSimpleMolecule>> shown;
  std::vector<std::string> marked, highlighted;
  std::vector<bool> hit;
  const int32_t records = GetParam().Structure ? 1 : 40;
  for (int32_t r = 1; r <= records; ++r) {
    if (GetParam().Structure) {
      ASSERT_NO_FATAL_FAILURE(ShowStructure(child, engine, GetParam().Structure));
    } else {
      child->Navigator->Clickulator(r);
      ProcessEvents();
    }
    hit.push_back(child->Navigator->GetBookmark(child->Navigator->CurrentRecord()));
    shown.push_back(std::make_unique<TSimpleMolecule>());
    shown.back()->MoleculeCopy(engine->FOneEntry->GetEntryContent(0)->FMolecule.get());
    const uint32_t bonds = shown.back()->FBond->NBonds();
    structure->SetBondLabels(nullptr);
    child->DisplayLabel(form->Molecule());
    marked.push_back(BondText(structure->BondLabels(), bonds));
    structure->SetBondLabels(nullptr);
    child->HighlightFragment(query.MoleculeToVariant());
    highlighted.push_back(BondText(structure->BondLabels(), bonds));
  }
  std::vector<TSimpleMolecule*> molecules;
  for (const auto& m : shown) molecules.push_back(m.get());
  const std::vector<std::set<std::string>> rdkit = Judge(GetParam().Query, molecules);
  ASSERT_EQ(rdkit.size(), molecules.size());
  int32_t compared = 0;
  for (size_t i = 0; i < molecules.size(); ++i) {
    EXPECT_EQ(highlighted[i], marked[i]) << "record " << i + 1 << (hit[i] ? " (a hit)" : " (no hit)");
    if (marked[i].empty()) continue;
    EXPECT_EQ(rdkit[i].count(marked[i]), 1u) << "record " << i + 1 << ": " << marked[i];
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, QueryLabels,
    testing::Values(TLabelCase{"BenzeneInToluene", "Cc1ccccc1", "c1ccccc1"},
                    TLabelCase{"CarbonylInAcetone", "CC(C)=O", "C=O"},
                    TLabelCase{"BenzeneInNCIRecords", nullptr, "c1ccccc1"},
                    TLabelCase{"AmideInNCIRecords", nullptr, "C(=O)N"},
                    TLabelCase{"CarboxylInNCIRecords", nullptr, "C(=O)O"},
                    TLabelCase{"EthylAmineInNCIRecords", nullptr, "CCN"}),
    [](const testing::TestParamInfo<TLabelCase>& Case) { return std::string(Case.param.Name); });

// Waits for the label thread to wait for work, running the calls it hands the main thread.
void WaitForLabels(TFormSearch& Form) {
  for (int guard = 0; guard < 500 && !Form.LabelThread()->IsWaiting(); ++guard) CheckSynchronize(10);
  CheckSynchronize(10);
}

TEST_F(SearchHitsTest, TheLabelThreadsMatchIsShownOnlyOnTheRecordItWasFor) {
  MakeDatabase(30, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  const std::vector<int32_t> hits = Search("c1ccccc1");
  ASSERT_GE(hits.size(), 2u);
  ASSERT_EQ(hits[0], 2);  // record 1 is a quinone, without a benzene ring
  THighlightStructure* structure = ShownStructure();
  WaitForLabels(*form);
  // The record the thread matches stays shown: its bonds are marked.
  child->Navigator->Clickulator(hits[1]);
  WaitForLabels(*form);
  EXPECT_NE(BondText(structure->BondLabels(), 100), "");
  // Another record is shown before the answer arrives: the answer is dropped.
  child->Navigator->Clickulator(hits[0]);
  child->Navigator->Clickulator(1);
  WaitForLabels(*form);
  EXPECT_EQ(BondText(structure->BondLabels(), 100), "");
}

// A query with the labelled position R1 on a benzene ring, shown on ethylbenzene: the ring's bonds
// are marked, the ethyl's first carbon is blue and the bond to it yellow.
TEST_F(SearchHitsTest, TheLabelledPositionsOfTheQueryShowTheirSubstituents) {
  MakeDatabase(30, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  ASSERT_NO_FATAL_FAILURE(OpenForm());
  Search("c1ccccc1");
  TSimpleMolecule query;
  ASSERT_TRUE(SmilesToMolecule("Cc1ccccc1", query, true));
  query.FAtom->SetNA(1, 141);  // R1
  form->StructureWindow()->Window()->ReadMolecule(&query);
  form->QueryStructureModified(form->StructureWindow()->Window());
  WaitForLabels(*form);
  ASSERT_NO_FATAL_FAILURE(ShowStructure(child, engine, "CCc1ccccc1"));
  WaitForLabels(*form);
  THighlightStructure* structure = ShownStructure();
  TSimpleMolecule* shown = structure->Molecule();
  ASSERT_EQ(shown->FAtom->NAtoms(), 8u);
  EXPECT_EQ(BondText(structure->BondLabels(), shown->FBond->NBonds()), "3 4 5 6 7 8");
  std::vector<uint32_t> blue, yellow;
  for (uint32_t a = 1; a <= shown->FAtom->NAtoms(); ++a)
    if (shown->FAtom->AFColor(a) == static_cast<uint32_t>(clBlue)) blue.push_back(a);
  for (uint32_t b = 1; b <= shown->FBond->NBonds(); ++b)
    if (shown->FBond->BColor(b) == static_cast<uint32_t>(clYellow)) yellow.push_back(b);
  EXPECT_EQ(blue, std::vector<uint32_t>{2});
  EXPECT_EQ(yellow, std::vector<uint32_t>{2});
}

}  // namespace
