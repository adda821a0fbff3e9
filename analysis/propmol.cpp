/*
 * Finds where the labelled atoms of a query fall on the assigned atoms of a target structure.
 * PrepareQuery must succeed first; a search then lays out the target once and, for each set of
 * assigned atoms, marks them, narrows a copy of the candidate rows and backtracks through the
 * embeddings. A callback judges each complete assignment by reading the tables in the object.
 * These steps share their state through members, so their order is fixed and a search cannot be
 * started from within another.
 */
#include "analysis/propmol.h"

#include <algorithm>
#include <exception>

namespace {

constexpr uint8_t Hydrogen = 1, Deuterium = 135, Tritium = 136;

// Distances by breadth-first search over neighbour lists (1-based atoms); 0 for From itself and
// for atoms out of reach.
void Distances(const std::vector<std::vector<uint16_t>>& Neighbours, uint16_t From,
               std::vector<uint16_t>& Dist) {
  Dist.assign(Neighbours.size(), 0);
  if (From == 0 || From >= Neighbours.size()) return;
  std::vector<uint16_t> queue{From};
  // The loop goes by index because the queue grows while it is read, which would invalidate
  // iterators.
  for (size_t head = 0; head < queue.size(); ++head)
    for (const uint16_t n : Neighbours[queue[head]])
      if (n != From && Dist[n] == 0) {
        // A 0 also means not visited, which is why From is excluded by name: in a ring it would
        // otherwise receive a distance. A chain 1-2-3 searched from 1 gives 0, 1, 2.
        Dist[n] = static_cast<uint16_t>(Dist[queue[head]] + 1);
        queue.push_back(n);
      }
}

void NeighbourLists(const TSimpleMolecule& M, std::vector<std::vector<uint16_t>>& Neighbours) {
  const uint32_t n = M.FAtom->NAtoms();
  // Entry 0 stays empty so that atom numbers index the lists directly.
  Neighbours.assign(n + 1, {});
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b) {
    const uint16_t a1 = M.FBond->AT(b, 1), a2 = M.FBond->AT(b, 2);
    // Bonds to atoms outside the molecule or from an atom to itself are dropped, so the numbers in
    // the lists can be used as indexes without a check.
    if (a1 < 1 || a1 > n || a2 < 1 || a2 > n || a1 == a2) continue;
    Neighbours[a1].push_back(a2);
    Neighbours[a2].push_back(a1);
  }
}

}  // namespace

TPropertyMolecule::~TPropertyMolecule() = default;

// Deuterium and tritium count as hydrogen unless FIOPT11 is set, in which case they are treated
// like any other atom.
bool TPropertyMolecule::IsHydrogen(const TSimpleMolecule& M, uint32_t a) const {
  const uint8_t na = M.FAtom->NA(a);
  return na == Hydrogen || (!FIOPT11 && (na == Deuterium || na == Tritium));
}

int TPropertyMolecule::PrepareQuery(const TSimpleMolecule* SMol, TListar* AtomLabels) {
  // Cleared first, so that after each failing return the searches refuse to run.
  FPrepared = false;
  if (SMol == nullptr || SMol->FAtom->NAtoms() == 0) return -1;
  try {
    FQueryAtomAssignment = AtomLabels;
    FQuery = std::make_unique<TSimpleMolecule>();
    FQuery->MoleculeCopy(SMol);
    const uint32_t n = FQuery->FAtom->NAtoms();
    FLabels.clear();
    FQAss.assign(n + 1, 0);
    if (AtomLabels != nullptr)
      for (uint32_t i = 1; i <= AtomLabels->MaxIndex(); ++i) {
        const int32_t a = AtomLabels->Data(i);
        // A label outside the molecule is still kept, so that label positions agree with the
        // caller's list; it just flags no atom.
        FLabels.push_back(a);
        if (a >= 1 && static_cast<uint32_t>(a) <= n) FQAss[a] = 1;
      }
    // Unlabelled hydrogens become counts on their neighbours; every other atom must be reached.
    std::vector<std::vector<uint16_t>> neighbours;
    NeighbourLists(*FQuery, neighbours);
    std::vector<uint8_t> kept(n + 1, 0);
    uint32_t keptCount = 0, first = 0;
    for (uint32_t a = 1; a <= n; ++a)
      if (FQAss[a] != 0 || !IsHydrogen(*FQuery, a)) {
        kept[a] = 1;
        ++keptCount;
        if (first == 0) first = a;
      }
    if (keptCount == 0) return -1;
    std::vector<uint16_t> queue{static_cast<uint16_t>(first)};
    std::vector<uint8_t> seen(n + 1, 0);
    seen[first] = 1;
    // The walk passes through kept atoms only, so two parts joined solely by an unlabelled
    // hydrogen count as not connected.
    for (size_t head = 0; head < queue.size(); ++head)
      for (const uint16_t m : neighbours[queue[head]])
        if (kept[m] != 0 && seen[m] == 0) {
          seen[m] = 1;
          queue.push_back(m);
        }
    if (queue.size() != keptCount) return -2;
    FLoneHydrogen = 0;
    if (keptCount == 1 && IsHydrogen(*FQuery, first)) {
      // A query of one hydrogen bypasses the matcher; Embed tries it directly on the hydrogens of
      // the target.
      FLoneHydrogen = static_cast<uint16_t>(first);
    } else {
      FPropertyMatcher.TakeOptions(*this);
      const int status = FPropertyMatcher.PrepareQuery(FQuery.get());
      if (status == -1) return -1;
      // Status -4 is accepted like 0; the remaining ones leave through the catch and are reported
      // as -3.
      if (status != 0 && status != -4) throw std::exception();
    }
    FLabelQuery.clear();
    // As LabelTarget reads it, a positive entry is the prepared atom itself, a negative one the
    // carrier of a folded hydrogen, and 0 means no atom.
    for (const int32_t a : FLabels) FLabelQuery.push_back(FPropertyMatcher.QueryAtom(a));
    // This clears the public flag itself, so a caller who wants distances kept must set it again
    // before preparing a query with several labels.
    if (FLabels.size() < 2) FIsConserveDistance = false;
    FDistanceQueryStore.clear();
    if (FIsConserveDistance) {
      const size_t q = FLabels.size();
      // The store must have its full size before SetDistance is called, which ignores writes into
      // a store of another size. The diagonal stays 0.
      FDistanceQueryStore.assign(q * q, 0);
      std::vector<uint16_t> dist;
      for (size_t i = 0; i + 1 < q; ++i) {
        if (FLabels[i] < 1 || static_cast<uint32_t>(FLabels[i]) > n) continue;
        Distances(neighbours, static_cast<uint16_t>(FLabels[i]), dist);
        for (size_t j = i + 1; j < q; ++j) {
          const int d = FLabels[j] >= 1 && static_cast<uint32_t>(FLabels[j]) <= n ? dist[FLabels[j]] : 0;
          SetDistance(static_cast<int>(i + 1), static_cast<int>(j + 1), d);
          SetDistance(static_cast<int>(j + 1), static_cast<int>(i + 1), d);
        }
      }
    }
    FPrepared = true;
    return 0;
  } catch (...) {
    FPrepared = false;
    return -3;
  }
}

// Rows are laid end to end: with 3 labels, row 2 and column 3 are entry 1 * 3 + 2 = 5. The result
// is also 0 for a position out of range or when no distances were stored.
int TPropertyMolecule::GetDistance(int ARow, int ACol) const {
  const size_t q = FLabels.size();
  if (ARow < 1 || ACol < 1 || static_cast<size_t>(ARow) > q || static_cast<size_t>(ACol) > q ||
      FDistanceQueryStore.size() != q * q)
    return 0;
  return FDistanceQueryStore[(ARow - 1) * q + (ACol - 1)];
}

void TPropertyMolecule::SetDistance(int ARow, int ACol, int Ds) {
  const size_t q = FLabels.size();
  if (ARow < 1 || ACol < 1 || static_cast<size_t>(ARow) > q || static_cast<size_t>(ACol) > q ||
      FDistanceQueryStore.size() != q * q)
    return;
  FDistanceQueryStore[(ARow - 1) * q + (ACol - 1)] = static_cast<uint16_t>(Ds);
}

// The search keeps its own queue; ATempList is only resized to the atom count.
void TPropertyMolecule::CalculateDistances(const TSimpleMolecule& SMol, uint16_t AN, TListar* DistList,
                                           TListar& ATempList) {
  const uint32_t n = SMol.FAtom->NAtoms();
  if (DistList == nullptr || n == 0) return;
  DistList->ReDim(n);
  ATempList.ReDim(n);
  std::vector<std::vector<uint16_t>> neighbours;
  NeighbourLists(SMol, neighbours);
  std::vector<uint16_t> dist;
  Distances(neighbours, AN, dist);
  for (uint32_t a = 1; a <= n; ++a) DistList->PutData(a, dist[a]);
}

// Replaces all earlier marks. LayOutTarget must have sized FPropertyAtoms for the target, and
// atoms beyond that size are ignored.
void TPropertyMolecule::MarkAtoms(const TListar& List, uint32_t First, uint32_t Last) {
  std::fill(FPropertyAtoms.begin(), FPropertyAtoms.end(), 0);
  for (uint32_t i = First; i <= Last && i <= List.MaxIndex(); ++i) {
    const uint16_t a = List.Data(i);
    if (a >= 1 && a < FPropertyAtoms.size()) FPropertyAtoms[a] = 1;
  }
}

// The target is prepared as the listing of embeddings prepares it, and its candidate rows are found
// once for all the rows of assigned atoms that one call tries.
bool TPropertyMolecule::LayOutTarget(TSimpleMolecule& Molecule1) {
  Molecule1.DefineConn();
  FTargetMolecule = &Molecule1;
  bool ready = FLoneHydrogen != 0;
  if (!ready) {
    FPropertyMatcher.PrepareStructureTables(Molecule1, FTarget, true);
    if (FTarget.Usable) {
      // The matcher may supply a molecule of its own for the search, so neighbours and marks below
      // are sized from that one and not from Molecule1.
      FTargetMolecule = FTarget.Molecule;
      ready = FPropertyMatcher.EquivalenceTables(FTarget, FTables, FSavedAEQ, FBEQ);
    }
  }
  NeighbourLists(*FTargetMolecule, FNeighbours);
  FPropertyAtoms.assign(FTargetMolecule->FAtom->NAtoms() + 1, 0);
  return ready;
}

bool TPropertyMolecule::NarrowCandidates(bool Only) {
  if (FLoneHydrogen != 0) return true;
  // Narrowing strikes candidates out, so each row of assigned atoms has to start from the saved
  // copy.
  FAEQ = FSavedAEQ;
  const size_t nq = FTables.AEQ.size() - 1, row = FTarget.Atoms.size();
  // Per query atom: 1 labelled, 2 carrying a labelled hydrogen, 0 neither.
  std::vector<uint8_t> role(nq + 1, 0);
  // Carriers are entered first and labelled atoms second, so an atom that is both ends as 1 and
  // must itself fall on a marked atom.
  for (const int32_t q : FLabelQuery)
    if (q < 0 && static_cast<size_t>(-q) <= nq) role[-q] = 2;
  for (const int32_t q : FLabelQuery)
    if (q > 0 && static_cast<size_t>(q) <= nq) role[q] = 1;
  const auto markedHydrogen = [&](size_t s) {
    for (const uint16_t h : FNeighbours[s])
      if (FPropertyAtoms[h] != 0 && IsHydrogen(*FTargetMolecule, h)) return true;
    return false;
  };
  // The copy may have moved the buffer, so the row pointers are set anew. With rows of 6 entries,
  // query atom 3 starts at offset 12, and its candidate 4 is entry 16.
  for (size_t q = 1; q <= nq; ++q) FTables.AEQ[q] = FAEQ.data() + (q - 1) * row;
  for (size_t q = 1; q <= nq; ++q) {
    uint8_t* r = FAEQ.data() + (q - 1) * row;
    bool any = false;
    for (size_t s = 1; s < row; ++s) {
      if (r[s] == 0) continue;
      const bool marked = s < FPropertyAtoms.size() && FPropertyAtoms[s] != 0;
      // A labelled atom needs a marked target. Any other atom must avoid marked targets when Only
      // is set, and a carrier additionally needs a marked hydrogen next to its target.
      const bool keep = role[q] == 1 ? marked
                                     : (!Only || !marked) && (role[q] == 0 || markedHydrogen(s));
      r[s] = keep;
      any = any || keep;
    }
    // One query atom without a candidate rules out every embedding, so the search can be skipped.
    if (!any) return false;
  }
  return true;
}

bool TPropertyMolecule::Embed(const std::function<bool()>& Accept) {
  if (FLoneHydrogen != 0) {
    for (uint16_t h = 1; h < FPropertyAtoms.size(); ++h) {
      FLoneTarget = h;
      if (IsHydrogen(*FTargetMolecule, h) && Accept()) return true;
    }
    return false;
  }
  // Reset here because an unsuccessful search for an earlier row leaves the mirrored setting
  // behind.
  FTables.Inverted = false;
  if (EmbedPass(Accept)) return true;
  // The target's wedges exchanged: the stereocentres are tried as their mirror images.
  FTables.Inverted = true;
  return FPropertyMatcher.TriesMirrorImage(FTarget) && EmbedPass(Accept);
}

bool TPropertyMolecule::EmbedPass(const std::function<bool()>& Accept) {
  // Step 0 places the start atom and steps 1 to n - 1 are bonds, so k == n means a complete
  // assignment. With n = 3, bonds 1 and 2 are placed and k stands at 3.
  const size_t n = FPropertyMatcher.SearchSteps();
  const int first = FPropertyMatcher.StepAtom(0);
  if (first == 0) return false;
  FPropertyMatcher.ClearAss(FTables);
  const uint8_t* starts = FTables.AEQ[first];
  for (uint16_t s = 1; s < FTarget.Atoms.size(); ++s) {
    if (starts[s] == 0) continue;
    // The two tables are inverse maps, query atom to target atom and back, and must be set
    // together.
    FTables.AQTested[first] = s;
    FTables.ASTested[s] = static_cast<uint16_t>(first);
    // Bond by bond; a bond without a candidate left takes back the bond before it.
    size_t k = 1;
    for (;;) {
      // When Accept refuses, control falls through to the undo below, which takes back the last
      // bond and looks for another candidate.
      if (k == n && Accept()) return true;
      if (k < n) {
        if (FPropertyMatcher.DirectBondAss(k, FTables)) {
          ++k;
          continue;
        }
        // The counter returns to 0 before the previous bond is undone, because this step will be
        // met afresh under another choice.
        FTables.BQCounter[k] = 0;
      }
      if (k == 1) break;
      FPropertyMatcher.UndoAss(--k, FTables);
    }
    // Frees the start atom, which the loop above never takes back, before the next one is tried.
    FPropertyMatcher.UndoAss(0, FTables);
  }
  return false;
}

int TPropertyMolecule::LabelTarget(size_t i, const std::vector<uint8_t>& Used) const {
  const auto marked = [&](size_t a) { return a < FPropertyAtoms.size() && FPropertyAtoms[a] != 0; };
  if (FLoneHydrogen != 0) return FLabels[i] == FLoneHydrogen && marked(FLoneTarget) ? FLoneTarget : 0;
  const int32_t q = FLabelQuery[i];
  if (q == 0) return 0;
  if (q > 0) {
    const uint16_t t = FTables.AQTested[q];
    return marked(t) ? t : 0;
  }
  const uint16_t carrier = FTables.AQTested[-q];
  if (carrier == 0 || carrier >= FNeighbours.size()) return 0;
  // Used keeps two labelled hydrogens of one carrier apart: the first takes one marked hydrogen
  // and the second must find another.
  for (const uint16_t h : FNeighbours[carrier])
    if (marked(h) && Used[h] == 0 && FTables.ASTested[h] == 0 && IsHydrogen(*FTargetMolecule, h)) return h;
  return 0;
}

int TPropertyMolecule::SingleAtomPropertySearch(TSimpleMolecule& Molecule1, const TListar* AtomAssigned) {
  if (!FPrepared || FLabels.size() != 1 || AtomAssigned == nullptr) return 0;
  if (FLabels[0] < 1 || static_cast<uint32_t>(FLabels[0]) > FQuery->FAtom->NAtoms()) return 0;
  try {
    if (!LayOutTarget(Molecule1)) return 0;
    MarkAtoms(*AtomAssigned, 1, AtomAssigned->MaxIndex());
    // Only is false, as the unlabelled query atoms may lie on assigned atoms too.
    if (!NarrowCandidates(false)) return 0;
    int found = 0;
    const std::vector<uint8_t> used(FPropertyAtoms.size(), 0);
    Embed([&] {
      // Each refused embedding sets found back to 0, so a search without success also returns 0.
      found = LabelTarget(0, used);
      return found != 0;
    });
    return found;
  } catch (...) {
    return 0;
  }
}

std::unique_ptr<TListar> TPropertyMolecule::MultiAtomPropertySearch(TSimpleMolecule& Molecule1,
                                                                    const TListar* AtomAssigned) {
  const size_t q = FLabels.size();
  if (!FPrepared || q < 2 || AtomAssigned == nullptr) return nullptr;
  // Entries that do not fill a row are ignored: 7 entries with 3 labels make 2 rows.
  const uint32_t rows = AtomAssigned->MaxIndex() / static_cast<uint32_t>(q);
  if (rows == 0) return nullptr;
  try {
    if (!LayOutTarget(Molecule1)) return nullptr;
    const uint32_t n = FTargetMolecule->FAtom->NAtoms();
    std::vector<std::vector<uint16_t>> distances(n + 1);  // from each labelled target atom, once found
    std::vector<uint8_t> used(n + 1, 0);
    std::vector<int> targets(q, 0);
    const auto accept = [&] {
      std::fill(used.begin(), used.end(), 0);
      for (size_t i = 0; i < q; ++i) {
        targets[i] = LabelTarget(i, used);
        if (targets[i] == 0) return false;
        used[targets[i]] = 1;
      }
      if (!FIsConserveDistance) return true;
      for (size_t i = 0; i + 1 < q; ++i) {
        std::vector<uint16_t>& d = distances[targets[i]];
        // The target is the same for all rows, so distances from an atom are found once and kept.
        // A computed list has n + 1 entries and is never empty.
        if (d.empty()) Distances(FNeighbours, static_cast<uint16_t>(targets[i]), d);
        for (size_t j = i + 1; j < q; ++j)
          if (d[targets[j]] != GetDistance(static_cast<int>(i + 1), static_cast<int>(j + 1))) return false;
      }
      return true;
    };
    for (uint32_t r = 0; r < rows; ++r) {
      // List positions start at 1: with 3 labels, row 1 covers entries 4 to 6.
      const uint32_t first = r * static_cast<uint32_t>(q) + 1, last = first + static_cast<uint32_t>(q) - 1;
      // A row naming an atom outside the structure marks nothing and matches nothing.
      bool inside = true;
      for (uint32_t i = first; i <= last; ++i)
        inside = inside && AtomAssigned->Data(i) >= 1 && AtomAssigned->Data(i) <= n;
      if (!inside) continue;
      MarkAtoms(*AtomAssigned, first, last);
      if (!NarrowCandidates(true) || !Embed(accept)) continue;
      auto result = std::make_unique<TListar>(static_cast<uint32_t>(q));
      // The row is returned in its own order, which need not be the order of the labels that
      // matched its atoms.
      for (uint32_t i = first; i <= last; ++i) result->PutData(i - first + 1, AtomAssigned->Data(i));
      return result;
    }
    return nullptr;
  } catch (...) {
    return nullptr;
  }
}
