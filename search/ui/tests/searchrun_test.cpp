// The search run from the query form over document windows whose databases hold real structures
// from RDKit's samples: the start, the ticks, the delivery of hits as bookmarks (combined with
// earlier ones when asked) or in likeness order, cancelling, the selection during the run, and the
// databases that are skipped or end the run.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/undef.h"
#include "drawing/tests/matchcorpus.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/keys.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "search/advancedsearch.h"
#include "search/ui/histview.h"
#include "search/ui/querygrids.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"
#include "search/ui/tests/queryformtest.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

using TMolecules = std::vector<std::unique_ptr<TSimpleMolecule>>;

// The first Count structures of one of RDKit's SD samples.
const TMolecules& Sample(const std::string& Path) {
  static std::map<std::string, TMolecules> read;
  auto it = read.find(Path);
  if (it == read.end()) it = read.emplace(Path, ReadSdFile(Path)).first;
  return it->second;
}
const char* const PubChem = "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf";
const char* const Nci = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

std::unique_ptr<TSimpleMolecule> Smiles(const char* Text) {
  auto m = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(SmilesToMolecule(Text, *m, true)) << Text;
  return m;
}

// The driver's hit positions (from 0) over its record list.
std::vector<int32_t> DriverHits(const TAdvancedSearchObject& Driver) {
  std::vector<int32_t> hits;
  for (int32_t p = 0; p < Driver.DatabaseSize(); ++p)
    if (Driver.IsMarked(p)) hits.push_back(p);
  return hits;
}

// The marked positions (from 0) of a window's navigator.
std::vector<int32_t> Marked(const TDocumentDouble& D) {
  std::vector<int32_t> marked;
  for (int32_t r = 1; r <= D.Nav.Count; ++r)
    if (D.Nav.Marked(r)) marked.push_back(r - 1);
  return marked;
}

// The physical record numbers at positions Positions of the window's list.
std::vector<int32_t> Records(const TDocumentDouble& D, const std::vector<int32_t>& Positions) {
  std::vector<int32_t> r;
  for (const int32_t p : Positions) r.push_back(D.List.at(static_cast<size_t>(p)));
  return r;
}

// Each record gets a row of the atom-assigned field for each of its atoms: the atom's number,
// assigned to that atom.
void AssignEveryAtom(TFullEntryContent& Record, int32_t Field) {
  TSingleEntry& e = *Record.GetEntryContent(static_cast<uint32_t>(Field));
  const TSimpleMolecule* m = Record.GetEntryContent(0)->FMolecule.get();
  for (uint32_t a = 1; m && a <= m->FAtom->NAtoms(); ++a) {
    e.AddEmptyRow();
    const auto row = static_cast<int32_t>(e.NRow());
    e.SetPropValue(row, 1, AnsiString(), static_cast<float>(a));
    TListar atoms(1);
    atoms.PutData(1, static_cast<uint16_t>(a));
    e.SetAssignment(row, &atoms);
  }
}

class SearchRunTest : public TQueryFormTest {
 protected:
  void TearDown() override {
    form.reset();
    RegisterHistogramViewFactory(nullptr);
  }

  // A window over the first Count structures of an SD sample; Extra adds fields after the fixed
  // ones and Fill sets them in each record.
  TDocumentDouble* OpenSample(const AnsiString& Name, const char* Path, size_t Count,
                              const std::function<void(TDocumentDouble&)>& Extra = {},
                              const std::function<void(TFullEntryContent&)>& Fill = {}) {
    docs.push_back(std::make_unique<TDocumentDouble>(Name));
    TDocumentDouble* d = docs.back().get();
    if (Extra) Extra(*d);
    const TMolecules& sample = Sample(Path);
    for (size_t i = 0; i < Count && i < sample.size(); ++i) d->AddRecord(sample[i].get(), Fill);
    form->AddChildToList(d);
    return d;
  }
  AnsiString StructureField() const { return GetResString(4200); }
  // A window over an SD sample whose records carry the atom-assigned field "Shifts" (field 3), a
  // row for each atom.
  TDocumentDouble* OpenShifts(const AnsiString& Name, const char* Path, size_t Count) {
    return OpenSample(
        Name, Path, Count, [](TDocumentDouble& D) { D.AddField("Shifts", ftv::Real, 1, tfAtomAssigned); },
        [](TFullEntryContent& R) { AssignEveryAtom(R, ShiftsField); });
  }
  // An atom-property query on "Shifts" of the databases Entries: the oxygen of a C-O bond,
  // labelled, with "Create histogram" checked.
  void OxygenHistogramQuery(const std::vector<int32_t>& Entries) {
    Choose("Shifts", Entries);
    Activate(&TFormSearch::QueryAtomAssigned);
    form->AssignmentWindow()->Window()->ReadMolecule(Smiles("CO").get());
    uint16_t oxygen = 2;
    ASSERT_TRUE(form->AssignmentWindow()->Highlight()->Append(&oxygen, 1));
    form->CheckHistogram->SetChecked(true);
  }
  static constexpr int32_t ShiftsField = 3;
  // A substructure query on the main structure of the databases Entries.
  void Substructure(const char* Query, const std::vector<int32_t>& Entries) {
    Choose(StructureField(), Entries);
    form->StructureWindow()->Window()->ReadMolecule(Smiles(Query).get());
    form->StructureSearchType->SetItemIndex(0);
  }
  void Execute() { form->BitExecute->Click(); }
  void Tick() { gui_test::TickTimer(form->TimerHighlight); }
  // Waits for the driver's threads, running the calls they hand the main thread.
  void WaitForDriver() {
    while (form->SearchProcessor() && form->SearchProcessor()->SearchContinue()) CheckSynchronize(10);
  }
  bool Idle() const { return form->BitExecute->Visible() && !form->TimerHighlight->Enabled(); }
  void RunToEnd() {
    for (int guard = 0; guard < 100 && !Idle(); ++guard) {
      Tick();
      WaitForDriver();
    }
    ASSERT_TRUE(Idle());
  }
};

// ---- Execute ----

TEST_F(SearchRunTest, ExecuteWithoutAFieldShowsTheMessageAndStartsNothing) {
  OpenSample("pubchem", PubChem, 10);
  form->ListDatabases->SetSelected(0, true);
  form->ListDatabasesClick(form->ListDatabases);
  form->ListFields->SetItemIndex(-1);
  Execute();
  EXPECT_EQ(Texts(), std::vector<AnsiString>{GetResString(5923)});
  EXPECT_FALSE(form->TimerHighlight->Enabled());
  EXPECT_TRUE(form->BitExecute->Visible());
}

TEST_F(SearchRunTest, ExecuteWithABadFormulaColumnSelectsItAndStartsNothing) {
  OpenSample("pubchem", PubChem, 10);
  Choose(GetResString(4201), {0});
  TStringGrid* grid = form->StringGridFormula;
  grid->SetColCount(3);
  grid->SetCells(2, 0, "N");
  grid->SetCells(2, 1, "x");
  grid->SetCol(1);
  Execute();
  EXPECT_EQ(Texts(), std::vector<AnsiString>{Format(GetResString(5914), "N")});
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_FALSE(form->TimerHighlight->Enabled());
}

TEST_F(SearchRunTest, ARunnableQueryStartsAtTheFirstTickAndTheLabelsFollowTheDriver) {
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 80);
  TDocumentDouble* b = OpenSample("nci", Nci, 60);
  Substructure("c1ccccc1", {0, 1});
  Execute();
  // The running state, and nothing started yet.
  EXPECT_TRUE(form->TimerHighlight->Enabled());
  EXPECT_EQ(form->TimerHighlight->Interval(), 1000u);
  EXPECT_FALSE(form->BitExecute->Visible());
  EXPECT_TRUE(form->BitCancel->Visible());
  EXPECT_FALSE(form->QueryStructure->Enabled());
  EXPECT_FALSE(form->ListFields->Enabled());
  EXPECT_FALSE(form->GroupBookmarkKeep->Enabled());
  EXPECT_TRUE(form->ListDatabases->Enabled());
  EXPECT_EQ(form->SearchProcessor(), nullptr);
  EXPECT_EQ(a->SearchStarts, 0);
  EXPECT_EQ(form->StructureFieldName(), StructureField());

  Tick();
  ASSERT_NE(form->SearchProcessor(), nullptr);
  EXPECT_EQ(form->CurrentSearchWindow(), a);
  EXPECT_TRUE(a->SearchExecuted());
  EXPECT_EQ(b->SearchStarts, 0);
  EXPECT_TRUE(form->HighlightBrush());
  WaitForDriver();
  const TAdvancedSearchObject& first = *form->SearchProcessor();
  const auto current = first.CurrentRecord(), found = first.NFound(), size = first.DatabaseSize();
  EXPECT_EQ(size, 80);
  Tick();
  // The tick showed the finished driver's counters, delivered, and started the next database.
  EXPECT_EQ(form->LabelCurrentRecord->Caption(), IntToStr(current));
  EXPECT_EQ(form->LabelFoundRecords->Caption(), IntToStr(found));
  EXPECT_EQ(form->LabelTotalRecords->Caption(), IntToStr(size));
  EXPECT_FALSE(form->HighlightBrush());
  EXPECT_EQ(form->CurrentSearchWindow(), b);
  EXPECT_FALSE(a->SearchExecuted());
  EXPECT_TRUE(b->SearchExecuted());
  RunToEnd();
  EXPECT_EQ(form->CurrentSearchWindow(), nullptr);
  EXPECT_TRUE(form->QueryStructure->Enabled());
  EXPECT_TRUE(form->ListFields->Enabled());
  EXPECT_FALSE(form->BitCancel->Visible());
}

// ---- Bookmarks ----

TEST_F(SearchRunTest, EachWindowGetsTheDriversHitsAsBookmarksAndARecordSet) {
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 80);
  TDocumentDouble* b = OpenSample("nci", Nci, 60);
  // A window that shows its records in another order: positions are not record numbers.
  std::reverse(b->List.begin(), b->List.end());
  Substructure("C(=O)N", {0, 1});
  Execute();
  // The first tick starts the first window's search; the tick that delivers a window's hits starts
  // the next one. No other tick: one after a small search has already ended would hand that
  // window its hits before it is looked at.
  for (TDocumentDouble* d : {a, b}) {
    if (!form->SearchProcessor()) Tick();
    WaitForDriver();
    ASSERT_NE(form->SearchProcessor(), nullptr);
    // Every possible worker thread has a search object of its own.
    const TAdvancedSearchObject& driver = *form->SearchProcessor();
    const int32_t processors = TAdvancedSearchObject::AvailableProcessors();
    std::set<const TSearchObject*> objects;
    for (int32_t t = 0; t < processors; ++t) objects.insert(driver.GetSearchObject(t));
    EXPECT_EQ(objects.size(), static_cast<size_t>(processors));
    EXPECT_EQ(objects.count(nullptr), 0u);
    EXPECT_EQ(driver.GetSearchObject(processors), nullptr);
    const std::vector<int32_t> hits = DriverHits(driver);
    ASSERT_FALSE(hits.empty());
    const std::vector<int32_t> list = form->SearchProcessor()->SetList();
    Tick();
    EXPECT_EQ(d->List, list);
    EXPECT_EQ(Marked(*d), hits);
    ASSERT_EQ(d->Sets.size(), 1u);
    EXPECT_EQ(d->Sets[0].first, "Search_1");
    EXPECT_EQ(d->Sets[0].second, Records(*d, hits));
    EXPECT_EQ(d->TableRowStart, 10000000);
    EXPECT_EQ(d->Nav.Pressed, std::vector<int32_t>{-5});
    EXPECT_EQ(d->StructureLabels, 1);
    EXPECT_EQ(d->Shown_.size(), 1u);
  }
  EXPECT_TRUE(Idle());
}

struct TCombineCase {
  const char* Name;
  bool Keep, Or, Earlier;
};

class CombineBookmarks : public SearchRunTest, public ::testing::WithParamInterface<TCombineCase> {};

TEST_P(CombineBookmarks, CountsTheCombinedHitsAndStoresTheUncombined) {
  const TCombineCase& c = GetParam();
  // 70 records: the last word of the bookmarks is partly used.
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 70);
  std::vector<int32_t> earlier;
  for (int32_t p = 0; c.Earlier && p < 70; p += 3) earlier.push_back(p);
  for (const int32_t p : earlier) a->Nav.SetMarked(p + 1, true);
  Substructure("c1ccccc1", {0});
  form->CheckKeepBookmarks->SetChecked(c.Keep);
  form->CheckKeepBookmarksClick(form->CheckKeepBookmarks);
  (c.Or ? form->RadioORBookmark : form->RadioANDBookmark)->SetChecked(true);
  Execute();
  Tick();
  WaitForDriver();
  const std::vector<int32_t> hits = DriverHits(*form->SearchProcessor());
  Tick();
  ASSERT_TRUE(Idle());
  std::set<int32_t> expected(hits.begin(), hits.end());
  if (c.Keep && c.Earlier) {
    const std::set<int32_t> old(earlier.begin(), earlier.end());
    std::set<int32_t> combined;
    if (c.Or) {
      std::set_union(old.begin(), old.end(), expected.begin(), expected.end(),
                     std::inserter(combined, combined.end()));
    } else {
      std::set_intersection(old.begin(), old.end(), expected.begin(), expected.end(),
                            std::inserter(combined, combined.end()));
    }
    expected = combined;
    EXPECT_EQ(form->LabelFoundRecords->Caption(), IntToStr(static_cast<int32_t>(combined.size())));
  }
  EXPECT_EQ(Marked(*a), std::vector<int32_t>(expected.begin(), expected.end()));
  ASSERT_EQ(a->Sets.size(), 1u);
  EXPECT_EQ(a->Sets[0].second, Records(*a, hits));
}

INSTANTIATE_TEST_SUITE_P(Logic, CombineBookmarks,
                         ::testing::Values(TCombineCase{"AndWithEarlierBookmarks", true, false, true},
                                           TCombineCase{"OrWithEarlierBookmarks", true, true, true},
                                           TCombineCase{"AndWithoutEarlierBookmarks", true, false, false},
                                           TCombineCase{"NotCombined", false, false, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SearchRunTest, ASearchThatFindsNothingLeavesNoBookmarksAndNoRecordSet) {
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 40);
  Substructure("[Xe]", {0});
  Execute();
  RunToEnd();
  EXPECT_EQ(a->SearchStarts, 1);
  EXPECT_TRUE(Marked(*a).empty());
  EXPECT_TRUE(a->Sets.empty());
  EXPECT_EQ(form->LabelFoundRecords->Caption(), "0");
}

// ---- Likeness ----

TEST_F(SearchRunTest, SortingByMatchingShowsOnlyTheHitsMostAlikeFirst) {
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 60);
  TDocumentDouble* b = OpenSample("nci", Nci, 60);
  // Both windows have bookmarks, which sorting replaces: the question comes for each database.
  a->Nav.SetMarked(2, true);
  b->Nav.SetMarked(5, true);
  Choose(StructureField(), {0, 1});
  form->StructureWindow()->Window()->ReadMolecule(Sample(PubChem)[3].get());
  form->StructureSearchType->SetItemIndex(2);
  form->CheckSortByMatching->SetChecked(true);
  boxes->Answer(mrYes);
  boxes->Answer(mrYes);
  Execute();
  std::vector<std::vector<int32_t>> expected;
  for (int k = 0; k < 2; ++k) {
    Tick();
    WaitForDriver();
    ASSERT_NE(form->SearchProcessor(), nullptr);
    ASSERT_TRUE(form->SearchProcessor()->IsAccumulate());
    expected.push_back(form->SearchProcessor()->EntryNList());
  }
  Tick();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Texts(), std::vector<AnsiString>(2, GetResString(5945)));
  ASSERT_FALSE(expected[0].empty());
  // The query is record 4 of the first database: it comes first, wholly alike.
  EXPECT_EQ(expected[0].front(), 4);
  for (size_t k = 0; k < 2; ++k) {
    TDocumentDouble* d = docs[k].get();
    if (expected[k].empty()) continue;
    EXPECT_EQ(d->List, expected[k]);
    EXPECT_EQ(d->Nav.Count, static_cast<int32_t>(expected[k].size()));
    EXPECT_TRUE(Marked(*d).empty());
    ASSERT_EQ(d->Likeness.size(), expected[k].size());
    EXPECT_TRUE(std::is_sorted(d->Likeness.rbegin(), d->Likeness.rend())) << k;
    EXPECT_TRUE(d->Sets.empty());
  }
  EXPECT_FLOAT_EQ(a->Likeness.front(), 1.0f);
}

// ---- Cancel, calculated fields, histograms ----

TEST_F(SearchRunTest, CancelDeliversThePartialHitsAndTheOtherDatabasesAreStillSearched) {
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 200);
  TDocumentDouble* b = OpenSample("nci", Nci, 50);
  TDocumentDouble* c = OpenSample("nci2", Nci, 80);
  Substructure("c1ccccc1", {0, 1, 2});
  Execute();
  Tick();
  ASSERT_EQ(form->CurrentSearchWindow(), a);
  form->BitCancel->Click();
  ASSERT_FALSE(form->SearchProcessor()->SearchContinue());
  const std::vector<int32_t> partial = DriverHits(*form->SearchProcessor());
  EXPECT_LE(form->SearchProcessor()->CurrentRecord(), 200);
  Tick();
  EXPECT_EQ(Marked(*a), partial);
  EXPECT_EQ(form->CurrentSearchWindow(), b);
  RunToEnd();
  for (TDocumentDouble* d : {b, c}) {
    EXPECT_EQ(d->SearchStarts, 1);
    EXPECT_FALSE(Marked(*d).empty());
  }
}

namespace {

// The threads of this process that run under the idle policy, and those niced by Nice over the
// main thread (which the test runs on) under the normal policy.
int32_t IdleThreads() {
  int32_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    count += sched_getscheduler(std::stoi(task.path().filename().string())) == SCHED_IDLE;
  return count;
}
int32_t ThreadsNicedBy(int Nice) {
  errno = 0;
  const int base = getpriority(PRIO_PROCESS, 0);
  int32_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const int tid = std::stoi(task.path().filename().string());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    count += errno == 0 && nice == base + Nice && sched_getscheduler(tid) == SCHED_OTHER;
  }
  return count;
}

}  // namespace

TEST_F(SearchRunTest, ThePrioritySliderChangesTheRunningDriversThreads) {
  errno = 0;
  if (getpriority(PRIO_PROCESS, 0) > 9)
    GTEST_SKIP() << "the tests run niced too far to tell the levels apart";
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 200);
  // Every worker waits in its first read until the test lets it go on.
  std::mutex lock;
  std::condition_variable changed;
  size_t reading = 0;
  bool go = false;
  a->BeforeRead = [&] {
    std::unique_lock l(lock);
    ++reading;
    changed.notify_all();
    changed.wait(l, [&] { return go; });
  };
  const auto release = [&] {
    std::lock_guard l(lock);
    go = true;
    changed.notify_all();
  };
  Substructure("c1ccccc1", {0});
  Execute();
  Tick();
  ASSERT_NE(form->SearchProcessor(), nullptr);
  const auto threads = form->SearchProcessor()->Slices().size();
  ASSERT_GT(threads, 0u);
  {
    std::unique_lock l(lock);
    if (!changed.wait_for(l, std::chrono::seconds(60), [&] { return reading == threads; })) {
      l.unlock();
      release();
      FAIL() << reading << " of " << threads << " threads reached their first read";
    }
  }
  const auto n = static_cast<int32_t>(threads);
  // The slider starts at "lower".
  EXPECT_EQ(form->rxThreadPriority->Value(), 2);
  EXPECT_EQ(ThreadsNicedBy(5), n);
  gui_test::PressKey(form->rxThreadPriority, VK_RIGHT);
  EXPECT_EQ(form->rxThreadPriority->Value(), 3);
  EXPECT_EQ(ThreadsNicedBy(10), n);
  EXPECT_EQ(ThreadsNicedBy(5), 0);
  const int32_t idle = IdleThreads();
  gui_test::PressKey(form->rxThreadPriority, VK_RIGHT);
  EXPECT_EQ(form->rxThreadPriority->Value(), 4);
  EXPECT_EQ(IdleThreads(), idle + n);
  EXPECT_EQ(ThreadsNicedBy(10), 0);
  release();
  RunToEnd();
  // Between databases the slider has no threads to change.
  gui_test::PressKey(form->rxThreadPriority, VK_LEFT);
  EXPECT_EQ(form->rxThreadPriority->Value(), 3);
}

TEST_F(SearchRunTest, ACalculatedFieldRunsWithOneSearchObjectAndOneThread) {
  const auto calculated = [](TDocumentDouble& D) {
    D.AddField("Twice", ftv::Calculated)->SimpleEquation = "2";
  };
  OpenSample("pubchem", PubChem, 40, calculated);
  Choose("Twice", {0});
  form->EditMinimalNumber->SetText("1");
  form->EditMaximalNumber->SetText("3");
  Execute();
  Tick();
  ASSERT_NE(form->SearchProcessor(), nullptr);
  const TAdvancedSearchObject& driver = *form->SearchProcessor();
  EXPECT_NE(driver.GetSearchObject(0), nullptr);
  EXPECT_EQ(driver.GetSearchObject(1), nullptr);
  EXPECT_EQ(driver.Slices().size(), 1u);
  RunToEnd();
}

TEST_F(SearchRunTest, AnAtomPropertyHistogramHoldsTheHitsOfEveryDatabase) {
  TDocumentDouble* a = OpenShifts("pubchem", PubChem, 30);
  TDocumentDouble* b = OpenShifts("nci", Nci, 30);
  int32_t views = 0;
  std::vector<THistogramRow> rows;
  AnsiString name;
  RegisterHistogramViewFactory(
      [&](const std::vector<THistogramRow>& Data, const TStringList& Strings, const AnsiString& FieldName) {
        ++views;
        rows = Data;
        EXPECT_EQ(static_cast<size_t>(Strings.Count()), Data.size());
        name = FieldName;
      });
  OxygenHistogramQuery({0, 1});
  Execute();
  int32_t found = 0;
  for (int k = 0; k < 2; ++k) {
    Tick();
    WaitForDriver();
    ASSERT_NE(form->SearchProcessor(), nullptr);
    EXPECT_EQ(form->SearchProcessor()->Slices().size(), 1u);
    found += form->SearchProcessor()->NFound();
  }
  EXPECT_EQ(views, 0);
  Tick();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(views, 1);
  EXPECT_EQ(name, "Shifts");
  EXPECT_EQ(static_cast<int32_t>(rows.size()), found);
  std::set<TObject*> windows;
  for (const THistogramRow& r : rows) windows.insert(r.DocumentWindow);
  EXPECT_EQ(windows, (std::set<TObject*>{a, b}));
}

TEST_F(SearchRunTest, AnAtomPropertySearchWithAHistogramOpensTheSummary) {
  RegisterHistogramView();
  TDocumentDouble* a = OpenShifts("pubchem", PubChem, 40);
  OxygenHistogramQuery({0});
  Execute();
  RunToEnd();
  std::vector<TFormHistoView*> views;
  for (int32_t i = 0; i < Application->ComponentCount(); ++i)
    if (auto* v = dynamic_cast<TFormHistoView*>(Application->Components(i))) views.push_back(v);
  ASSERT_EQ(views.size(), 1u);
  std::unique_ptr<TFormHistoView> view(views.front());
  EXPECT_TRUE(view->Visible());
  EXPECT_EQ(view->LabelFieldName->Caption(), "Shifts");
  ASSERT_FALSE(view->DataList().empty());
  EXPECT_EQ(view->LabelNumberRecords->Caption(), IntToStr(static_cast<int32_t>(view->DataList().size())));
  EXPECT_EQ(view->GlobalSpectrumWindow1->Count(), 1);
  // Its first entry is shown: the window moved to the hit's record and row.
  const THistogramRow& first = view->DataList().front();
  EXPECT_EQ(first.DocumentWindow, a);
  ASSERT_FALSE(a->Found.empty());
  EXPECT_EQ(a->Found.back(), (std::pair<int32_t, int32_t>{ShiftsField, first.Row}));
}

TEST_F(SearchRunTest, TheHistogramRowsOfAWindowClosedBeforeTheEndNameNoWindow) {
  TDocumentDouble* a = OpenShifts("pubchem", PubChem, 30);
  TDocumentDouble* b = OpenShifts("nci", Nci, 30);
  std::vector<THistogramRow> rows;
  RegisterHistogramViewFactory(
      [&](const std::vector<THistogramRow>& Data, const TStringList&, const AnsiString&) { rows = Data; });
  OxygenHistogramQuery({0, 1});
  Execute();
  Tick();
  WaitForDriver();
  Tick();
  ASSERT_EQ(form->CurrentSearchWindow(), b);
  // The first window closes while the second is searched.
  ASSERT_FALSE(Marked(*a).empty());
  form->DeleteChildFromList(a);
  docs.erase(docs.begin());
  RunToEnd();
  // The closed window's rows come first and name no window; the open one's name it.
  const auto firstOfB =
      std::find_if(rows.begin(), rows.end(), [](const THistogramRow& r) { return r.DocumentWindow; });
  EXPECT_NE(firstOfB, rows.begin());
  ASSERT_NE(firstOfB, rows.end());
  EXPECT_TRUE(std::all_of(rows.begin(), firstOfB, [](const THistogramRow& r) { return !r.DocumentWindow; }));
  EXPECT_TRUE(
      std::all_of(firstOfB, rows.end(), [b](const THistogramRow& r) { return r.DocumentWindow == b; }));
}

// ---- Which databases are searched ----

TEST_F(SearchRunTest, TheSelectionAtEachStepDecidesTheNextDatabase) {
  TDocumentDouble* a = OpenSample("pubchem", PubChem, 40);
  TDocumentDouble* b = OpenSample("nci", Nci, 40);
  TDocumentDouble* c = OpenSample("nci2", Nci, 30);
  TDocumentDouble* d = OpenSample("refusing", Nci, 30);
  TDocumentDouble* e = OpenSample("last", PubChem, 30);
  d->RefuseSearch = true;
  Substructure("c1ccccc1", {0, 1});
  Execute();
  Tick();
  ASSERT_EQ(form->CurrentSearchWindow(), a);
  // The entry being searched cannot be deselected; another one can, and one after it be added.
  form->ListDatabases->SetSelected(0, false);
  form->ListDatabasesClick(form->ListDatabases);
  form->ListDatabases->SetSelected(1, false);
  form->ListDatabases->SetSelected(2, true);
  form->ListDatabases->SetSelected(3, true);
  form->ListDatabases->SetSelected(4, true);
  RunToEnd();
  EXPECT_EQ(a->SearchStarts, 1);
  EXPECT_EQ(b->SearchStarts, 0);
  EXPECT_EQ(c->SearchStarts, 1);
  // A window that refuses the search state is passed over.
  EXPECT_EQ(d->SearchStarts, 1);
  EXPECT_TRUE(d->Sets.empty());
  EXPECT_EQ(e->SearchStarts, 1);
  EXPECT_FALSE(e->Sets.empty());
}

TEST_F(SearchRunTest, ADatabaseWithoutTheFieldIsSkippedAndAnUnbuildableQueryEndsTheRun) {
  const auto mass = [](TDocumentDouble& D) { D.AddField("Mass", ftv::Real); };
  TDocumentDouble* a = OpenSample("with", PubChem, 20, mass);
  TDocumentDouble* b = OpenSample("without", Nci, 20);
  TDocumentDouble* c = OpenSample("with too", Nci, 20, mass);
  Choose("Mass", {0});
  form->EditMinimalNumber->SetText("1");
  form->EditMaximalNumber->SetText("2");
  Execute();
  Tick();
  // The list refuses a database without the field; one selected by other means is skipped.
  form->ListDatabases->SetSelected(1, true);
  form->ListDatabases->SetSelected(2, true);
  RunToEnd();
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(a->SearchStarts, 1);
  EXPECT_EQ(b->SearchStarts, 1);
  EXPECT_FALSE(b->SearchExecuted());
  EXPECT_EQ(b->TableRowStart, 0);
  EXPECT_EQ(c->SearchStarts, 1);
  EXPECT_EQ(c->TableRowStart, 10000000);

  // A bad bound fails alike for every database: the run ends at the first.
  form->EditMinimalNumber->SetText("abc");
  Execute();
  EXPECT_TRUE(form->TimerHighlight->Enabled());
  Tick();
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_TRUE(Idle());
  EXPECT_EQ(form->SearchProcessor(), nullptr);
  EXPECT_EQ(a->SearchStarts, 2);
  EXPECT_FALSE(a->SearchExecuted());
  EXPECT_EQ(c->SearchStarts, 1);
  EXPECT_EQ(form->CurrentSearchWindow(), nullptr);
}

TEST_F(SearchRunTest, AWindowClosedDuringItsSearchGetsNothingAndTheRunGoesOn) {
  OpenSample("first", PubChem, 30);
  TDocumentDouble* b = OpenSample("closing", Nci, 60);
  TDocumentDouble* c = OpenSample("last", PubChem, 30);
  Substructure("c1ccccc1", {0, 1, 2});
  Execute();
  Tick();
  WaitForDriver();
  Tick();
  ASSERT_EQ(form->CurrentSearchWindow(), b);
  // The window's close waits for the search, then the window goes.
  WaitForDriver();
  form->DeleteChildFromList(b);
  docs.erase(docs.begin() + 1);
  RunToEnd();
  EXPECT_EQ(c->SearchStarts, 1);
  EXPECT_EQ(docs[0]->SearchStarts, 1);
  EXPECT_FALSE(c->Sets.empty());
}

// A document window's structure search, run through the form as the window runs it.
TEST_F(SearchRunTest, ADocumentWindowStartsAStructureSearchThroughTheForm) {
  OpenSample("other", Nci, 20);
  TDocumentDouble* own = OpenSample("own", PubChem, 60);
  form->ListDatabases->SetSelected(0, true);
  own->Nav.SetMarked(1, true);
  // Its bookmarks are cleared, the form shown, its own entry alone selected.
  own->Nav.SetRecordCount(own->Nav.Count);
  form->Show();
  for (int32_t e = 0; e < form->ListDatabases->Items().Count(); ++e)
    form->ListDatabases->SetSelected(e, form->MDIChildStore()[static_cast<size_t>(e)] == own);
  form->ListDatabasesClick(nullptr);
  form->ListFields->SetItemIndex(0);
  form->ListFieldsClick(form->ListFields);
  form->StructureWindow()->Window()->ReadMolecule(Smiles("c1ccncc1").get());
  form->StructureSearchType->SetItemIndex(0);
  form->BitExecuteClick(nullptr);
  RunToEnd();
  EXPECT_EQ(docs[0]->SearchStarts, 0);
  ASSERT_EQ(own->Sets.size(), 1u);
  EXPECT_EQ(own->Sets[0].second, Records(*own, Marked(*own)));
  EXPECT_FALSE(Marked(*own).empty());
}

// The hits of a substructure run over a database of the match corpus's first structures equal
// RDKit's, for the structures whose aromatic bonds the two perceive alike.
TEST_F(SearchRunTest, SubstructureHitsEqualRDKits) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  std::istringstream judged(corpus.Judged);
  std::vector<bool> comparable;
  ASSERT_NO_FATAL_FAILURE(ComparableStructures(corpus, judged, comparable));
  constexpr size_t Count = 250;
  docs.push_back(std::make_unique<TDocumentDouble>("corpus"));
  TDocumentDouble* d = docs.back().get();
  for (size_t i = 0; i < Count; ++i) d->AddRecord(corpus.Structures[i].get());
  form->AddChildToList(d);
  Choose(StructureField(), {0});
  // The judge's rules: charges and isotopes must be equal.
  form->CheckCharge->SetChecked(true);
  form->CheckIsotope->SetChecked(true);
  form->SemipolarType->SetChecked(true);
  std::string line;
  int32_t compared = 0;
  for (size_t q = 0; std::getline(judged, line); ++q) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name != "benzene" && name != "amide" && name != "carboxyl" && name != "piperidine") continue;
    std::set<int32_t> expected;
    for (std::istream_iterator<int> it(fields), end; it != end; ++it)
      if (static_cast<size_t>(*it) <= Count && comparable[static_cast<size_t>(*it - 1)]) expected.insert(*it);
    TSimpleMolecule query;
    query.MoleculeCopy(corpus.Queries[q].get());
    form->StructureWindow()->Window()->ReadMolecule(&query);
    form->StructureSearchType->SetItemIndex(0);
    Execute();
    RunToEnd();
    std::set<int32_t> hits;
    for (const int32_t r : Records(*d, Marked(*d)))
      if (comparable[static_cast<size_t>(r - 1)]) hits.insert(r);
    std::vector<int32_t> onlyHere, onlyRDKit;
    std::set_difference(hits.begin(), hits.end(), expected.begin(), expected.end(),
                        std::back_inserter(onlyHere));
    std::set_difference(expected.begin(), expected.end(), hits.begin(), hits.end(),
                        std::back_inserter(onlyRDKit));
    EXPECT_TRUE(onlyHere.empty() && onlyRDKit.empty())
        << name << ": " << onlyHere.size() << " found only here (first "
        << (onlyHere.empty() ? 0 : onlyHere[0]) << "), " << onlyRDKit.size() << " only by RDKit (first "
        << (onlyRDKit.empty() ? 0 : onlyRDKit[0]) << ")";
    EXPECT_FALSE(expected.empty()) << name;
    ++compared;
  }
  EXPECT_EQ(compared, 4);
}

// ---- The search plug-in's query block ----

TEST(PluginQueryBlock, IsWrittenFieldByFieldLittleEndian) {
  TStringGrid grid(nullptr);
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.SetColCount(2);
  grid.SetRowCount(3);
  grid.SetCells(0, 1, "1.5");
  grid.SetCells(1, 1, "");
  grid.SetCells(0, 2, "-2");
  grid.SetCells(1, 2, "7");
  std::vector<uint8_t> block;
  ASSERT_TRUE(GridQueryBlock(&grid, false, block));
  // 1.5f = 0x3FC00000, -2.0f = 0xC0000000, 7.0f = 0x40E00000, the undefined real 0xCE932C05.
  const std::vector<uint8_t> reals = {2,    0,    0,    0,    2,    0,    0,    0,    0x00, 0x00, 0xC0, 0x3F,
                                      0x05, 0x2C, 0x93, 0xCE, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0xE0, 0x40};
  EXPECT_EQ(block, reals);
  ASSERT_TRUE(GridQueryBlock(&grid, true, block) == false);
  grid.SetCells(0, 1, "3");
  ASSERT_TRUE(GridQueryBlock(&grid, true, block));
  // The undefined integer is 0x80000001.
  const std::vector<uint8_t> integers = {2,    0, 0, 0,    2,    0,    0,    0,    3, 0, 0, 0,
                                         0x01, 0, 0, 0x80, 0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0};
  EXPECT_EQ(block, integers);
  grid.SetCells(1, 2, "seven");
  EXPECT_FALSE(GridQueryBlock(&grid, false, block));
}

}  // namespace
