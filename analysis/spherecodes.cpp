/*
 * Turns a molecule into integer keys in stages that share the lists held by the object. Prepare
 * comes first: it rewrites the molecule, keeps a pointer to it and fills the class lists.
 * AtomCodes then computes the codes of one centre from those lists, AtomPath or GroupPath makes a
 * path of them, and ShiftPath applies the charge last. The molecule must outlive these calls.
 * TabulateDistances is optional and belongs after Prepare, which empties the table.
 */
#include "analysis/spherecodes.h"

#include <algorithm>
#include <cstdlib>

#include "core/undef.h"
#include "drawing/editedmolecule.h"

namespace {

constexpr uint32_t MaxPreparedAtoms = 999;
constexpr uint32_t MaxPreparedBonds = 2000;

}  // namespace

TSphereStructure::TSphereStructure() : FA(1), FB(1), FDistances(1), FBK(1), FBuffer(MaxCodeSpheres) {}

void TSphereStructure::Prepare(TEditedMolecule& EM, bool isotopeFlag, bool totalChargeFlag) {
  FEM = &EM;
  FDistanceTable.clear();
  FTotalChargeFlag = totalChargeFlag;
  TAtomArray& atoms = *EM.FAtom;
  TBondArray& bonds = *EM.FBond;
  const uint32_t n = atoms.NAtoms(), m = bonds.NBonds();
  FN = static_cast<int>(n);
  // n is read before anything is appended, so the new hydrogens are not visited and the
  // structure's atoms keep the numbers 1 .. n.
  for (uint32_t a = 1; a <= n; ++a) {
    // A charge of either sign uses up valence: NV 4, current valence 2, charge +1 and no radical
    // give 4 - 2 - 1 - 0 = 1 hydrogen. A negative h adds none.
    const int h = atoms.NV(a) - atoms.CurrValence(a) - std::abs(atoms.NC(a)) - atoms.RadVal(a);
    for (int k = 0; k < h && atoms.NAtoms() < MaxPreparedAtoms && bonds.NBonds() < MaxPreparedBonds; ++k) {
      TSingleAtom hydrogen;
      TAtomArray::AtomZero(hydrogen);
      hydrogen.NA = 1;
      hydrogen.NV = 1;
      hydrogen.RX = UndefReal;
      hydrogen.RY = UndefReal;
      atoms.Append(&hydrogen, 1);
      TSingleBond bond;
      TBondArray::BondZero(bond);
      bond.AT[0] = static_cast<uint16_t>(a);
      bond.AT[1] = static_cast<uint16_t>(atoms.NAtoms());
      bonds.Append(&bond, 1);
    }
  }
  TEditedMolecule::ATomBondChange(EM);
  for (uint32_t b = 1; b <= m; ++b)
    if (bonds.TB(b) > 8) bonds.SetTB(b, 1);
  for (uint32_t a = 1; a <= n; ++a) {
    // 135 becomes isotope 1 and 136 isotope 2. This must precede the clearing below, or the
    // isotope would survive without isotopeFlag.
    if (atoms.NA(a) == 135 || atoms.NA(a) == 136) {
      atoms.SetIZ(a, static_cast<int8_t>(atoms.NA(a) - 134));
      atoms.SetNA(a, 1);
    }
    if (!isotopeFlag) atoms.SetIZ(a, 0);
  }
  EM.DefineConn();
  EM.DetermineFormula();
  EM.AllAboutCycles();
  // The lists take the prepared structure whole: hydrogens may bring it to 999 atoms and 2000 bonds.
  const uint32_t na = std::max<uint32_t>(atoms.NAtoms(), 1), nb = std::max<uint32_t>(bonds.NBonds(), 1);
  FBK.ReDim(na);
  EM.DefineBondConnection(FBK);
  FA.ReDim(na);
  FB.ReDim(nb);
  for (uint32_t a = 1; a <= atoms.NAtoms(); ++a) FA.PutData(a, EM.AllAtAtom(static_cast<uint16_t>(a)));
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) FB.PutData(b, EM.BondConversion(static_cast<uint16_t>(b)));
  FShift = 5;
  if (!totalChargeFlag)
    for (uint32_t a = 1; a <= atoms.NAtoms(); ++a) FShift += atoms.NC(a);
}

// Depth stops at the first zero: codes 7, 9, 0, 4 with maxSphere 4 give Depth 2, yet the 4 stays
// in Codes, where GroupPath reads it for a prediction.
TAtomSphereCodes TSphereStructure::AtomCodes(int c, int maxSphere) {
  TAtomSphereCodes result;
  for (uint32_t k = 1; k <= MaxCodeSpheres; ++k) FBuffer.PutData(k, 0);
  FEM->FragmentSecond(static_cast<uint16_t>(maxSphere), static_cast<uint16_t>(c), 0, FA, FB, FBK, FBuffer);
  for (int k = 0; k < MaxCodeSpheres; ++k) result.Codes[k] = FBuffer.GetData(static_cast<uint32_t>(k + 1));
  while (result.Depth < maxSphere && result.Codes[result.Depth] != 0) ++result.Depth;
  return result;
}

TSpherePath TSphereStructure::AtomPath(const TAtomSphereCodes& codes) {
  TSpherePath path;
  path.Length = codes.Depth;
  std::copy_n(codes.Codes.begin(), codes.Depth, path.Codes.begin());
  return path;
}

void TSphereStructure::TabulateDistances() {
  const auto n = static_cast<size_t>(FN);
  // Atom numbers start at 1, rows and columns at 0: with FN 5, the distance from atom 2 to atom 4
  // sits at 1 * 5 + 3 = 8. A row whose search fails stays 0.
  FDistanceTable.assign(n * n, 0);
  for (size_t r = 0; r < n; ++r) {
    if (!FEM->CalculateTopoDistance(static_cast<uint16_t>(r + 1), &FDistances)) continue;
    for (size_t q = 0; q < n; ++q)
      FDistanceTable[r * n + q] = FDistances.GetData(static_cast<uint32_t>(q + 1));
  }
}

bool TSphereStructure::GroupPath(std::span<const uint16_t> atoms, std::span<const TAtomSphereCodes> codes,
                                 TSpherePath& path, bool forPrediction) {
  const size_t n = atoms.size();
  for (uint16_t a : atoms)
    if (a < 1 || a > FN) return false;
  int depth = 0;
  for (const TAtomSphereCodes& c : codes) depth = std::max(depth, c.Depth);
  // Element 0 of the path is taken by the distance word, so at most nine spheres fit behind it.
  if (depth == MaxCodeSpheres || forPrediction) depth = MaxCodeSpheres - 1;
  // Of several atoms with the same surroundings only the first counts: their codes would cancel.
  std::array<bool, MaxGroupAtoms> distinct{};
  for (size_t q = 0; q < n; ++q) {
    distinct[q] = true;
    for (size_t r = 0; r < q && distinct[q]; ++r)
      distinct[q] = forPrediction
                        ? codes[r].Codes != codes[q].Codes
                        : codes[r].Depth != codes[q].Depth ||
                              !std::equal(codes[r].Codes.begin(), codes[r].Codes.begin() + codes[q].Depth,
                                          codes[q].Codes.begin());
  }
  // The topological distances inside the group, five bits a pair (wider ones overlap).
  const auto width = static_cast<size_t>(FN);
  // Three atoms with distances 1 (first to second), 2 (first to third) and 1 (second to third)
  // give ((1 << 5 | 2) << 5) | 1 = 1089. The last pair is not followed by a shift, so the six
  // pairs of four atoms need 30 bits.
  uint32_t word = 0;
  for (size_t r = 0; r + 1 < n; ++r) {
    const bool tabulated = !FDistanceTable.empty();
    if (!tabulated && !FEM->CalculateTopoDistance(atoms[r], &FDistances)) continue;
    for (size_t q = r + 1; q < n; ++q) {
      word |= tabulated ? FDistanceTable[(atoms[r] - 1u) * width + (atoms[q] - 1u)]
                        : FDistances.GetData(atoms[q]);
      if (!(r + 2 == n && q + 1 == n)) word <<= 5;
    }
  }
  path.Codes[0] = static_cast<int32_t>(word);
  for (int s = 1; s <= depth; ++s) {
    int32_t x = 0;
    for (size_t q = 0; q < n; ++q)
      if (distinct[q] && (forPrediction || s <= codes[q].Depth))
        x ^= codes[q].Codes[static_cast<size_t>(s - 1)];
    path.Codes[static_cast<size_t>(s)] = x;
  }
  // The caller may pass a path used before, so the elements behind the new length are cleared.
  for (int s = depth + 1; s < MaxCodeSpheres; ++s) path.Codes[static_cast<size_t>(s)] = 0;
  path.Length = depth + 1;
  return true;
}

void TSphereStructure::ShiftPath(TSpherePath& path) const {
  if (FTotalChargeFlag || path.Length == 0) return;
  // The unsigned casts make the shift wrap and keep a negative FShift usable: a total charge of -6
  // gives -1, and -1 & 31 is 31.
  path.Codes[0] =
      static_cast<int32_t>(static_cast<uint32_t>(path.Codes[0]) << (static_cast<uint32_t>(FShift) & 31));
}
