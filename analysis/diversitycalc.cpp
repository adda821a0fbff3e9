#include "analysis/diversitycalc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The 128th step refreshes every stored sum; the last 100 candidates are always evaluated in full.
constexpr int32_t RefreshSteps = 128;
constexpr int32_t FullRange = 100;

float* Floats(TFloatListar& List) {
  return reinterpret_cast<float*>(List.Memory());
}
const float* Floats(const TFloatListar& List) {
  return reinterpret_cast<const float*>(List.Memory());
}

void Resize(TVirtArray& List, uint32_t Count) {
  List.ReDim(Count);
  if (List.MemSize() > 0) std::memset(List.Memory(), 0, List.MemSize());
}

}  // namespace

TDiversityCalculations::TDiversityCalculations(TNonreallocateSelect* AExternalList, bool AUniqueStructures,
                                               int32_t ANStructures)
    : TDiversityObject(AExternalList, AUniqueStructures, ANStructures) {}

std::unique_ptr<TDiversityCalculations> TDiversityCalculations::CreateFromDivObject(
    const TDiversityObject& AExternalObject) {
  return std::make_unique<TDiversityCalculations>(AExternalObject.ScreenCodesList(), false,
                                                  AExternalObject.NMolecules());
}

void TDiversityCalculations::SetWeight(int32_t Molecule) {
  const uint32_t m = static_cast<uint32_t>(Molecule);
  if (m > FWeights.MaxIndex()) FWeights.ReDim(FWeights.MaxIndex() + m / 8 + 100);
  const int32_t n = CountOf(Molecule);
  FWeights.PutData(m, n > 0 ? static_cast<float>(1 / std::sqrt(static_cast<double>(n))) : 0.0f);
}

void TDiversityCalculations::PrepareFromCompoundList(const TDiversityObject& AExternalObject,
                                                     const TInt32List& ACompoundList) {
  ClearMolecules();
  FUniqueList.Clear();
  for (int32_t k = 0; k < ACompoundList.Count(); ++k) {
    const int32_t m = ACompoundList.getAsLongint(k);
    if (m < 1 || m > AExternalObject.NMolecules()) continue;
    const int32_t* screens = nullptr;
    const int32_t n = AExternalObject.GetNumberOfScreens(m, screens);
    AppendMolecule(screens, n);
    SetWeight(FNMolecules);
  }
  FNInitiallySelected = 0;
}

bool TDiversityCalculations::AddMolecularScreens(int32_t RecordNo, const void* StructureKey, int32_t Reserved,
                                                 int32_t NCodes, const void* Codes, bool IsReference,
                                                 int32_t& NScreens, bool& NewScreen) {
  if (!TDiversityObject::AddMolecularScreens(RecordNo, StructureKey, Reserved, NCodes, Codes, IsReference,
                                             NScreens, NewScreen))
    return false;
  SetWeight(FNMolecules);
  return true;
}

bool TDiversityCalculations::CombineMolecules(const TInt32List& APlateNumbers) {
  if (!TDiversityObject::CombineMolecules(APlateNumbers)) return false;
  for (int32_t m = 1; m <= FNMolecules; ++m) SetWeight(m);
  return true;
}

void TDiversityCalculations::LoadFromStream(TStream& FS) {
  TDiversityObject::LoadFromStream(FS);
  for (int32_t m = 1; m <= FNMolecules; ++m) SetWeight(m);
}

double TDiversityCalculations::DotProduct(const TFloatListar& A, const TFloatListar& B) const {
  const uint32_t n = std::min({static_cast<uint32_t>(NScreens()), A.MaxIndex(), B.MaxIndex()});
  const float *a = Floats(A), *b = Floats(B);
  double sum = 0;
  for (uint32_t s = 0; s < n; ++s) sum += static_cast<double>(a[s]) * b[s];
  return sum;
}

void TDiversityCalculations::AddMoleculeToVector(TFloatListar& List, int32_t Molecule, bool Subtract) const {
  const float w = Subtract ? -Weight(Molecule) : Weight(Molecule);
  float* list = Floats(List);
  const int32_t* s = ScreensOf(Molecule);
  for (int32_t k = 0, n = CountOf(Molecule); k < n; ++k) list[s[k] - 1] += w;
}

double TDiversityCalculations::MoleculeDotRest(const TFloatListar& List, int32_t Molecule) const {
  const float* list = Floats(List);
  const double w = Weight(Molecule);
  const int32_t* s = ScreensOf(Molecule);
  double sum = 0;
  for (int32_t k = 0, n = CountOf(Molecule); k < n; ++k) sum += list[s[k] - 1] - w;
  return sum * w;
}

float TDiversityCalculations::SetDiversity(const TFloatListar& Sum, int32_t K) const {
  if (K <= 1) return 1.0f;
  const double s = DotProduct(Sum, Sum);
  return static_cast<float>((K - s / K) / (K - 1));
}

void TDiversityCalculations::CalculateFullCentroid() {
  Resize(FFullCentroid, static_cast<uint32_t>(NScreens()));
  for (int32_t m = 1; m <= FNMolecules; ++m) AddMoleculeToVector(FFullCentroid, m, false);
  const int32_t n = FNMolecules;
  if (n == 0) {
    FDiversity = -1;
    return;
  }
  const double s = DotProduct(FFullCentroid, FFullCentroid);
  FDiversity = n - s / n;
  if (n > 1) FDiversity /= n - 1;
}

float TDiversityCalculations::CalculateSimilarity(const TVirtArray& ScreenList) {
  if (FNMolecules == 0 || ScreenList.ItemSize() < 8) return 0;
  std::vector<int32_t> hits;
  CollectScreens(static_cast<int32_t>(ScreenList.MaxIndex()), ScreenList.Memory(), true, hits, nullptr);
  if (hits.empty()) return 0;
  const float* centroid = Floats(FFullCentroid);
  double sum = 0;
  for (const int32_t s : hits)
    if (static_cast<uint32_t>(s) <= FFullCentroid.MaxIndex()) sum += centroid[s - 1];
  const double w = static_cast<float>(1 / std::sqrt(static_cast<double>(hits.size())));
  return static_cast<float>(sum * w / FNMolecules);
}

// The lists that the selection reads at every step, as plain arrays (1-based numbers).
struct TSelectionArrays {
  const int32_t* Addresses;
  const int32_t* Screens;
  const float* Weights;
  int32_t* Enumerator;
  float* Matrix;
  // Per molecule: its last computed sum, a bound at least as tight as the stored value.
  float* Bound;

  double Dot(const float* List, int32_t M) const {
    const int32_t* s = Screens + Addresses[M - 1] - 1;
    const int32_t* end = Screens + Addresses[M] - 1;
    double sum = 0;
    for (; s < end; ++s) sum += List[*s - 1];
    return sum * Weights[M - 1];
  }
  int32_t At(int32_t Position) const { return Enumerator[Position - 1]; }
  int32_t Count(int32_t M) const { return Addresses[M] - Addresses[M - 1]; }
  float Sum(const float* List, int32_t Position) const { return static_cast<float>(Dot(List, At(Position))); }
  float& Stored(int32_t Position) const { return Matrix[At(Position) - 1]; }
  void Store(const float* List, int32_t First, int32_t Last) const {
    for (int32_t p = First; p <= Last; ++p) Stored(p) = Bound[At(p) - 1] = Sum(List, p);
  }
  // The current sum at a position, which also becomes its molecule's bound.
  float Evaluate(const float* List, int32_t Position) const {
    return Bound[At(Position) - 1] = Sum(List, Position);
  }
  // Each position keeps its stored value: the molecules swap places and values.
  void Swap(int32_t P1, int32_t P2) const {
    std::swap(Stored(P1), Stored(P2));
    std::swap(Enumerator[P1 - 1], Enumerator[P2 - 1]);
  }

  // Quicksort of positions First .. Last by their stored values, ascending, the middle position's
  // value as the pivot; the smaller part recursively, the larger one in the loop.
  void SortByMatrix(int32_t First, int32_t Last) const {
    while (First < Last) {
      int32_t i = First, j = Last;
      const float x = Stored((First + Last) / 2);
      do {
        while (Stored(i) < x) ++i;
        while (x < Stored(j)) --j;
        if (i <= j) {
          std::swap(Enumerator[i - 1], Enumerator[j - 1]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - First < Last - i) {
        SortByMatrix(First, j);
        First = i;
      } else {
        SortByMatrix(i, Last);
        Last = j;
      }
    }
  }

  // On positions Lo .. Hi sorted by their stored values: with Upper the first position past the
  // bisection point whose value exceeds X (or Hi), else the last one before it whose value is
  // below X (or Lo).
  int32_t FindMatrixBound(int32_t Lo, int32_t Hi, float X, bool Upper) const {
    int32_t lo = Lo, hi = Hi, mid;
    for (;;) {
      mid = (lo + hi) / 2;
      const float v = Stored(mid);
      if (v == X || hi - lo <= 2) break;
      (v < X ? lo : hi) = mid;
    }
    if (Upper)
      while (mid < Hi && Stored(mid) <= X) ++mid;
    else
      while (mid > Lo && Stored(mid) >= X) --mid;
    return mid;
  }
};

TSelectionArrays TDiversityCalculations::Arrays() {
  return {reinterpret_cast<const int32_t*>(FScreenAddresses->Memory()),
          reinterpret_cast<const int32_t*>(FScreenList->Memory()),
          Floats(FWeights),
          reinterpret_cast<int32_t*>(FEnumerator.Memory()),
          Floats(FMatrix),
          Floats(FBound)};
}

void TDiversityCalculations::Select(int32_t Molecule, int32_t Rank) {
  FSelectionOrder.PutData(static_cast<uint32_t>(Molecule), Rank);
  AddMoleculeToVector(FSelectedVector, Molecule, false);
  AddMoleculeToVector(FFullCentroid, Molecule, true);
}

void TDiversityCalculations::PrepareInitialSelection(bool IsStepwiseElimination) {
  int step = 0;
  try {
    step = 1;
    const uint32_t n = static_cast<uint32_t>(FNMolecules);
    const uint32_t screens = static_cast<uint32_t>(NScreens());
    Resize(FDiversityCurve, n);
    Resize(FSelectionOrder, n);
    Resize(FEnumerator, n);
    for (uint32_t p = 1; p <= n; ++p) FEnumerator.PutData(p, static_cast<int32_t>(p));
    Resize(FMatrix, n);
    Resize(FBound, n);
    Resize(FFullCentroid, screens);
    Resize(FSelectedVector, screens);
    step = 2;
    CalculateFullCentroid();
    step = 4;
    const int32_t k = FNInitiallySelected;
    FNSelected = 0;
    if (k > 0) {
      for (int32_t r = 1; r <= k; ++r) {
        AddMoleculeToVector(FSelectedVector, r, false);
        if (!IsStepwiseElimination) AddMoleculeToVector(FFullCentroid, r, true);
        FSelectionOrder.PutData(static_cast<uint32_t>(r), r);
      }
      const float d = SetDiversity(FSelectedVector, k);
      for (int32_t r = 1; r <= k; ++r) FDiversityCurve.PutData(static_cast<uint32_t>(r), d);
      FNSelected = k;
    } else if (!IsStepwiseElimination && FNMolecules > 0) {
      step = 5;
      // The first pick: the smallest sum of cosine indices to all other molecules.
      double least = 1e20;
      int32_t pick = 0;
      for (int32_t m = 1; m <= FNMolecules; ++m) {
        const double rest = MoleculeDotRest(FFullCentroid, m);
        if (rest < least) {
          least = rest;
          pick = m;
        }
      }
      step = 6;
      FDiversityCurve.PutData(1, 1.0f);
      FNSelected = 1;
      step = 7;
      Resize(FSelectedVector, screens);
      Select(pick, 1);
      Arrays().Swap(1, pick);
      step = 8;
      bool cancel = false;
      if (FOnCompoundSelection) FOnCompoundSelection(this, pick, cancel);
    }
    step = 9;
    const TSelectionArrays a = Arrays();
    a.Store(Floats(FSelectedVector), FNSelected + 1, FNMolecules);
    step = 10;
    a.SortByMatrix(FNSelected + 1, FNMolecules);
  } catch (Exception& e) {
    e.SetMessage(e.Message() + " " + std::to_string(step));
    throw;
  }
}

bool TDiversityCalculations::MatrixMaximization(TInt32List* CompoundList, TFloatListar* DivCurve) {
  const int32_t k = std::max(FNInitiallySelected, 0);
  const int32_t n = FNMolecules;
  const TSelectionArrays a = Arrays();
  const float* selected = Floats(FSelectedVector);
  int32_t counter = 0;
  bool progressCancel = false, selectionCancel = false;
  for (;;) {
    ++counter;
    const int32_t first = FNSelected + 1;
    if (first > n) break;
    // The stored sums are lower bounds of the current ones (the selection only grows): beyond the
    // position where they exceed the first candidate's current sum nothing can be better.
    int32_t last = first;
    if (FNSelected >= n - FullRange) {
      last = n;
    } else if (counter < RefreshSteps) {
      last = a.FindMatrixBound(first, n, a.Evaluate(selected, first), true);
    } else {
      counter = 0;
      a.Store(selected, first, n);
      a.SortByMatrix(first, n);
    }
    // A molecule whose last computed sum is already above the best one cannot win or tie: its
    // sum is not computed again.
    int32_t best = first, bestScreens = a.Count(a.At(first));
    float bestSum = a.Evaluate(selected, first);
    for (int32_t p = first + 1; p <= last; ++p) {
      if (a.Bound[a.At(p) - 1] > bestSum) continue;
      const float sum = a.Evaluate(selected, p);
      if (sum < bestSum || (sum == bestSum && a.Count(a.At(p)) > bestScreens)) {
        best = p;
        bestSum = sum;
        bestScreens = a.Count(a.At(p));
      }
    }
    ++FNSelected;
    Select(a.At(best), FNSelected);
    FDiversityCurve.PutData(static_cast<uint32_t>(FNSelected), SetDiversity(FSelectedVector, FNSelected));
    a.Swap(FNSelected, best);
    if (FOnCompoundSelection) FOnCompoundSelection(this, a.At(FNSelected), selectionCancel);
    if (selectionCancel) break;
    if (FOnProgress) FOnProgress(this, n - k, FNSelected - k, progressCancel);
    if (progressCancel) break;
  }
  if (!selectionCancel && CompoundList && DivCurve) BuildResult(*CompoundList, *DivCurve, FNSelected - k);
  return !selectionCancel && !progressCancel;
}

bool TDiversityCalculations::StepwiseElimination(TInt32List* CompoundList, TFloatListar* DivCurve) {
  const int32_t k = std::max(FNInitiallySelected, 0);
  const int32_t s0 = FNSelected;
  const int32_t n = FNMolecules;
  const TSelectionArrays a = Arrays();
  const float* centroid = Floats(FFullCentroid);
  FNSelected = n;
  int32_t removed = 0, counter = 0;
  bool cancelled = false;
  a.Store(centroid, s0 + 1, n);
  a.SortByMatrix(s0 + 1, n);
  for (;;) {
    const int32_t hi = n - removed;
    if (hi <= s0) break;
    ++counter;
    // The stored sums are upper bounds here (the centroid only shrinks).
    int32_t start = s0 + 1;
    if (hi > s0 + FullRange) {
      if (counter < RefreshSteps) {
        start = a.FindMatrixBound(s0 + 1, hi, a.Evaluate(centroid, hi), false);
      } else {
        counter = 0;
        a.Store(centroid, s0 + 1, hi);
        a.SortByMatrix(s0 + 1, hi);
        start = hi;
      }
    }
    // The first position with the largest sum, found from the top down: a molecule whose last
    // computed sum is below the largest one so far cannot win.
    int32_t worst = 0;
    float worstSum = 0;
    for (int32_t p = hi; p >= start; --p) {
      if (a.Bound[a.At(p) - 1] < worstSum) continue;
      const float sum = a.Evaluate(centroid, p);
      if (sum > worstSum || (sum == worstSum && sum > 0)) {
        worst = p;
        worstSum = sum;
      }
    }
    if (worst == 0) break;
    ++removed;
    const int32_t out = a.At(worst);
    FSelectionOrder.PutData(static_cast<uint32_t>(out), FNSelected);
    FDiversityCurve.PutData(static_cast<uint32_t>(FNSelected),
                            std::min(1.0f, SetDiversity(FFullCentroid, FNSelected)));
    AddMoleculeToVector(FFullCentroid, out, true);
    a.Swap(FNSelected, worst);
    --FNSelected;
    if (FOnProgress) FOnProgress(this, n - k, n - FNSelected, cancelled);
    if (cancelled) break;
  }
  if (cancelled) return false;
  if (k == 0 && n > 0) {
    // The first entries of a long curve are straightened: the line from 1.0 to entry p.
    const int32_t p = std::min(n / 10000 + 2, n);
    const float r = FDiversityCurve.Data(static_cast<uint32_t>(p));
    FDiversityCurve.PutData(1, 1.0f);
    for (int32_t i = 2; i < p; ++i)
      FDiversityCurve.PutData(static_cast<uint32_t>(i),
                              static_cast<float>(1 - (1 - static_cast<double>(r)) * (i - 1) / (p - 1)));
    Resize(FSelectedVector, FSelectedVector.MaxIndex());
  }
  if (CompoundList && DivCurve) BuildResult(*CompoundList, *DivCurve, n - k);
  return true;
}

void TDiversityCalculations::BuildResult(TInt32List& CompoundList, TFloatListar& DivCurve,
                                         int32_t Count) const {
  const int32_t k = std::max(FNInitiallySelected, 0);
  std::vector<int32_t> order(static_cast<size_t>(std::max(Count, 0)), 0);
  for (int32_t m = k + 1; m <= FNMolecules; ++m) {
    const int32_t r = FSelectionOrder.Data(static_cast<uint32_t>(m)) - k;
    if (r >= 1 && r <= Count && m - k - 1 < CompoundList.Count())
      order[static_cast<size_t>(r - 1)] = CompoundList.getAsLongint(m - k - 1);
  }
  CompoundList.SetCount(Count);
  for (int32_t i = 0; i < Count; ++i) CompoundList.setAsLongint(i, order[static_cast<size_t>(i)]);
  DivCurve.ReDim(static_cast<uint32_t>(Count));
  for (int32_t i = 1; i <= Count; ++i)
    DivCurve.PutData(static_cast<uint32_t>(i), FDiversityCurve.Data(static_cast<uint32_t>(k + i)));
}

void TDiversityCalculations::ResortData() {
  if (FCodesList) FCodesList->ResortData();
  if (FStructureList) FStructureList->ResortData();
}
