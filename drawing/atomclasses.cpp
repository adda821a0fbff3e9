#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "drawing/editedmolecule.h"

namespace {

constexpr uint16_t Unreached = 0xFFFD;

// Element class by element code (atomic number); 32 for anything not listed.
int ElementClassOf(int na) {
  static const int first[] = {6, 14, 5, 50, 82, 8, 16, 34, 52, 7, 15, 33, 51, 9, 17, 35, 53, 32, 13, 26, 80};
  for (int k = 0; k < 21; ++k)
    if (first[k] == na) return k;
  const auto in = [na](std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), na) != codes.end();
  };
  if (in({3, 11, 19, 37, 55})) return 21;
  if (in({4, 12, 20, 38, 56})) return 22;
  if (in({21, 31, 39, 49, 81}) || (na >= 57 && na <= 71) || (na >= 89 && na <= 99)) return 23;
  if (in({22, 40, 72})) return 24;
  if (in({23, 41, 73})) return 25;
  if (in({24, 42, 74})) return 26;
  if (in({25, 43, 75})) return 27;
  if (in({29, 47, 79})) return 28;
  if (in({27, 28})) return 29;
  if (in({30, 48})) return 30;
  if (in({44, 45, 46, 76, 77, 78})) return 31;
  return 32;
}

}  // namespace

int TEditedMolecule::ElementClass(int NA) {
  return ElementClassOf(NA);
}

int TEditedMolecule::ChargeClass(int NC) {
  if (NC > 8) return 3;
  if (NC > 0) return 1;
  if (NC < 0) return 2;
  return 0;
}

uint8_t TEditedMolecule::ValenceDeviation(int ATN) const {
  const uint32_t i = static_cast<uint32_t>(ATN);
  const int nv = FAtom->NV(i), cv = FAtom->CurrValence(i), nc = std::abs(FAtom->NC(i));
  const int normal = TAtomArray::ValencyOfAtom(FAtom->NA(i));
  if (FDataVersion == 0) {
    if (nv < normal) return 2;
    return nv - cv - nc < 0 ? 1 : 0;
  }
  const int rad = FAtom->RL(i);
  const int d = std::max(0, nv - cv - nc - rad), h = std::max(0, normal - cv - nc - rad);
  if (d == h) return 0;
  return d < h ? 1 : 2;
}

uint16_t TEditedMolecule::AllAtAtom(uint16_t ATN) const {
  const TSingleAtom a = FAtom->Data(ATN);
  auto code =
      static_cast<uint16_t>((ValenceDeviation(ATN) * 4 + ChargeClass(a.NC)) * 32 + ElementClass(a.NA));
  if (a.RL != 0) code = static_cast<uint16_t>(~code);
  return code;
}

uint8_t TEditedMolecule::BondConversion(uint16_t BNB) const {
  const int tb = FBond->TB(BNB);
  const int t = tb < 5 ? tb : 0;
  switch (FBond->DB(BNB)) {
    case 0:
      return static_cast<uint8_t>(t + 20);
    case 1:
      return static_cast<uint8_t>(t);
    case 2:
      return 8;
    case 3:
      return 12;
    case 4:
      return static_cast<uint8_t>(t + 12);
    case 5:
      return static_cast<uint8_t>(t + 16);
    case 6:
      return static_cast<uint8_t>(t + 24);
    default:
      return static_cast<uint8_t>(t + 28);
  }
}

// The walk takes the molecule as it stands: the class tables A and B and the connections BK come
// from the caller and describe exactly these atoms and bonds, so abbreviation groups are not
// expanded here (their atoms would lie outside the tables). Callers that want groups expanded, as
// the structure codes do, expand them before they compute the tables.
uint16_t TEditedMolecule::FragmentSecond(uint16_t Sphere, uint16_t ATT, uint16_t /*SecAt*/, const TListar& A,
                                         const TListar& B, TBondConnection& BK, TLongListar& WSphere) {
  const uint32_t n = FAtom->NAtoms();
  if (n == 0 || ATT == 0 || ATT > n) return 0;
  if (WSphere.MaxIndex() < Sphere) WSphere.ReDim(Sphere);
  // Callers walk from every atom in turn: the work lists are kept from one walk to the next.
  thread_local struct {
    std::vector<uint16_t> sphere, running, order;
    std::vector<std::array<uint16_t, 3>> pred;
    std::vector<size_t> starts;
    std::vector<uint32_t> code, codes;
  } work;
  auto& [sphere, running, order, pred, starts, code, codes] = work;
  sphere.assign(n + 1, Unreached);
  running.assign(n + 1, 0);
  pred.assign(n + 1, {0, 0, 0});
  for (uint32_t s = 1; s <= Sphere; ++s) WSphere.PutData(s, 0);
  sphere[ATT] = 0;
  running[ATT] = A.Data(ATT);
  // Walk outwards sphere by sphere, folding each atom's reaching bonds into its running code. The
  // atoms of sphere k are order[starts[k]] .. order[starts[k + 1] - 1], in increasing number.
  order.assign(1, ATT);
  starts.assign({0, 1});
  for (uint16_t k = 1; k <= Sphere; ++k) {
    const size_t from = starts[k - 1], to = starts[k];
    for (size_t i = from; i < to; ++i) {
      const uint16_t v = order[i];
      for (int j = 1; j <= BK.NB(v); ++j) {
        const uint16_t b = BK.BN(v, j);
        const uint16_t w = FBond->AT(b, 1) == v ? FBond->AT(b, 2) : FBond->AT(b, 1);
        if (w == 0 || w > n || (sphere[w] != k && sphere[w] != Unreached)) continue;
        if (sphere[w] == Unreached) order.push_back(w);
        sphere[w] = k;
        auto& p = pred[w];
        if (p[0] == 0)
          p[0] = v;
        else if (p[1] == 0)
          p[1] = v;
        else
          p[2] = v;
        running[w] = static_cast<uint16_t>(running[w] ^ ((A.Data(w) * 64 + B.Data(b)) & 0xFFFF));
      }
    }
    if (order.size() == to) break;
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(to), order.end());
    starts.push_back(order.size());
  }
  // Fold every sphere, from the outermost in, into one code.
  code.assign(running.begin(), running.end());
  for (size_t s = starts.size() - 2; s >= 1; --s) {
    codes.clear();
    int charge = 0;
    uint32_t classSum = 0;
    for (size_t i = starts[s]; i < starts[s + 1]; ++i) {
      const uint16_t x = order[i];
      for (uint16_t p : pred[x])
        if (p != 0) code[x] ^= static_cast<uint32_t>(running[p]) << 9;
      codes.push_back(code[x]);
      charge += FAtom->NC(x);
      classSum += A.Data(x);
    }
    // Largest first, the codes compared as signed 32-bit values.
    std::sort(codes.begin(), codes.end(),
              [](uint32_t a, uint32_t b) { return static_cast<int32_t>(a) > static_cast<int32_t>(b); });
    const size_t cnt = codes.size();
    const uint32_t step = cnt > 1 ? static_cast<uint32_t>(15 / (cnt - 1)) : 0;
    uint32_t sc = codes[0];
    for (size_t i = 2; i <= cnt; ++i) sc ^= codes[i - 1] << ((i * step) % 32);
    if (charge != 0) sc = 0u - sc;
    sc += classSum;
    WSphere.PutData(static_cast<uint32_t>(s), static_cast<int32_t>(sc));
  }
  return 0;
}
