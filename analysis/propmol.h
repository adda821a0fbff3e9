#pragma once
// The query molecule of the atom-property (label) search: a substructure query with labelled
// atoms that must fall on the atoms of a record's structure to which a data row is assigned.
// The query is prepared by the substructure matcher, whose candidate rows this class narrows to
// the assigned atoms and searches with the matcher's backtracking step. One object serves one
// thread at a time.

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
  bool IsHydrogen(const TSimpleMolecule& M, uint32_t a) const;
  // The target atom of label position i in the assignment at hand; for a hydrogen folded into its
  // carrier, a marked hydrogen of the carrier's match that is neither matched nor in Used; 0 when
  // none fits.
  int LabelTarget(size_t i, const std::vector<uint8_t>& Used) const;
  // Prepares the target once for all the searches of one call; whether the query may occur in it.
  bool LayOutTarget(TSimpleMolecule& Molecule1);
  // Narrows the saved candidate rows by the marked atoms: a labelled query atom may take only a
  // marked atom, the carrier of a labelled hydrogen only an atom with a marked hydrogen, and with
  // Only every unlabelled query atom only an unmarked atom. false when a query atom is left
  // without a candidate.
  bool NarrowCandidates(bool Only);
  // The embedding search over the narrowed rows, start atom by start atom with the matcher's
  // backtracking step; Accept sees every complete assignment and ends the search by holding.
  bool Embed(const std::function<bool()>& Accept);
  bool EmbedPass(const std::function<bool()>& Accept);
  void MarkAtoms(const TListar& List, uint32_t First, uint32_t Last);

  TSubstructureMatcher FPropertyMatcher;
  bool FPrepared = false;
  TListar* FQueryAtomAssignment = nullptr;
  std::unique_ptr<TSimpleMolecule> FQuery;  // the query as drawn
  std::vector<int32_t> FLabels;             // the labelled atoms, as drawn
  std::vector<int32_t> FLabelQuery;         // per label, its prepared query atom (see QueryAtom)
  std::vector<uint8_t> FQAss;               // per drawn atom, 1 for a labelled one
  uint16_t FLoneHydrogen = 0;               // the query is this one hydrogen atom
  uint16_t FLoneTarget = 0;                 // the target hydrogen it is tried on
  std::vector<uint16_t> FDistanceQueryStore;
  // Per target: its marked atoms, its neighbours and its search tables (the candidate rows as the
  // matcher found them, and the narrowed copy searched).
  std::vector<uint8_t> FPropertyAtoms;
  std::vector<std::vector<uint16_t>> FNeighbours;
  TSimpleMolecule* FTargetMolecule = nullptr;
  TMatchStructure FTarget;
  TAssignTables FTables;
  std::vector<uint8_t> FSavedAEQ, FAEQ, FBEQ;
};
