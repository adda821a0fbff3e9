// Diverse-subset selection: the diversity of a set, the two orders against plain greedy references
// on real structures, the curve, cancels, and RDKit's judgement of the subset picked.
#include "analysis/diversitycalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/diversitytestsupport.h"
#include "core/tests/scratchfolder.h"
#include "platform/rtl/files.h"
#include "platform/rtl/process.h"

namespace {

// Checks how TDiversityCalculations picks diverse subsets, on small hand-made code sets and on
// real structures, against references computed here, by NumPy and by RDKit. A run adds molecules,
// calls PrepareInitialSelection and then MatrixMaximization or StepwiseElimination, which put the
// order into a record list and the diversity for each subset size into a curve. Sum, Add, Rest and
// Diversity repeat the object's arithmetic on a vector with one entry per screen, and ExpectGreedy
// uses them to replay an order step by step.
std::vector<int32_t> ListOf(const TInt32List& L) {
  std::vector<int32_t> v;
  for (int32_t k = 0; k < L.Count(); ++k) v.push_back(L.getAsLongint(k));
  return v;
}

// Each molecule has two screens, the first part 1 and its own pair. Two molecules share only the
// first, so their cosine is 1 / sqrt(2 * 2) = 0.5. Together there are 1 + 3 = 4 screens.
TEST(DiversityCalculations, ThreeMoleculesWithCosineOneHalfHaveDiversityOneHalf) {
  TDiversityCalculations d(nullptr, false, 3);
  for (int32_t k = 1; k <= 3; ++k) AddCodes(d, {{1, k}}, k);
  EXPECT_FLOAT_EQ(d.CalculateSimilarityIndex(1, 3, 2), 0.5f);
  d.CalculateFullCentroid();
  EXPECT_NEAR(d.Diversity(), 0.5, 1e-6);
  // The mean cosine of an outside molecule: 1, 0.5 and 0.5 against the three.
  TVirtArray outside(1, 8);
  const int32_t code[2] = {1, 1};
  outside.PutItem(1, code);
  EXPECT_NEAR(d.CalculateSimilarity(outside), 2.0 / 3, 1e-6);
  const int32_t unknown[2] = {7, 7};
  outside.PutItem(1, unknown);
  EXPECT_EQ(d.CalculateSimilarity(outside), 0.0f);
  EXPECT_EQ(d.NScreens(), 4);  // nothing was added
}

// Without molecules the diversity is -1, and a single molecule gives 0. The centroid is calculated
// again after adding, before the diversity is read.
TEST(DiversityCalculations, EmptyAndSingleCollections) {
  TDiversityCalculations d(nullptr, false, 3);
  d.CalculateFullCentroid();
  EXPECT_EQ(d.Diversity(), -1);
  AddCodes(d, {{1, 1}, {2, 2}, {3, 3}}, 1);
  d.CalculateFullCentroid();
  EXPECT_NEAR(d.Diversity(), 0, 1e-6);
}

// The output of a Python script run by Debian's interpreter with the given file.
std::string PythonOutput(const char* Script, const AnsiString& Path) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // With -c the script finds the file's path in sys.argv[1].
  options.Arguments = {"-c", Script, Path};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  // A failing script is reported with its error output, but the function still returns whatever
  // was printed.
  EXPECT_EQ(r.ExitCode, 0) << r.Error;
  return r.Output;
}

// 1 - the mean pairwise cosine of the screen sets, by NumPy.
double NumPyDiversity(const TDiversityCalculations& D) {
  const ScratchFolder dir;
  const AnsiString path = dir.Name("screens.txt");
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (int32_t m = 1; m <= D.NMolecules(); ++m) {
      const int32_t* p;
      const int32_t n = D.GetNumberOfScreens(m, p);
      // One line per molecule. Screen numbers start at 1, so the script's matrix has one column
      // more than the highest number and column 0 stays zero.
      for (int32_t k = 0; k < n; ++k) std::fprintf(f, "%d ", p[k]);
      std::fprintf(f, "\n");
    }
    // Closing flushes the buffer, which must happen before Python opens the file.
    std::fclose(f);
  }
  // Rows are scaled to length 1, so x @ x.T holds the cosines. The trace takes out each molecule's
  // cosine with itself, and the rest is averaged over n * (n - 1) ordered pairs, so at least two
  // molecules are needed.
  return std::stod(
      PythonOutput("import sys, numpy as np\n"
                   "rows = [list(map(int, l.split())) for l in open(sys.argv[1])]\n"
                   "x = np.zeros((len(rows), max(max(r) for r in rows) + 1))\n"
                   "for i, r in enumerate(rows): x[i, r] = 1\n"
                   "x /= np.sqrt(x.sum(axis=1))[:, None]\n"
                   "g = x @ x.T\n"
                   "n = len(rows)\n"
                   "print(repr(1 - (g.sum() - np.trace(g)) / (n * (n - 1))))\n",
                   path));
}

TEST(DiversityCalculations, DiversityIsOneMinusTheMeanCosineOfNumPy) {
  const auto all = NciStructures(1000);
  // The fixed seed makes each run draw the same subsets.
  std::mt19937 random(157);
  for (const size_t size : {2u, 30u, 400u}) {
    std::vector<TRealStructure> subset;
    std::sample(all.begin(), all.end(), std::back_inserter(subset), size, random);
    const auto d = CandidatesOf(subset);
    d->CalculateFullCentroid();
    EXPECT_NEAR(d->Diversity(), NumPyDiversity(*d), 1e-5) << size;
  }
}

// Each molecule has 6 screens, and molecule 2 shares two of them with each twin, a cosine of 1/3.
// Its sum with the others is 2/3 against 4/3 for a twin, so it goes first. The curve then falls
// from 1 to 2/3 and, with both twins in, to 4/9.
TEST(MatrixMaximization, PicksTheOddMoleculeFirstThenATwin) {
  TDiversityCalculations d(nullptr, false, 3);
  const TCodes twin{{1, 1}, {2, 2}, {3, 3}};
  AddCodes(d, twin, 1);
  AddCodes(d, {{1, 1}, {4, 4}, {5, 5}}, 2);
  AddCodes(d, twin, 3);
  std::vector<int32_t> picked;
  d.SetOnCompoundSelection([&](TObject*, int32_t m, bool&) { picked.push_back(m); });
  d.SetInitiallySelected(0);
  d.PrepareInitialSelection(false);
  auto list = Records(3);
  TFloatListar curve(0);
  ASSERT_TRUE(d.MatrixMaximization(list.get(), &curve));
  EXPECT_EQ(ListOf(*list)[0], 2);
  EXPECT_TRUE(ListOf(*list)[1] == 1 || ListOf(*list)[1] == 3);
  // The event must report the molecules in the same order as the list returns them.
  EXPECT_EQ(picked, ListOf(*list));
  ASSERT_EQ(curve.MaxIndex(), 3u);
  EXPECT_EQ(curve.Data(1), 1.0f);
  EXPECT_LT(curve.Data(3), curve.Data(2));
}

// Molecule 10 is the reference, and both candidates have a sum of 0 with it. The list holds record
// numbers, so the result shows that 30 has moved ahead of 20.
TEST(MatrixMaximization, EqualSumsGoToTheMoleculeWithMoreScreens) {
  TDiversityCalculations d(nullptr, false, 3);
  AddCodes(d, {{1, 1}}, 10, true);
  AddCodes(d, {{2, 1}}, 20);
  AddCodes(d, {{3, 1}, {3, 2}}, 30);  // three screens against two, both unrelated to the reference
  d.PrepareInitialSelection(false);
  auto list = std::make_unique<TInt32List>();
  list->Add(20);
  list->Add(30);
  TFloatListar curve(0);
  ASSERT_TRUE(d.MatrixMaximization(list.get(), &curve));
  EXPECT_EQ(ListOf(*list), (std::vector<int32_t>{30, 20}));
  ASSERT_EQ(curve.MaxIndex(), 2u);
  EXPECT_NEAR(curve.Data(1), 1.0, 1e-6);
  EXPECT_NEAR(curve.Data(2), 1.0, 1e-6);
}

TEST(MatrixMaximization, TheCurveStartsWithTheReferenceSetsDiversity) {
  for (const int32_t references : {1, 3}) {
    TDiversityCalculations d(nullptr, false, 3);
    for (int32_t k = 1; k <= references; ++k) AddCodes(d, {{1, k}}, k, true);
    AddCodes(d, {{5, 1}}, 10);
    AddCodes(d, {{6, 1}}, 11);
    d.PrepareInitialSelection(false);
    auto list = std::make_unique<TInt32List>();
    list->Add(10);
    list->Add(11);
    TFloatListar curve(0);
    ASSERT_TRUE(d.MatrixMaximization(list.get(), &curve));
    // The caller's curve has entries for the two candidates only. The object's own curve also
    // covers the reference set, whose diversity fills each of its first entries: 1 for a single
    // reference, 0.5 for three that share one of two screens.
    EXPECT_EQ(curve.MaxIndex(), 2u);
    for (int32_t k = 1; k <= references; ++k)
      EXPECT_NEAR(d.DiversityCurve().Data(static_cast<uint32_t>(k)), references == 1 ? 1.0 : 0.5, 1e-6)
          << references;
  }
}

// The sum of molecule m's cosine indices with a vector, as the object computes it.
float Sum(const TDiversityCalculations& D, const std::vector<float>& V, int32_t M) {
  const int32_t* p;
  const int32_t n = D.GetNumberOfScreens(M, p);
  // Adds up in double, multiplies by the weight once and rounds at the end. ExpectGreedy compares
  // these results exactly, so the order of operations matters.
  double s = 0;
  for (int32_t k = 0; k < n; ++k) s += V[static_cast<size_t>(p[k] - 1)];
  return static_cast<float>(s * D.Weight(M));
}

// V holds for each screen the summed weights of the molecules in the set. Sign 1 puts a molecule
// in and -1 takes it out.
void Add(const TDiversityCalculations& D, std::vector<float>& V, int32_t M, float Sign) {
  const int32_t* p;
  const int32_t n = D.GetNumberOfScreens(M, p);
  for (int32_t k = 0; k < n; ++k) V[static_cast<size_t>(p[k] - 1)] += Sign * D.Weight(M);
}

// v(m) . V without m's own contribution, as the object computes it.
double Rest(const TDiversityCalculations& D, const std::vector<float>& V, int32_t M) {
  const int32_t* p;
  const int32_t n = D.GetNumberOfScreens(M, p);
  const double w = D.Weight(M);
  double s = 0;
  // Molecule M itself contributed w at each of its screens, so taking w off each entry removes its
  // cosine with itself, which is 1. V must therefore contain M.
  for (int32_t k = 0; k < n; ++k) s += V[static_cast<size_t>(p[k] - 1)] - w;
  return s * w;
}

// The squared length of V is K plus the cosines of all ordered pairs, so no pair has to be
// visited. Three molecules with cosines of 0.5 give s = 3 + 6 * 0.5 = 6 and (3 - 6 / 3) / 2 = 0.5.
// A set of one or none counts as 1.
float Diversity(const std::vector<float>& V, int32_t K) {
  double s = 0;
  for (const float x : V) s += static_cast<double>(x) * x;
  return K <= 1 ? 1.0f : static_cast<float>((K - s / K) / (K - 1));
}

// A plain greedy reference that evaluates every remaining candidate at every step: each step of
// Order (molecule numbers, in the order of selection or of removal) must take a candidate whose sum
// is the extreme one (an exact tie may go either way), and the curve must hold the diversity of
// each prefix of the result.
void ExpectGreedy(const TDiversityCalculations& D, const std::vector<int32_t>& Order,
                  const TFloatListar& Curve, bool Maximization) {
  const int32_t n = D.NMolecules();
  std::vector<float> v(static_cast<size_t>(D.NScreens()), 0.0f);
  // Both orders begin with the whole collection: elimination goes on from here, while maximization
  // needs it just for its first pick.
  for (int32_t m = 1; m <= n; ++m) Add(D, v, m, 1);
  if (Maximization) {
    // The first pick: the smallest sum of cosines with all others.
    double least = 1e20;
    for (int32_t m = 1; m <= n; ++m) least = std::min(least, Rest(D, v, m));
    ASSERT_EQ(Rest(D, v, Order[0]), least);
    // From the second pick on, candidates are measured against the molecules already picked, so
    // the vector starts again from nothing.
    std::fill(v.begin(), v.end(), 0.0f);
  }
  std::vector<bool> done(static_cast<size_t>(n) + 1, false);
  for (size_t step = 0; step < Order.size(); ++step) {
    const int32_t pick = Order[step];
    ASSERT_FALSE(done[static_cast<size_t>(pick)]);
    // The first pick of a maximization was checked above with Rest. An elimination has no such
    // special first step.
    if (step > 0 || !Maximization) {
      // Sums of cosines are never negative here, so 0 is a valid start for the maximum and 1e20
      // lies far above the sums that occur.
      float extreme = Maximization ? 1e20f : 0.0f;
      for (int32_t m = 1; m <= n; ++m)
        if (!done[static_cast<size_t>(m)])
          extreme = Maximization ? std::min(extreme, Sum(D, v, m)) : std::max(extreme, Sum(D, v, m));
      ASSERT_EQ(Sum(D, v, pick), extreme) << "step " << step;
    }
    // The size of the subset to which the curve entry belongs: picks so far including this one, or
    // molecules left before this one is removed.
    const int32_t k = Maximization ? static_cast<int32_t>(step) + 1 : n - static_cast<int32_t>(step);
    // An elimination compares before the pick is taken out, because entry k describes the set that
    // still contains it. A maximization compares after adding it. Moving either check across the
    // Add below would test the wrong size.
    if (!Maximization) {
      ASSERT_EQ(Curve.Data(static_cast<uint32_t>(k)), std::min(1.0f, Diversity(v, k))) << k;
    }
    done[static_cast<size_t>(pick)] = true;
    Add(D, v, pick, Maximization ? 1 : -1);
    if (Maximization) {
      ASSERT_EQ(Curve.Data(static_cast<uint32_t>(k)), Diversity(v, k)) << k;
    }
  }
}

TEST(DiversityOrders, EqualPlainGreedyReferencesOnRealMolecules) {
  const auto structures = NciStructures(3000);
  const int32_t n = static_cast<int32_t>(structures.size());
  {
    const auto d = CandidatesOf(structures);
    d->PrepareInitialSelection(false);
    auto list = Records(n);
    TFloatListar curve(0);
    ASSERT_TRUE(d->MatrixMaximization(list.get(), &curve));
    const auto order = ListOf(*list);
    // As many different numbers as molecules means that each appears exactly once.
    ASSERT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), static_cast<size_t>(n));
    ExpectGreedy(*d, order, curve, true);
  }
  {
    const auto d = CandidatesOf(structures);
    d->PrepareInitialSelection(true);
    auto list = Records(n);
    TFloatListar curve(0);
    ASSERT_TRUE(d->StepwiseElimination(list.get(), &curve));
    auto order = ListOf(*list);
    ASSERT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), static_cast<size_t>(n));
    // StepwiseElimination returns the molecule kept longest first and the one removed first last.
    std::reverse(order.begin(), order.end());  // the removal order
    ExpectGreedy(*d, order, curve, false);
  }
}

// Each molecule has 4 screens, and molecule 2 shares two with each twin. With its own cosine
// included a twin sums to 1 + 1 + 0.5 = 2.5 against 2 for molecule 2, so a twin is removed first
// and ends up last in the list.
TEST(StepwiseElimination, RemovesADuplicateBeforeAUniqueMolecule) {
  TDiversityCalculations d(nullptr, false, 3);
  const TCodes twin{{1, 1}, {2, 2}};
  AddCodes(d, twin, 1);
  AddCodes(d, {{1, 1}, {3, 3}}, 2);
  AddCodes(d, twin, 3);
  d.PrepareInitialSelection(true);
  auto list = Records(3);
  TFloatListar curve(0);
  ASSERT_TRUE(d.StepwiseElimination(list.get(), &curve));
  const auto order = ListOf(*list);
  EXPECT_TRUE(order[2] == 1 || order[2] == 3);
  EXPECT_EQ(curve.Data(1), 1.0f);
}

TEST(StepwiseElimination, StraightensTheStartOfALongCurve) {
  std::mt19937 random(25);
  // 25,000 molecules in 1,000 families: three codes of the family's own and one of a few shared
  // first parts, so that the last molecules left still share screens.
  std::uniform_int_distribution<int32_t> family(0, 999), code(1, 3), shared(1, 4);
  TDiversityCalculations d(nullptr, false, 25000);
  for (int32_t m = 1; m <= 25000; ++m) {
    // Families start at 10, 110, 210 and so on and use three first parts each, so they meet
    // neither one another nor the shared parts 1 to 4.
    const int32_t f = 10 + 100 * family(random);
    AddCodes(d, {{f, code(random)}, {f + 1, code(random)}, {f + 2, code(random)}, {shared(random), 0}}, m);
  }
  ASSERT_EQ(d.NMolecules(), 25000);
  d.PrepareInitialSelection(true);
  auto list = Records(d.NMolecules());
  TFloatListar curve(0);
  ASSERT_TRUE(d.StepwiseElimination(list.get(), &curve));
  // Entries 2 and 3 must lie on the straight line from 1 at size 1 to r at size 4. With r = 0.7
  // they would be 0.9 and 0.8.
  const double r = curve.Data(4);
  EXPECT_LT(r, 1.0);
  EXPECT_EQ(curve.Data(1), 1.0f);
  EXPECT_FLOAT_EQ(curve.Data(2), static_cast<float>(1 - (1 - r) / 3));
  EXPECT_FLOAT_EQ(curve.Data(3), static_cast<float>(1 - (1 - r) * 2 / 3));
}

TEST(DiversityOrders, CancelsStopTheRun) {
  const auto structures = NciStructures(300);
  const int32_t n = static_cast<int32_t>(structures.size());
  // The complete order is kept, as the cancelled run further down must give its beginning.
  auto full = Records(n);
  {
    const auto d = CandidatesOf(structures);
    d->PrepareInitialSelection(false);
    TFloatListar curve(0);
    ASSERT_TRUE(d->MatrixMaximization(full.get(), &curve));
  }
  {
    // From OnCompoundSelection: both lists stay as they were.
    const auto d = CandidatesOf(structures);
    int32_t picks = 0;
    d->SetOnCompoundSelection([&](TObject*, int32_t, bool& cancel) { cancel = ++picks == 4; });
    d->PrepareInitialSelection(false);
    auto list = Records(n);
    // The curve starts with 7 entries so that a run which cleared or refilled it would show.
    TFloatListar curve(7);
    EXPECT_FALSE(d->MatrixMaximization(list.get(), &curve));
    EXPECT_EQ(ListOf(*list), ListOf(*Records(n)));
    EXPECT_EQ(curve.MaxIndex(), 7u);
  }
  {
    // From OnProgress: the molecules selected so far.
    const auto d = CandidatesOf(structures);
    d->SetOnProgress([&](TObject*, int32_t total, int32_t current, bool& cancel) {
      EXPECT_EQ(total, n);
      cancel = current == 5;
    });
    d->PrepareInitialSelection(false);
    auto list = Records(n);
    TFloatListar curve(0);
    EXPECT_FALSE(d->MatrixMaximization(list.get(), &curve));
    const auto first = ListOf(*full);
    EXPECT_EQ(ListOf(*list), std::vector<int32_t>(first.begin(), first.begin() + 5));
    EXPECT_EQ(curve.MaxIndex(), 5u);
  }
  {
    // A cancelled elimination leaves the list as it was, unlike the maximization above, which
    // returns its first five picks.
    const auto d = CandidatesOf(structures);
    d->SetOnProgress([&](TObject*, int32_t, int32_t current, bool& cancel) { cancel = current == 5; });
    d->PrepareInitialSelection(true);
    auto list = Records(n);
    TFloatListar curve(0);
    EXPECT_FALSE(d->StepwiseElimination(list.get(), &curve));
    EXPECT_EQ(ListOf(*list), ListOf(*Records(n)));
  }
}

// The exception keeps its type, and its message gets the number of the step at which the event was
// raised.
TEST(PrepareInitialSelection, AFailingStepNamesItsNumber) {
  TDiversityCalculations d(nullptr, false, 3);
  AddCodes(d, {{1, 1}}, 1);
  AddCodes(d, {{2, 1}}, 2);
  d.SetOnCompoundSelection([](TObject*, int32_t, bool&) { throw EAbort("stopped"); });
  try {
    d.PrepareInitialSelection(false);
    ADD_FAILURE() << "no exception";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "stopped 8");
  }
}

TEST(DiversityCalculations, PoolsGetTheirWeightsAndCopiesKeepTheScreens) {
  TDiversityCalculations d(nullptr, false, 3);
  AddCodes(d, {{1, 1}}, 1);
  AddCodes(d, {{2, 1}}, 2);
  AddCodes(d, {{3, 1}, {4, 1}}, 3);
  TInt32List plates;
  // Molecules 1 and 2 go into one pool and molecule 3 into another. Each pool then has 4 screens
  // and a weight of 1 / sqrt(4) = 0.5.
  for (int32_t p : {1, 1, 2}) plates.Add(p);
  ASSERT_TRUE(d.CombineMolecules(plates));
  ASSERT_EQ(d.NMolecules(), 2);
  EXPECT_FLOAT_EQ(d.Weight(1), 0.5f);
  EXPECT_FLOAT_EQ(d.Weight(2), 0.5f);
  const auto copy = TDiversityCalculations::CreateFromDivObject(d);
  EXPECT_EQ(copy->ScreenCodesList(), d.ScreenCodesList());
  EXPECT_TRUE(copy->IsExternal());
  TInt32List which;
  which.Add(2);
  // Takes only the second pool over from d. Compared with itself, it shares all of its 4 screens.
  copy->PrepareFromCompoundList(d, which);
  ASSERT_EQ(copy->NMolecules(), 1);
  EXPECT_EQ(copy->InitiallySelected(), 0);
  int32_t na, nb, common;
  copy->GetNumberOfCommonBits(1, 1, na, nb, common);
  EXPECT_EQ(common, 4);
  EXPECT_FLOAT_EQ(copy->Weight(1), 0.5f);
}

// RDKit's mean pairwise Tanimoto of Morgan fingerprints (radius 2) over our picks, over 20 random
// subsets of the same size, and over the subset of its own MaxMinPicker.
TEST(MatrixMaximization, PicksASubsetLessSimilarByRDKitThanRandomOnes) {
  // The first 2,000 structures that RDKit reads as well.
  const auto sample = NciStructures(2100);
  const ScratchFolder dir;
  const AnsiString path = dir.Name("structures.txt");
  // Writes one structure per line and then a line with "#" and the picks, lowered by 1 for
  // Python's counting from 0. The final newline makes split return an empty last element, so the
  // scripts find the picks at -2 and the structures before them.
  const auto write = [&](const std::vector<TRealStructure>& Structures, const std::vector<int32_t>& Picks) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (const auto& s : Structures) std::fprintf(f, "%s\n", s.Smiles.c_str());
    std::fprintf(f, "#");
    for (const int32_t r : Picks) std::fprintf(f, " %d", r - 1);
    std::fprintf(f, "\n");
    std::fclose(f);
  };
  write(sample, {});
  std::istringstream readable(
      PythonOutput("import sys\n"
                   "from rdkit import Chem, RDLogger\n"
                   "RDLogger.DisableLog('rdApp.*')\n"
                   "for s in open(sys.argv[1]).read().split('\\n')[:-2]:\n"
                   "    print(0 if Chem.MolFromSmiles(s) is None else 1)\n",
                   path));
  std::vector<TRealStructure> structures;
  // The script prints one flag per line in the order of the sample, so reading the flags in step
  // with the structures keeps them matched.
  for (const auto& s : sample) {
    int flag = 0;
    readable >> flag;
    if (flag && structures.size() < 2000) structures.push_back(s);
  }
  ASSERT_EQ(structures.size(), 2000u);
  const auto d = CandidatesOf(structures);
  d->PrepareInitialSelection(false);
  auto list = Records(static_cast<int32_t>(structures.size()));
  // Cancelling at 100 ends the run with just the picks made so far in the list, so the call
  // returns false and its result is not tested.
  d->SetOnProgress([](TObject*, int32_t, int32_t current, bool& cancel) { cancel = current == 100; });
  TFloatListar curve(0);
  d->MatrixMaximization(list.get(), &curve);
  ASSERT_EQ(list->Count(), 100);
  write(structures, ListOf(*list));
  std::istringstream out(PythonOutput(
      "import sys, random\n"
      "from rdkit import Chem, DataStructs, RDLogger\n"
      "from rdkit.Chem import AllChem\n"
      "from rdkit.SimDivFilters import rdSimDivPickers\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "lines = open(sys.argv[1]).read().split('\\n')\n"
      "picks = list(map(int, lines[-2].split()[1:]))\n"
      "fps = [AllChem.GetMorganFingerprintAsBitVect(Chem.MolFromSmiles(s), 2, nBits=2048) for s in "
      "lines[:-2]]\n"
      "def mean(idx):\n"
      "    s = [DataStructs.TanimotoSimilarity(fps[i], fps[j]) for a, i in enumerate(idx) for j in idx[a + "
      "1:]]\n"
      "    return sum(s) / len(s)\n"
      "rng = random.Random(157)\n"
      "rand = sum(mean(rng.sample(range(len(fps)), 100)) for _ in range(20)) / 20\n"
      "maxmin = list(rdSimDivPickers.MaxMinPicker().LazyBitVectorPick(fps, len(fps), 100, seed=157))\n"
      "print(mean(picks), rand, mean(maxmin))\n",
      path));
  // Starting from 0 lets the first expectation below fail when the script printed nothing that can
  // be read. The MaxMinPicker's mean is printed for comparison but not tested.
  double ours = 0, random = 0, maxmin = 0;
  out >> ours >> random >> maxmin;
  std::printf(
      "mean pairwise Tanimoto (RDKit Morgan r=2) of 100 of 2,000: ours %.4f, random %.4f, MaxMinPicker "
      "%.4f\n",
      ours, random, maxmin);
  EXPECT_GT(ours, 0);
  EXPECT_LT(ours, random);
}

}  // namespace
