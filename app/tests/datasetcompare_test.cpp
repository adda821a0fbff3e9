// The started program with two document windows of NCI databases ("stock", 12 records, and
// "vendor", 18, whose first 12 hold the stock's structures): the compare image of one dropped on the
// other to order the target by similarity to the source's current compound or to its whole set
// (NumPy computes the values from the records' fragment codes, read through the engine), to sort it
// by diversity after dropping its duplicated structures, and to mark the records holding a source
// structure as a substructure (RDKit judges the hits). A failed collection and a cancel in
// "Compound selection" leave the target as the duplicate removal left it. With ZARN_SCREENSHOT_DIR
// set, the ordered windows and the result windows are saved as pictures.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ui/compres.h"
#include "analysis/ui/divdemo.h"
#include "analysis/ui/selcompr.h"
#include "app/tests/mainwindowwalk.h"
#include "app/tests/twowindows.h"
#include "core/int32list.h"
#include "core/ui/sgsel.h"
#include "core/ui/showprocess.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enginewindows.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/grids.h"
#include "platform/gui/modal.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

constexpr uint32_t kSmiles = 3;

std::vector<int32_t> Records(const TMDIChild* Child) {
  const TEnumerator& list = *Child->ENumerator();
  return std::vector<int32_t>(list.List(), list.List() + list.Count());
}

std::vector<int32_t> Sorted(std::vector<int32_t> V) {
  std::sort(V.begin(), V.end());
  return V;
}

// A record's fragment codes as "first,second" words, and its SMILES, read through the engine.
std::string CodesOf(TMDIChild& Child, int32_t Physical) {
  TDBManager& db = *Child.Manager();
  EXPECT_TRUE(db.ReadEntry(Physical));
  const TVirtArray* codes = db.FOneEntry->EntryContent(0)->FMolecule->FragmentCodeList();
  std::ostringstream out;
  for (uint32_t i = 1; codes && i <= codes->MaxIndex(); ++i) {
    int32_t code[2];
    codes->GetItem(i, code);
    out << ' ' << code[0] << ',' << code[1];
  }
  return out.str();
}

std::string SmilesOf(TMDIChild& Child, int32_t Physical) {
  EXPECT_TRUE(Child.Manager()->ReadEntry(Physical));
  return Child.Manager()->FOneEntry->EntryContent(kSmiles)->AsString();
}

// NumPy's values of the target's records. Lines of the input: "Q|S|T physical codes"; the query
// (the source's current compound) and the source's records in ascending order, then the target's.
// Mode "compound": Tanimoto or cosine over the sets of first parts and of whole codes, as the
// similarity search counts them; "average": the mean cosine index of each target record, restricted
// to the screens the source holds, to every source record; "maximal": the highest Tanimoto or cosine
// index over the screens (whole codes and first parts) to any source record, and the first source
// record reaching it (0: none above 0). Output: "physical value partner" per target record.
constexpr const char* kJudge = R"(
import sys, numpy
mode, metric = sys.argv[2], int(sys.argv[3])
UNDEF = -2147483647
def codes(words):
    return [tuple(map(int, w.split(','))) for w in words]
rows = {'Q': [], 'S': [], 'T': []}
for line in open(sys.argv[1]):
    f = line.split()
    rows[f[0]].append((int(f[1]), codes(f[2:])))
def screens(c):
    return {('p',) + x for x in c} | {('f', x[0]) for x in c} if mode == 'compound' else \
           {x for x in c} | {(x[0], UNDEF) for x in c}
def matrix(sets, columns):
    m = numpy.zeros((len(sets), len(columns)))
    for i, s in enumerate(sets):
        for x in s:
            if x in columns: m[i, columns[x]] = 1.0
    return m
def index(common, a, b):
    with numpy.errstate(divide='ignore', invalid='ignore'):
        v = common / (a + b - common) if metric == 0 else common / numpy.sqrt(a * b)
    return numpy.where((a > 0) & (b > 0), v, 0.0)
targets = [screens(c) for _, c in rows['T']]
if mode == 'compound':
    query = [screens(rows['Q'][0][1])]
    columns = {x: i for i, x in enumerate(sorted(set().union(*query, *targets), key=repr))}
    q, t = matrix(query, columns), matrix(targets, columns)
    values = index(t @ q[0], t.sum(1), q[0].sum())
    partners = [0] * len(targets)
else:
    sources = [screens(c) for _, c in rows['S'] if c]
    records = [r for r, c in rows['S'] if c]
    if mode == 'average':
        held = set().union(*sources)
        columns = {x: i for i, x in enumerate(sorted(held, key=repr))}
        s, t = matrix(sources, columns), matrix(targets, columns)
        a, b = t.sum(1)[:, None], s.sum(1)[None, :]
        with numpy.errstate(divide='ignore', invalid='ignore'):
            cos = numpy.where((a > 0) & (b > 0), (t @ s.T) / numpy.sqrt(a * b), 0.0)
        values = cos.mean(1)
        partners = [0] * len(targets)
    else:
        columns = {x: i for i, x in enumerate(sorted(set().union(*sources, *targets), key=repr))}
        s, t = matrix(sources, columns), matrix(targets, columns)
        sim = index(t @ s.T, t.sum(1)[:, None], s.sum(1)[None, :])
        values = sim.max(1)
        partners = [records[int(numpy.argmax(row))] if row.max() > 0 else 0 for row in sim]
for (r, _), v, p in zip(rows['T'], values, partners):
    print(r, repr(float(v)), p)
)";

struct TJudged {
  double Value = 0;
  int32_t Partner = 0;
};

// The similarity choices: the tag, the combo's metric ("Cosine" or "Tanimoto"), NumPy's mode.
struct TSimilarityCase {
  const char* Name;
  int32_t Tag;
  const char* Metric;
  const char* Mode;
};

class DatasetCompareProgramTest : public TwoWindowsProgramTest {
 protected:
  void TearDown() override {
    ClearModalHooks();
    DocumentMenusTest::TearDown();
  }
  // The next "Comparison type selection" takes choice Tag with the metric and the duplicates box.
  static void ChooseComparison(int32_t Tag, const char* Metric = nullptr, bool Duplicates = true,
                               const std::string& ShotName = "") {
    OnNextModal([=](TForm* Form) {
      auto* dialog = dynamic_cast<TFormCompareSelection*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      // Every comparison is built: none is left disabled.
      for (int32_t tag = 1; tag <= 8; ++tag) EXPECT_TRUE(dialog->ChoiceButton(tag)->Enabled()) << tag;
      Click(dialog->ChoiceButton(Tag));
      if (Metric) {
        ASSERT_TRUE(dialog->ComboMetric->Visible());
        dialog->ComboMetric->SetItemIndex(dialog->ComboMetric->Items().IndexOf(Metric));
      }
      if (dialog->CheckDouplicates->Checked() != Duplicates) Click(dialog->CheckDouplicates);
      if (!ShotName.empty()) Shot(ShotName);
      ASSERT_TRUE(dialog->BitOK->Enabled()) << "choice " << Tag << " refused";
      Click(dialog->BitOK);
    });
  }
  // NumPy's values of Target's records against Source in the mode.
  std::map<int32_t, TJudged> Judge(TMDIChild& Target, TMDIChild& Source, const char* Mode, int32_t Metric) {
    const std::string input = folder.Name("codes.txt");
    {
      std::ofstream out(input);
      const int32_t current = Source.ENumerator()->LogicalToPhysical(Source.DBNavigator()->CurrentRecord());
      out << "Q " << current << CodesOf(Source, current) << "\n";
      for (const int32_t r : Sorted(Records(&Source))) out << "S " << r << CodesOf(Source, r) << "\n";
      for (const int32_t r : Records(&Target)) out << "T " << r << CodesOf(Target, r) << "\n";
    }
    const TProcessResult numpy = Python({"-c", kJudge, input, Mode, std::to_string(Metric)});
    EXPECT_EQ(numpy.ExitCode, 0) << numpy.Error;
    std::map<int32_t, TJudged> judged;
    std::istringstream lines(numpy.Output);
    int32_t r = 0;
    TJudged j;
    while (lines >> r >> j.Value >> j.Partner) judged[r] = j;
    return judged;
  }
  // Opens a third window of Count NCI records (record k: structure (k - 1) mod 200).
  TMDIChild* Library(int32_t Count) {
    TMDIChild* child = Open("library", Count);
    MainZarnForm->Tile();
    ProcessEvents();
    return child;
  }
  // The records a duplicate removal keeps of Target against Source (nil: itself), judged by the
  // SMILES texts: one of each group of equal texts, none whose text the source holds. Gives the
  // groups of records with equal texts that must keep exactly one member.
  std::vector<std::set<int32_t>> DuplicateGroups(TMDIChild& Target, TMDIChild* Source,
                                                 std::set<int32_t>& Dropped) {
    std::set<std::string> held;
    if (Source)
      for (const int32_t r : Records(Source)) held.insert(SmilesOf(*Source, r));
    std::map<std::string, std::set<int32_t>> groups;
    for (const int32_t r : Records(&Target)) {
      const std::string smiles = SmilesOf(Target, r);
      if (held.count(smiles))
        Dropped.insert(r);
      else
        groups[smiles].insert(r);
    }
    std::vector<std::set<int32_t>> v;
    for (const auto& [smiles, group] : groups) v.push_back(group);
    return v;
  }
  static void ExpectOneOfEach(const std::vector<std::set<int32_t>>& Groups, const std::set<int32_t>& Dropped,
                              const std::vector<int32_t>& Kept) {
    const std::set<int32_t> kept(Kept.begin(), Kept.end());
    EXPECT_EQ(kept.size(), Kept.size());
    for (const int32_t r : Dropped) EXPECT_EQ(kept.count(r), 0u) << r;
    for (const auto& group : Groups) {
      size_t n = 0;
      for (const int32_t r : group) n += kept.count(r);
      EXPECT_EQ(n, 1u) << "group of " << *group.begin();
    }
    EXPECT_EQ(kept.size(), Groups.size());
  }
  // The window's "Match" column shows; its values by position.
  static std::vector<float> MatchValues(TMDIChild* Child) {
    EXPECT_TRUE(Child->RFInserted());
    EXPECT_EQ(Child->GridData->Cells(1, 0), "Match");
    std::vector<float> v;
    if (const TFloatListar* store = Child->RFStore())
      for (uint32_t i = 1; i <= store->MaxIndex(); ++i) v.push_back(store->Data(i));
    return v;
  }
};

class SimilarityChoiceTest : public DatasetCompareProgramTest,
                             public testing::WithParamInterface<TSimilarityCase> {};

TEST_P(SimilarityChoiceTest, OrdersTheTargetAsNumPysValuesOrderItAndShowsThemAsMatch) {
  const TSimilarityCase c = GetParam();
  // The source's current compound: stock record 3.
  stock->DBNavigator()->Clickulator(3);
  ASSERT_EQ(stock->DBNavigator()->CurrentRecord(), 3);
  const int32_t metric = c.Metric && std::string(c.Metric) == "Tanimoto" ? 0 : 2;
  const std::map<int32_t, TJudged> judged = Judge(*vendor, *stock, c.Mode, metric);
  ASSERT_EQ(judged.size(), static_cast<size_t>(kVendor));

  ChooseComparison(c.Tag, c.Metric, true, c.Tag == 3 ? "datasetcompare_selection.png" : "");
  Drop(stock->ImageCompare, vendor);
  EXPECT_EQ(PendingModalHooks(), 0);
  const std::vector<int32_t> order = Records(vendor);
  ASSERT_EQ(Sorted(order), Range(1, kVendor));
  const std::vector<float> match = MatchValues(vendor);
  ASSERT_EQ(match.size(), order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    EXPECT_NEAR(match[k], judged.at(order[k]).Value, 1e-5) << "record " << order[k];
    if (k > 0) {
      EXPECT_GE(judged.at(order[k - 1]).Value, judged.at(order[k]).Value - 1e-6) << "position " << k;
    }
  }
  // The values spread: the order is not the trivial one.
  EXPECT_GT(match.front(), match.back());
  EXPECT_EQ(vendor->DBNavigator()->CurrentRecord(), 1);
  vendor->BringToFront();
  Shot(std::string("datasetcompare_") + c.Name + ".png");

  auto* pairs = OpenForm<TFormCompareList>();
  if (c.Tag != 7) {
    EXPECT_EQ(pairs, nullptr);
    return;
  }
  // "Matching records": each target record with the source record nearest to it.
  ASSERT_NE(pairs, nullptr);
  EXPECT_TRUE(pairs->Showing());
  EXPECT_FALSE(pairs->MultiData());
  size_t partnered = 0;
  for (const int32_t r : order) partnered += judged.at(r).Partner > 0;
  ASSERT_EQ(static_cast<size_t>(pairs->DataList1().Count()), partnered);
  ASSERT_EQ(pairs->ListMatched->Items().Count(), pairs->DataList1().Count());
  for (int32_t k = 0; k < pairs->DataList1().Count(); ++k) {
    const int32_t target = pairs->DataList1().getAsLongint(k);
    EXPECT_EQ(pairs->DataList2().getAsLongint(k), judged.at(target).Partner) << "target " << target;
    EXPECT_EQ(pairs->ListMatched->Items().Strings(k), std::to_string(k + 1) + "|" + std::to_string(target) +
                                                          "|" +
                                                          std::to_string(pairs->DataList2().getAsLongint(k)));
  }
  // The vendor's first 12 records are the stock's: identical, with their twins as partners.
  for (int32_t r = 1; r <= kStock; ++r) EXPECT_EQ(judged.at(r).Partner, r);
  Shot(std::string("datasetcompare_") + c.Name + "_pairs.png");
}

INSTANTIATE_TEST_SUITE_P(Choices, SimilarityChoiceTest,
                         testing::Values(TSimilarityCase{"compound_tanimoto", 3, "Tanimoto", "compound"},
                                         TSimilarityCase{"compound_cosine", 3, "Cosine", "compound"},
                                         TSimilarityCase{"average", 4, nullptr, "average"},
                                         TSimilarityCase{"maximal_tanimoto", 7, "Tanimoto", "maximal"},
                                         TSimilarityCase{"maximal_cosine", 7, "Cosine", "maximal"}),
                         [](const testing::TestParamInfo<TSimilarityCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// Choices 5 (matrix maximization) and 6 (stepwise elimination).
class DiversityChoiceTest : public DatasetCompareProgramTest, public testing::WithParamInterface<int32_t> {
 protected:
  bool Stepwise() const { return GetParam() == 6; }
  std::string Ending() const {
    return Stepwise() ? " - stepwise elimination algorithm" : " - matrix maximization algorithm";
  }
};

TEST_P(DiversityChoiceTest, AgainstAnotherSetDropsItsStructuresAndDuplicatesAndShowsTheCurve) {
  std::set<int32_t> dropped;
  const std::vector<std::set<int32_t>> groups = DuplicateGroups(*vendor, stock, dropped);
  ASSERT_EQ(dropped.size(), static_cast<size_t>(kStock));
  ChooseComparison(GetParam());
  Drop(stock->ImageCompare, vendor);
  EXPECT_EQ(PendingModalHooks(), 0);
  const std::vector<int32_t> kept = Records(vendor);
  ExpectOneOfEach(groups, dropped, kept);
  const std::vector<float> curve = MatchValues(vendor);
  EXPECT_EQ(curve.size(), kept.size());

  auto* window = OpenForm<TFormDiversityDemo>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Owner(), vendor);
  EXPECT_EQ(window->Caption(), "Diversity selection" + Ending());
  EXPECT_EQ(window->LabelTwo->Caption(), "Dataset vendor, sorted relative to dataset  stock by diversity");
  const int32_t removed = kVendor - static_cast<int32_t>(kept.size());
  EXPECT_EQ(window->LabelRemoved->Caption(),
            "It was removed " + std::to_string(removed) + " duplicated structures from database vendor");
  EXPECT_TRUE(window->LabelRemoved->Visible());
  // The flags of the records the collection took, by position of the sorted list.
  EXPECT_EQ(window->ErrorList().size(), kept.size());
  EXPECT_TRUE(window->UpDownError->Visible());
  ASSERT_GE(window->Plot->Count(), 1);
  window->BringToFront();
  ProcessEvents();
  Shot(std::string("datasetcompare_diversity_") + (Stepwise() ? "stepwise" : "matrix") + ".png");
}

TEST_P(DiversityChoiceTest, AgainstItselfUsesNoReferenceAndDropsOneOfEachPair) {
  // Records 201 to 204 repeat the structures of records 1 to 4.
  TMDIChild* library = Library(204);
  ASSERT_NE(library, nullptr);
  std::set<int32_t> none;
  const std::vector<std::set<int32_t>> groups = DuplicateGroups(*library, nullptr, none);
  ASSERT_LE(groups.size(), 200u);
  ChooseComparison(GetParam());
  Drop(library->ImageCompare, library);
  EXPECT_EQ(PendingModalHooks(), 0);
  const std::vector<int32_t> kept = Records(library);
  ExpectOneOfEach(groups, none, kept);
  auto* window = OpenForm<TFormDiversityDemo>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Diversity selection" + Ending());
  EXPECT_EQ(window->LabelTwo->Caption(), "Dataset library, sorted  by diversity");
  EXPECT_EQ(window->LabelRemoved->Caption(), "It was removed " + std::to_string(204 - kept.size()) +
                                                 " duplicated structures from database library");
  // No reference set and no flags.
  EXPECT_TRUE(window->ErrorList().empty());
  EXPECT_FALSE(window->UpDownError->Visible());
  const std::vector<float> curve = MatchValues(library);
  ASSERT_EQ(curve.size(), kept.size());
  EXPECT_FLOAT_EQ(curve.front(), 1.0f);
  window->BringToFront();
  ProcessEvents();
  Shot(std::string("datasetcompare_diversity_itself_") + (Stepwise() ? "stepwise" : "matrix") + ".png");
}

INSTANTIATE_TEST_SUITE_P(Algorithms, DiversityChoiceTest, testing::Values(5, 6),
                         [](const testing::TestParamInfo<int32_t>& Info) {
                           return std::string(Info.param == 6 ? "StepwiseElimination" : "MatrixMaximization");
                         });

// A count window that reports Cancel at once, standing for a collection that fails.
class TFailingCount : public TEngineCountWindow {
 public:
  bool IsCancelled() const override { return true; }
  void Hide() override {}
  bool Progress(int32_t, int32_t) override { return true; }
  void SetCaption(const AnsiString&) override {}
};

TEST_F(DatasetCompareProgramTest, AFailedCollectionOrACancelKeepTheListTheDuplicateRemovalLeft) {
  TMDIChild* library = Library(204);
  ASSERT_NE(library, nullptr);
  std::set<int32_t> none;
  const std::vector<std::set<int32_t>> groups = DuplicateGroups(*library, nullptr, none);

  // The second scan of the library, the collection of the candidates after the duplicate removal,
  // fails; the list is noted as the removal left it.
  auto real = EngineWindows().ShowCount;
  int32_t scans = 0;
  std::vector<int32_t> afterRemoval;
  EngineWindows().ShowCount = [&](TObject* Owner,
                                  const AnsiString& Caption) -> std::unique_ptr<TEngineCountWindow> {
    if (Caption == "Database library is being scanned" && ++scans == 2) {
      afterRemoval = Records(library);
      return std::make_unique<TFailingCount>();
    }
    return real ? real(Owner, Caption) : nullptr;
  };
  ChooseComparison(5);
  Drop(library->ImageCompare, library);
  EngineWindows().ShowCount = real;
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(scans, 2);
  ExpectOneOfEach(groups, none, afterRemoval);
  EXPECT_EQ(Records(library), afterRemoval);
  EXPECT_FALSE(library->RFInserted());
  EXPECT_EQ(library->RFStore(), nullptr);
  EXPECT_EQ(OpenForm<TFormDiversityDemo>(), nullptr);
  EXPECT_TRUE(MainZarnForm->Enabled());

  // A cancel in "Compound selection" as the calculation reports its progress: the list stays.
  std::vector<int32_t> before = Records(library);
  bool cancelled = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (int32_t i = 0; i < Screen->FormCount() && !cancelled; ++i)
      if (auto* progress = dynamic_cast<TFormShowProcess*>(Screen->Forms(i));
          progress && progress->Caption() == "Compound selection" && progress->Showing()) {
        Shot("datasetcompare_compound_selection.png");
        Click(progress->BitBtn1);
        cancelled = true;
      }
  });
  timer.start();
  ChooseComparison(6);
  Drop(library->ImageCompare, library);
  timer.stop();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(PendingModalHooks(), 0);
  // The duplicates were dropped before; nothing more is.
  EXPECT_EQ(Records(library), before);
  EXPECT_FALSE(library->RFInserted());
  EXPECT_EQ(OpenForm<TFormDiversityDemo>(), nullptr);
  EXPECT_TRUE(MainZarnForm->Enabled());
}

// RDKit's substructure hits of the queries' SMILES in the targets' SMILES: the target positions
// (from 1) holding any query.
std::vector<int32_t> RDKitHits(const std::vector<std::string>& Queries,
                               const std::vector<std::string>& Targets, const std::string& Folder) {
  const std::string input = Folder + "/smiles.txt";
  {
    std::ofstream out(input);
    for (const auto& q : Queries) out << "Q " << q << "\n";
    for (const auto& t : Targets) out << "T " << t << "\n";
  }
  const TProcessResult rdkit = Python({"-c", R"(
import sys
from rdkit import Chem
q, t = [], []
for line in open(sys.argv[1]):
    kind, smiles = line.split()
    (q if kind == 'Q' else t).append(Chem.MolFromSmiles(smiles))
for k, m in enumerate(t, 1):
    if any(m.HasSubstructMatch(x) for x in q): print(k)
)",
                                       input});
  EXPECT_EQ(rdkit.ExitCode, 0) << rdkit.Error;
  std::vector<int32_t> hits;
  std::istringstream lines(rdkit.Output);
  for (int32_t k = 0; lines >> k;) hits.push_back(k);
  return hits;
}

TEST_F(DatasetCompareProgramTest, SubstructureSearchSetsTheHitsRDKitFindsOrSaysNoneWasFound) {
  std::vector<std::string> queries, targets;
  for (const int32_t r : Records(stock)) queries.push_back(SmilesOf(*stock, r));
  for (const int32_t r : Records(vendor)) targets.push_back(SmilesOf(*vendor, r));
  const std::vector<int32_t> expected = RDKitHits(queries, targets, folder.Path());
  ASSERT_GE(expected.size(), static_cast<size_t>(kStock));
  ChooseComparison(8);
  Drop(stock->ImageCompare, vendor);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(Hits(vendor), expected);
  vendor->BringToFront();
  Shot("datasetcompare_substructures.png");

  // A vendor record whose structure no stock record holds, as the only query: no hit changes.
  int32_t lone = 0;
  for (int32_t r = kVendor; r > kStock && lone == 0; --r)
    if (RDKitHits({SmilesOf(*vendor, r)}, queries, folder.Path()).empty()) lone = r;
  ASSERT_GT(lone, 0);
  TInt32List only;
  only.Add(lone);
  vendor->SetList(only);
  stock->DBNavigator()->SetBookmark(2, true);
  const size_t before = boxes->Requests().size();
  ChooseComparison(8);
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(Boxes(before), std::vector<std::string>{"No one record was found"});
  EXPECT_EQ(Hits(stock), std::vector<int32_t>{2});
}

TEST_F(DatasetCompareProgramTest, ATargetWhoseStructuresTheSourceAllHoldsIsLeftEmptyWithAnEmptyCurve) {
  ChooseComparison(5);
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_TRUE(Records(stock).empty());
  auto* window = OpenForm<TFormDiversityDemo>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->LabelRemoved->Caption(), "It was removed 12 duplicated structures from database stock");
  window->Repaint();
  ProcessEvents();
}

}  // namespace
