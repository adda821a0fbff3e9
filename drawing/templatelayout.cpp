#include "drawing/templatelayout.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "drawing/layouttemplatesdata.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"

namespace {

std::vector<std::unique_ptr<TLayoutTemplate>>& Templates() {
  static std::vector<std::unique_ptr<TLayoutTemplate>> list;
  return list;
}
bool loaded = false;

// The work one template's search may take before the rule layout is used instead: a template
// that does not fit a large ring system can otherwise take its search through every way of
// placing its rings there.
constexpr uint64_t TemplateSearchSteps = 200000;

int CycleRank(const TSimpleMolecule& m) {
  return static_cast<int>(m.FBond->NBonds()) - static_cast<int>(m.FAtom->NAtoms()) + 1;
}

// The number of ring bonds at each atom, largest first (ring codes must be current).
std::vector<int> RingDegrees(const TSimpleMolecule& m) {
  std::vector<int> d(m.FAtom->NAtoms() + 1, 0);
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    if (m.FBond->DB(b) > 1) {
      ++d[m.FBond->AT(b, 1)];
      ++d[m.FBond->AT(b, 2)];
    }
  d.erase(d.begin());
  std::sort(d.begin(), d.end(), std::greater<>());
  return d;
}

// Whether the fragment has enough rings and ring atoms for the template (necessary for a match).
bool MayHold(const TLayoutTemplate& t, uint32_t atoms, uint32_t bonds, int rank,
             const std::vector<int>& degrees) {
  if (t.Drawing->FAtom->NAtoms() > atoms || t.Drawing->FBond->NBonds() > bonds || t.CycleRank > rank)
    return false;
  for (size_t k = 0; k < t.RingDegrees.size() && t.RingDegrees[k] > 0; ++k)
    if (t.RingDegrees[k] > degrees[k]) return false;
  return true;
}

// The ring systems of a molecule: the connected parts left when every bond on no ring (a bridge)
// is taken away, each with its atom and bond counts and the bonds of each of its atoms within it,
// largest first. Found from the bonds themselves, so that no limit of the ring perception counts.
struct TRingPart {
  uint32_t Atoms = 0, Bonds = 0;
  std::vector<int> Degrees;
  TCycleCounts Cycles{};                    // every cycle lies within one ring system
  std::vector<std::vector<uint32_t>> Next;  // the neighbours within it, its atoms numbered from 0
};

// Whether a ring system holds a simple cycle of Length atoms; none when finding out would take
// more than a few thousand steps. Each cycle is walked from its lowest atom, and a path ends as
// soon as it cannot get back to that atom in the steps left.
std::optional<bool> HoldsCycle(const TRingPart& Part, size_t Length) {
  constexpr uint32_t Budget = 20000;
  const uint32_t n = static_cast<uint32_t>(Part.Next.size());
  if (Length > n) return false;
  std::vector<uint32_t> distance(n), todo;
  std::vector<bool> onPath(n, false);
  uint32_t steps = 0;
  for (uint32_t start = 0; start < n; ++start) {
    // Distances back to the start over atoms no lower than it.
    std::fill(distance.begin(), distance.end(), UINT32_MAX);
    distance[start] = 0;
    todo.assign(1, start);
    for (size_t k = 0; k < todo.size(); ++k)
      for (uint32_t to : Part.Next[todo[k]])
        if (to > start && distance[to] == UINT32_MAX) {
          distance[to] = distance[todo[k]] + 1;
          todo.push_back(to);
        }
    bool found = false;
    const auto walk = [&](const auto& self, uint32_t at, size_t atoms) -> bool {
      if (++steps > Budget) return false;
      for (uint32_t to : Part.Next[at]) {
        if (to == start && atoms == Length) return found = true;
        if (to <= start || onPath[to] || atoms == Length || distance[to] > Length - atoms) continue;
        onPath[to] = true;
        const bool done = self(self, to, atoms + 1);
        onPath[to] = false;
        if (done) return true;
      }
      return false;
    };
    onPath[start] = true;
    walk(walk, start, 1);
    onPath[start] = false;
    if (found) return true;
    if (steps > Budget) return std::nullopt;
  }
  return false;
}

// Counts the simple cycles of each length up to MaxCountedCycle among the atoms of one ring system
// (Part), walking each cycle from its lowest atom; every cycle is found once in each direction.
void CountCycles(const std::vector<std::vector<std::pair<uint32_t, uint32_t>>>& Next,
                 const std::vector<bool>& Bridge, const std::vector<uint32_t>& Part, TCycleCounts& Counts) {
  std::vector<bool> onPath(Next.size(), false);
  const auto walk = [&](const auto& self, uint32_t start, uint32_t at, size_t length) -> void {
    for (const auto& [to, bond] : Next[at]) {
      if (Bridge[bond]) continue;
      if (to == start && length >= 3) ++Counts[length];
      if (to <= start || onPath[to] || length == MaxCountedCycle) continue;
      onPath[to] = true;
      self(self, start, to, length + 1);
      onPath[to] = false;
    }
  };
  for (uint32_t start : Part) {
    onPath[start] = true;
    walk(walk, start, start, 1);
    onPath[start] = false;
  }
  for (uint32_t& c : Counts) c /= 2;
}

std::vector<TRingPart> RingParts(const TSimpleMolecule& m) {
  const uint32_t n = m.FAtom->NAtoms(), nb = m.FBond->NBonds();
  // (atom, bond); the lists keep their room from one call to the next.
  thread_local std::vector<std::vector<std::pair<uint32_t, uint32_t>>> next;
  if (next.size() < n + 1) next.resize(n + 1);
  for (uint32_t a = 0; a <= n; ++a) next[a].clear();
  for (uint32_t b = 1; b <= nb; ++b) {
    const uint32_t a1 = m.FBond->AT(b, 1), a2 = m.FBond->AT(b, 2);
    if (a1 < 1 || a1 > n || a2 < 1 || a2 > n || a1 == a2) continue;
    next[a1].emplace_back(a2, b);
    next[a2].emplace_back(a1, b);
  }
  // Bridges by a depth-first walk: a bond is one when nothing below it reaches above it.
  std::vector<uint32_t> order(n + 1, 0), low(n + 1, 0);
  std::vector<bool> bridge(nb + 1, false);
  struct TStep {
    uint32_t Atom, Via;
    size_t Next;
  };
  std::vector<TStep> stack;
  uint32_t counter = 0;
  for (uint32_t root = 1; root <= n; ++root) {
    if (order[root] != 0) continue;
    order[root] = low[root] = ++counter;
    stack.push_back({root, 0, 0});
    while (!stack.empty()) {
      TStep& s = stack.back();
      if (s.Next < next[s.Atom].size()) {
        const auto [to, bond] = next[s.Atom][s.Next++];
        if (bond == s.Via) continue;
        if (order[to] != 0) {
          low[s.Atom] = std::min(low[s.Atom], order[to]);
        } else {
          order[to] = low[to] = ++counter;
          stack.push_back({to, bond, 0});
        }
        continue;
      }
      const TStep done = s;
      stack.pop_back();
      if (stack.empty()) break;
      const uint32_t parent = stack.back().Atom;
      low[parent] = std::min(low[parent], low[done.Atom]);
      if (low[done.Atom] > order[parent]) bridge[done.Via] = true;
    }
  }
  std::vector<int> degree(n + 1, 0), part(n + 1, -1);
  for (uint32_t a = 1; a <= n; ++a)
    for (const auto& [to, bond] : next[a])
      if (!bridge[bond]) ++degree[a];
  std::vector<TRingPart> parts;
  std::vector<uint32_t> todo, members, local(n + 1, 0);
  for (uint32_t a = 1; a <= n; ++a) {
    if (degree[a] == 0 || part[a] >= 0) continue;
    TRingPart p;
    part[a] = static_cast<int>(parts.size());
    todo.assign(1, a);
    members.clear();
    while (!todo.empty()) {
      const uint32_t x = todo.back();
      todo.pop_back();
      members.push_back(x);
      ++p.Atoms;
      p.Degrees.push_back(degree[x]);
      p.Bonds += static_cast<uint32_t>(degree[x]);
      for (const auto& [to, bond] : next[x])
        if (!bridge[bond] && part[to] < 0) {
          part[to] = part[a];
          todo.push_back(to);
        }
    }
    p.Bonds /= 2;
    std::sort(p.Degrees.begin(), p.Degrees.end(), std::greater<>());
    CountCycles(next, bridge, members, p.Cycles);
    p.Next.resize(members.size());
    for (size_t k = 0; k < members.size(); ++k) local[members[k]] = static_cast<uint32_t>(k);
    for (size_t k = 0; k < members.size(); ++k)
      for (const auto& [to, bond] : next[members[k]])
        if (!bridge[bond]) p.Next[k].push_back(local[to]);
    parts.push_back(std::move(p));
  }
  return parts;
}

// Whether there are at least as many cycles of each counted length as the template has.
bool CyclesFit(const TCycleCounts& Template, const TCycleCounts& Fragment) {
  for (size_t k = 0; k < Template.size(); ++k)
    if (Template[k] > Fragment[k]) return false;
  return true;
}

// Whether a ring system of the fragment is large and connected enough for the template.
bool PartMayHold(const TLayoutTemplate& t, const TRingPart& p) {
  const uint32_t atoms = t.Drawing->FAtom->NAtoms(), bonds = t.Drawing->FBond->NBonds();
  if (p.Atoms < atoms || p.Bonds < bonds ||
      static_cast<int>(p.Bonds) - static_cast<int>(p.Atoms) + 1 < t.CycleRank)
    return false;
  for (size_t k = 0; k < t.Degrees.size(); ++k)
    if (t.Degrees[k] > p.Degrees[k]) return false;
  if (!CyclesFit(t.Cycles, p.Cycles)) return false;
  // A single ring longer than the cycles counted needs a cycle as long (the search would walk
  // every path of the ring system to find none).
  return !(t.CycleRank == 1 && atoms > MaxCountedCycle && HoldsCycle(p, atoms) == false);
}

TCycleCounts AllCycles(const std::vector<TRingPart>& Parts) {
  TCycleCounts all{};
  for (const TRingPart& p : Parts)
    for (size_t k = 0; k < all.size(); ++k) all[k] += p.Cycles[k];
  return all;
}

std::unique_ptr<TLayoutTemplate> MakeTemplate(const AnsiString& text) {
  auto t = std::make_unique<TLayoutTemplate>();
  t->Drawing = std::make_unique<TSimpleMolecule>();
  TSimpleMolecule& d = *t->Drawing;
  d.setCoordinatesString(text);
  d.DefineConn();
  d.DetermineFormula();
  d.AllAboutCycles();
  t->CycleRank = CycleRank(d);
  t->RingDegrees = RingDegrees(d);
  const std::vector<TRingPart> parts = RingParts(d);
  t->RingSystem =
      parts.size() == 1 && parts[0].Atoms == d.FAtom->NAtoms() && parts[0].Bonds == d.FBond->NBonds();
  if (t->RingSystem) t->Degrees = parts[0].Degrees;
  t->Cycles = AllCycles(parts);
  // Only the shape counts: charges, radicals, isotopes and stereo are not compared.
  t->Query.FIOPT10 = false;
  t->Query.FIOPT11 = false;
  t->Query.FIOPT12 = ss_Ignore;
  t->Query.FIOPT13 = sb_EqualDouble;
  t->Query.StepLimit = TemplateSearchSteps;
  t->Query.PrepareQuery(&d);
  return t;
}

// The atom of m whose AEnumerator is id; 0 when none.
uint16_t AtomByEnumerator(const TSimpleMolecule& m, uint16_t id) {
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a)
    if (m.FAtom->AEnumerator(a) == id) return static_cast<uint16_t>(a);
  return 0;
}

// The first template from First on that lies in the fragment without an extra bond; -1 when none.
int FindTemplate(const TSimpleMolecule& fragment, int first) {
  const uint32_t n = fragment.FAtom->NAtoms(), nb = fragment.FBond->NBonds();
  const int rank = CycleRank(fragment);
  // Every template has a ring: a fragment without one (most substituents) holds none.
  if (rank < 1) return -1;
  const std::vector<int> degrees = RingDegrees(fragment);
  // The search writes abbreviation groups out in full: their ring systems are not the fragment's.
  bool groups = false;
  for (uint32_t a = 1; a <= n; ++a) groups = groups || fragment.FAtom->NA(a) == naGroup;
  // The ring systems and their cycles, found when a first template passes the counts above.
  std::vector<TRingPart> parts;
  TCycleCounts cycles{};
  bool perceived = groups;
  const auto perceive = [&] {
    if (perceived) return;
    perceived = true;
    parts = RingParts(fragment);
    cycles = AllCycles(parts);
  };
  // The search may neutralise charge-separated bonds of what it searches: it gets a copy. Every
  // template shares the options that shape that copy, so it is prepared once, at the first search,
  // unless searching it would change it further each time.
  TSimpleMolecule probe;
  TMatchStructure prepared;
  bool once = false, ready = false;
  const auto& templates = Templates();
  for (int i = std::max(first, 0); i < static_cast<int>(templates.size()); ++i) {
    TLayoutTemplate& t = *templates[static_cast<size_t>(i)];
    if (!MayHold(t, n, nb, rank, degrees)) continue;
    perceive();
    if (t.RingSystem && !groups &&
        std::none_of(parts.begin(), parts.end(), [&](const TRingPart& p) { return PartMayHold(t, p); }))
      continue;
    if (!groups && !CyclesFit(t.Cycles, cycles)) continue;
    if (!ready) {
      ready = true;
      probe.MoleculeCopy(&fragment);
      once = t.Query.PreparationIsStable(probe);
      if (once) t.Query.PrepareStructureTables(probe, prepared);
    } else if (!once) {
      probe.MoleculeCopy(&fragment);
    }
    const bool found = once ? t.Query.FragmentSearchPrepared(prepared) : t.Query.FragmentSearch(probe);
    if (found && !TemplateMatchHasExtraBond(t, fragment)) return i;
  }
  return -1;
}

// The rule layout of the whole fragment; with AttachAtom > 0 a temporary carbon on it keeps room
// for the bond to the rest of the molecule.
void RuleLayout(TSimpleMolecule& fragment, int attach) {
  const uint32_t n = fragment.FAtom->NAtoms();
  if (attach > 0) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = 6;
    a.NV = 4;
    a.AEnumerator = 0;
    fragment.FAtom->Append(&a, 1);
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.TB = btSingle;
    b.AT[0] = static_cast<uint16_t>(attach);
    b.AT[1] = static_cast<uint16_t>(n + 1);
    fragment.FBond->Append(&b, 1);
  }
  fragment.RedrawMolecule();
  if (attach <= 0) return;
  const uint32_t last = fragment.FAtom->NAtoms();
  if (last != n + 1 || fragment.FAtom->AEnumerator(last) != 0)
    throw Exception("Error in logic: coordinates prepare");
  for (uint32_t b = fragment.FBond->NBonds(); b >= 1; --b)
    if (fragment.FBond->AT(b, 1) == last || fragment.FBond->AT(b, 2) == last) fragment.FBond->Delete(b, 1);
  fragment.FAtom->Delete(last, 1);
  fragment.DefineConn();
}

struct TCutSubstituent {
  std::unique_ptr<TEditedMolecule> Molecule;
  uint16_t CoreId = 0;       // AEnumerator of the core atom it hung on
  uint16_t AttachId = 0;     // AEnumerator of its atom on the cut bond
  TSingleBond Bond{};        // the cut bond as it was
  bool AttachFirst = false;  // the substituent's atom was the bond's first atom
};

// Lays out with template t: its drawing for the matched atoms, the rule layout for the rest of the
// core, substituents recursively; Fragment becomes the result.
void LayOutWithTemplate(TSimpleMolecule& fragment, TLayoutTemplate& t) {
  const uint32_t n = fragment.FAtom->NAtoms(), nt = t.Drawing->FAtom->NAtoms();
  std::vector<bool> placed(n + 1, false);
  for (uint32_t q = 1; q <= nt; ++q) {
    const int s = t.Query.GetQSMatch(static_cast<int>(q));
    if (s < 1 || static_cast<uint32_t>(s) > n) continue;
    placed[static_cast<uint32_t>(s)] = true;
    fragment.FAtom->SetRX(static_cast<uint32_t>(s), t.Drawing->FAtom->RX(q));
    fragment.FAtom->SetRY(static_cast<uint32_t>(s), t.Drawing->FAtom->RY(q));
  }
  // The placed atoms first, then the others, each in fragment order.
  std::vector<uint16_t> newNumber(n + 1, 0);
  uint16_t e = 0;
  for (uint32_t a = 1; a <= n; ++a)
    if (placed[a]) newNumber[a] = ++e;
  uint16_t next = e;
  for (uint32_t a = 1; a <= n; ++a)
    if (!placed[a]) newNumber[a] = ++next;
  TEditedMolecule work;
  work.FAtom->ReDim(n);
  for (uint32_t a = 1; a <= n; ++a) work.FAtom->SetData(newNumber[a], fragment.FAtom->Data(a));
  work.FBond->ReDim(fragment.FBond->NBonds());
  for (uint32_t b = 1; b <= fragment.FBond->NBonds(); ++b) {
    TSingleBond bond = fragment.FBond->Data(b);
    bond.AT[0] = newNumber[bond.AT[0]];
    bond.AT[1] = newNumber[bond.AT[1]];
    work.FBond->SetData(b, bond);
  }
  work.DefineConn();

  // Cut the substituents off the core, last bonds first.
  std::vector<TCutSubstituent> cut;
  for (bool found = true; found;) {
    found = false;
    for (uint32_t b = work.FBond->NBonds(); b >= 1; --b) {
      if (work.FBond->DB(b) >= 2) continue;
      const uint16_t a1 = work.FBond->AT(b, 1), a2 = work.FBond->AT(b, 2);
      if ((a1 <= e) == (a2 <= e)) continue;
      TCutSubstituent s;
      s.Bond = work.FBond->Data(b);
      s.AttachFirst = a1 > e;
      const uint16_t core = s.AttachFirst ? a2 : a1, other = s.AttachFirst ? a1 : a2;
      s.CoreId = work.FAtom->AEnumerator(core);
      s.AttachId = work.FAtom->AEnumerator(other);
      work.FBond->Delete(b, 1);
      work.DefineConn();
      s.Molecule = std::make_unique<TEditedMolecule>();
      s.Molecule->MoleculeCopy(work.ExtractFragment(other).get());
      auto rest = work.ExtractFragment(core);
      work.MoleculeCopy(rest.get());
      work.DefineConn();
      cut.push_back(std::move(s));
      found = true;
      break;
    }
  }

  // Core atoms that no template atom covers, drawn from the template atoms.
  const uint32_t nw = work.FAtom->NAtoms();
  if (nw > e) {
    const uint32_t size = work.ListarSize();
    TListar atoms(size), bonds(size);
    uint16_t atomCount = 0, bondCount = 0;
    for (uint32_t a = e + 1u; a <= nw; ++a) atoms.PutData(++atomCount, static_cast<uint16_t>(a));
    for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b)
      if (work.FBond->AT(b, 1) > e || work.FBond->AT(b, 2) > e)
        bonds.PutData(++bondCount, static_cast<uint16_t>(b));
    work.Redraw(atoms, bonds, atomCount, bondCount, 4, 0, 0, false);
    work.DefineConn();
  }

  // The substituents, each laid out on its own and hung on its core atom.
  for (TCutSubstituent& s : cut) {
    TEditedMolecule& sub = *s.Molecule;
    sub.DefineConn();
    TemplateLayout(sub, 0, AtomByEnumerator(sub, s.AttachId));
    const uint16_t attach = AtomByEnumerator(sub, s.AttachId), core = AtomByEnumerator(work, s.CoreId);
    const uint32_t before = work.FAtom->NAtoms(), bondsBefore = work.FBond->NBonds();
    work.addAsTemplate(sub, core, attach, 0, 0, true);
    if (work.FAtom->NAtoms() != before + sub.FAtom->NAtoms()) continue;
    // The added atoms come in the order in which the substituent is walked from its attachment
    // atom; they take back their identities. The added bonds come in the substituent's order and
    // take back their records (ring codes, double-bond marks), the new bond the cut bond's.
    uint16_t count = 0;
    bool test = false;
    TListar order(std::max<uint32_t>(WorkListSize, sub.FAtom->NAtoms() + 1));
    sub.MakeFragment(count, order, attach, 0, test);
    for (uint32_t k = 1; k <= count; ++k)
      work.FAtom->SetAEnumerator(before + k, sub.FAtom->AEnumerator(order.GetData(k)));
    if (work.FBond->NBonds() == bondsBefore + sub.FBond->NBonds() + 1) {
      for (uint32_t k = 1; k <= sub.FBond->NBonds(); ++k) {
        TSingleBond bond = sub.FBond->Data(k);
        bond.AT[0] = work.FBond->AT(bondsBefore + k, 1);
        bond.AT[1] = work.FBond->AT(bondsBefore + k, 2);
        work.FBond->SetData(bondsBefore + k, bond);
      }
      TSingleBond bond = s.Bond;
      bond.AT[s.AttachFirst ? 0 : 1] = static_cast<uint16_t>(before + 1);
      bond.AT[s.AttachFirst ? 1 : 0] = core;
      work.FBond->SetData(work.FBond->NBonds(), bond);
    }
    work.DefineConn();
  }
  fragment.MoleculeCopy(&work);
  fragment.DefineConn();
  fragment.AllAboutCycles();
}

}  // namespace

std::recursive_mutex& LayoutLock() {
  static std::recursive_mutex lock;
  return lock;
}

void LoadLayoutTemplates() {
  std::lock_guard guard(LayoutLock());
  if (loaded) return;
  auto& list = Templates();
  list.clear();
  int s = 0;
  for (const TLayoutTemplateGroup& g : LayoutTemplateGroups)
    for (int k = 0; k < g.Strings; k += g.PiecesPerTemplate) {
      AnsiString text;
      for (int p = 0; p < g.PiecesPerTemplate; ++p) text += LayoutTemplateStrings[s++];
      list.push_back(MakeTemplate(text));
    }
  // Largest first: more atoms, or as many atoms and more bonds.
  const auto smaller = [](const TLayoutTemplate& x, const TLayoutTemplate& y) {
    const uint32_t xa = x.Drawing->FAtom->NAtoms(), ya = y.Drawing->FAtom->NAtoms();
    return xa < ya || (xa == ya && x.Drawing->FBond->NBonds() < y.Drawing->FBond->NBonds());
  };
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (smaller(*list[i], *list[j])) std::swap(list[i], list[j]);
  loaded = true;
}

void FreeLayoutTemplates() {
  std::lock_guard guard(LayoutLock());
  Templates().clear();
  loaded = false;
}

int LayoutTemplateCount() {
  return static_cast<int>(Templates().size());
}

TLayoutTemplate& LayoutTemplate(int Index) {
  return *Templates().at(static_cast<size_t>(Index));
}

bool TemplateMatchHasExtraBond(const TLayoutTemplate& Template, const TSimpleMolecule& Fragment) {
  const uint32_t n = Fragment.FAtom->NAtoms();
  std::vector<bool> matched(n + 1, false);
  for (uint32_t q = 1; q <= Template.Drawing->FAtom->NAtoms(); ++q) {
    const int s = Template.Query.GetQSMatch(static_cast<int>(q));
    if (s >= 1 && static_cast<uint32_t>(s) <= n) matched[static_cast<uint32_t>(s)] = true;
  }
  std::vector<bool> covered(Fragment.FBond->NBonds() + 1, false);
  for (uint32_t qb = 1; qb <= Template.Drawing->FBond->NBonds(); ++qb) {
    const int b = Template.Query.GetBQMatch(static_cast<int>(qb));
    if (b >= 1 && static_cast<uint32_t>(b) <= Fragment.FBond->NBonds())
      covered[static_cast<uint32_t>(b)] = true;
  }
  for (uint32_t b = 1; b <= Fragment.FBond->NBonds(); ++b) {
    const uint16_t a1 = Fragment.FBond->AT(b, 1), a2 = Fragment.FBond->AT(b, 2);
    if (!covered[b] && a1 <= n && a2 <= n && matched[a1] && matched[a2]) return true;
  }
  return false;
}

int TemplateLayout(TSimpleMolecule& Fragment, int FirstTemplate, int AttachAtom) {
  std::lock_guard guard(LayoutLock());
  LoadLayoutTemplates();
  Fragment.DefineConn();
  Fragment.DetermineFormula();
  Fragment.AllAboutCycles();
  const int used = FindTemplate(Fragment, FirstTemplate);
  if (used < 0) {
    RuleLayout(Fragment, AttachAtom);
    return -1;
  }
  LayOutWithTemplate(Fragment, LayoutTemplate(used));
  return used + 1;
}
