// The prepared-structure path of the edited molecule's query: one structure laid out for many
// queries.
#include "drawing/editedmolecule.h"

void TEditedMolecule::PrepareStructureTables(TSimpleMolecule& Molecule1, TMatchStructure& S) {
  SyncMatcher();
  FMatcher->PrepareStructureTables(Molecule1, S);
}

bool TEditedMolecule::FragmentSearchPrepared(TMatchStructure& S, TVirtArray* BondLabel) {
  if (!FMatcher) return false;
  SyncMatcher();
  return FMatcher->FragmentSearchPrepared(S, BondLabel);
}

bool TEditedMolecule::PreparationIsStable(const TSimpleMolecule& Molecule1) {
  SyncMatcher();
  return FMatcher->PreparationIsStable(Molecule1);
}
