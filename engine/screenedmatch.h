#pragma once
// Substructure queries over the records of a database that read a record only when the screens of
// some query may be present in it, and lay out a record's structure once for every query that
// passes. The client's multi-structure search and the search of one database's structures in
// another share it, so that both find the same records for the same queries.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/editedmolecule.h"

class TIndexManager;

struct TScreenedQuery {
  std::unique_ptr<TEditedMolecule> Query;
  uint32_t Screens[5] = {};
};

// Prepares Molecule as a query with the options already set on Q.Query (made when nil); false for
// a molecule that cannot be searched for.
bool PrepareScreenedQuery(TScreenedQuery& Q, TSimpleMolecule* Molecule);

class TScreenedMatch {
 public:
  // Whether some query is a substructure of record Record, whose structure Read gives (nil when
  // it cannot be read or has none). Without an index every query is tried.
  bool Hit(const TIndexManager* Index, int32_t Record, std::vector<TScreenedQuery>& Queries,
           const std::function<TSimpleMolecule*()>& Read);
  // Records whose structure was never read because no query's screens may be present.
  int64_t Spared = 0;

 private:
  TMatchStructure FPrepared;
  std::vector<TEditedMolecule*> FCandidates;
};
