#pragma once
// Diverse-subset selection over a diversity object. Molecule m is the vector over all screens with
// the value w(m) = 1 / sqrt(n(m)) at each of its n(m) screens, so that the dot product of two
// molecules is their cosine index. The diversity of k molecules with vector sum T is
// (k - |T|^2 / k) / (k - 1): 1 minus their mean pairwise cosine index. The two algorithms order
// the candidates so that every prefix of the order is as diverse as they can make it, and record
// the diversity of each prefix (the curve). Sums are taken in double precision, list values in
// single precision, ties broken by fixed rules, so that every run gives the same order.

#include <functional>
#include <memory>

#include "analysis/diversityobject.h"

struct TSelectionArrays;

using TOnCompoundSelection =
    std::function<void(TObject* Sender, int32_t CompoundNumber, bool& CancelSelection)>;

class TDiversityCalculations : public TDiversityObject {
 public:
  TDiversityCalculations(TNonreallocateSelect* AExternalList, bool AUniqueStructures, int32_t ANStructures);
  // An empty object sharing the other object's code dictionary, without a structure-key store.
  static std::unique_ptr<TDiversityCalculations> CreateFromDivObject(const TDiversityObject& AExternalObject);

  // The molecules become copies of the listed molecules (numbers) of the other object, in list
  // order, all candidates.
  void PrepareFromCompoundList(const TDiversityObject& AExternalObject, const TInt32List& ACompoundList);
  // Also keeps the weight of an added molecule.
  bool AddMolecularScreens(int32_t RecordNo, const void* StructureKey, int32_t Reserved, int32_t NCodes,
                           const void* Codes, bool IsReference, int32_t& NScreens, bool& NewScreen) override;
  // Also recomputes the weights of the pools.
  bool CombineMolecules(const TInt32List& APlateNumbers) override;
  // The stream form holds no weights: they are computed from the loaded screens.
  void LoadFromStream(TStream& FS) override;

  // The centroid of all molecules and Diversity (-1 without molecules).
  void CalculateFullCentroid();
  // The mean cosine index between an outside molecule (its code list) and all molecules; after
  // CalculateFullCentroid.
  float CalculateSimilarity(const TVirtArray& ScreenList);

  // Sets up the selection for MatrixMaximization, or with IsStepwiseElimination for
  // StepwiseElimination. A failing step's number ends the exception's message.
  void PrepareInitialSelection(bool IsStepwiseElimination);
  // Greedy max-min order: each pick is the candidate least similar to the selection so far.
  // CompoundList holds the candidates' record numbers in the order they were added; on success it
  // holds them in result order and DivCurve the diversity after each. False when cancelled: a
  // cancel through OnProgress still delivers the molecules picked so far, one through
  // OnCompoundSelection leaves both lists unchanged.
  bool MatrixMaximization(TInt32List* CompoundList, TFloatListar* DivCurve);
  // The reverse order: the most redundant molecule is removed first, the last one left ranks first.
  bool StepwiseElimination(TInt32List* CompoundList, TFloatListar* DivCurve);
  void ResortData();
  void ClearScreenMask() {}
  void SaveData() {}

  double Diversity() const { return FDiversity; }
  int32_t InitiallySelected() const { return FNInitiallySelected; }
  void SetInitiallySelected(int32_t v) { FNInitiallySelected = v; }
  int32_t ScreenCount() const { return NScreens(); }
  int32_t UsedScreens() const { return NScreens(); }
  const TOnCompoundSelection& OnCompoundSelection() const { return FOnCompoundSelection; }
  void SetOnCompoundSelection(TOnCompoundSelection e) { FOnCompoundSelection = std::move(e); }
  bool CanAddNewScreen() const { return FCanAddNewScreen; }
  void SetCanAddNewScreen(bool v) { FCanAddNewScreen = v; }
  bool NewScreensAdded() const { return false; }
  // Entry k: the diversity once k molecules (references included) are selected.
  const TFloatListar& DiversityCurve() const { return FDiversityCurve; }
  float Weight(int32_t Molecule) const { return FWeights.Data(static_cast<uint32_t>(Molecule)); }

 private:
  // The vector model (lists per screen, 1-based).
  double DotProduct(const TFloatListar& A, const TFloatListar& B) const;
  void AddMoleculeToVector(TFloatListar& List, int32_t Molecule, bool Subtract) const;
  // v(m) . List without m's own contribution.
  double MoleculeDotRest(const TFloatListar& List, int32_t Molecule) const;
  void SetWeight(int32_t Molecule);
  TSelectionArrays Arrays();
  // The diversity of K molecules whose vector sum is Sum.
  float SetDiversity(const TFloatListar& Sum, int32_t K) const;
  void Select(int32_t Molecule, int32_t Rank);
  // CompoundList and DivCurve from the ranks: K + 1 .. K + Count.
  void BuildResult(TInt32List& CompoundList, TFloatListar& DivCurve, int32_t Count) const;

  TFloatListar FWeights{100};
  TFloatListar FFullCentroid{0};
  TFloatListar FSelectedVector{0};
  TLongListar FEnumerator{0};
  TFloatListar FMatrix{0};
  // Per molecule: its last computed sum. A tighter bound than FMatrix, so that a step computes the
  // sums only of the molecules that may still win; the order stays the same.
  TFloatListar FBound{0};
  double FDiversity = -1;
  TFloatListar FDiversityCurve{0};
  TLongListar FSelectionOrder{0};
  int32_t FNSelected = 0;
  TOnCompoundSelection FOnCompoundSelection;
  bool FCanAddNewScreen = false;
};
