/*
 * Arranges the bounding boxes of a molecule's fragments on the plane and then moves the atoms into
 * their boxes. PackFragments measures one box per fragment, has PackFragmentRects order and place
 * them, and hands each finished box to FitFragmentIntoRect. Placement is greedy: PlaceFragmentRect
 * settles one record against those before it, with RectCollides rejecting taken spots, and a
 * placed record does not move again. The shared state is the record array, whose order changes on
 * the way, so FirstAtom is what ties a box to its atoms.
 */
#include "drawing/fragmentpacking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/virtarray.h"
#include "molecule/simplemolecule.h"

namespace {

// Hands out a copy, so a changed record takes effect only after Put.
TFragmentRect Get(const TVirtArray& Rects, uint32_t i) {
  TFragmentRect r;
  Rects.GetItem(i, &r);
  return r;
}

void Put(TVirtArray& Rects, uint32_t i, const TFragmentRect& r) {
  Rects.PutItem(i, &r);
}

void Swap(TVirtArray& Rects, uint32_t i, uint32_t j) {
  const TFragmentRect a = Get(Rects, i), b = Get(Rects, j);
  Put(Rects, i, b);
  Put(Rects, j, a);
}

// Height over width; 1 where the width is 0.
double Ratio(double height, double width) {
  return width == 0 ? 1.0 : height / width;
}

}  // namespace

void PackFragmentRects(TVirtArray& Rects, float Target) {
  const uint32_t n = Rects.MaxIndex();
  if (n < 2) return;
  for (uint32_t i = 1; i < n; ++i)
    for (uint32_t j = i + 1; j <= n; ++j)
      if (Get(Rects, j).Width > Get(Rects, i).Width) Swap(Rects, i, j);
  // The tallest of the rest moves to place 2, so records from 3 on need not stay in width order.
  // With widths 9, 7, 5 and heights 2, 3, 4 the third record becomes the second.
  for (uint32_t k = 3; k <= n; ++k)
    if (Get(Rects, k).Height > Get(Rects, 2).Height) Swap(Rects, 2, k);
  TFragmentRect r1 = Get(Rects, 1), r2 = Get(Rects, 2);
  const double beside = Ratio(std::max(r1.Height, r2.Height), double{r1.Width} + r2.Width);
  // The first record is the widest, so its width is the width of the stack. For boxes 6 wide by 2
  // high and 4 by 3 with target 2/3, beside gives 3/10 and stacked 5/6; stacked is nearer, and the
  // second box gets Top 2.
  const double stacked = Ratio(double{r1.Height} + r2.Height, r1.Width);
  if (std::abs(beside - Target) < std::abs(stacked - Target)) {
    // The taller box stands at the left. Only one coordinate of one record is written, so both
    // must arrive with Left and Top 0.
    if (r1.Height > r2.Height)
      r2.Left = r1.Width;
    else
      r1.Left = r2.Width;
  } else {
    r2.Top = r1.Height;
  }
  Put(Rects, 1, r1);
  Put(Rects, 2, r2);
  // Ascending order matters: each call takes records 1 to p-1 as final.
  for (uint32_t p = 3; p <= n; ++p) PlaceFragmentRect(Rects, static_cast<int>(p), Target);
}

void PlaceFragmentRect(TVirtArray& Rects, int Index, float Target) {
  const auto p = static_cast<uint32_t>(Index);
  // Record 1 has no neighbour to go next to. A negative Index turns into a huge unsigned number
  // and is turned away here too.
  if (p < 2 || p > Rects.MaxIndex()) return;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (uint32_t b = 1; b < p; ++b) {
    const TFragmentRect r = Get(Rects, b);
    minX = std::min(minX, r.Left);
    minY = std::min(minY, r.Top);
    maxX = std::max(maxX, r.Left + r.Width);
    maxY = std::max(maxY, r.Top + r.Height);
  }
  TFragmentRect rp = Get(Rects, p);
  double bestDeviation = 1000000;
  float bestX = 0, bestY = 0;
  // Rates a spot by the ratio the whole arrangement would have with the box there; on a tie the
  // earlier spot stays.
  const auto score = [&](float x, float y) {
    const double grownX = std::max(maxX, x + rp.Width), grownY = std::max(maxY, y + rp.Height);
    const double deviation = std::abs(Ratio(grownY - minY, grownX - minX) - Target);
    if (deviation < bestDeviation) {
      bestDeviation = deviation;
      bestX = x;
      bestY = y;
    }
  };
  for (uint32_t b = 1; b < p; ++b) {
    const TFragmentRect r = Get(Rects, b);
    // The gap of 1 keeps a candidate off the box it starts from; without it the shared border
    // would count as a collision.
    const float candidates[2][2] = {{r.Left + r.Width + 1, r.Top}, {r.Left, r.Top + r.Height + 1}};
    for (const auto& c : candidates) {
      if (RectCollides(Rects, Index, c[0], c[1])) continue;
      // A spot inside the present bounds leaves the ratio unchanged, so the first one found is
      // taken at once. Left and top need no test, as no candidate starts before minX or minY.
      if (c[0] + rp.Width <= maxX && c[1] + rp.Height <= maxY) {
        rp.Left = c[0];
        rp.Top = c[1];
        Put(Rects, p, rp);
        return;
      }
      score(c[0], c[1]);
    }
  }
  // These two spots lie past every placed box, so they need no collision test. With boxes 6 by 2
  // at (0, 0) and 4 by 3 at (0, 2), a 3 by 2 box scores 5/10 at (7, 0) but 5/9 at (6, 0), which is
  // nearer 2/3 and wins.
  score(maxX, 0);
  score(0, maxY);
  rp.Left = bestX;
  rp.Top = bestY;
  Put(Rects, p, rp);
}

// A candidate collides with an earlier rectangle when one of 44 points spread along that
// rectangle's border (eleven a side) lies in it, borders included, or when the two overlap
// inside: a narrow rectangle crossing a wide one, or one inside another, touches none of the
// points and would otherwise be put on top of it.
bool RectCollides(const TVirtArray& Rects, int Index, float X, float Y) {
  const auto i = static_cast<uint32_t>(Index);
  if (i < 1 || i > Rects.MaxIndex()) return false;
  const TFragmentRect c = Get(Rects, i);
  const float right = X + c.Width, bottom = Y + c.Height;
  for (uint32_t k = 1; k < i; ++k) {
    const TFragmentRect r = Get(Rects, k);
    const float rRight = r.Left + r.Width, rBottom = r.Top + r.Height;
    // Strict comparisons let boxes that merely touch go on to the point test below.
    if (rRight < X || rBottom < Y || r.Left > right || r.Top > bottom) continue;
    if (r.Left < right && X < rRight && r.Top < bottom && Y < rBottom) return true;
    for (int s = 0; s <= 10; ++s) {
      const float px = r.Left + r.Width * static_cast<float>(s) / 10;
      const float py = r.Top + r.Height * static_cast<float>(s) / 10;
      if (PointInRect(X, Y, right, bottom, px, r.Top) || PointInRect(X, Y, right, bottom, px, rBottom) ||
          PointInRect(X, Y, right, bottom, r.Left, py) || PointInRect(X, Y, right, bottom, rRight, py))
        return true;
    }
  }
  return false;
}

bool PointInRect(float X1, float Y1, float X2, float Y2, float PX, float PY) {
  return PX >= std::min(X1, X2) && PX <= std::max(X1, X2) && PY >= std::min(Y1, Y2) && PY <= std::max(Y1, Y2);
}

void FitFragmentIntoRect(TSimpleMolecule& Mol, const TListar& Atoms, int Count, float Margin,
                         const TFragmentRect& Rect) {
  TAtomArray& atoms = *Mol.FAtom;
  std::vector<uint16_t> list;
  // Count may exceed the list, and numbers outside the atom array are skipped.
  for (int k = 1; k <= Count && static_cast<uint32_t>(k) <= Atoms.MaxIndex(); ++k) {
    const uint16_t a = Atoms.Data(static_cast<uint32_t>(k));
    if (a >= 1 && a <= atoms.NAtoms()) list.push_back(a);
  }
  if (list.empty()) return;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (uint16_t a : list) {
    minX = std::min(minX, atoms.RX(a));
    maxX = std::max(maxX, atoms.RX(a));
    minY = std::min(minY, atoms.RY(a));
    maxY = std::max(maxY, atoms.RY(a));
  }
  const double extX = double{maxX} - minX, extY = double{maxY} - minY;
  if (extX == 0 && extY == 0) {
    for (uint16_t a : list) {
      atoms.SetRX(a, Rect.Left + Rect.Width / 2);
      atoms.SetRY(a, Rect.Top + Rect.Height / 2);
    }
    return;
  }
  const double m = Margin;
  const double scaleY = extY != 0 ? (Rect.Height - 2 * m) / extY : 0;
  const double scaleX = extX != 0 ? (Rect.Width - 2 * m) / extX : 0;
  // A flat extent gives no scale, so the other axis decides. Otherwise the smaller scale fits both
  // ways: extents 4 by 1 in a 10 by 6 box with margin 1 give 2 and 4, so 2 is used.
  const double a = extX == 0 ? scaleY : extY == 0 ? scaleX : std::min(scaleX, scaleY);
  // The drawing starts at the left and top margins, with spare room left over at the right or
  // bottom. Positions are overwritten in place, so an atom listed twice would be transformed
  // twice.
  for (uint16_t at : list) {
    atoms.SetRX(at, static_cast<float>(Rect.Left + m + (atoms.RX(at) - double{minX}) * a));
    atoms.SetRY(at, static_cast<float>(Rect.Top + m + (atoms.RY(at) - double{minY}) * a));
  }
}

void PackFragments(TSimpleMolecule& w, const std::vector<uint32_t>& firstAtoms) {
  const TAtomArray& A = *w.FAtom;
  const float U = w.AverageBondLength();
  TVirtArray rects(static_cast<uint32_t>(firstAtoms.size()), sizeof(TFragmentRect));
  for (size_t f = 0; f < firstAtoms.size(); ++f) {
    // A run ends just before the next fragment's first atom, the last one at the final atom.
    const uint32_t from = firstAtoms[f], to = f + 1 < firstAtoms.size() ? firstAtoms[f + 1] : A.NAtoms() + 1;
    float minX = A.RX(from), maxX = minX, minY = A.RY(from), maxY = minY;
    for (uint32_t a = from + 1; a < to; ++a) {
      minX = std::min(minX, A.RX(a));
      maxX = std::max(maxX, A.RX(a));
      minY = std::min(minY, A.RY(a));
      maxY = std::max(maxY, A.RY(a));
    }
    // Zeroed because PackFragmentRects relies on Left and Top starting at 0.
    TFragmentRect r{};
    r.FirstAtom = static_cast<int32_t>(from);
    // The added U equals the two margins of U / 2 used when fitting, so the scale comes out as 1
    // apart from rounding and fragments are only shifted: 6 wide with U 1.5 gives 7.5, and (7.5 -
    // 1.5) / 6 = 1.
    r.Width = maxX - minX + U;
    r.Height = maxY - minY + U;
    rects.PutItem(static_cast<uint32_t>(f + 1), &r);
  }
  PackFragmentRects(rects, 0.6666667f);
  TListar list(std::max<uint32_t>(A.NAtoms(), 1));
  for (uint32_t i = 1; i <= rects.MaxIndex(); ++i) {
    TFragmentRect r;
    rects.GetItem(i, &r);
    uint16_t count = 0;
    bool test = false;
    // Records are no longer in fragment order here, so the atoms are gathered again from
    // FirstAtom.
    w.MakeFragment(count, list, static_cast<uint16_t>(r.FirstAtom), 0, test);
    FitFragmentIntoRect(w, list, count, U / 2, r);
  }
}
