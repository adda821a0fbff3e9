/*
 * Answers connectivity questions by walking neighbour lists breadth first: which atoms hang
 * together, how many bonds they are from a start atom, whether a bond closes a ring, and what a
 * connected part is as a molecule of its own. Apart from MakeSpheres, the methods rest on the
 * Fragment helper, directly or through each other. Its excluded atom cuts one bond; passing 0 cuts
 * none. Its list can repeat a direct neighbour, so callers that need distinct atoms remove the
 * repeats themselves. Atom and bond numbers start at 1.
 */
#include <algorithm>
#include <vector>

#include "molecule/simplemolecule.h"

namespace {

// The atoms reached from AT without the step AT -> ATEx, in breadth-first order. The direct
// neighbours of AT are taken as they stand in its list; later atoms are added once each.
std::vector<uint16_t> Fragment(const TAtomArray& atoms, uint16_t AT, uint16_t ATEx, bool& Test) {
  std::vector<uint16_t> list;
  const uint32_t n = atoms.NAtoms();
  // For an invalid start atom the list is empty and Test keeps the caller's value, so callers
  // initialise it.
  if (n == 0 || AT == 0 || AT > n) return list;
  Test = false;
  std::vector<bool> seen(n + 1, false);
  list.push_back(AT);
  seen[AT] = true;
  for (int k = 1; k <= atoms.NB(AT); ++k) {
    const uint16_t x = atoms.AC(AT, k);
    if (x == ATEx) continue;
    list.push_back(x);
    if (x <= n) seen[x] = true;
  }
  // The list is both result and queue: atoms appended below are visited later by this same loop.
  // It starts at 1 because the neighbours of AT, at index 0, are already in.
  for (size_t i = 1; i < list.size(); ++i) {
    const uint16_t current = list[i];
    if (current == 0 || current > n) continue;
    for (int k = 1; k <= atoms.NB(current); ++k) {
      const uint16_t x = atoms.AC(current, k);
      if (x == ATEx) {
        // Reaching ATEx from an atom other than AT proves a second path, so the two lie on a ring.
        // In a triangle 1-2-3 with AT 1 and ATEx 2, the list is 1, 3, and atom 3 leads to 2.
        Test = true;
      } else if (x != 0 && x <= n && !seen[x]) {
        seen[x] = true;
        list.push_back(x);
      }
    }
  }
  return list;
}

}  // namespace

void TSimpleMolecule::MakeFragment(uint16_t& N, TInt32List& ListAtom, uint16_t AT, uint16_t ATEx,
                                   bool& Test) const {
  ListAtom.Clear();
  std::vector<uint16_t> list = Fragment(*FAtom, AT, ATEx, Test);
  N = static_cast<uint16_t>(list.size());
  ListAtom.SetCapacity(static_cast<int32_t>(list.size()));
  for (uint16_t atom : list) ListAtom.Add(atom);
}

void TSimpleMolecule::MakeFragment(uint16_t& N, TListar& ListAtom, uint16_t AT, uint16_t ATEx,
                                   bool& Test) const {
  std::vector<uint16_t> list = Fragment(*FAtom, AT, ATEx, Test);
  N = static_cast<uint16_t>(list.size());
  if (list.empty()) {
    // An empty result is marked by a zero in the first entry, without resizing the caller's array.
    if (ListAtom.MaxIndex() >= 1) ListAtom.PutData(1, 0);
    return;
  }
  // The array only grows. Entries after N keep their old contents, so readers must stop at N.
  if (ListAtom.MaxIndex() < list.size()) ListAtom.ReDim(static_cast<uint32_t>(list.size()));
  for (size_t k = 0; k < list.size(); ++k) ListAtom.PutData(static_cast<uint32_t>(k + 1), list[k]);
}

void TSimpleMolecule::MakeSpheres(int ATN, int MaxSphere, TListar& List) const {
  const uint32_t n = FAtom->NAtoms();
  if (n == 0) return;
  if (MaxSphere <= 0) MaxSphere = 65535;
  List.ReDim(n);
  // After the run an entry holds 1 for the start atom, 2 for its neighbours and so on, and 0 for
  // atoms not reached. A chain 1-2-3 from atom 1 with MaxSphere 1 gives 1, 2, 0. An invalid ATN
  // leaves all zeros.
  for (uint32_t i = 1; i <= n; ++i) List.PutData(i, 0);
  if (ATN < 1 || static_cast<uint32_t>(ATN) > n) return;
  List.PutData(static_cast<uint32_t>(ATN), 1);
  // Breadth first, one sphere a round: the same numbers as the round-by-round scan, in linear time.
  std::vector<uint16_t> current{static_cast<uint16_t>(ATN)}, next;
  for (int sphere = 1; sphere <= MaxSphere && !current.empty(); ++sphere) {
    next.clear();
    for (uint16_t atom : current)
      for (int k = 1; k <= FAtom->NB(atom); ++k) {
        const uint16_t x = FAtom->AC(atom, k);
        // The zero also serves as the unvisited mark, so an atom keeps the number of its nearest
        // sphere.
        if (x == 0 || x > n || List.GetData(x) != 0) continue;
        List.PutData(x, static_cast<uint16_t>(sphere + 1));
        next.push_back(x);
      }
    current.swap(next);
  }
}

bool TSimpleMolecule::RingBond(uint16_t BN, TListar& List, uint16_t& I) const {
  I = 0;
  if (BN == 0 || BN > FBond->NBonds()) return false;
  bool test = false;
  // List receives all atoms reached from the bond's first atom without stepping directly to the
  // second, side chains included, not just the ring.
  MakeFragment(I, List, FBond->AT(BN, 1), FBond->AT(BN, 2), test);
  return test;
}

std::unique_ptr<TSimpleMolecule> TSimpleMolecule::ExtractFragment(uint16_t AtomN, TListar* Enumerator) const {
  const uint32_t n = FAtom->NAtoms();
  if (AtomN == 0 || AtomN > n) return nullptr;
  bool test = false;
  std::vector<uint16_t> list = Fragment(*FAtom, AtomN, 0, test);
  // A doubled bond lists a neighbour twice; the fragment holds every atom once.
  std::erase_if(list, [n](uint16_t a) { return a == 0 || a > n; });
  // Sorting keeps the original atom order in the new molecule: atoms 5, 2, 7 become 2 to 1, 5 to 2
  // and 7 to 3. It also brings repeats together for unique.
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());

  std::vector<uint16_t> newNumber(n + 1, 0);
  for (size_t k = 0; k < list.size(); ++k) newNumber[list[k]] = static_cast<uint16_t>(k + 1);

  auto result = std::make_unique<TSimpleMolecule>();
  result->FAtom->ReDim(static_cast<uint32_t>(list.size()));
  for (size_t k = 0; k < list.size(); ++k)
    result->FAtom->SetData(static_cast<uint32_t>(k + 1), FAtom->Data(list[k]));
  std::vector<TSingleBond> bonds;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    TSingleBond bond = FBond->Data(b);
    // Testing the first end is enough to select a bond, since bonded atoms belong to the same
    // fragment. A zero in newNumber means outside it.
    if (bond.AT[0] == 0 || bond.AT[0] > n || newNumber[bond.AT[0]] == 0) continue;
    bond.AT[0] = newNumber[bond.AT[0]];
    bond.AT[1] = bond.AT[1] <= n ? newNumber[bond.AT[1]] : 0;
    bonds.push_back(bond);
  }
  if (!bonds.empty()) result->FBond->Append(bonds.data(), static_cast<uint32_t>(bonds.size()));
  if (Enumerator) {
    if (Enumerator->MaxIndex() < n) Enumerator->ReDim(n);
    // The caller gets the map from old to new numbers, with 0 for atoms left out.
    for (uint32_t i = 1; i <= n; ++i) Enumerator->PutData(i, newNumber[i]);
  }
  return result;
}

float TSimpleMolecule::usualBondLength(int an) const {
  if (FBond->NBonds() == 0) return 30;
  std::unique_ptr<TSimpleMolecule> fragment = ExtractFragment(static_cast<uint16_t>(an));
  if (!fragment) return 30;
  const uint32_t nb = fragment->FBond->NBonds();
  std::vector<float> lengths;
  lengths.reserve(nb);
  for (uint32_t b = 1; b <= nb; ++b) lengths.push_back(fragment->BondLength(static_cast<uint16_t>(b)));
  std::sort(lengths.begin(), lengths.end());
  // Averages the middle of the sorted lengths, so a few very short or long bonds do not distort
  // it. With 7 bonds k is 2, and entries 2, 3 and 4 are averaged. Fewer than three bonds have no
  // middle third, so the plain average is used.
  const uint32_t k = nb / 3;
  if (k == 0) return fragment->AverageBondLength();
  double sum = 0;
  for (uint32_t i = k; i <= 2 * k; ++i) sum += lengths[i];
  return static_cast<float>(sum / (k + 1));
}

bool TSimpleMolecule::MoleculeIsSingleFragment() const {
  const uint32_t n = FAtom->NAtoms();
  if (n == 0) return true;
  bool test = false;
  std::vector<uint16_t> list = Fragment(*FAtom, 1, 0, test);
  std::vector<bool> reached(n + 1, false);
  // The list may repeat an atom, so its size cannot be compared with n directly.
  uint32_t distinct = 0;
  for (uint16_t a : list)
    if (a >= 1 && a <= n && !reached[a]) {
      reached[a] = true;
      ++distinct;
    }
  return distinct == n;
}
