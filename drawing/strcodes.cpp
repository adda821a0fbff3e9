/*
 * Reduces structures to 32-bit codes and maintains lists of code pairs. The first code comes
 * straight from the molecule by a breadth-first walk from each atom, the second is folded from
 * pairs that the caller supplies. The list functions work on 1-based arrays of eight-byte pairs,
 * which sorting brings into strict order and merging extends at the end. Sums and shifts run in
 * unsigned arithmetic so that overflow wraps in a defined way.
 */
#include "drawing/strcodes.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "molecule/auxarrays.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"

namespace {

bool PairLess(const TFragmentCode& a, const TFragmentCode& b) {
  return a.C1 != b.C1 ? a.C1 < b.C1 : a.C2 < b.C2;
}
bool PairEqual(const TFragmentCode& a, const TFragmentCode& b) {
  return a.C1 == b.C1 && a.C2 == b.C2;
}

TFragmentCode Pair(const TVirtArray& list, uint32_t i) {
  TFragmentCode p;
  list.GetItem(i, &p);
  return p;
}

}  // namespace

int32_t UniqueSymbolCode(const TSimpleMolecule& M, int DataVersion, const TBondConnection* BK) {
  const TAtomArray& atoms = *M.FAtom;
  const TBondArray& bonds = *M.FBond;
  const int n = static_cast<int>(atoms.NAtoms());
  if (n == 0) return 0;
  // A lone atom has no bonds to weigh: charge 1 with RL 2 gives 201.
  if (n == 1) return atoms.NC(1) + 100 * atoms.RL(1);
  // Declared outside the branch so that it outlives the pointer set to it.
  TBondConnection own(0);
  if (BK == nullptr) {
    own.ReDim(M.ListarSize());
    M.DefineBondConnection(own);
    BK = &own;
  }
  const TBondConnection& bk = *BK;
  std::vector<int32_t> code(n + 1);
  for (int i = 1; i <= n; ++i) {
    code[i] = static_cast<int32_t>(atoms.NA(i)) ^ static_cast<int32_t>(atoms.NC(i)) ^
              static_cast<int32_t>(atoms.IZ(i));
    if (DataVersion == 0) code[i] ^= atoms.NV(i);
  }
  // Each atom's bond term is the same from every start atom; only the sphere divisor changes.
  std::vector<int32_t> bondTerm(n + 1, 0);
  for (int s = 1; s <= n; ++s) {
    uint32_t sum = 0;
    for (int k = 1; k <= bk.NB(s); ++k) {
      const int b = bk.BN(s, k);
      const int far = bonds.AT(b, 1) == s ? bonds.AT(b, 2) : bonds.AT(b, 1);
      const int db = bonds.DB(b);
      // Bonds with DB 2 or 3 weigh 8 whatever their stored type, so drawing such a bond single or
      // double gives the same code.
      const uint32_t w = (db == 2 || db == 3) ? 8u : bonds.TB(b);
      sum += w * static_cast<uint32_t>(code[far]);
    }
    bondTerm[s] = static_cast<int32_t>(sum);
  }
  std::vector<int> sphere(n + 1), queue;
  queue.reserve(n);
  double total = 0;
  for (int q = 1; q <= n; ++q) {
    std::fill(sphere.begin(), sphere.end(), 0);
    queue.clear();
    // Spheres count from 1, so 0 can mean unvisited and the division by k is never by zero.
    sphere[q] = 1;
    queue.push_back(q);
    uint32_t a = 0, b = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int s = queue[head], k = sphere[s];
      // The shift is done unsigned, the division signed and truncating: code 6 in sphere 2 adds
      // 98304 / 2 = 49152.
      a += static_cast<uint32_t>(static_cast<int32_t>(static_cast<uint32_t>(code[s]) << 14) / k);
      b += static_cast<uint32_t>(bondTerm[s] / k);
      for (int j = 1; j <= atoms.NB(s); ++j) {
        const int t = atoms.AC(s, j);
        if (sphere[t] == 0) {
          sphere[t] = k + 1;
          queue.push_back(t);
        }
      }
    }
    total += static_cast<double>(static_cast<int32_t>(a)) * static_cast<double>(static_cast<int32_t>(b));
  }
  // The bits of the float are returned, not its rounded value: a total of 1.0 gives 1065353216.
  return std::bit_cast<int32_t>(static_cast<float>(total));
}

void SortFragmentCodes(TVirtArray& List) {
  std::vector<TFragmentCode> pairs(List.MaxIndex());
  if (!pairs.empty()) List.CopyTo(pairs.data(), 1, List.MaxIndex());
  std::sort(pairs.begin(), pairs.end(), PairLess);
  // Dropping neighbours suffices because sorting has put equal pairs side by side.
  pairs.erase(std::unique(pairs.begin(), pairs.end(), PairEqual), pairs.end());
  List.ReDim(static_cast<uint32_t>(pairs.size()));
  if (!pairs.empty()) List.CopyFrom(pairs.data(), 1, static_cast<uint32_t>(pairs.size()));
  // The check is strict, so a repeated pair raises as well as a wrong order.
  for (uint32_t i = 2; i <= List.MaxIndex(); ++i)
    if (!PairLess(Pair(List, i - 1), Pair(List, i))) throw Exception("Bad result");
}

int32_t SecondSymbolCode(std::vector<TFragmentCode> AtomPairs) {
  // Within one second code the largest first code comes last and is the one kept. From (1,5),
  // (3,5), (2,7) the pairs (3,5) and (2,7) remain and give 65538; an empty list gives 0.
  std::stable_sort(AtomPairs.begin(), AtomPairs.end(), [](const TFragmentCode& a, const TFragmentCode& b) {
    return a.C2 != b.C2 ? a.C2 < b.C2 : a.C1 < b.C1;
  });
  uint32_t h = 0;
  for (size_t i = 0; i < AtomPairs.size(); ++i) {
    // Of pairs sharing a second code only the last stays; first codes are not compared.
    if (i + 1 < AtomPairs.size() && AtomPairs[i].C2 == AtomPairs[i + 1].C2) continue;
    h = (static_cast<uint32_t>(AtomPairs[i].C1) << 16) ^ h;
    h = static_cast<uint32_t>(AtomPairs[i].C2) ^ h;
  }
  return static_cast<int32_t>(h);
}

// Stored-format quirk: each pair of the fragment is compared with the fragment list's own pairs at
// positions 1 to the molecule list's current length, not with the molecule's pairs, so a fragment
// contributes exactly its pairs beyond the molecule list's length. Stored code lists rely on it.
void MergeFragmentCodes(TVirtArray& MoleculeList, const TVirtArray& FragmentList) {
  for (uint32_t k = 1; k <= FragmentList.MaxIndex(); ++k) {
    const TFragmentCode p = Pair(FragmentList, k);
    // Recomputed each round because Append lengthens the molecule list. With 2 molecule pairs and
    // 4 distinct fragment pairs, the first two are found and the last two appended.
    const uint32_t limit = std::min(MoleculeList.MaxIndex(), FragmentList.MaxIndex());
    bool found = false;
    for (uint32_t j = 1; j <= limit && !found; ++j) found = PairEqual(Pair(FragmentList, j), p);
    if (!found) MoleculeList.Append(&p, 1);
  }
}
