#pragma once
// Layout templates: drawings of the ring systems (cages, bridged and fused cores) that the rule
// layout draws badly, each kept as a prepared any-atom, any-bond query. TemplateLayout finds the
// first template in a fragment, takes its drawing for the matched atoms and lays out the rest
// around it: uncovered core atoms by the rule layout, substituents recursively.
//
// Every search keeps its match in the template's matcher, so layouts run one at a time: callers
// hold LayoutLock() around a layout (TemplateLayout and GenerateCoordinates take it themselves).

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "drawing/matcher.h"

class TSimpleMolecule;

// The number of simple cycles of each length up to MaxCountedCycle (index: the length).
constexpr size_t MaxCountedCycle = 8;
using TCycleCounts = std::array<uint32_t, MaxCountedCycle + 1>;

struct TLayoutTemplate {
  std::unique_ptr<TSimpleMolecule> Drawing;  // the template's atoms and bonds with coordinates
  TSubstructureMatcher Query;                // prepared from Drawing
  // What a fragment must have for the template to fit: as many independent rings (bonds - atoms
  // + 1), and for the k-th most ring-bonded template atom an atom with as many ring bonds.
  int CycleRank = 0;
  std::vector<int> RingDegrees;  // ring bonds of each template atom, largest first
  // Whether every bond lies on a ring of the template and all hang together: a match then lies
  // within one ring system of the fragment, which needs as many atoms, bonds and rings and, for
  // the k-th best-connected template atom, an atom with as many bonds in that ring system.
  bool RingSystem = false;
  std::vector<int> Degrees;  // bonds of each template atom, largest first
  // A match takes each cycle of the template onto a cycle of the fragment as long: the fragment
  // (or, for a ring system, one of its ring systems) needs at least as many of each length.
  TCycleCounts Cycles{};
};

// The lock that serialises layouts; recursive, since layouts call one another.
std::recursive_mutex& LayoutLock();

// Builds the template list on the first call, largest templates first; later calls return at once.
void LoadLayoutTemplates();
// Frees the template list (program end).
void FreeLayoutTemplates();
// The loaded templates (0 before LoadLayoutTemplates); Index from 0.
int LayoutTemplateCount();
TLayoutTemplate& LayoutTemplate(int Index);

// After a successful search of Template in Fragment: whether a fragment bond that the template
// does not cover joins two matched atoms (the drawing would then put a bond across the template).
bool TemplateMatchHasExtraBond(const TLayoutTemplate& Template, const TSimpleMolecule& Fragment);

// Lays Fragment out with the first template, from FirstTemplate on, found in it without an extra
// bond; without one, by the rule layout (leaving room for a bond to AttachAtom's outside partner
// when AttachAtom > 0). Returns the used template's index + 1, or -1. The fragment's atoms may be
// renumbered: AEnumerator identifies them. Raises Exception "Error in logic: coordinates prepare"
// when the rule layout moved the temporary attachment atom.
int TemplateLayout(TSimpleMolecule& Fragment, int FirstTemplate, int AttachAtom);
