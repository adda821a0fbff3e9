#include "drawing/normalize.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "drawing/editedmolecule.h"
#include "molecule/auxarrays.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"

namespace {

bool Hetero(const TSimpleMolecule& M, int i) {
  return TAtomTableLookups::IsHetero(M.FAtom->NA(i));
}

int NAtoms(const TSimpleMolecule& M) {
  return static_cast<int>(M.FAtom->NAtoms());
}
int NBonds(const TSimpleMolecule& M) {
  return static_cast<int>(M.FBond->NBonds());
}

void AddCharge(TSimpleMolecule& M, int i, int d) {
  M.FAtom->SetNC(i, M.FAtom->NC(i) + d);
}

int FirstHydrogenNeighbour(const TSimpleMolecule& M, int i) {
  for (int k = 1; k <= M.FAtom->NB(i); ++k) {
    const int a = M.FAtom->AC(i, k);
    if (M.FAtom->NA(a) == 1) return a;
  }
  return 0;
}

int BondBetween(const TSimpleMolecule& M, int a1, int a2) {
  for (int b = 1; b <= NBonds(M); ++b) {
    const int x = M.FBond->AT(b, 1), y = M.FBond->AT(b, 2);
    if ((x == a1 && y == a2) || (x == a2 && y == a1)) return b;
  }
  return 0;
}

int NeighbourChargeSum(const TSimpleMolecule& M, int i) {
  int s = 0;
  for (int k = 1; k <= M.FAtom->NB(i); ++k) s += M.FAtom->NC(M.FAtom->AC(i, k));
  return s;
}

// Pentavalent N or B becomes trivalent with explicit hydrogens; an over-coordinated N or B with
// one O or halogen and a hydrogen loses both. True after the first change.
bool RewriteNitrogenOrBoron(TSimpleMolecule& M) {
  TAtomArray& a = *M.FAtom;
  for (int i = 1; i <= NAtoms(M); ++i) {
    if (a.NA(i) != 7 && a.NA(i) != 5) continue;
    if (a.NV(i) == 5) {
      a.SetNV(i, 3);
      // The hydrogens the valence gave it become atoms; the charge counts by its size, so that a
      // borate anion (B-, valence 5) gains no hydrogens it did not have.
      const int shortfall = 5 - (a.CurrValence(i) + std::abs(a.NC(i)));
      RandomizeMolecule();
      for (int k = 0; k < shortfall; ++k) {
        if (!M.AddDefaultHydrogen(i, false)) break;
      }
      M.DefineConn();
      return true;
    }
    if ((a.NB(i) > 3 && a.NC(i) == 0) || a.NB(i) == 5) {
      int hydrogen = 0, oxHal = 0, nOxHal = 0;
      for (int k = 1; k <= a.NB(i); ++k) {
        const int n = a.AC(i, k);
        if (a.NA(n) == 1 && hydrogen == 0) hydrogen = n;
        if (a.NA(n) == 8 || TAtomTableLookups::IsHalogen(a.NA(n))) {
          ++nOxHal;
          oxHal = n;
        }
      }
      if (nOxHal == 1 && hydrogen != 0) {
        M.FBond->Delete(static_cast<uint32_t>(BondBetween(M, i, oxHal)), 1);
        M.deleteAtom(hydrogen, true);
        M.DefineConn();
        return true;
      }
    }
  }
  return false;
}

// The anion that a proton of P goes to, by the order of preference of a neutral salt; true when
// a proton moved.
bool MoveProtonFrom(TSimpleMolecule& M, int p) {
  const TAtomArray& a = *M.FAtom;
  for (int q = 1; q <= NAtoms(M); ++q)
    if (a.NC(q) < 0 && TAtomTableLookups::IsHalogen(a.NA(q)) && RemoveProton(M, p, q)) return true;
  auto oxygenWith = [&](auto test) {
    for (int q = 1; q <= NAtoms(M); ++q)
      if (a.NC(q) < 0 && a.NA(q) == 8 && a.NB(q) == 1 && test(a.AC(q, 1))) return q;
    return 0;
  };
  int q = oxygenWith([&](int n) { return a.NC(n) == 0; });
  if (q == 0) q = oxygenWith([&](int n) { return a.NC(n) > 0 && std::abs(NeighbourChargeSum(M, n)) > 1; });
  if (q == 0)
    for (int c = 1; c <= NAtoms(M) && q == 0; ++c)
      if (a.NC(c) < 0 && NeighbourChargeSum(M, c) == 0) q = c;
  return q != 0 && RemoveProton(M, p, q);
}

bool MoveOneProton(TSimpleMolecule& M) {
  for (int p = 1; p <= NAtoms(M); ++p)
    if (M.FAtom->NC(p) > 0 && M.GetNH(p) > 0 && MoveProtonFrom(M, p)) {
      M.DefineConn();
      return true;
    }
  return false;
}

bool BreakOneMetalBond(TSimpleMolecule& M) {
  for (int i = 1; i <= NAtoms(M); ++i) {
    if (!TAtomTableLookups::IsMetall(M.FAtom->NA(i))) continue;
    for (int k = 1; k <= M.FAtom->NB(i); ++k) {
      const int n = M.FAtom->AC(i, k), b = BondBetween(M, i, n);
      if (b == 0 || M.FBond->TB(b) != 1) continue;
      M.FBond->Delete(static_cast<uint32_t>(b), 1);
      AddCharge(M, i, 1);
      AddCharge(M, n, -1);
      M.DefineConn();
      return true;
    }
  }
  return false;
}

bool IsAromaticBond(const TSimpleMolecule& M, int b) {
  const int db = M.FBond->DB(b);
  return M.FBond->TB(b) == 4 || db == 2 || db == 3;
}

// One pass of the conjugation wave (see NormalizeForIndices).
void ConjugationPass(TSimpleMolecule& M, const TBondConnection& BK, const std::vector<int>& mobile) {
  const int nb = NBonds(M), na = NAtoms(M);
  TBondArray& bonds = *M.FBond;
  std::vector<int> level(nb + 1, 0);
  std::vector<char> enumerated(nb + 1, 0), conjEnd(na + 1, 0);
  std::vector<int> current, next;
  for (int b = 1; b <= nb; ++b) {
    const int tb = bonds.TB(b), db = bonds.DB(b);
    if (tb == 2 || tb == 3 || tb == 4 || db == 2 || db == 3) {
      level[b] = 1;
      current.push_back(b);
    }
  }
  // Walks the bonds y-o at y (other than b); Pass tells whether x (the far end of b) and o pair.
  auto pairsAt = [&](int b, int x, int y, auto pass, auto onPair) {
    for (int k = 1; k <= BK.NB(y); ++k) {
      const int b2 = BK.BN(y, k);
      if (b2 == b) continue;
      const int o = bonds.AT(b2, 1) == y ? bonds.AT(b2, 2) : bonds.AT(b2, 1);
      const bool hx = Hetero(M, x);
      if ((hx && pass(o)) || (!hx && pass(o) && Hetero(M, o))) onPair(x, b, b2);
    }
  };
  auto mobileMark = [&](int o) { return mobile[o] != 0; };
  for (int lv = 1; !current.empty(); ++lv) {
    next.clear();
    auto onPair = [&](int x, int b, int b2) {
      conjEnd[x] = 1;
      enumerated[b] = enumerated[b2] = 1;
      if (level[b2] == 0) {
        level[b2] = lv + 1;
        next.push_back(b2);
      }
    };
    for (const int b : current) {
      const int x = bonds.AT(b, 1), y = bonds.AT(b, 2);
      pairsAt(b, x, y, mobileMark, onPair);
      pairsAt(b, y, x, mobileMark, onPair);
    }
    current.swap(next);
  }
  auto endMark = [&](int o) { return conjEnd[o] != 0; };
  auto onEndPair = [&](int, int b, int b2) { enumerated[b] = enumerated[b2] = 1; };
  for (int b = 1; b <= nb; ++b) {
    if (level[b] == 0) continue;
    const int x = bonds.AT(b, 1), y = bonds.AT(b, 2);
    pairsAt(b, x, y, endMark, onEndPair);
    pairsAt(b, y, x, endMark, onEndPair);
  }
  for (int b = 1; b <= nb; ++b)
    if (enumerated[b] || bonds.DB(b) == 2 || bonds.DB(b) == 3) bonds.SetTB(b, 4);

  // Atoms that may share in an aromatic system, and those that already do.
  std::vector<char> marked(na + 1, 0), aromEnd(na + 1, 0);
  for (int i = 1; i <= na; ++i) marked[i] = Hetero(M, i);
  for (int b = 1; b <= nb; ++b) {
    const int tb = bonds.TB(b);
    const bool arom = IsAromaticBond(M, b);
    for (int e = 1; e <= 2; ++e) {
      if (tb == 2 || tb == 3 || arom) marked[bonds.AT(b, e)] = 1;
      if (arom) aromEnd[bonds.AT(b, e)] = 1;
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (int b = 1; b <= nb; ++b) {
      const int x = bonds.AT(b, 1), y = bonds.AT(b, 2);
      if (IsAromaticBond(M, b) || !marked[x] || !marked[y] || !(aromEnd[x] || aromEnd[y])) continue;
      bonds.SetTB(b, 4);
      aromEnd[x] = aromEnd[y] = 1;
      changed = true;
    }
  }
  std::vector<char> touches(na + 1, 0);
  for (int b = 1; b <= nb; ++b)
    if (IsAromaticBond(M, b)) touches[bonds.AT(b, 1)] = touches[bonds.AT(b, 2)] = 1;
  for (int b = 1; b <= nb; ++b)
    if (!IsAromaticBond(M, b) && touches[bonds.AT(b, 1)] && touches[bonds.AT(b, 2)]) bonds.SetTB(b, 4);
}

// A charged nitrogen counts as pentavalent whatever valence it carries (the default one as drawn
// or read from a file, the file's total valence, 0 after the reader's clean-up), and a charged
// oxygen or sulfur as tetravalent, as the hydrogen count of the molecule model has it; only then do
// its hydrogens match the ones it is shown with. Giving up a proton leaves it at the element's
// plain valence.
bool CationicValence(const TSimpleMolecule& M, int i) {
  const int na = M.FAtom->NA(i), nc = M.FAtom->NC(i);
  return (na == 7 && (M.FAtom->NV(i) == 5 || nc == 1)) || ((na == 8 || na == 16) && nc == 1);
}

// Q takes the proton as a hydrogen: its charge rises by one, and where its valence leaves no room
// for one more hydrogen (a chloride read with valence 0) the valence grows to hold it.
void TakeProton(TSimpleMolecule& M, int Q) {
  const int before = M.GetImplicitNH(Q);
  AddCharge(M, Q, 1);
  if (M.GetImplicitNH(Q) > before) return;
  const TAtomArray& a = *M.FAtom;
  M.FAtom->SetNV(Q, a.CurrValence(Q) + std::abs(a.NC(Q)) + a.RL(Q) + before + 1);
}

}  // namespace

bool RemoveProton(TSimpleMolecule& M, int P, int Q) {
  const bool cationic = CationicValence(M, P);
  const int plain = TAtomArray::ValencyOfAtom(M.FAtom->NA(P));
  if (M.GetImplicitNH(P) <= 0) {
    const int h = FirstHydrogenNeighbour(M, P);
    if (h == 0) return false;
    TakeProton(M, Q);
    AddCharge(M, P, -1);
    if (cationic) M.FAtom->SetNV(P, plain);
    M.deleteAtom(h, true);
    return true;
  }
  if (cationic) {
    M.FAtom->SetNV(P, plain);
    TakeProton(M, Q);
    AddCharge(M, P, -1);
    return true;
  }
  return false;
}

void NormalizeProtonsAndMetals(TSimpleMolecule& M) {
  while (RewriteNitrogenOrBoron(M)) {
  }
  int sum = 0;
  for (int i = 1; i <= NAtoms(M); ++i) sum += M.FAtom->NC(i);
  if (sum == 0)
    while (MoveOneProton(M)) {
    }
  while (BreakOneMetalBond(M)) {
  }
}

void NormalizeStructure(TSimpleMolecule& M) {
  TEditedMolecule::ATomBondChange(M);
  M.DefineConn();
  M.CorrectValencies();
  NormalizeProtonsAndMetals(M);
}

void MarkFusedAromaticRings(TSimpleMolecule& M, const TBondConnection& BK) {
  TBondArray& bonds = *M.FBond;
  for (int b = 1; b <= NBonds(M); ++b)
    if (bonds.TB(b) == 8) bonds.SetTB(b, 4);
  TListar seven(M.ListarSize()), five(M.ListarSize());
  for (int b = 1; b <= NBonds(M); ++b) {
    if (bonds.DB(b) != 8) continue;
    uint16_t size = 0;
    M.VaweBond(static_cast<uint16_t>(b), BK, size, seven);
    if (size != 7) continue;
    int doubles = 0, aromatic = 0;
    for (int k = 1; k <= 7; ++k) {
      doubles += bonds.TB(seven.GetData(k)) == 2;
      aromatic += bonds.TB(seven.GetData(k)) == 4;
    }
    if (doubles != 3 && aromatic != 7) continue;
    for (int k = 1; k <= 7; ++k) {
      const int shared = seven.GetData(k);
      if (bonds.DB(shared) != 6) continue;
      uint16_t size5 = 0;
      M.VaweBond(static_cast<uint16_t>(shared), BK, size5, five);
      int doubles5 = 0;
      for (int j = 1; j <= size5; ++j) doubles5 += bonds.TB(five.GetData(j)) == 2;
      if (size5 != 5 || doubles5 != 2) continue;
      for (int j = 1; j <= 7; ++j) bonds.SetDB(seven.GetData(j), 3);
      for (int j = 1; j <= 5; ++j) bonds.SetDB(five.GetData(j), 2);
      break;
    }
  }
}

void NormalizeForIndices(TSimpleMolecule& M, const TBondConnection* BK) {
  TBondConnection own(0);
  if (BK == nullptr) {
    own.ReDim(std::max<uint32_t>(M.FAtom->NAtoms(), 1));
    M.DefineBondConnection(own);
    BK = &own;
  }
  const int na = NAtoms(M);
  std::vector<int> mobile(na + 1, 0), charge(na + 1, 0);
  for (int i = 1; i <= na; ++i) {
    mobile[i] = M.GetNH(i) + std::abs(M.FAtom->NC(i));
    charge[i] = M.FAtom->NC(i);
    M.FAtom->SetNC(i, 0);
  }
  MarkFusedAromaticRings(M, *BK);
  for (int pass = 0; pass < 2; ++pass) ConjugationPass(M, *BK, mobile);
  for (int i = 1; i <= na; ++i) M.FAtom->SetNC(i, charge[i]);

  // Cumulated ends (nitro-like N, alkyne C) joined to an aromatic system join it whole.
  TBondArray& bonds = *M.FBond;
  std::vector<char> touches(na + 1, 0);
  for (int b = 1; b <= NBonds(M); ++b)
    if (IsAromaticBond(M, b)) touches[bonds.AT(b, 1)] = touches[bonds.AT(b, 2)] = 1;
  for (int i = 1; i <= na; ++i) {
    const int element = M.FAtom->NA(i), nb = BK->NB(i);
    if (!((element == 7 && nb == 3) || (element == 6 && nb == 2))) continue;
    int doubles = 0, triples = 0, link = 0, links = 0;
    for (int k = 1; k <= nb; ++k) {
      const int b = BK->BN(i, k), tb = bonds.TB(b);
      doubles += tb == 2;
      triples += tb == 3;
      if (tb == 1 || tb == 4) {
        ++links;
        link = b;
      }
    }
    const bool shape = element == 7 ? doubles == 2 && links == 1 : triples == 1 && links == 1;
    if (!shape) continue;
    const int far = bonds.AT(link, 1) == i ? bonds.AT(link, 2) : bonds.AT(link, 1);
    if (!touches[far]) continue;
    for (int k = 1; k <= nb; ++k) bonds.SetTB(BK->BN(i, k), 4);
  }
}

int NeutralizeCharges(TSimpleMolecule& M) {
  TAtomArray& a = *M.FAtom;
  bool charged = false;
  for (int i = 1; i <= NAtoms(M) && !charged; ++i) charged = a.NC(i) != 0;
  if (!charged) return 0;
  M.DefineConn();
  int sum = 0;
  std::vector<int> released;
  for (int i = 1; i <= NAtoms(M); ++i) {
    const int nc = a.NC(i);
    sum += nc;
    if (nc == 1 && Hetero(M, i)) {
      int h = 0;
      for (int k = 1; k <= a.NB(i) && h == 0; ++k) {
        const int n = a.AC(i, k);
        if (a.NA(n) == 1 && a.NB(n) == 1) h = n;
      }
      if (h == 0) continue;  // nothing to give away: keeps its charge
      released.push_back(h);
    }
    a.SetNC(i, 0);
  }
  // Highest numbers first, so that the numbers still to go stay valid.
  std::sort(released.rbegin(), released.rend());
  for (const int h : released) M.deleteAtom(h, false);
  M.DefineConn();
  M.DetermineFormula();
  return sum;
}
