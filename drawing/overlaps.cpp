#include "drawing/overlaps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "drawing/editedmolecule.h"
#include "drawing/layoutclashes.h"
#include "drawing/layouthelpers.h"
#include "molecule/simplemolecule.h"

namespace {

bool ValidBond(const TSimpleMolecule& Mol, int Bond) {
  if (Bond < 1 || static_cast<uint32_t>(Bond) > Mol.FBond->NBonds()) return false;
  const uint32_t n = Mol.FAtom->NAtoms();
  const uint16_t a1 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 1);
  const uint16_t a2 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 2);
  return a1 >= 1 && a1 <= n && a2 >= 1 && a2 <= n;
}

// The atoms reached from From without the step to Excluded.
std::vector<uint16_t> Side(const TSimpleMolecule& Mol, uint16_t From, uint16_t Excluded) {
  TInt32List list;
  uint16_t n = 0;
  bool test = false;
  Mol.MakeFragment(n, list, From, Excluded, test);
  std::vector<uint16_t> atoms;
  atoms.reserve(n);
  for (int k = 0; k < list.Count(); ++k) atoms.push_back(static_cast<uint16_t>(list.AsLongint(k)));
  return atoms;
}

// The reflection across the line through (x0, y0) and (x2, y2); none when the points lie closer
// than 1e-6.
struct TMirrorLine {
  double X0, Y0, C = 1, S = 0;
  bool Valid;
  TMirrorLine(float x0, float y0, float x2, float y2) : X0(x0), Y0(y0) {
    const double bx = x2 - X0, by = y2 - Y0;
    const double len = std::sqrt(bx * bx + by * by);
    Valid = !(len <= 1e-6);
    if (!Valid) return;
    const double ux = bx / len, uy = by / len;
    C = ux * ux - uy * uy;
    S = 2 * ux * uy;
  }
  void Apply(float& x, float& y) const {
    const double dx = x - X0, dy = y - Y0;
    x = static_cast<float>(X0 + dx * C + dy * S);
    y = static_cast<float>(Y0 + dx * S - dy * C);
  }
};

// The move by the vector from (x2, y2) to (x1, y1), or by (1, 1) when that is 0.
struct TShift {
  double DX, DY;
  TShift(float x1, float y1, float x2, float y2) : DX(double{x1} - x2), DY(double{y1} - y2) {
    if (DX == 0 && DY == 0) DX = DY = 1;
  }
  void Apply(float& x, float& y) const {
    x = static_cast<float>(x + DX);
    y = static_cast<float>(y + DY);
  }
};

// An acyclic bond with the atoms on either side of it (fixed while only coordinates change).
struct TChainBond {
  int bond;
  uint16_t a1, a2;
  std::vector<uint16_t> behind2;  // reflected: reached from atom 2 without atom 1
  std::vector<uint16_t> behind1;  // stretched: reached from atom 1 without atom 2
};

using TPair = TLayoutClashes::TPair;
using TPairs = std::vector<TPair>;

// MirrorFragmentAtBond on the judged coordinates.
void Mirror(TLayoutClashes& Layout, const TChainBond& c) {
  if (c.behind2.size() <= 1) return;
  const TMirrorLine line(Layout.X[c.a1], Layout.Y[c.a1], Layout.X[c.a2], Layout.Y[c.a2]);
  if (!line.Valid) return;
  for (uint16_t a : c.behind2) line.Apply(Layout.X[a], Layout.Y[a]);
}

// StretchBondFragment on the judged coordinates.
void Stretch(TLayoutClashes& Layout, const TChainBond& c) {
  const TShift shift(Layout.X[c.a1], Layout.Y[c.a1], Layout.X[c.a2], Layout.Y[c.a2]);
  for (uint16_t a : c.behind1) shift.Apply(Layout.X[a], Layout.Y[a]);
}

void Save(const TLayoutClashes& Layout, const std::vector<uint16_t>& Atoms, std::vector<float>& X,
          std::vector<float>& Y) {
  X.resize(Atoms.size());
  Y.resize(Atoms.size());
  for (size_t k = 0; k < Atoms.size(); ++k) {
    X[k] = Layout.X[Atoms[k]];
    Y[k] = Layout.Y[Atoms[k]];
  }
}

void Restore(TLayoutClashes& Layout, const std::vector<uint16_t>& Atoms, const std::vector<float>& X,
             const std::vector<float>& Y) {
  for (size_t k = 0; k < Atoms.size(); ++k) {
    Layout.X[Atoms[k]] = X[k];
    Layout.Y[Atoms[k]] = Y[k];
  }
}

// The reflections at every subset of a few candidate bonds (at most 16), each subset's bonds in
// order from one start layout; of the lowest count below the start's, the subset that comes first
// when counting with the first candidate fastest wins.
//
// The subsets are walked depth first, one candidate per level, so that one reflection serves every
// subset that begins with the same choices; as the winner is defined by its count and its number,
// the order of the walk does not change it. A subset's count is the start's less the start's
// clashing pairs it moves plus the pairs with a moved member that clash after its reflections.
// Watched pairs (those clashing at the start or in a subset tried) whose atoms no later candidate
// moves keep their clash through the rest of a branch: once they clash as often as the best count,
// the branch can bring nothing better.
class TSubsetSearch {
 public:
  // Prefix: for a branch of a parallel search, its choices of the first levels.
  TSubsetSearch(TLayoutClashes& Layout, const TBondArray& Bonds,
                const std::vector<const TChainBond*>& Candidates, const TPairs& Clashes, int Count,
                int64_t Prefix = -1)
      : FLayout(Layout), FBonds(Bonds), FCandidates(Candidates), FStartCount(Count), FBestCount(Count),
        FPrefix(Prefix) {
    const size_t n = FCandidates.size();
    FMovedBy.assign(FLayout.X.size(), 0);
    for (size_t k = 0; k < n; ++k)
      if (FCandidates[k]->behind2.size() > 1)
        for (uint16_t a : FCandidates[k]->behind2) FMovedBy[a] |= uint32_t{1} << k;
    // A reflection's line lies where the earlier choices that move its two atoms put it.
    FDecidedBy.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const uint32_t earlier = (uint32_t{1} << k) - 1;
      const uint32_t line = (FMovedBy[FCandidates[k]->a1] | FMovedBy[FCandidates[k]->a2]) & earlier;
      FDecidedBy[k] = uint32_t{1} << k;
      for (uint32_t rest = line; rest != 0; rest &= rest - 1)
        FDecidedBy[k] |= FDecidedBy[std::countr_zero(rest)];
    }
    FFreezing.resize(n + 1);
    FSettling.resize(n + 1);
    FSerial.assign(n + 1, 0);
    // How far rounding moves the atoms of a pair that settles at a level relative to each other
    // beyond an isometry, between two layouts of one branch from there: every reflection left
    // moves all of them alike and rounds each coordinate to a float, by at most 2^-24 of its size.
    FReach = Reach();
    for (size_t k = 0; k <= n; ++k) FDrift.push_back(2 * static_cast<double>(n - k) * std::ldexp(FReach, -24));
    for (const TPair& p : Clashes) Watch(p);
    FStartPairs = FWatched.size();
    FStartClashes = Clashes;
    FSavedX.resize(n);
    FSavedY.resize(n);
    // The atoms a reflection of most atoms leaves where they are (atom 0 among them).
    FKept.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const uint32_t bit = uint32_t{1} << k;
      if (FCandidates[k]->behind2.size() * 4 < FLayout.X.size()) continue;
      for (size_t a = 0; a < FLayout.X.size(); ++a)
        if ((FMovedBy[a] & bit) == 0) FKept[k].push_back(static_cast<uint16_t>(a));
    }
    // Slot n stays empty: it serves the levels below which no subset has been counted yet.
    FFirstClashes.resize(n + 1);
    FFirstSlot.assign(n, n);
  }

  // The lowest count; the layout judged becomes the winner's. A large search runs its first
  // levels' branches on the layout's helper threads too, each with its own copy of the layout and
  // its own best; the best of the branches is the best of the whole.
  int Run() {
    const size_t n = FCandidates.size();
    if (n < ParallelFrom || LayoutHelperCount() == 0) {
      Visit(0, 0, 0);
    } else {
      const uint32_t branches = uint32_t{1} << SplitLevels;
      std::vector<TSubsetSearch> searches;
      std::vector<TLayoutClashes> layouts(branches, FLayout);
      searches.reserve(branches);
      for (uint32_t b = 0; b < branches; ++b) {
        searches.emplace_back(layouts[b], FBonds, FCandidates, FStartClashes, FStartCount, b);
      }
      RunLayoutTasks(branches, [&searches](size_t b) { searches[b].Visit(0, 0, 0); });
      for (TSubsetSearch& s : searches)
        if (s.FBestSubset != 0 &&
            (s.FBestCount < FBestCount || (s.FBestCount == FBestCount && s.FBestSubset < FBestSubset))) {
          FBestCount = s.FBestCount;
          FBestSubset = s.FBestSubset;
          FBestX = std::move(s.FBestX);
          FBestY = std::move(s.FBestY);
        }
    }
    if (FBestSubset != 0) {
      FLayout.X = FBestX;
      FLayout.Y = FBestY;
    }
    return FBestCount;
  }

 private:
  using TPairFate = TLayoutClashes::TPairFate;
  struct TWatched {
    TPair Pair;
    uint32_t Moves;    // the candidates that move one of its atoms
    uint32_t Decided;  // the choices that decide where its atoms lie
    size_t Memo;       // its remembered results in FMemo (FSpread when Spread) from here on; NoMemo: none
    bool Spread;       // remembered by the choices themselves, not by their rank among Decided
    TLayoutClashes::TResolvedPair Resolved;
    size_t Settled;    // the level from which no candidate moves its atoms apart; NoLevel: none
  };
  static constexpr size_t MaxWatched = 512;
  static constexpr size_t NoMemo = SIZE_MAX;
  static constexpr size_t NoLevel = SIZE_MAX;
  // A pair is judged for a branch when it settles this many levels or more above the leaves: on
  // arrival, so that its clash can end branches, or when first asked if it was watched later.
  // Nearer the leaves, testing it in each leaf costs less.
  static constexpr size_t SettledLevels = 3;
  static constexpr int MaxMemoBits = 12;
  // Pairs decided by more choices, or by choices that lie close together, are remembered by the
  // choices as they stand, two bits a result, up to this many results in all: looking one up
  // then costs no more than a mask.
  static constexpr size_t MaxSpreadMemo = size_t{1} << 23;
  static constexpr size_t ParallelFrom = 12;  // candidates
  static constexpr size_t SplitLevels = 4;

  void Watch(const TPair& p) {
    const uint32_t moves = p.Atoms ? FMovedBy[p.First] | FMovedBy[p.Second]
                                   : FMovedBy[FBonds.AT(p.First, 1)] | FMovedBy[FBonds.AT(p.First, 2)] |
                                         FMovedBy[FBonds.AT(p.Second, 1)] | FMovedBy[FBonds.AT(p.Second, 2)];
    uint32_t decided = 0;
    for (uint32_t rest = moves; rest != 0; rest &= rest - 1) decided |= FDecidedBy[std::countr_zero(rest)];
    // A pair is tested at the level after its last mover, once for each choice of the levels
    // before (a branch of a parallel search makes its first ones alike throughout); when fewer
    // choices decide where it lies, its results repeat and are remembered.
    size_t memo = NoMemo;
    const int bits = std::popcount(decided);
    const uint32_t fixed = FPrefix >= 0 ? (uint32_t{1} << SplitLevels) - 1 : 0;
    const bool repeats = std::popcount(decided | fixed) < static_cast<int>(std::bit_width(moves));
    const bool spread = repeats && (bits > MaxMemoBits || decided < (size_t{4} << bits)) &&
                        FSpreadMemo + decided + 1 <= MaxSpreadMemo;
    if (spread) {
      memo = FSpreadMemo;
      FSpreadMemo += (size_t{decided} + 4) & ~size_t{3};  // whole bytes
      FSpread.resize(FSpreadMemo / 4, 0);
    } else if (repeats && bits <= MaxMemoBits) {
      memo = FMemo.size();
      FMemo.resize(memo + (size_t{1} << bits), Unknown);
    }
    const TLayoutClashes::TResolvedPair resolved = FLayout.Resolve(p);
    // Its atoms keep their places relative to each other in every reflection that moves all of
    // them or none: after the last that moves only some, only their orientation can change.
    uint32_t all = ~uint32_t{0}, some = 0;
    const int points = resolved.Kind == TLayoutClashes::TResolvedPair::BondPair ? 4 : 2;
    for (int k = 0; resolved.Kind != TLayoutClashes::TResolvedPair::Never && k < points; ++k) {
      all &= FMovedBy[resolved.A[k]];
      some |= FMovedBy[resolved.A[k]];
    }
    const size_t settled = static_cast<size_t>(std::bit_width(some & ~all));
    const bool settles = std::isfinite(FReach) && settled < static_cast<size_t>(std::bit_width(moves)) &&
                         FCandidates.size() - settled >= SettledLevels;
    if (settles) FSettling[settled].push_back(FWatched.size());
    FFreezing[static_cast<size_t>(std::bit_width(moves))].push_back(FWatched.size());
    FWatched.push_back({p, moves, decided, memo, spread, resolved, settles ? settled : NoLevel});
    FFate.push_back(TPairFate::Unsure);
    FFateSerial.push_back(0);
    FCounted.push_back(0);
    FTested.push_back(0);
    FWatchedPairs.push_back(p);
  }

  // The fate of watched pair I in the branch visited now, judged from the layout held when not
  // yet known for it; Counted: whether its clash is already among the frozen.
  TPairFate FateOf(size_t I, bool& Counted) {
    Counted = false;
    const size_t level = FWatched[I].Settled;
    if (level == NoLevel) return TPairFate::Unsure;
    if (FFateSerial[I] != FSerial[level]) {
      FFate[I] = FLayout.Fate(FWatched[I].Resolved, FDrift[level]);
      FFateSerial[I] = FSerial[level];
      FCounted[I] = 0;
    }
    Counted = FCounted[I] != 0;
    return FFate[I];
  }

  // Whether watched pair I clashes in the layout of the choices Subset.
  bool Clashes(size_t I, uint32_t Subset) {
    const TWatched& w = FWatched[I];
    if (w.Memo == NoMemo) return FLayout.Clashes(w.Resolved);
    if (w.Spread) {
      const size_t index = w.Memo + (Subset & w.Decided);
      uint8_t& cell = FSpread[index / 4];
      const int shift = static_cast<int>(index % 4) * 2;
      int known = cell >> shift & 3;
      if (known == Unknown) {
        known = FLayout.Clashes(w.Resolved) ? Clash : NoClash;
        cell = static_cast<uint8_t>(cell | known << shift);
      }
      return known == Clash;
    }
    size_t index = 0, bit = 1;
    for (uint32_t rest = w.Decided; rest != 0; rest &= rest - 1, bit <<= 1)
      if ((Subset & rest & (~rest + 1)) != 0) index |= bit;
    uint8_t& known = FMemo[w.Memo + index];
    if (known == Unknown) known = FLayout.Clashes(w.Resolved) ? Clash : NoClash;
    return known == Clash;
  }

  // Level: the next candidate to choose; Subset: the choices so far (the branch's subsets are
  // numbered from Subset on); Frozen: watched pairs that clash and that no candidate from Level on
  // moves.
  void Visit(size_t Level, uint32_t Subset, int Frozen) {
    ++FSerial[Level];
    // The branch ends as soon as its frozen clashes show it cannot win.
    const int stop = Subset >= FBestSubset ? FBestCount : FBestCount + 1;
    if (Frozen >= stop) return;
    if (Level == FCandidates.size()) {
      if (CountLeaf(Subset, Frozen, stop) < stop && Subset != 0) Judge(Subset);
      return;
    }
    // The pairs whose atoms keep their places relative to each other from here on are judged once
    // for the whole branch where their fate does not hang on the orientation.
    for (size_t i : FSettling[Level]) {
      FFate[i] = FLayout.Fate(FWatched[i].Resolved, FDrift[Level]);
      FFateSerial[i] = FSerial[Level];
      FCounted[i] = FFate[i] == TPairFate::Clashes ? 1 : 0;
      if (FCounted[i] != 0 && ++Frozen >= stop) return;
    }
    std::vector<size_t>& frozen = FFreezing[Level];
    for (size_t j = 0, found = 0; j < frozen.size(); ++j) {
      bool counted;
      const TPairFate fate = FateOf(frozen[j], counted);
      if (counted || fate == TPairFate::Apart) continue;
      if (fate == TPairFate::Clashes || Clashes(frozen[j], Subset)) {
        std::swap(frozen[j], frozen[found++]);
        if (++Frozen >= stop) return;
      }
    }
    // A branch of a parallel search follows its own first choices only.
    const bool restricted = FPrefix >= 0 && Level < SplitLevels;
    const bool choose = restricted && (FPrefix >> Level & 1) != 0;
    if (!choose) Visit(Level + 1, Subset, Frozen);
    if (restricted && !choose) return;
    const TChainBond& c = *FCandidates[Level];
    const uint32_t chosen = Subset | uint32_t{1} << Level;
    if (c.behind2.size() <= 1) {
      Visit(Level + 1, chosen, Frozen);
      return;
    }
    // A reflection of most atoms keeps the whole layout before it and takes it back by a swap.
    const bool whole = c.behind2.size() * 4 >= FLayout.X.size();
    std::vector<float>&savedX = FSavedX[Level], &savedY = FSavedY[Level];
    if (whole) {
      savedX.swap(FLayout.X);
      savedY.swap(FLayout.Y);
      MirrorAll(Level, savedX, savedY);
    } else {
      Save(FLayout, c.behind2, savedX, savedY);
      Mirror(FLayout, c);
    }
    Visit(Level + 1, chosen, Frozen);
    if (whole) {
      FLayout.X.swap(savedX);
      FLayout.Y.swap(savedY);
    } else {
      Restore(FLayout, c.behind2, savedX, savedY);
    }
  }

  // The layout judged becomes X, Y with candidate Level's reflection, in one pass over every atom
  // (the same arithmetic as Mirror on the atoms it moves).
  void MirrorAll(size_t Level, const std::vector<float>& X, const std::vector<float>& Y) {
    const TChainBond& c = *FCandidates[Level];
    std::vector<float>&toX = FLayout.X, &toY = FLayout.Y;
    toX.resize(X.size());
    toY.resize(Y.size());
    const TMirrorLine line(X[c.a1], Y[c.a1], X[c.a2], Y[c.a2]);
    if (!line.Valid) {
      std::copy(X.begin(), X.end(), toX.begin());
      std::copy(Y.begin(), Y.end(), toY.begin());
      return;
    }
    // Every atom is reflected, then the few that stay are put back.
    const double x0 = line.X0, y0 = line.Y0, cs = line.C, sn = line.S;
    const float* __restrict fromX = X.data();
    const float* __restrict fromY = Y.data();
    float* __restrict outX = toX.data();
    float* __restrict outY = toY.data();
    for (size_t a = 0, size = X.size(); a < size; ++a) {
      const double dx = fromX[a] - x0, dy = fromY[a] - y0;
      outX[a] = static_cast<float>(x0 + dx * cs + dy * sn);
      outY[a] = static_cast<float>(y0 + dx * sn - dy * cs);
    }
    for (uint16_t a : FKept[Level]) {
      outX[a] = fromX[a];
      outY[a] = fromY[a];
    }
  }

  // Frozen plus the watched pairs of the last level that clash in the layout of Subset, counted
  // up to Stop. The pairs that clashed in the nearest subset counted before are tested first: the
  // one without the last choice when Subset makes it, else the one without Subset's last choice
  // (its first subset below that level), which differ in one reflection.
  int CountLeaf(uint32_t Subset, int Frozen, int Stop) {
    const size_t n = FCandidates.size();
    const uint32_t last = uint32_t{1} << (n - 1);
    const size_t top = static_cast<size_t>(std::bit_width(Subset));  // levels below have no choice
    const std::vector<size_t>& hint =
        (Subset & last) != 0 || top == 0 ? FLeafClashes : FFirstClashes[FFirstSlot[top - 1]];
    ++FLeafStamp;
    FLeafFound.clear();
    const auto test = [&](size_t i) {
      if (FTested[i] == FLeafStamp) return false;
      FTested[i] = FLeafStamp;
      bool counted;
      const TPairFate fate = FateOf(i, counted);
      if (counted || fate == TPairFate::Apart || (fate == TPairFate::Unsure && !Clashes(i, Subset))) return false;
      FLeafFound.push_back(i);
      return ++Frozen >= Stop;
    };
    bool full = false;
    for (size_t i : hint)
      if ((full = test(i))) break;
    if (!full) {
      std::vector<size_t>& rest = FFreezing[n];
      for (size_t j = 0, found = 0; j < rest.size(); ++j) {
        const size_t before = FLeafFound.size();
        full = test(rest[j]);
        if (FLeafFound.size() > before) {
          std::rotate(rest.begin() + static_cast<std::ptrdiff_t>(found), rest.begin() + static_cast<std::ptrdiff_t>(j),
                      rest.begin() + static_cast<std::ptrdiff_t>(j) + 1);
          ++found;
        }
        if (full) break;
      }
    }
    FLeafClashes.swap(FLeafFound);
    // The first subset below each level from top on is this one: the levels share its copy.
    if ((Subset & last) == 0) {
      FFirstClashes[top] = FLeafClashes;
      std::fill(FFirstSlot.begin() + static_cast<std::ptrdiff_t>(top), FFirstSlot.end(), top);
    }
    return Frozen;
  }

  // The largest distance from the origin an atom can reach in a subset's layout: the start's
  // largest, plus per reflection the farthest its line's first atom can be from an atom it moves
  // (a reflection keeps every bond's length and its line passes through that atom), bounded by
  // the longest bond times the bonds on the shortest path. Infinite when a coordinate is not finite.
  double Reach() const {
    const size_t atoms = FLayout.X.size();
    double far = 0, longest = 0;
    for (size_t a = 1; a < atoms; ++a) {
      if (!std::isfinite(FLayout.X[a]) || !std::isfinite(FLayout.Y[a])) return HUGE_VAL;
      far = std::max(far, std::hypot(double{FLayout.X[a]}, double{FLayout.Y[a]}));
    }
    std::vector<std::vector<uint16_t>> next(atoms);
    for (uint32_t b = 1; b <= FBonds.NBonds(); ++b) {
      const uint16_t a1 = FBonds.AT(b, 1), a2 = FBonds.AT(b, 2);
      if (a1 == 0 || a2 == 0 || a1 >= atoms || a2 >= atoms) continue;
      next[a1].push_back(a2);
      next[a2].push_back(a1);
      longest =
          std::max(longest, std::hypot(double{FLayout.X[a2]} - FLayout.X[a1], double{FLayout.Y[a2]} - FLayout.Y[a1]));
    }
    double reach = far;
    std::vector<int> steps(atoms);
    std::vector<uint16_t> queue;
    for (const TChainBond* c : FCandidates) {
      if (c->behind2.size() <= 1) continue;
      std::fill(steps.begin(), steps.end(), -1);
      queue.assign(1, c->a1);
      steps[c->a1] = 0;
      for (size_t q = 0; q < queue.size(); ++q)
        for (uint16_t x : next[queue[q]])
          if (steps[x] < 0) {
            steps[x] = steps[queue[q]] + 1;
            queue.push_back(x);
          }
      int most = 0;
      for (uint16_t a : c->behind2) most = std::max(most, steps[a]);
      reach += most * longest;
    }
    return reach * 1.01;
  }

  void Judge(uint32_t Subset) {
    int before = 0;
    for (size_t i = 0; i < FStartPairs; ++i)
      if ((FWatched[i].Moves & Subset) != 0) ++before;
    // The subset wins with fewer clashes than the best, or as many and a lower number.
    const int below = FBestCount - FStartCount + before + (Subset < FBestSubset ? 1 : 0);
    if (below <= 0) return;
    // Only the count of a subset judged needs to know which atoms its reflections moved.
    const auto mark = [&](void (TLayoutClashes::*Change)(const std::vector<uint16_t>&)) {
      for (uint32_t rest = Subset; rest != 0; rest &= rest - 1) {
        const TChainBond& c = *FCandidates[static_cast<size_t>(std::countr_zero(rest))];
        if (c.behind2.size() > 1) (FLayout.*Change)(c.behind2);
      }
    };
    mark(&TLayoutClashes::Mark);
    FFound.clear();
    const int after = FLayout.CountMoved(below, &FFound);
    mark(&TLayoutClashes::Unmark);
    for (const TPair& p : FFound)
      if (FWatched.size() < MaxWatched &&
          std::find(FWatchedPairs.begin(), FWatchedPairs.end(), p) == FWatchedPairs.end())
        Watch(p);
    if (after >= below) return;
    FBestCount = FStartCount - before + after;
    FBestSubset = Subset;
    FBestX = FLayout.X;
    FBestY = FLayout.Y;
  }

  TLayoutClashes& FLayout;
  const TBondArray& FBonds;
  const std::vector<const TChainBond*>& FCandidates;
  const int FStartCount;
  int FBestCount;
  uint32_t FBestSubset = 0;  // 0: the start layout
  std::vector<float> FBestX, FBestY;
  std::vector<uint32_t> FMovedBy;    // per atom, the candidates that move it
  std::vector<uint32_t> FDecidedBy;  // per candidate, the choices that decide its reflection
  enum : uint8_t { Unknown, NoClash, Clash };
  std::vector<uint8_t> FMemo;
  std::vector<uint8_t> FSpread;  // four results a byte
  size_t FSpreadMemo = 0;        // results kept for spread pairs
  std::vector<TWatched> FWatched;  // the start's clashing pairs first
  TPairs FWatchedPairs, FFound;
  size_t FStartPairs = 0;
  TPairs FStartClashes;
  const int64_t FPrefix;  // in a branch of a parallel search, its choices of the first levels; else -1
  std::vector<std::vector<size_t>> FFreezing;  // per level, the watched pairs no later candidate moves
  // Per level, the watched pairs whose atoms no later candidate moves apart, and the number of the
  // branch from there visited now; per pair its fate, the branch it holds for, and whether its
  // clash was counted among the frozen when the branch began.
  std::vector<std::vector<size_t>> FSettling;
  std::vector<uint32_t> FSerial;
  std::vector<TPairFate> FFate;
  std::vector<uint32_t> FFateSerial;
  std::vector<uint8_t> FCounted;
  double FReach = HUGE_VAL;  // no coordinate of a subset's layout lies farther from 0
  std::vector<double> FDrift;  // per level
  // The last level's clashing pairs of the subset counted last, and per level those of the first
  // subset below it; FTested marks the pairs tested for the subset counted now.
  std::vector<size_t> FLeafClashes, FLeafFound;
  std::vector<std::vector<size_t>> FFirstClashes;  // the copies, by the top level of their subset
  std::vector<size_t> FFirstSlot;                   // per level, its copy
  std::vector<uint32_t> FTested;
  uint32_t FLeafStamp = 0;
  std::vector<std::vector<float>> FSavedX, FSavedY;  // per level, the reflected atoms before
  std::vector<std::vector<uint16_t>> FKept;          // per level, the atoms its reflection leaves
};

}  // namespace

void MirrorFragmentAtBond(TSimpleMolecule& Mol, int Bond) {
  if (!ValidBond(Mol, Bond)) return;
  const uint16_t a1 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 1);
  const uint16_t a2 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 2);
  const std::vector<uint16_t> side = Side(Mol, a2, a1);
  if (side.size() <= 1) return;
  TAtomArray& atoms = *Mol.FAtom;
  const TMirrorLine line(atoms.RX(a1), atoms.RY(a1), atoms.RX(a2), atoms.RY(a2));
  if (!line.Valid) return;
  for (uint16_t a : side) {
    float x = atoms.RX(a), y = atoms.RY(a);
    line.Apply(x, y);
    atoms.SetRX(a, x);
    atoms.SetRY(a, y);
  }
}

void StretchBondFragment(TSimpleMolecule& Mol, int Bond) {
  if (!ValidBond(Mol, Bond)) return;
  const uint16_t a1 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 1);
  const uint16_t a2 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 2);
  TAtomArray& atoms = *Mol.FAtom;
  const TShift shift(atoms.RX(a1), atoms.RY(a1), atoms.RX(a2), atoms.RY(a2));
  for (uint16_t a : Side(Mol, a1, a2)) {
    float x = atoms.RX(a), y = atoms.RY(a);
    shift.Apply(x, y);
    atoms.SetRX(a, x);
    atoms.SetRY(a, y);
  }
}


TTopologyCodes::TTopologyCodes(const TSimpleMolecule& Mol, bool SkeletonOnly) {
  FWork.MoleculeCopy(&Mol);
  const uint32_t n = FWork.FAtom->NAtoms();
  if (SkeletonOnly) {
    for (uint32_t i = 1; i <= n; ++i) {
      FWork.FAtom->SetNA(i, 6);
      FWork.FAtom->SetNV(i, 4);
      FWork.FAtom->SetRL(i, 0);
      FWork.FAtom->SetNC(i, 0);
    }
    for (uint32_t b = 1; b <= FWork.FBond->NBonds(); ++b) FWork.FBond->SetTB(b, btSingle);
  }
  FWork.DefineConn();
  FWork.DetermineFormula();
  // Charge-separated bonds and stereo marks do not make atoms differ.
  TEditedMolecule::ATomBondChange(FWork);
  FWork.DefineConn();
  for (uint32_t b = 1; b <= FWork.FBond->NBonds(); ++b)
    if (FWork.FBond->TB(b) > btAny) FWork.FBond->SetTB(b, btSingle);
  // The bond codes read ring codes: derive them here, whatever the caller perceived.
  FWork.AllAboutCycles();
  FLists.resize(n + 1);
  FDone.assign(n + 1, false);
  if (n == 0) return;
  FAtomCodes.ReDim(n);
  FBondCodes.ReDim(std::max<uint32_t>(FWork.FBond->NBonds(), 1));
  for (uint32_t i = 1; i <= n; ++i) FAtomCodes.PutData(i, FWork.AllAtAtom(static_cast<uint16_t>(i)));
  for (uint32_t k = 1; k <= FWork.FBond->NBonds(); ++k)
    FBondCodes.PutData(k, FWork.BondConversion(static_cast<uint16_t>(k)));
  FConnections.ReDim(n);
  FWork.DefineBondConnection(FConnections);
  FSphere.ReDim(n);
}

const std::vector<int32_t>& TTopologyCodes::Of(uint16_t Atom) {
  static const std::vector<int32_t> none;
  if (Atom < 1 || Atom > Atoms()) return none;
  std::vector<int32_t>& list = FLists[Atom];
  if (FDone[Atom]) return list;
  FDone[Atom] = true;
  FWork.FragmentSecond(static_cast<uint16_t>(Atoms()), Atom, 0, FAtomCodes, FBondCodes, FConnections, FSphere);
  list.resize(FSphere.MaxIndex());
  for (uint32_t s = 1; s <= FSphere.MaxIndex(); ++s) list[s - 1] = FSphere.Data(s);
  return list;
}

void DefineTopologyClasses(const TSimpleMolecule& Mol, TListar& Classes, bool SkeletonOnly) {
  TTopologyCodes codes(Mol, SkeletonOnly);
  const uint32_t n = codes.Atoms();
  Classes.ReDim(n);
  // Equal code lists share a class; a map finds the earlier atom with the same list at once.
  std::map<std::vector<int32_t>, uint16_t> seen;
  uint16_t next = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    const auto [it, added] = seen.emplace(codes.Of(static_cast<uint16_t>(i)), static_cast<uint16_t>(next + 1));
    if (added) ++next;
    Classes.PutData(i, it->second);
  }
}

bool NextCombination(std::vector<int>& Counters, int N, const std::vector<int>& Limits) {
  for (int k = 0; k <= N; ++k) {
    if (Counters[static_cast<size_t>(k)] < Limits[static_cast<size_t>(k)]) {
      ++Counters[static_cast<size_t>(k)];
      return true;
    }
    Counters[static_cast<size_t>(k)] = 0;
  }
  return false;
}

int RemoveOverlaps(TSimpleMolecule& Mol) {
  TAtomArray& atoms = *Mol.FAtom;
  const TBondArray& bonds = *Mol.FBond;
  const float t = static_cast<float>(Mol.AverageBondLength() / 6.0);
  constexpr int All = std::numeric_limits<int>::max();
  // Each layout tried differs from the one held in the atoms that a few reflections moved: only
  // pairs with a moved member can change their part of the count, and a try matters only when it
  // ends below the best count, so most tries are decided from the held layout's clashing pairs.
  TLayoutClashes layout(Mol, t);
  TPairs clashes;  // those of the layout held
  int best = layout.CountAll(All, &clashes);
  if (best == 0) return 0;
  const auto touched = [&layout](const TPairs& pairs) {
    return static_cast<int>(
        std::count_if(pairs.begin(), pairs.end(), [&](const TPair& p) { return layout.Touches(p); }));
  };

  std::vector<TChainBond> chain;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (bonds.DB(b) != 0 || !ValidBond(Mol, static_cast<int>(b))) continue;
    const uint16_t a1 = bonds.AT(b, 1), a2 = bonds.AT(b, 2);
    chain.push_back({static_cast<int>(b), a1, a2, Side(Mol, a2, a1), {}});  // behind1: when stretched
  }

  // Greedy reflection, pass after pass while a pass helps. A reflection that moves no member of a
  // clashing pair cannot lower the count.
  std::vector<float> savedX, savedY;
  TPairs fresh;
  for (bool improved = true; improved && best > 0;) {
    improved = false;
    for (const TChainBond& c : chain) {
      if (c.behind2.size() <= 1) continue;  // a terminal bond: nothing moves
      layout.Mark(c.behind2);
      const int before = touched(clashes);
      bool kept = false;
      if (before > 0) {
        Save(layout, c.behind2, savedX, savedY);
        Mirror(layout, c);
        fresh.clear();
        const int after = layout.CountMoved(before, &fresh, &clashes);
        kept = after < before;
        if (kept) {
          best += after - before;
          std::erase_if(clashes, [&](const TPair& p) { return layout.Touches(p); });
          clashes.insert(clashes.end(), fresh.begin(), fresh.end());
          improved = true;
        } else {
          Restore(layout, c.behind2, savedX, savedY);
        }
      }
      layout.Unmark(c.behind2);
      if (kept && best == 0) break;
    }
  }

  // Every subset of a few bonds whose reflection can change the drawing.
  if (best > 0) {
    const auto movesAClash = [&](const TChainBond& c) {
      if (c.behind2.size() <= 1) return false;
      layout.Mark(c.behind2);
      const bool moves = touched(clashes) > 0;
      layout.Unmark(c.behind2);
      return moves;
    };
    // Without a bond that could be a candidate and moves a clashing pair, no subset helps.
    const bool worth = std::any_of(chain.begin(), chain.end(), [&](const TChainBond& c) {
      return atoms.NB(c.a1) >= 2 && atoms.NB(c.a2) >= 2 && movesAClash(c);
    });
    // Topological classes of the bare skeleton, compared by their code lists: only the atoms
    // beside candidate bonds are ever asked for.
    std::optional<TTopologyCodes> codes;
    if (worth) codes.emplace(Mol, true);
    const auto oneClassBeside = [&](uint16_t a, uint16_t partner) {
      const std::vector<int32_t>* cls = nullptr;
      for (int k = 1; k <= atoms.NB(a); ++k) {
        const uint16_t x = atoms.AC(a, k);
        if (x == partner) continue;
        const std::vector<int32_t>& cx = codes->Of(x);
        if (cls == nullptr)
          cls = &cx;
        else if (cx != *cls)
          return false;
      }
      return true;
    };
    std::vector<const TChainBond*> candidates;
    for (const TChainBond& c : chain) {
      if (!worth) break;
      const int n1 = atoms.NB(c.a1), n2 = atoms.NB(c.a2);
      if (n1 < 2 || n2 < 2) continue;
      if (!(n1 == 2 && n2 == 2)) {
        const bool same1 = n1 <= 2 || oneClassBeside(c.a1, c.a2);
        const bool same2 = n2 <= 2 || oneClassBeside(c.a2, c.a1);
        if (same1 && same2) continue;
      }
      candidates.push_back(&c);
    }
    if (!candidates.empty() && candidates.size() <= 16)
      best = TSubsetSearch(layout, bonds, candidates, clashes, best).Run();
  }

  // Stretching a chain bond, alone or with a reflection, as a last resort.
  if (best > 0) {
    for (TChainBond& c : chain) c.behind1 = Side(Mol, c.a1, c.a2);
    std::vector<float> currentX, currentY, variantX, variantY;
    // A stretch moves only the atoms on one side: its count is the held layout's less the held
    // clashing pairs it moves plus the pairs with a moved member that clash after it.
    while (true) {
      clashes.clear();
      best = layout.CountAll(All, &clashes);
      if (best == 0) break;
      currentX = layout.X;
      currentY = layout.Y;
      int passBest = best;
      bool found = false;
      for (const TChainBond& c : chain) {
        layout.X = currentX;
        layout.Y = currentY;
        Stretch(layout, c);
        layout.Mark(c.behind1);
        const int before = touched(clashes);
        const int below = passBest - best + before;  // the moved pairs' clashes that would help
        int z = below > 0 ? best - before + layout.CountMoved(below) : passBest;
        layout.Unmark(c.behind1);
        if (z < passBest) {
          passBest = z;
          variantX = layout.X;
          variantY = layout.Y;
          found = true;
        }
        Mirror(layout, c);
        z = layout.CountAll(passBest);
        if (z < passBest) {
          passBest = z;
          variantX = layout.X;
          variantY = layout.Y;
          found = true;
        }
      }
      if (!found) {
        layout.X = currentX;
        layout.Y = currentY;
        break;
      }
      layout.X = variantX;
      layout.Y = variantY;
    }
  }
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) {
    atoms.SetRX(i, layout.X[i]);
    atoms.SetRY(i, layout.Y[i]);
  }
  return best;
}
