#include "engine/screenedmatch.h"

#include <algorithm>

#include "engine/indexmanager.h"
#include "molecule/atomarray.h"

bool PrepareScreenedQuery(TScreenedQuery& Q, TSimpleMolecule* Molecule) {
  if (!Q.Query) Q.Query = std::make_unique<TEditedMolecule>();
  const int status = Q.Query->PrepareQuery(Molecule, true);
  if (status != 0 && status != -4) return false;
  // A query of single atoms is searchable all the same.
  Q.Query->SetIsQueryPrepare(true);
  for (int k = 1; k <= 5; ++k) Q.Screens[k - 1] = Q.Query->Screens(k);
  return true;
}

bool TScreenedMatch::Hit(const TIndexManager* Index, int32_t Record, std::vector<TScreenedQuery>& Queries,
                         const std::function<TSimpleMolecule*()>& Read) {
  FCandidates.clear();
  for (TScreenedQuery& q : Queries)
    if (!Index || Index->SubstructureMightPresent(Record, q.Screens)) FCandidates.push_back(q.Query.get());
  if (FCandidates.empty()) {
    ++Spared;
    return false;
  }
  TSimpleMolecule* structure = Read();
  if (!structure || structure->FAtom->NAtoms() == 0) return false;
  // Every query has the options that shape the layout; a structure that each search would change
  // further (a charge separation neutralised step by step) is searched afresh by each.
  if (FCandidates.size() > 1 && FCandidates.front()->PreparationIsStable(*structure)) {
    FCandidates.front()->PrepareStructureTables(*structure, FPrepared);
    const bool found = std::any_of(FCandidates.begin(), FCandidates.end(), [&](TEditedMolecule* q) {
      return q->FragmentSearchPrepared(FPrepared, nullptr);
    });
    FPrepared.Molecule = nullptr;
    return found;
  }
  TSimpleMolecule work;
  return std::any_of(FCandidates.begin(), FCandidates.end(), [&](TEditedMolecule* q) {
    work.MoleculeCopy(structure);
    return q->FragmentSearch(work, nullptr);
  });
}
