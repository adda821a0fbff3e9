// The exact structure search: the record's structure key against the query's.

#include <string_view>

#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "engine/indexquery.h"
#include "formats/inchikey.h"
#include "records/fullentrycontent.h"
#include "records/structurekeys.h"
#include "search/structuresearch.h"
#include "search/structurevalues.h"

namespace {

// The first 14 characters of a key name the skeleton, all 27 the compound with its stereo.
constexpr size_t SkeletonLength = 14;
constexpr int32_t KeyAtomLimit = 2000;

bool HasWedge(const TSimpleMolecule& M) {
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b)
    if (M.FBond->TB(b) == btWedgeUp || M.FBond->TB(b) == btWedgeDown) return true;
  return false;
}

// The query's key in the form the record writer stores: its InChIKey, or, when the InChI library
// makes none, the writer's key of structure codes (the fallback of GetStructureKey has another
// layout and would never meet a stored key).
AnsiString QueryKey(TSimpleMolecule& M) {
  AnsiString key = GetStructureKey(M, KeyAtomLimit, false);
  const bool inChIKey = key.size() == InChIKeyLength && key[14] == '-' && key[25] == '-';
  return inChIKey ? key : StructureCodeKey(M);
}

}  // namespace

TExactStructureSearch::TExactStructureSearch(const TSingleBase* SB)
    : TSearchObject(SB, TSearchKind::ExactStructure) {}

TExactStructureSearch::~TExactStructureSearch() = default;

bool TExactStructureSearch::SetQuery(const TSimpleMolecule* QMol, int32_t ATautomerKind,
                                     int32_t ASaltPartKind, int32_t AStereoKind) {
  fInChIKey.clear();
  fInChIInvert.clear();
  FTautomerKind = ATautomerKind;
  FSaltPartKind = ASaltPartKind;
  FStereoKind = AStereoKind;
  FEditedList.clear();
  FMolStore.reset();
  if (QMol == nullptr) return true;
  FMolStore = std::make_unique<TSimpleMolecule>();
  FMolStore->MoleculeCopy(QMol);
  if (FMolStore->FAtom->NAtoms() > 0) {
    fInChIKey = QueryKey(*FMolStore);
    if (AStereoKind >= 0 && HasWedge(*FMolStore)) {
      TEditedMolecule::ExchangeStereo(*FMolStore);
      fInChIInvert = QueryKey(*FMolStore);
      TEditedMolecule::ExchangeStereo(*FMolStore);
    }
  }
  TEditedMolecule::PrepareQueryList(FEditedList, *QMol);
  return true;
}

bool TExactStructureSearch::StereoMatches(const TSimpleMolecule& K) const {
  if (K.isInChIIdentical(fInChIKey, true)) return true;
  return FStereoKind == 3 && !fInChIInvert.empty() && K.isInChIIdentical(fInChIInvert, true);
}

bool TExactStructureSearch::Matches(const TSimpleMolecule& K) {
  const bool skeleton = K.isInChIIdentical(fInChIKey, false);
  if (FSaltPartKind == 0) {
    if (!skeleton) return false;
    if (FTautomerKind > 0) {
      const bool unchanged = TEditedMolecule::MatchFragmentSet(FEditedList, K);
      if ((FTautomerKind == 1 && !unchanged) || (FTautomerKind == 2 && unchanged)) return false;
    }
    return FStereoKind < 0 || StereoMatches(K);
  }
  if (skeleton) return FStereoKind < 0 || StereoMatches(K);
  // The query may be one component of the mixture: its key against the components' keys.
  const std::string_view key(fInChIKey), invert(fInChIInvert);
  for (int k = 0; k < K.nFrag(); ++k) {
    const std::string_view fragment = K.fragCodeView(k);
    if (FStereoKind < 0) {
      if (fragment.substr(0, SkeletonLength) == key.substr(0, SkeletonLength)) return true;
    } else if (fragment == key || (FStereoKind == 3 && !invert.empty() && fragment == invert)) {
      return true;
    }
  }
  return false;
}

bool TExactStructureSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = UndefReal;
  return AnyStructure(Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber)),
                      [this](const TSimpleMolecule& K) { return Matches(K); });
}

void TExactStructureSearch::FillIndexQuery(TIndexQuery& Query) const {
  Query.Kind = TIndexQueryKind::ExactStructure;
  Query.InChIKey = fInChIKey;
}
