#pragma once
// Judging a 2D layout: the geometry of two segments that cross or nearly touch, and the count of
// clashing bond pairs and crowded atom pairs of a molecule.

class TSimpleMolecule;

// The horizontal offset from (px, py) to the segment (x1, y1)-(x2, y2), the segment's ends
// stretched by a tenth of its length; 1e9 for a (nearly) horizontal segment or a point above or
// below the stretched ends.
float HorizontalSegmentDistance(float x1, float y1, float x2, float y2, float px, float py);
// Whether segment (x1, y1)-(x2, y2) and segment (x3, y3)-(x4, y4) cross, or an end of one lies
// within Tolerance (measured horizontally) of the other.
bool SegmentsClash(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   float Tolerance);
// SegmentsClash of the two bonds, after a quick test of their extents.
bool BondsClash(const TSimpleMolecule& Mol, int Bond1, int Bond2, float Tolerance);
// Pairs of clashing bonds that share no atom plus, when Distance > 0, pairs of atoms closer than
// 2 * Distance. StopAtFirst returns 1 at the first clash. 0 with fewer than two bonds.
int CountLayoutClashes(const TSimpleMolecule& Mol, bool StopAtFirst, float Distance);

#include <cmath>
#include <cstdint>
#include <vector>

// The clashes of one molecule's layout, judged over coordinates held in plain arrays, for judging
// many trial layouts: after some atoms move, only the pairs with a moved member can change, so a
// trial tests just those. Every count equals CountLayoutClashes of the same coordinates.
class TLayoutClashes {
 public:
  // A clashing pair: two bond numbers or two atom numbers, First < Second.
  struct TPair {
    uint32_t First, Second;
    bool Atoms;
    bool operator==(const TPair&) const = default;
  };

  // Takes the molecule's bonds and coordinates; the molecule is not used afterwards.
  TLayoutClashes(const TSimpleMolecule& Mol, float Distance);
  TLayoutClashes() = default;
  // Takes another molecule, reusing the arrays; every atom unmarked.
  void Reset(const TSimpleMolecule& Mol, float Distance);

  // The coordinates judged (1-based, as the atoms are numbered); callers move atoms at will.
  std::vector<float> X, Y;

  // The clashing pairs of the whole layout, counted up to Limit; appended to Pairs when given.
  int CountAll(int Limit, std::vector<TPair>* Pairs = nullptr);

  // Marks atoms as moved; marks add up, so that marking twice needs unmarking twice.
  void Mark(const std::vector<uint16_t>& Atoms);
  void Unmark(const std::vector<uint16_t>& Atoms);
  // Whether a pair has a moved member.
  bool Touches(const TPair& Pair) const;
  // Whether a pair clashes.
  bool Clashes(const TPair& Pair) const;
  // A pair with its atoms looked up, for testing one pair in many layouts of the same molecule.
  struct TResolvedPair {
    enum : uint8_t { Never, AtomPair, BondPair } Kind;
    uint16_t A[4];  // the two atoms, or the first bond's atoms and the second's
  };
  TResolvedPair Resolve(const TPair& Pair) const;
  // How a pair fares in every layout that differs from this one by a reflection, rotation or
  // shift plus at most Err in each coordinate: it clashes in all of them, in none, or it cannot
  // be told without testing. Only geometry that no orientation can change is trusted: atoms well
  // inside the limit, and bonds crossing or meeting at a clear angle.
  enum class TPairFate : uint8_t { Unsure, Clashes, Apart };
  TPairFate Fate(const TResolvedPair& Pair, double Err) const;
  // Clashes of the pair resolved.
  bool Clashes(const TResolvedPair& Pair) const {
    if (Pair.Kind == TResolvedPair::AtomPair)
      return AtomFinite(Pair.A[0]) && AtomFinite(Pair.A[1]) && AtomPairClashes(Pair.A[0], Pair.A[1]);
    return Pair.Kind == TResolvedPair::BondPair && BondPairClashes(Pair.A);
  }
  // The clashing pairs with a moved member, counted up to Limit and appended to Pairs when given.
  // Likely pairs in First (distinct) are tested before all others: when Limit of them clash, the
  // result is Limit at once and Pairs stays as it was.
  int CountMoved(int Limit, std::vector<TPair>* Pairs = nullptr, const std::vector<TPair>* First = nullptr);

 private:
  struct TBox {
    float MinX, MaxX, MinY, MaxY;
    bool Valid;  // both atoms exist and lie at finite coordinates
  };
  TBox Box(uint32_t Bond) const;
  void Boxes();  // FBox of every bond
  bool ShareAtom(uint32_t P, uint32_t Q) const;
  // P < Q, both valid, sharing no atom; boxes as given.
  bool BondPairClashes(uint32_t P, uint32_t Q, const TBox& BP, const TBox& BQ) const;
  bool AtomFinite(uint32_t I) const { return std::isfinite(X[I]) && std::isfinite(Y[I]); }
  bool AtomPairClashes(uint32_t I, uint32_t J) const {  // both finite
    const double dx = double{X[J]} - X[I];
    if (std::abs(dx) > FWindow) return false;
    const double dy = double{Y[J]} - Y[I];
    return std::sqrt(dx * dx + dy * dy) < FLimit;
  }
  // Two bonds that share no atom, given by their atoms.
  bool BondPairClashes(const uint16_t (&A)[4]) const;
  bool BondMoved(uint32_t Bond) const;
  // The pairs found by sweeps over bonds and atoms sorted by x (FBox current); with MovedOnly only
  // those with a moved member.
  int Sweep(bool MovedOnly, int Limit, std::vector<TPair>* Pairs);

  float FDistance = 0;
  double FTolerance = 0, FLimit = 0, FWindow = 0;
  bool FEmpty = true;              // fewer than two bonds: never a clash
  std::vector<uint16_t> FA1, FA2;  // bond atoms (both 0 for an atom number out of range)
  std::vector<uint16_t> FMoved;    // marks per atom; empty before the first
  std::vector<TBox> FBox;          // scratch: the bonds' extents
  std::vector<uint32_t> FOrder, FMovedAtoms, FMovedBonds;  // scratch
};
