/*
 * Works out a molecule's gross formula and weight in one pass over its atoms and stores both in
 * the molecule. WorkOutFormula tallies atoms by element code, adds group compositions and the
 * implicit hydrogens of GetImplicitNH, then has HillOrder arrange the codes found. Those hydrogens
 * rest on CurrValence, so bond changes must have reached the atoms' valence sums before the call.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "molecule/grouplib.h"
#include "molecule/molrecordio.h"
#include "molecule/simplemolecule.h"

namespace {

// Each element code's place among the symbols in byte-string order, equal symbols sharing one: two
// codes compare by their places as their symbols compare. The element table is loaded once.
const std::array<uint16_t, 256>& SymbolPlaces() {
  static const std::array<uint16_t, 256> places = [] {
    std::array<AnsiString, 256> symbols;
    for (int code = 0; code < 256; ++code)
      symbols[static_cast<size_t>(code)] = TAtomTableLookups::SymbolOfAtom(code);
    std::vector<AnsiString> sorted(symbols.begin(), symbols.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::array<uint16_t, 256> result{};
    // Were C, Cl and H the only symbols, they would get places 0, 1 and 2.
    for (size_t code = 0; code < 256; ++code)
      result[code] = static_cast<uint16_t>(std::lower_bound(sorted.begin(), sorted.end(), symbols[code]) -
                                           sorted.begin());
    return result;
  }();
  return places;
}

// Hill order: carbon first, then hydrogen when there is carbon; the rest by symbol as byte strings.
// Present holds the codes counted, in any order.
int HillOrder(const uint32_t (&count)[MaxElementCode + 1], std::vector<uint8_t>& present,
              uint8_t (&codes)[256]) {
  // Ascending codes put hydrogen (1) straight after carbon, which the test of codes[1] below
  // relies on.
  std::sort(present.begin(), present.end());
  int n = 0;
  if (count[6] > 0) codes[n++] = 6;
  for (uint8_t code : present)
    if (code >= 1 && code != 6 && code <= 202) codes[n++] = code;
  int first = 0;
  // Codes 6, 1, 8, 35 give first = 2 and end as C, H, Br, O; without carbon nothing is held in
  // front, so 1, 35 ends as Br, H.
  if (n > 0 && codes[0] == 6) first = (n > 1 && codes[1] == 1) ? 2 : 1;
  const std::array<uint16_t, 256>& places = SymbolPlaces();
  for (int i = first; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j)
      if (places[codes[j]] < places[codes[i]]) std::swap(codes[i], codes[j]);
  return n;
}

}  // namespace

AnsiString TSimpleMolecule::DetermineFormula() { return TMoleculeRecordIO::WorkOutFormula(*this, true); }

AnsiString TMoleculeRecordIO::WorkOutFormula(TSimpleMolecule& m, bool WithText) {
  // Cleared before the early return, so that an empty molecule keeps no older formula or weight.
  m.FBruttoFormula.ND = 0;
  m.FMolWeight = 0;
  const uint32_t nAtoms = m.FAtom->NAtoms();
  if (nAtoms == 0) return AnsiString();

  uint32_t count[MaxElementCode + 1] = {};
  // The codes counted, so that the order below looks at those alone.
  thread_local std::vector<uint8_t> present;
  // The list outlives the call, so codes of an earlier molecule must go.
  present.clear();
  const auto add = [&](int code, uint32_t atoms) {
    // A code enters only when its count leaves zero; a second entry would list the element twice.
    if (count[code] == 0 && atoms > 0) present.push_back(static_cast<uint8_t>(code));
    count[code] += atoms;
  };
  double weight = 0;
  bool query = false;
  const double hydrogenMass = TAtomTableLookups::MassOfAtom(1);
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    const TSingleAtom atom = m.FAtom->Data(i);
    const int code = atom.NA;
    if (code == 0 || code == naSkipped) continue;
    // An atom list names no single element: it adds no mass or hydrogens, only the query mark.
    if (atom.AList[0] != 0) {
      query = true;
      continue;
    }
    if (code == naGroup) {
      uint8_t composition[GroupCompositionSize];
      // While the group library is missing the composition is all zero, and the group adds
      // nothing.
      GroupLibMWFormula(atom.GroupID, composition);
      for (int e = 1; e <= GroupCompositionSize; ++e) {
        if (composition[e - 1] == 0) continue;
        add(e, composition[e - 1]);
        weight += composition[e - 1] * TAtomTableLookups::MassOfAtom(e);
      }
      continue;
    }
    // Deuterium and tritium count as hydrogen in the formula, but the weight below looks up their
    // own code.
    if (code < 131)
      add(code, 1);
    else if (code == naDeuterium || code == naTritium)
      add(1, 1);
    else
      query = true;
    weight +=
        atom.IZ == 0 ? TAtomTableLookups::MassOfAtom(code) : TAtomTableLookups::IsotopeMass(code, atom.IZ);
    // The hydrogens the atom carries, cation valences (N+, O+, S+) included.
    const int h = m.GetImplicitNH(static_cast<int>(i));
    if (h > 0) {
      add(1, static_cast<uint32_t>(h));
      weight += h * hydrogenMass;
    }
  }

  uint8_t codes[256] = {};
  const int n = HillOrder(count, present, codes);
  AnsiString text;
  // Counts C 2, H 6, O 1 give "C2 H6 O", or "C2 H6 O +?" with a query atom, where the last space
  // stays as separator.
  if (WithText) {
    for (int k = 0; k < n; ++k) {
      text += TAtomTableLookups::SymbolOfAtom(codes[k]);
      if (count[codes[k]] > 1) text += std::to_string(count[codes[k]]);
      text += ' ';
    }
    if (query)
      text += "+?";
    else if (!text.empty())
      text.pop_back();
  }

  m.FBruttoFormula.ND = static_cast<uint8_t>(n);
  m.FBruttoFormula.IQ = query ? 1 : 0;
  for (int k = 0; k < n; ++k) {
    m.FBruttoFormula.EList[k] = codes[k];
    m.FBruttoFormula.ENumber[k] = static_cast<uint16_t>(count[codes[k]]);
  }
  m.FMolWeight = static_cast<float>(weight);
  return text;
}
