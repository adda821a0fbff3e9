/*
 * Measures a set of bonds in a frame laid along one of them, and uses such measurements to pick
 * the frame into which a fragment's atoms are rewritten. OrientFragment gathers the bonds whose
 * two atoms are both marked, then either settles on one reference bond by its surroundings or
 * tries the gathered bonds in turn, calling MeasureFragmentInFrame for each trial. Trials only
 * read the molecule; coordinates change in the last loop, so every trial sees the same drawing.
 */
#include "drawing/orientfragment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/virtarray.h"
#include "molecule/simplemolecule.h"

void MeasureFragmentInFrame(const TSimpleMolecule& Fragment, const TListar& Bonds, int BondCount, int Ref,
                            float Tx, float Ty, int& NearVertical, float& X0, float& Y0, float& Width,
                            float& Height, float& C, float& S) {
  NearVertical = 0;
  X0 = Y0 = Width = Height = S = 0;
  C = 1;
  const TAtomArray& A = *Fragment.FAtom;
  const TBondArray& B = *Fragment.FBond;
  bool listed = false;
  for (int k = 1; k <= BondCount && !listed; ++k) listed = Bonds.GetData(static_cast<uint32_t>(k)) == Ref;
  if (!listed || Ref < 1 || static_cast<uint32_t>(Ref) > B.NBonds()) return;
  const uint16_t from = B.AT(static_cast<uint32_t>(Ref), 2), to = B.AT(static_cast<uint32_t>(Ref), 1);
  X0 = A.RX(from);
  Y0 = A.RY(from);
  const double ex = A.RX(to) - X0, ey = A.RY(to) - Y0, len = std::hypot(ex, ey);
  // Coinciding atoms give no direction, so C = 1 and S = 0 stay and nothing is divided by zero.
  if (len > 0) {
    const double dx = ex / len, dy = ey / len;
    // C and S are the cosine and sine of the bond's angle plus the target's. A unit bond along (0,
    // 1) with target (1, 0) gives C = 0, S = 1, and its far end lands on X' = 1, Y' = 0.
    C = static_cast<float>(Tx * dx - Ty * dy);
    S = static_cast<float>(Ty * dx + Tx * dy);
  }
  const auto frameX = [&](uint16_t a) { return (A.RX(a) - X0) * C + (A.RY(a) - Y0) * S; };
  const auto frameY = [&](uint16_t a) { return (A.RX(a) - X0) * S - (A.RY(a) - Y0) * C; };
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (int k = 1; k <= BondCount; ++k) {
    const uint32_t b = Bonds.GetData(static_cast<uint32_t>(k));
    const uint16_t a1 = B.AT(b, 1), a2 = B.AT(b, 2);
    const float x1 = frameX(a1), y1 = frameY(a1), x2 = frameX(a2), y2 = frameY(a2);
    if (first) {
      minX = maxX = x1;
      minY = maxY = y1;
      first = false;
    }
    minX = std::min({minX, x1, x2});
    maxX = std::max({maxX, x1, x2});
    minY = std::min({minY, y1, y2});
    maxY = std::max({maxY, y1, y2});
    const float ddy = y2 - y1;
    if (ddy != 0 && std::fabs((x2 - x1) / ddy) < 0.02f) ++NearVertical;
  }
  Width = maxX - minX;
  Height = maxY - minY;
}

void OrientFragment(TSimpleMolecule& Fragment, const TListar* Atoms, int AtomCount) {
  TAtomArray& A = *Fragment.FAtom;
  const TBondArray& B = *Fragment.FBond;
  const uint32_t n = A.NAtoms(), nb = B.NBonds();
  std::vector<bool> marked(n + 1, Atoms == nullptr);
  if (Atoms != nullptr)
    for (int k = 1; k <= AtomCount; ++k) {
      const uint16_t a = Atoms->GetData(static_cast<uint32_t>(k));
      if (a >= 1 && a <= n) marked[a] = true;
    }
  const auto inside = [&](uint32_t b) {
    const uint16_t a1 = B.AT(b, 1), a2 = B.AT(b, 2);
    return a1 >= 1 && a1 <= n && a2 >= 1 && a2 <= n && marked[a1] && marked[a2];
  };
  const uint32_t size = std::max<uint32_t>(nb, 1);
  TListar all(size), ring(size);
  int allCount = 0, ringCount = 0;
  for (uint32_t b = 1; b <= nb; ++b) {
    if (!inside(b)) continue;
    all.PutData(static_cast<uint32_t>(++allCount), static_cast<uint16_t>(b));
    if (B.DB(b) > 1) ring.PutData(static_cast<uint32_t>(++ringCount), static_cast<uint16_t>(b));
  }
  // Where there are ring bonds, they alone steer the search, so side chains do not affect the
  // width.
  const TListar& second = ringCount > 0 ? ring : all;
  const int secondCount = ringCount > 0 ? ringCount : allCount;
  if (secondCount == 0) return;

  // A reference bond: at a non-carbon centre with four chain bonds, else in a four-membered ring.
  int ref = 0;
  for (uint32_t a = 1; a <= n && ref == 0; ++a) {
    if (!marked[a] || A.NA(a) == 6 || A.NB(a) != 4) continue;
    int last = 0;
    bool ringBond = false;
    // Bonds leaving the marked set are looked at too: one ring bond rules the centre out. With no
    // bond inside the set, ref stays 0 and the search goes on.
    for (uint32_t b = 1; b <= nb; ++b) {
      if (B.AT(b, 1) != a && B.AT(b, 2) != a) continue;
      ringBond = ringBond || B.DB(b) != 0;
      if (inside(b)) last = static_cast<int>(b);
    }
    if (!ringBond) ref = last;
  }
  for (uint32_t b = 1; b <= nb && ref == 0; ++b)
    if (inside(b) && B.DB(b) == 5) ref = static_cast<int>(b);

  int vertical = 0;
  float x0 = 0, y0 = 0, width = 0, height = 0, c = 1, s = 0;
  if (ref != 0) {
    MeasureFragmentInFrame(Fragment, all, allCount, ref, 1, 0, vertical, x0, y0, width, height, c, s);
    // Turning the target by 90 degrees swaps the extents: 3 wide and 5 high becomes 5 wide and 3
    // high.
    if (height > width)
      MeasureFragmentInFrame(Fragment, all, allCount, ref, 0, 1, vertical, x0, y0, width, height, c, s);
  } else {
    // The frame that makes the drawing widest with the most vertical bonds.
    float bestC = 1, bestS = 0, bestScore = 0;
    for (const auto& [tx, ty] : {std::pair{0.8660254f, 0.5f}, std::pair{1.0f, 0.0f}})
      for (int k = 1; k <= secondCount; ++k) {
        MeasureFragmentInFrame(Fragment, second, secondCount, second.GetData(static_cast<uint32_t>(k)), tx,
                               ty, vertical, x0, y0, width, height, c, s);
        // Each near-vertical bond adds a tenth of the width: width 5 with two of them scores 6 and
        // beats a plain 5.5. On a tie the earlier trial stays, so the 30 degree target goes before
        // the horizontal one.
        const float score = width + static_cast<float>(vertical) * width / 10;
        if (score > bestScore) {
          bestScore = score;
          bestC = c;
          bestS = s;
        }
      }
    c = bestC;
    s = bestS;
  }
  for (uint32_t a = 1; a <= n; ++a) {
    if (!marked[a]) continue;
    // Both old coordinates are read before either is written, as each new one needs both.
    const float x = A.RX(a) - x0, y = A.RY(a) - y0;
    A.SetRX(a, x * c + y * s);
    A.SetRY(a, x * s - y * c);
  }
}
