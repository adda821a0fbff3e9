/*
 * Fills and edits atom records, and decides whether a structure atom may stand for a query atom.
 * The setters clamp an int, or replace it with 0, before narrowing it to the record's small
 * fields. Mass is held as a whole-number offset from the element's average, so the two mass
 * methods depend on the same element table. Deletions and shrinks report through one callback,
 * with FDeleting keeping a shrink nested in a deletion silent.
 */
#include "molecule/atomarray.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

TAtomArray::TAtomArray(uint32_t itemcount, uint32_t /*Dummy*/) : TVirtArray(itemcount, sizeof(TSingleAtom)) {
  for (uint32_t i = 1; i <= itemcount; ++i) {
    AtomZero(At(i));
    At(i).AEnumerator = static_cast<uint16_t>(i);
  }
}

// Everything but AC is reset. NB becomes 0 while the old neighbour numbers stay readable through
// AC, so NB has to be set before the list counts again.
void TAtomArray::AtomZero(TSingleAtom& value) {
  uint16_t ac[20];
  std::memcpy(ac, value.AC, sizeof ac);
  value = TSingleAtom{};
  std::memcpy(value.AC, ac, sizeof ac);
  value.NA = 6;
  value.NV = 4;
  value.AFColor = clDefaultColor;
  value.ABColor = clDefaultColor;
}

void TAtomArray::SetNV(uint32_t i, int v) {
  // Out of range becomes 0 here, not the nearest limit: 9 is stored as 0, whereas SetNC turns 9
  // into 8.
  At(i).NV = static_cast<uint8_t>(v > 8 || v < 0 ? 0 : v);
}

void TAtomArray::SetNC(uint32_t i, int v) {
  At(i).NC = static_cast<int8_t>(v > 8 ? 8 : v < -7 ? -7 : v);
}

void TAtomArray::SetRL(uint32_t i, int v) {
  if (v > 2) v = 2;
  if (v < 0) v = 0;
  // Bit 2 belongs to SetRC and must survive: with RL 5, a v of 3 gives (5 & 4) | 2 = 6.
  At(i).RL = static_cast<uint8_t>((At(i).RL & 4) | v);
}

void TAtomArray::SetRC(uint32_t i, bool v) {
  At(i).RL = static_cast<uint8_t>(v ? (At(i).RL | 4) : (At(i).RL & ~4));
}

void TAtomArray::SetAStereo(uint32_t i, int v) {
  At(i).AStereo = static_cast<uint8_t>(v > 3 || v < 0 ? 0 : v);
}

AnsiString TAtomArray::AtomSymbol(uint32_t i) const {
  if (i == 0 || i > NAtoms() || At(i).NA == 0) return AnsiString();
  if (At(i).Special & (asAtomList | asNegatedList)) return "L";
  return SymbolOfAtom(At(i).NA);
}

void TAtomArray::SetAtomSymbol(uint32_t i, const AnsiString& v) {
  if (i == 0 || i > NAtoms()) return;
  int code = PositionOfAtom(v);
  if (code > 0) At(i).NA = static_cast<uint8_t>(code);
}

float TAtomArray::AtomMass(uint32_t i) const {
  if (i == 0 || i > NAtoms() || At(i).NA == 0) return 0;
  double average = MassOfAtom(At(i).NA);
  if (!(average > 0)) return 0;
  return static_cast<float>(At(i).IZ == -128 ? average : average + At(i).IZ);
}

void TAtomArray::SetAtomMass(uint32_t i, float v) {
  if (i == 0 || i > NAtoms() || At(i).NA == 0) return;
  double average = MassOfAtom(At(i).NA);
  if (!(average > 0)) return;
  if (v == 0) {
    At(i).IZ = -128;
    return;
  }
  // With an average of 12.011, a mass of 13 gives nearbyint(0.989) = 1, which AtomMass reads back
  // as 13.011. An offset beyond 127 either way leaves IZ as it was, and -128 stays reserved for
  // mass 0.
  double difference = std::nearbyint(v - average);
  if (difference >= -127 && difference <= 127) At(i).IZ = static_cast<int8_t>(difference);
}

void TAtomArray::ClearFColor() {
  for (uint32_t i = 1; i <= NAtoms(); ++i) At(i).AFColor = clDefaultColor;
}

void TAtomArray::ClearBColor() {
  for (uint32_t i = 1; i <= NAtoms(); ++i) At(i).ABColor = clDefaultColor;
}

bool TAtomArray::ReDim(uint32_t NewCount) {
  // The callback runs before the base class shrinks the table, so the handler can still read the
  // atoms about to go.
  if (NewCount < NAtoms() && OnDelete && !FDeleting) OnDelete(this, -1);
  return TVirtArray::ReDim(NewCount);
}

void TAtomArray::Delete(uint32_t Index, uint32_t numItems) {
  uint32_t before = NAtoms();
  FDeleting = true;  // the shrink inside the deletion is reported once, below
  try {
    TVirtArray::Delete(Index, numItems);
  } catch (...) {
    // Left set, the flag would silence the report of each later shrink.
    FDeleting = false;
    throw;
  }
  FDeleting = false;
  // Measured from the table size, not from numItems, so the report follows what was really
  // removed.
  uint32_t deleted = before - NAtoms();
  // A call that deleted nothing must not make the owner drop its brackets.
  if (OnDelete && deleted > 0) OnDelete(this, deleted == 1 ? static_cast<int>(Index) : -1);
}

bool TAtomArray::AtomEquivalent(const TSingleAtom& SAtom, const TSingleAtom& QAtom, uint16_t SNHydr,
                                uint16_t QNHydr, bool IOPT10, bool IOPT11, bool CompareHard,
                                bool RejectAnyInStructure, bool IsUnsaturated) {
  const int s = SAtom.NA;
  const int q = QAtom.NA;
  if (RejectAnyInStructure && s == naAnyAtom) return false;
  if ((s == 137 || s == 138) && q != s) return false;

  // Hydrogens still implied by the valence: NV 4 with bond orders summing to 2, no charge and no
  // radical gives 2. SNHydr is added to this when the query asks for a minimum.
  int h = SAtom.NV - SAtom.CurrValence - std::abs(SAtom.NC) - (SAtom.RL & 3);
  if (h < 0) h = 0;
  if (QNHydr > 0) {
    if (h + SNHydr < QNHydr) return false;
  } else if ((QAtom.Special & asExactSubstitution) && h != 0 && q <= 116 && QAtom.NV < ValencyOfAtom(q)) {
    return false;
  }

  if (IOPT10 && (SAtom.NC != QAtom.NC || SAtom.RL != QAtom.RL)) return false;
  if (IOPT11 && SAtom.IZ != QAtom.IZ) return false;
  // Placed before the hard comparison, so a skipped atom fails even against an identical record.
  if (s == naSkipped) return false;

  if (CompareHard) return s == q && SAtom.Special == QAtom.Special;

  // Structure codes from 201 up can only match the very same code.
  if (!(s < 201 || s == q)) return false;
  // SNHydr is taken off the neighbour count before it is compared with the query's.
  if ((QAtom.Special & asExactSubstitution) && SAtom.NB - SNHydr != QAtom.NB) return false;
  if ((QAtom.Special & asUnsaturated) && !IsUnsaturated) return false;
  if ((QAtom.Special & asSaturated) && IsUnsaturated) return false;

  if (QAtom.Special & (asAtomList | asNegatedList)) {
    bool found = false;
    for (int k = 0; k < 30 && QAtom.AList[k] != 0; ++k)
      if (QAtom.AList[k] == s) {
        found = true;
        break;
      }
    return (found && (QAtom.Special & asAtomList)) || (!found && (QAtom.Special & asNegatedList));
  }

  if (s == q) return true;
  bool result = false;
  if (q == naMetal) result = IsMetall(s);
  if (q == naHalogen) result = IsHalogen(s);
  if (q == naHetero) result = IsHetero(s);
  if (q == naAnyAtom || s == naAnyAtom) result = true;
  // Codes 141 to 149 match one another freely.
  if (q >= 141 && q <= 149 && s >= 141 && s <= 149) result = true;
  return result;
}
