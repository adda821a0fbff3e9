#pragma once
// The query molecule of the atom-property (label) search: a substructure query with labelled
// atoms that must fall on the atoms of a record's structure to which a data row is assigned.
// The matching itself is the substructure matcher's; this class lays the labels over its
// embeddings. One object serves one thread at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "drawing/matcher.h"

class TPropertyMolecule : public TEditedMolecule {
 public:
  ~TPropertyMolecule() override;

  // Keep the topological distances between labelled atoms (several labels only).
  bool FIsConserveDistance = false;

  // Prepares the query from a copy of SMol with the labelled atoms AtomLabels (held, not owned).
  // 0 prepared; -1 SMol nil, empty or only hydrogens; -2 not connected; -3 an exception.
  int PrepareQuery(const TSimpleMolecule* SMol, TListar* AtomLabels);
  // One labelled atom: the structure atom on which it falls in an embedding that puts it on one
  // of the atoms of AtomAssigned; 0 when there is none or the call does not apply.
  int SingleAtomPropertySearch(TSimpleMolecule& Molecule1, const TListar* AtomAssigned);
  // Several labelled atoms: AtomAssigned holds rows of as many atoms as labels. A new list with
  // the atoms of the first row that admits an embedding (labelled atoms on the row's atoms, the
  // other atoms off them); nullptr when none does or the call does not apply.
  std::unique_ptr<TListar> MultiAtomPropertySearch(TSimpleMolecule& Molecule1, const TListar* AtomAssigned);

  // Topological distances from atom AN into DistList[1..n] (0 for AN and unreachable atoms);
  // ATempList is the queue. Nothing happens for a nil DistList or an empty molecule.
  static void CalculateDistances(const TSimpleMolecule& SMol, uint16_t AN, TListar* DistList,
                                 TListar& ATempList);
  // The stored query distance between labels ARow and ACol (positions from 1).
  int GetDistance(int ARow, int ACol) const;
  void SetDistance(int ARow, int ACol, int Ds);
  bool QueryPrepared() const { return FPrepared; }

 private:
  using TTest = std::function<bool(const TEmbedding&)>;
  bool IsHydrogen(const TSimpleMolecule& M, uint32_t a) const;
  // The target atom of label position i in embedding e, taking a marked hydrogen of the carrier
  // for a hydrogen folded into its carrier (one not in Used); 0 when none fits.
  int LabelTarget(const TEmbedding& e, size_t i, std::vector<uint8_t>& Used) const;
  void LayOutTarget(TSimpleMolecule& Molecule1);
  bool AnyEmbedding(TSimpleMolecule& Molecule1, const TTest& Test);
  void MarkAtoms(const TListar& List, uint32_t First, uint32_t Last);

  TSubstructureMatcher FPropertyMatcher;
  bool FPrepared = false;
  TListar* FQueryAtomAssignment = nullptr;
  std::unique_ptr<TSimpleMolecule> FQuery;  // the query as drawn
  std::vector<int32_t> FLabels;             // the labelled atoms, as drawn
  std::vector<uint8_t> FQAss;               // per drawn atom, 1 for a labelled one
  uint16_t FLoneHydrogen = 0;               // the query is this one hydrogen atom
  std::vector<uint16_t> FDistanceQueryStore;
  // Per target: its marked atoms, its neighbours and its search tables.
  std::vector<uint8_t> FPropertyAtoms;
  std::vector<std::vector<uint16_t>> FNeighbours;
  TSimpleMolecule* FTargetMolecule = nullptr;
  TMatchStructure FTarget;
  bool FTargetPrepared = false;
};
