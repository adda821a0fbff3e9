// The substructure search: one prepared query, matched against record after record with the
// matcher's buffers reused.

#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "engine/indexquery.h"
#include "records/fullentrycontent.h"
#include "search/structuresearch.h"
#include "search/structurevalues.h"

namespace {

// The preparation's status for a query of atoms without bonds, which is searched all the same.
constexpr int NoBondsStatus = -4;

}  // namespace

TSubstructureSearch::TSubstructureSearch(const TSingleBase* SB)
    : TSearchObject(SB, TSearchKind::Substructure) {}

TSubstructureSearch::~TSubstructureSearch() = default;

int32_t TSubstructureSearch::SetQuery(TSimpleMolecule* QMol, bool IsCharge, bool IsIsotope, bool IsSemipolar,
                                      int32_t StereoCode) {
  // A new molecule for each call keeps the options of an earlier query out, above all FIOPT12,
  // which a StereoCode other than 0, 1 or 2 leaves as constructed.
  FEditedMolecule = std::make_unique<TEditedMolecule>();
  TEditedMolecule& m = *FEditedMolecule;
  m.FIOPT10 = IsCharge;
  m.FIOPT11 = IsIsotope;
  m.FIOPT13 = IsSemipolar ? sb_EqualDouble : sb_Unique;
  if (StereoCode == 0) m.FIOPT12 = ss_Exact;
  if (StereoCode == 1) m.FIOPT12 = ss_Ignore;
  if (StereoCode == 2) m.FIOPT12 = ss_Replace;
  const int status = m.PrepareQuery(QMol, true);
  // Any other status, 0 included, goes back unchanged. Only the one for missing bonds becomes 0,
  // and the prepared flag is then set by hand.
  if (status != NoBondsStatus) return status;
  m.SetIsQueryPrepare(true);
  return 0;
}

bool TSubstructureSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = UndefReal;
  if (!FEditedMolecule) return false;
  // A missing entry or one that holds no structures gives false, and in an array the first
  // matching row ends the work.
  return AnyStructure(Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber)),
                      [this](TSimpleMolecule& S) { return FEditedMolecule->FragmentSearch(S, nullptr); });
}

void TSubstructureSearch::FillIndexQuery(TIndexQuery& Query) const {
  Query.Kind = TIndexQueryKind::Substructure;
  // Without a query only Kind is filled in.
  if (!FEditedMolecule) return;
  // Screens counts from 1 and the array from 0, so Screens(1) lands in element 0 and Screens(5) in
  // element 4.
  for (int k = 1; k <= 5; ++k) Query.Screens[k - 1] = FEditedMolecule->Screens(k);
}
