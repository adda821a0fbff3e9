/*
 * Keeps the molecule's tables consistent and derives connection data and simple measures from
 * them. DefineConn turns the bond table into neighbour lists and valences on the atoms, and
 * DefineBondConnection into bond lists per atom; both must be run again after the bonds change. A
 * bond that names a nonexistent atom makes DefineConn empty the molecule and leave a message in
 * FLastError. Deleting an atom reaches the brackets through a callback set in the constructor.
 */
#include "molecule/simplemolecule.h"

#include <cstring>

#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

TSimpleMolecule::TSimpleMolecule()
    : FAtomicDescriptors(std::make_unique<TInt32List>()),
      FStrCodes(std::make_unique<TVirtArray>(0, 13)),
      FFragmentCodeList(std::make_unique<TVirtArray>(0, 8)),
      FAtom(std::make_unique<TAtomArray>(0, 0)),
      FBond(std::make_unique<TBondArray>(0, 0)),
      FBrackets(std::make_unique<TBracketArray>(0, 0)) {
  // The handler captures this, so it is tied to this object and has to be detached before the
  // object goes.
  FAtom->OnDelete = [this](TObject* sender, int atomNo) { BracketAtomDelete(sender, atomNo); };
}

TSimpleMolecule::~TSimpleMolecule() {
  // The atom table must not call back into a molecule that is going away.
  FAtom->OnDelete = nullptr;
}

void TSimpleMolecule::MoleculeZero() {
  // The tables keep ordinary blocks: records are read and copied into one molecule after another.
  FAtom->Clear();
  FBond->Clear();
  FBrackets->Clear();
  MoleculeZeroKeepingTables();
}

// Resets everything but the atom, bond and bracket tables, for a caller that deals with those
// itself. FLastError is left alone too, so DefineConn can append to an earlier message.
void TSimpleMolecule::MoleculeZeroKeepingTables() {
  FChiral = 0;
  FMolWeight = 0;
  FMolName.clear();
  FUnC1 = FUnC2 = 0;
  std::memset(FScreens, 0, sizeof FScreens);
  FBruttoFormula.ND = 0;
  FBruttoFormula.IQ = 0;
  std::memset(fInchiKey, 0, sizeof fInchiKey);
  FDataVersionInt = CurrentDataVersion;
  fFragments.clear();
  fnFrag = 0;
  // An empty structure read into a molecule that held another keeps none of its codes; their
  // blocks serve the next structure read into it.
  if (FFragmentCodeList) FFragmentCodeList->Clear();
  if (FStrCodes) FStrCodes->Clear();
}

// Rebuilds NB, AC and CurrValence from nothing. The counters are cleared before the test for
// missing bonds, so a molecule without bonds does not keep old neighbours.
void TSimpleMolecule::DefineConn() {
  const uint32_t nAtoms = FAtom->NAtoms();
  if (nAtoms == 0) return;
  // Every molecule read is connected here: the records are worked on in place.
  TSingleAtom* atoms = reinterpret_cast<TSingleAtom*>(FAtom->ItemPtr(1));
  for (uint32_t i = 0; i < nAtoms; ++i) {
    atoms[i].NB = 0;
    atoms[i].CurrValence = 0;
  }
  const uint32_t nBonds = FBond->NBonds();
  if (nBonds == 0) return;
  auto addNeighbour = [atoms](uint32_t atom, uint16_t neighbour, uint8_t order) {
    TSingleAtom& a = atoms[atom - 1];
    // An atom keeps its first 20 neighbours; a further one adds neither an entry nor its valence.
    if (a.NB >= 20) return;
    a.AC[a.NB++] = neighbour;
    a.CurrValence = static_cast<uint8_t>(a.CurrValence + order);
  };
  const TSingleBond* bonds = reinterpret_cast<const TSingleBond*>(FBond->ItemPtr(1));
  for (uint32_t b = 1; b <= nBonds; ++b) {
    const uint16_t a1 = bonds[b - 1].AT[0];
    const uint16_t a2 = bonds[b - 1].AT[1];
    if (a1 == 0 || a2 == 0 || a1 > nAtoms || a2 > nAtoms) {
      // The structure cannot be trusted any more; callers see it empty, and the reason stays in
      // the last-error text so that readers and importers can tell the user.
      const uint16_t missing = (a1 == 0 || a1 > nAtoms) ? a1 : a2;
      // The bad number is taken beforehand, because this call clears the records that atoms and
      // bonds point to; hence also the immediate return. In a molecule of 10 atoms, bond 3 between
      // atoms 5 and 12 reports 3 and 12.
      MoleculeZero();
      const AnsiString reason =
          Format(GetResString(60321), static_cast<int32_t>(b), static_cast<int32_t>(missing));
      FLastError = FLastError.empty() ? reason : FLastError + "\r\n" + reason;
      return;
    }
    const uint8_t order = TBondArray::GetValence(bonds[b - 1].TB);
    addNeighbour(a2, a1, order);
    addNeighbour(a1, a2, order);
  }
  // Each atom named by a polymer bracket gains one valence but no neighbour. Zero and numbers
  // beyond the table are passed over.
  for (uint32_t k = 1; k <= FBrackets->MaxIndex(); ++k) {
    if (!TBracketArray::GetBracketIsPolymer(FBrackets->BT(k))) continue;
    for (uint16_t atom :
         {FBrackets->BOND1(k, 1), FBrackets->BOND1(k, 2), FBrackets->BOND2(k, 1), FBrackets->BOND2(k, 2)})
      if (atom != 0 && atom <= nAtoms)
        FAtom->SetCurrValence(atom, static_cast<uint8_t>(FAtom->CurrValence(atom) + 1));
  }
}

// Lists for each atom the numbers of its bonds in table order: with bonds 1-2 and 2-3, atom 2 gets
// 1 and 2. Bk needs a cell for each atom, which ListarSize provides.
void TSimpleMolecule::DefineBondConnection(TBondConnection& Bk) const {
  const uint32_t nAtoms = FAtom->NAtoms(), nBonds = FBond->NBonds();
  if (nAtoms == 0 && nBonds == 0) return;
  // The records of both tables directly: every ring perception starts here.
  auto* lists = reinterpret_cast<TSingleBondConnection*>(Bk.ItemPtr(1));
  for (uint32_t i = 0; i < nAtoms; ++i) lists[i].NB = 0;
  auto attach = [lists](uint16_t atom, uint16_t bond) {
    TSingleBondConnection& l = lists[uint32_t{atom} - 1];
    // A 21st bond takes the last place.
    l.BN[l.NB < 20 ? l.NB++ : 19] = bond;
  };
  const TSingleBond* bonds = reinterpret_cast<const TSingleBond*>(FBond->ItemPtr(1));
  for (uint32_t b = 0; b < nBonds; ++b) {
    attach(bonds[b].AT[0], static_cast<uint16_t>(b + 1));
    attach(bonds[b].AT[1], static_cast<uint16_t>(b + 1));
  }
}

// One size that serves lists indexed by atom or by bond: 5 atoms and 7 bonds give 7. An empty
// molecule still gets one cell.
uint32_t TSimpleMolecule::ListarSize() const {
  uint32_t n = std::max(FAtom->NAtoms(), FBond->NBonds());
  return n == 0 ? 1 : n;
}

int TSimpleMolecule::XRoundForDC(float R) {
  // NaN has to be caught first: it fails both range tests, and converting it to int is undefined.
  if (std::isnan(R)) return 0;
  if (R > 32000) return 32000;
  if (R < -32000) return -32000;
  return static_cast<int>(std::nearbyint(R));
}

// A bond number out of range gives length 0.
float TSimpleMolecule::BondLength(uint16_t CHB) const {
  if (CHB == 0 || CHB > FBond->NBonds()) return 0;
  const uint16_t a1 = FBond->AT(CHB, 1);
  const uint16_t a2 = FBond->AT(CHB, 2);
  const double dx = FAtom->RX(a1) - FAtom->RX(a2);
  const double dy = FAtom->RY(a1) - FAtom->RY(a2);
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float TSimpleMolecule::AverageBondLength() const {
  const uint32_t n = FBond->NBonds();
  // Without bonds the mean would be 0 / 0, so 1 is returned.
  if (n == 0) return 1.0f;
  double sum = 0;
  for (uint32_t b = 1; b <= n; ++b) sum += BondLength(static_cast<uint16_t>(b));
  return static_cast<float>(sum / n);
}

float TSimpleMolecule::AverageAtomDistance() const {
  const uint32_t n = FAtom->NAtoms();
  if (n < 2) return 0;
  double sum = 0;
  for (uint32_t i = 1; i < n; ++i)
    for (uint32_t j = i + 1; j <= n; ++j) {
      const double dx = FAtom->RX(i) - FAtom->RX(j);
      const double dy = FAtom->RY(i) - FAtom->RY(j);
      sum += std::sqrt(dx * dx + dy * dy);
    }
  // Four atoms make 4 * 3 / 2 = 6 pairs. The product is formed in double, as it would overflow 32
  // bits for large n.
  return static_cast<float>(sum / (static_cast<double>(n) * (n - 1) / 2));
}

// A wedge needs more than two neighbours at its first atom. The loop runs on after a failure, so
// that all offending bonds get coloured.
bool TSimpleMolecule::IsStereoQueryCorrect() {
  DefineConn();
  bool result = true;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    const uint8_t type = FBond->TB(b);
    if ((type == btWedgeUp || type == btWedgeDown) && FAtom->NB(FBond->AT(b, 1)) <= 2) {
      FBond->SetBColor(b, 0x000000FFu);
      result = false;
    }
  }
  return result;
}

// Keeps bracket atom numbers in step with the atom table; -1 drops all brackets. When atom 5 goes,
// a bracket naming 5 is deleted, while in the others 7 becomes 6 and 3 stays.
void TSimpleMolecule::BracketAtomDelete(TObject* /*Sender*/, int AtomNo) {
  if (AtomNo == -1) {
    FBrackets->ReDim(0);
    return;
  }
  // Runs backwards, so a deletion does not move brackets still to be visited.
  for (uint32_t k = FBrackets->MaxIndex(); k >= 1; --k) {
    TSingleBracket br = FBrackets->Data(k);
    uint16_t* atoms[4] = {&br.BOND1[0], &br.BOND1[1], &br.BOND2[0], &br.BOND2[1]};
    bool names = false;
    for (uint16_t* a : atoms) names = names || *a == AtomNo;
    if (names) {
      FBrackets->Delete(k, 1);
      continue;
    }
    for (uint16_t* a : atoms)
      if (*a > AtomNo) --*a;
    FBrackets->SetData(k, br);
  }
}

// Compares instead of subtracting, since the difference of two distant values can overflow.
int CompareIntegerItems(int32_t Item1, int32_t Item2) {
  return Item1 > Item2 ? 1 : Item1 < Item2 ? -1 : 0;
}
