// Structure analysis: counts of radicals, gauche interactions and ortho substitution, ring labels and
// statistics, ring systems, the ring core without acyclic side chains, and isotope formulas.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "molecule/simplemolecule.h"
#include "platform/rtl/classes.h"

namespace {

using TRing = std::vector<int32_t>;  // bond numbers, ascending

uint16_t OtherAtom(const TBondArray& bonds, uint32_t bond, uint32_t atom) {
  return bonds.AT(bond, 1) == atom ? bonds.AT(bond, 2) : bonds.AT(bond, 1);
}

// The smallest ring through every bond, each ring once, in the order of their first bond.
std::vector<TRing> SmallestRings(const TSimpleMolecule& m) {
  std::vector<TRing> rings;
  const uint32_t nb = m.FBond->NBonds();
  if (nb == 0) return rings;
  TBondConnection bk(m.FAtom->NAtoms());
  m.DefineBondConnection(bk);
  TListar list(m.ListarSize());
  // The bond numbers are sorted before the lookup, so the same ring found from another of its
  // bonds compares equal. A lone six-membered ring is found six times and kept once.
  std::set<TRing> seen;
  for (uint32_t b = 1; b <= nb; ++b) {
    uint16_t size = 0;
    m.VaweBond(static_cast<uint16_t>(b), bk, size, list);
    if (size == 0) continue;
    TRing ring;
    for (uint32_t k = 1; k <= size; ++k) ring.push_back(list.GetData(k));
    std::sort(ring.begin(), ring.end());
    if (seen.insert(ring).second) rings.push_back(ring);
  }
  return rings;
}

// A count of 1 is left out, as in "CH4"; 0 also gives an empty text, so callers test for zero
// themselves.
AnsiString Count(int n) {
  return n > 1 ? AnsiString(std::to_string(n)) : AnsiString();
}

AnsiString UpperCase(AnsiString s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

int TSimpleMolecule::nRadicals() const {
  int n = 0;
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i)
    if (FAtom->RL(i) != 0 || FAtom->RC(i)) ++n;
  return n;
}

// Atom numbers start at 1, and one outside the range gives false. A single bond that is neither
// plain nor wedged is enough to refuse, while a carbon without bonds passes unless its NV is 2.
bool TSimpleMolecule::isSP3carbon(int atomNo) const {
  if (atomNo < 1 || static_cast<uint32_t>(atomNo) > FAtom->NAtoms()) return false;
  if (FAtom->NA(atomNo) != 6 || FAtom->NV(atomNo) == 2) return false;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    if (FBond->AT(b, 1) != atomNo && FBond->AT(b, 2) != atomNo) continue;
    const uint8_t type = FBond->TB(b);
    if (type != btSingle && type != btWedgeUp && type != btWedgeDown && type != btWedgeEither) return false;
  }
  return true;
}

// NB is read as stored, so the neighbour counts must be up to date. Both results start from zero
// on each call.
void TSimpleMolecule::numberOfGivenTypeAtoms(int na, int& nUnconnected, int& nConnected) const {
  nUnconnected = 0;
  nConnected = 0;
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i)
    if (FAtom->NA(i) == na) ++(FAtom->NB(i) == 0 ? nUnconnected : nConnected);
}

// Adds up weights over the single bonds with DB 0 whose ends both have further carbons and touch
// no double bond. An end with two further carbons weighs 1, with three 3, otherwise 0. In
// 2-methylbutane one bond has ends with 2 and 1 further carbons, so the total is 1; butane gives
// 0. NB and AC must be current.
int TSimpleMolecule::getNGauscheCarbons() const {
  const uint32_t nb = FBond->NBonds();
  std::vector<bool> touchesDouble(FAtom->NAtoms() + 1, false);
  for (uint32_t b = 1; b <= nb; ++b)
    if (FBond->TB(b) == btDouble) touchesDouble[FBond->AT(b, 1)] = touchesDouble[FBond->AT(b, 2)] = true;
  auto carbonNeighbours = [&](uint16_t atom, uint16_t except) {
    int n = 0;
    for (int k = 1; k <= FAtom->NB(atom); ++k) {
      const uint16_t x = FAtom->AC(atom, k);
      if (x != except && FAtom->NA(x) == 6) ++n;
    }
    return n;
  };
  auto weight = [](int n) { return n == 2 ? 1 : n == 3 ? 3 : 0; };
  int total = 0;
  for (uint32_t b = 1; b <= nb; ++b) {
    if (FBond->TB(b) != btSingle || FBond->DB(b) != 0) continue;
    const uint16_t b1 = FBond->AT(b, 1), b2 = FBond->AT(b, 2);
    const int i = carbonNeighbours(b1, b2), j = carbonNeighbours(b2, b1);
    if (i > 0 && j > 0 && i + j > 2 && !touchesDouble[b1] && !touchesDouble[b2])
      total += weight(i) + weight(j);
  }
  return total;
}

// Counts the bonds with DB 2 or 3 whose two ends both carry a single bond with DB 0. In a
// six-membered ring of such bonds, substituents on three neighbouring atoms give 2.
int TSimpleMolecule::getNOrtho() const {
  const uint32_t nb = FBond->NBonds();
  std::vector<bool> chainSingle(FAtom->NAtoms() + 1, false);
  for (uint32_t b = 1; b <= nb; ++b)
    if (FBond->TB(b) == btSingle && FBond->DB(b) == 0)
      chainSingle[FBond->AT(b, 1)] = chainSingle[FBond->AT(b, 2)] = true;
  int n = 0;
  for (uint32_t b = 1; b <= nb; ++b)
    if ((FBond->DB(b) == 2 || FBond->DB(b) == 3) && chainSingle[FBond->AT(b, 1)] &&
        chainSingle[FBond->AT(b, 2)])
      ++n;
  return n;
}

// Refreshes the molecule's connection and ring data, so it is not const. The three smallest rings
// are named by size, those above 7 as "m", and a trailing plus tells of more. Rings of 6, 12, 5
// and 6 bonds give "5+6+6+"; rings of 12 and 5 give "5+m".
AnsiString TSimpleMolecule::nameCycles() {
  DefineConn();
  DetermineFormula();
  AllAboutCycles();
  std::vector<TRing> rings = SmallestRings(*this);
  std::stable_sort(rings.begin(), rings.end(),
                   [](const TRing& a, const TRing& b) { return a.size() < b.size(); });
  AnsiString text;
  for (size_t r = 0; r < rings.size() && r < 3; ++r) {
    if (r > 0) text += '+';
    text += rings[r].size() > 7 ? AnsiString("m") : AnsiString(std::to_string(rings[r].size()));
  }
  if (rings.size() > 3) text += '+';
  return text;
}

// Adds to counts without clearing it, so the caller sets the starting values, and returns the
// number of rings kept. With 10 counts, rings of up to 8 bonds go to the slot of their size and
// larger ones to slot 2. An aromatic ring also adds one to slot 0 if it has five bonds, otherwise
// to slot 1.
int TSimpleMolecule::cyclesStatistic(std::span<int32_t> counts, std::span<int32_t> perRing, bool skipMarked) {
  const uint32_t nb = FBond->NBonds();
  std::vector<uint8_t> code(nb + 1, 0);
  for (uint32_t b = 1; b <= nb; ++b) code[b] = FBond->DB(b) == 2 || FBond->DB(b) == 3 ? 4 : FBond->TB(b);
  std::vector<TRing> rings = SmallestRings(*this);
  // Rings with a marked atom go before the redundancy check, so they cannot make a ring that stays
  // look redundant.
  if (skipMarked)
    std::erase_if(rings, [&](const TRing& ring) {
      for (int32_t b : ring)
        if (FAtom->AEnumerator(FBond->AT(b, 1)) != 0 || FAtom->AEnumerator(FBond->AT(b, 2)) != 0) return true;
      return false;
    });
  // A ring all of whose bonds belong to other rings too describes nothing new.
  std::vector<int> member(nb + 1, 0);
  for (const TRing& ring : rings)
    for (int32_t b : ring) ++member[b];
  // Goes from the last ring back and lowers the counts at once, so two rings that cover each
  // other's bonds are not both dropped. Four triangles of a tetrahedron cover its six bonds twice;
  // the last is dropped, then each of the others holds a bond counted once, and three stay.
  for (size_t r = rings.size(); r-- > 0;) {
    bool own = false;
    for (int32_t b : rings[r]) own = own || member[b] == 1;
    if (own) continue;
    for (int32_t b : rings[r]) --member[b];
    rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(r));
  }
  const auto highCounts = static_cast<int64_t>(counts.size()) - 1;
  const auto highPerRing = static_cast<int64_t>(perRing.size()) - 1;
  // Asks for one element more than the three per ring that are written: two rings need 7. With
  // less room perRing is left untouched.
  const bool writePerRing = highPerRing >= 3 * static_cast<int64_t>(rings.size());
  TBondConnection bk(FAtom->NAtoms());
  DefineBondConnection(bk);
  std::vector<bool> inRing(FAtom->NAtoms() + 1, false);
  for (size_t r = 0; r < rings.size(); ++r) {
    const TRing& ring = rings[r];
    const auto size = static_cast<int64_t>(ring.size());
    if (size < highCounts)
      ++counts[static_cast<size_t>(size)];
    else if (highCounts >= 2)
      ++counts[2];
    TInt32List list;
    for (int32_t b : ring) list.Add(b);
    if (IsAromaticRing(list, &bk) && highCounts >= 1) ++counts[size == 5 ? 0 : 1];
    if (!writePerRing) continue;
    std::fill(inRing.begin(), inRing.end(), false);
    int multiple = 0;
    for (int32_t b : ring) {
      inRing[FBond->AT(b, 1)] = inRing[FBond->AT(b, 2)] = true;
      if (code[b] == 2 || code[b] == 4) ++multiple;
    }
    int leaving = 0;
    // A multiple bond counts as leaving when exactly one of its ends is in the ring; one between
    // two ring atoms does not.
    for (uint32_t b = 1; b <= nb; ++b)
      if ((code[b] == 2 || code[b] == 4) && inRing[FBond->AT(b, 1)] != inRing[FBond->AT(b, 2)]) ++leaving;
    perRing[3 * r] = static_cast<int32_t>(size);
    perRing[3 * r + 1] = multiple;
    perRing[3 * r + 2] = leaving;
  }
  return static_cast<int>(rings.size());
}

// Works on a copy cut down to the bonds with DB 2 or more and collects its connected pieces. Rings
// that share an atom stay together; rings joined by a removed bond come apart. The list's old
// molecules are deleted, so it must own them, and the caller owns the new ones.
void TSimpleMolecule::decomposeForCyclic(TList* List) {
  if (!List) return;
  for (int32_t i = 0; i < List->Count(); ++i) delete static_cast<TSimpleMolecule*>(List->Items(i));
  List->Clear();
  TSimpleMolecule rings;
  rings.MoleculeCopy(this);
  // Runs backwards, because deleting a bond shifts the numbers after it.
  for (uint32_t b = rings.FBond->NBonds(); b >= 1; --b)
    if (rings.FBond->DB(b) < 2) rings.FBond->Delete(b, 1);
  rings.DefineConn();
  rings.DetermineFormula();
  const uint32_t n = rings.FAtom->NAtoms();
  // ANum serves as the visited mark, so it is emptied before the walk and again in each result.
  for (uint32_t i = 1; i <= n; ++i) rings.FAtom->SetANum(i, "");
  TInt32List members;
  for (uint32_t i = 1; i <= n; ++i) {
    if (!rings.FAtom->ANum(i).empty() || rings.FAtom->NB(i) == 0) continue;
    uint16_t count = 0;
    bool test = false;
    rings.MakeFragment(count, members, static_cast<uint16_t>(i), 0, test);
    // A doubled bond lists a neighbour twice; every atom is taken once.
    TInt32List atoms;
    std::set<int32_t> seen;
    for (int32_t k = 0; k < members.Count(); ++k)
      if (seen.insert(members.getAsLongint(k)).second) atoms.Add(members.getAsLongint(k));
    if (atoms.Count() <= 2) continue;
    for (int32_t k = 0; k < atoms.Count(); ++k)
      rings.FAtom->SetANum(static_cast<uint32_t>(atoms.getAsLongint(k)), "1");
    auto system = std::make_unique<TSimpleMolecule>();
    rings.ExtractFragmentFast(atoms, *system);
    system->DefineConn();
    system->DetermineFormula();
    system->AllAboutCycles();
    for (uint32_t k = 1; k <= system->FAtom->NAtoms(); ++k) system->FAtom->SetANum(k, "");
    List->Add(system.release());
  }
}

// Cuts side chains that start with a carbon on a ring atom off this molecule and adds them to
// List, if given. Bond colours steer it: 0 is the core, 1 and up are one chain each. Ethyl on a
// six-membered ring gives a list entry of two atoms and a core of six, with RL 1 at the cut. List
// is not cleared, and the caller owns what is added.
void TSimpleMolecule::removeAcyclicNonSP3(TList* List) {
  const uint32_t n = FAtom->NAtoms();
  const uint32_t nb = FBond->NBonds();
  for (uint32_t b = 1; b <= nb; ++b) FBond->SetBColor(b, 0);
  TBondConnection bk(n);
  DefineBondConnection(bk);
  std::vector<bool> ringAtom(n + 1, false);
  for (uint32_t b = 1; b <= nb; ++b)
    if (FBond->DB(b) > 1) ringAtom[FBond->AT(b, 1)] = ringAtom[FBond->AT(b, 2)] = true;
  // Judges just the first atom of a chain: a carbon with no double or triple bond that is not a
  // CF3 group. Whatever hangs further along goes with it.
  auto sideCarbon = [&](uint16_t c) {
    if (FAtom->NA(c) != 6) return false;
    int fluorines = 0;
    for (int k = 1; k <= bk.NB(c); ++k) {
      const uint16_t b = bk.BN(c, k);
      if (FBond->TB(b) == btDouble || FBond->TB(b) == btTriple) return false;
      if (FAtom->NA(OtherAtom(*FBond, b, c)) == 9) ++fluorines;
    }
    return !(FAtom->NB(c) == 4 && fluorines == 3);
  };
  uint32_t colours = 0;
  TInt32List reached;
  for (uint32_t b = 1; b <= nb; ++b) {
    if (FBond->DB(b) != 0 || FBond->BColor(b) != 0) continue;
    uint16_t r = FBond->AT(b, 1), c = FBond->AT(b, 2);
    if (!(ringAtom[r] && sideCarbon(c))) {
      std::swap(r, c);
      if (!(ringAtom[r] && sideCarbon(c))) continue;
    }
    uint16_t count = 0;
    bool test = false;
    MakeFragment(count, reached, c, r, test);
    bool touchesRing = false;
    for (int32_t k = 0; k < reached.Count(); ++k) {
      const auto atom = static_cast<uint16_t>(reached.getAsLongint(k));
      for (int m = 1; m <= bk.NB(atom); ++m) touchesRing = touchesRing || FBond->DB(bk.BN(atom, m)) > 1;
    }
    // A branch that leads to another ring is a link and stays in the core.
    if (touchesRing) continue;
    ++colours;
    // Colours the bond to the ring as well, since it is one of c's bonds; the outer loop then
    // skips the coloured bonds.
    for (int32_t k = 0; k < reached.Count(); ++k) {
      const auto atom = static_cast<uint16_t>(reached.getAsLongint(k));
      for (int m = 1; m <= bk.NB(atom); ++m) FBond->SetBColor(bk.BN(atom, m), colours);
    }
  }
  // The atoms of the bonds of one colour, numbered in the order met, and those bonds among them.
  // A side chain takes only atoms all of whose bonds are coloured; the core takes every atom of its
  // bonds.
  auto build = [&](uint32_t colour) {
    auto part = std::make_unique<TSimpleMolecule>();
    std::vector<uint16_t> number(n + 1, 0);
    std::vector<TSingleAtom> atoms;
    auto allColoured = [&](uint16_t atom) {
      for (int m = 1; m <= bk.NB(atom); ++m)
        if (FBond->BColor(bk.BN(atom, m)) == 0) return false;
      return true;
    };
    for (uint32_t b = 1; b <= nb; ++b) {
      if (FBond->BColor(b) != colour) continue;
      for (int end = 1; end <= 2; ++end) {
        const uint16_t atom = FBond->AT(b, end);
        if (number[atom] != 0 || (colour != 0 && !allColoured(atom))) continue;
        atoms.push_back(FAtom->Data(atom));
        number[atom] = static_cast<uint16_t>(atoms.size());
      }
    }
    std::vector<TSingleBond> bonds;
    for (uint32_t b = 1; b <= nb; ++b) {
      if (FBond->BColor(b) != colour) continue;
      TSingleBond bond = FBond->Data(b);
      // Drops the bond between chain and ring: its ring atom still has uncoloured bonds, and so
      // has no number in the chain.
      if (number[bond.AT[0]] == 0 || number[bond.AT[1]] == 0) continue;
      bond.AT[0] = number[bond.AT[0]];
      bond.AT[1] = number[bond.AT[1]];
      bond.BEnumerator = 0;
      bonds.push_back(bond);
    }
    if (!atoms.empty()) part->FAtom->Append(atoms.data(), static_cast<uint32_t>(atoms.size()));
    if (!bonds.empty()) part->FBond->Append(bonds.data(), static_cast<uint32_t>(bonds.size()));
    return std::make_pair(std::move(part), std::move(number));
  };
  if (List)
    for (uint32_t colour = 1; colour <= colours; ++colour) {
      auto [part, number] = build(colour);
      part->DefineConn();
      part->DetermineFormula();
      List->Add(part.release());
    }
  // Without a chain the molecule keeps its atoms and bonds; just the bond colours have been reset.
  if (colours == 0) return;
  auto [core, number] = build(0);
  for (uint32_t b = 1; b <= nb; ++b) {
    if (FBond->BColor(b) == 0) continue;
    for (int end = 1; end <= 2; ++end) {
      // Chain atoms have number 0 in the core, so this marks the core atoms that lost a chain.
      const uint16_t atom = number[FBond->AT(b, end)];
      if (atom != 0) core->FAtom->SetRL(atom, 1);
    }
  }
  core->DefineConn();
  core->DetermineFormula();
  core->AllAboutCycles();
  MoleculeCopy(core.get());
}

AnsiString TSimpleMolecule::isotopeFormulaString() {
  DefineConn();
  const uint32_t n = FAtom->NAtoms();
  int naturalH = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    naturalH += GetNH(static_cast<int>(i));
    // Taken off here because the next loop counts these atoms in their own isotope slot.
    if (FAtom->NA(i) == 1) --naturalH;
  }
  // count[element][difference + 10]
  std::map<int, std::array<int, 21>> count;
  for (uint32_t i = 1; i <= n; ++i) {
    int element = FAtom->NA(i);
    int difference = FAtom->IZ(i) == -128 ? 0 : FAtom->IZ(i);
    // Deuterium and tritium are filed as element 1 with a difference of 1 or 2. Differences
    // outside -10 to 10 would not fit the array, so such atoms are skipped.
    if (element == naDeuterium || element == naTritium) {
      difference = element == naDeuterium ? 1 : 2;
      element = 1;
    } else if (element < 1 || element > 102 || difference < -10 || difference > 10) {
      continue;
    }
    ++count[element][static_cast<size_t>(difference + 10)];
  }
  count[1][10] += naturalH;
  std::vector<int> order;
  // Carbon comes first, then hydrogen, then the others by symbol.
  for (int e : {6, 1})
    if (count.count(e)) order.push_back(e);
  std::vector<int> others;
  for (const auto& [e, c] : count)
    if (e != 6 && e != 1) others.push_back(e);
  std::stable_sort(others.begin(), others.end(),
                   [](int a, int b) { return TAtomArray::SymbolOfAtom(a) < TAtomArray::SymbolOfAtom(b); });
  order.insert(order.end(), others.begin(), others.end());
  AnsiString text;
  auto item = [&text](const AnsiString& s) {
    if (!text.empty()) text += ' ';
    text += s;
  };
  for (int e : order) {
    const auto& c = count[e];
    const AnsiString symbol = TAtomArray::SymbolOfAtom(e);
    // The rounded atomic mass plus the difference names the isotope: carbon rounds to 12, so one
    // atom at +1 and five at 0 give "(13^C) C5".
    const long mass = std::lround(TAtomArray::MassOfAtom(e));
    for (int d = -10; d <= 10; ++d) {
      const int k = c[static_cast<size_t>(d + 10)];
      if (d == 0 || k <= 0) continue;
      item("(" + std::to_string(mass + d) + "^" + symbol + ")" + Count(k));
    }
    if (c[10] > 0) item(symbol + Count(c[10]));
  }
  return text;
}

AnsiString TSimpleMolecule::deuterioTritiumFormulaString(bool analyzeIsomers) {
  // When the molecule has several fragments with one formula, the text of the first stands for
  // them all: two waters give "H2O". The inner call passes false, so it goes no deeper, and the
  // fragments are freed whether or not they match.
  if (analyzeIsomers) {
    TList fragments;
    CreateFragmentList(&fragments);
    bool same = fragments.Count() > 1;
    AnsiString first;
    for (int32_t i = 0; i < fragments.Count() && same; ++i) {
      const AnsiString text = static_cast<TSimpleMolecule*>(fragments.Items(i))->DetermineFormula();
      if (i == 0) first = text;
      same = text == first;
    }
    AnsiString result;
    if (same) result = static_cast<TSimpleMolecule*>(fragments.Items(0))->deuterioTritiumFormulaString(false);
    for (int32_t i = 0; i < fragments.Count(); ++i) delete static_cast<TSimpleMolecule*>(fragments.Items(i));
    if (same) return result;
  }
  DetermineFormula();
  int d = 0, t = 0;
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    const int na = FAtom->NA(i), iz = FAtom->IZ(i);
    if (na == naDeuterium || (na == 1 && iz == 1)) ++d;
    if (na == naTritium || (na == 1 && iz == 2)) ++t;
  }
  int carbons = 0, hydrogens = 0;
  std::vector<std::pair<AnsiString, int>> items;
  for (int k = 0; k < FBruttoFormula.ND; ++k) {
    const int e = FBruttoFormula.EList[k];
    const int number = FBruttoFormula.ENumber[k];
    if (e == 6)
      carbons = number;
    else if (e == 1)
      hydrogens = number;
    else
      items.emplace_back(TAtomArray::SymbolOfAtom(e), number);
  }
  if (d > 0) items.emplace_back("D", d);
  if (t > 0) items.emplace_back("T", t);
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return UpperCase(a.first) < UpperCase(b.first); });
  AnsiString text;
  if (carbons > 0) text += "C" + Count(carbons);
  // The hydrogen total is taken to include D and T, so they come off here. Two carbons, six
  // hydrogens of which one is D, and an oxygen give "C2H5DO".
  if (hydrogens - d - t > 0) text += "H" + Count(hydrogens - d - t);
  for (const auto& [symbol, number] : items) text += symbol + Count(number);
  return text;
}

int TSimpleMolecule::suggestStereoconfiguration(const AnsiString& /*molname*/) const {
  return 0;
}
