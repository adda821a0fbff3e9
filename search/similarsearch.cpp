// The similarity search: a score from the structure codes that the record's structure shares with
// the query.

#include <cmath>

#include "analysis/commoncodes.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "engine/indexquery.h"
#include "records/fullentrycontent.h"
#include "search/structuresearch.h"
#include "search/structurevalues.h"

TSimilarStructureSearch::TSimilarStructureSearch(const TSingleBase* SB)
    : TSearchObject(SB, TSearchKind::SimilarStructure) {}

TSimilarStructureSearch::~TSimilarStructureSearch() = default;

int32_t TSimilarStructureSearch::SetQuery(TSimpleMolecule* QMol, float AMinSimilarity, float AMaxSimilarity,
                                          bool AIsTanimoto) {
  FMinSimilarity = AMinSimilarity;
  FMaxSimilarity = AMaxSimilarity;
  FisTanimoto = AIsTanimoto;
  // Made at the first query and reused by later ones; while it is nil, ExecuteSearch finds nothing
  // and FillIndexQuery sets only the kind.
  if (!FEMol) FEMol = std::make_unique<TEditedMolecule>();
  // An earlier query's codes must not outlive it.
  FEMol->FragmentCodeList()->ReDim(0);
  if (QMol != nullptr && QMol->FAtom->NAtoms() > 0) {
    QMol->DefineConn();
    FEMol->CalculateAllIndeces(*QMol);
    // The index pass compares these with the records' screens; the computation leaves them in QMol.
    for (int k = 1; k <= 5; ++k) FEMol->SetScreens(k, QMol->Screens(k));
  }
  FXII = 0;
  return 0;
}

// Turns the counts a, b and c from CountCommonCodes into a score on a logarithmic scale. With a =
// b = 10 and c = 5, Tanimoto gives raw = 99 * 5 / 15 = 33 and a score near 76.6; a = b = c gives
// raw 99 and score 100.
float TSimilarStructureSearch::Score(const TSimpleMolecule& S) {
  const TVirtArray& query = *FEMol->FragmentCodeList();
  int32_t a, b, c;
  CountCommonCodes(query, *S.FragmentCodeList(), a, b, c, 1, static_cast<int32_t>(query.MaxIndex()));
  FXII = a;
  double raw = 0;
  if (b >= 1) raw = FisTanimoto ? 99.0 * c / (a + b - c) : 99.0 * c / std::sqrt(static_cast<double>(a) * b);
  const double score = 50 * std::log10(raw + 1);
  // A zero a with b of 1 or more can make the square root form 0 / 0; the undefined result is then
  // refused by ExecuteSearch.
  return std::isfinite(score) ? static_cast<float>(score) : UndefReal;
}

bool TSimilarStructureSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = UndefReal;
  if (!FEMol) return false;
  const bool hit =
      AnyStructure(Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber)), [&](const TSimpleMolecule& S) {
        RFactor = Score(S);
        return !IsUndefReal(RFactor) && FMinSimilarity <= RFactor && RFactor <= FMaxSimilarity;
      });
  // Hits are ordered smaller first, so a window centred at 50 or above turns the score round: 80
  // in a window 60..100 is returned as 20. This must follow the window test, which needs the score
  // itself.
  if (!IsUndefReal(RFactor) && (FMinSimilarity + FMaxSimilarity) / 2 >= 50) RFactor = 100 - RFactor;
  return hit;
}

void TSimilarStructureSearch::FillIndexQuery(TIndexQuery& Query) const {
  Query.Kind = TIndexQueryKind::SimilarStructure;
  if (!FEMol) return;
  for (int k = 1; k <= 5; ++k) Query.Screens[k - 1] = FEMol->Screens(k);
}
