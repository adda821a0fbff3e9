/*
 * Takes the lines of a SMILES list apart with plain string searches and charges nitro oxygens in
 * place in a molecule. The entry points share no state, so they can be called in any order.
 */
#include "transfer/smilesline.h"

#include <utility>

#include "molecule/simplemolecule.h"

TSmilesLine SplitSmilesLine(const AnsiString& Line) {
  size_t at = Line.find('\t');
  if (at == AnsiString::npos) at = Line.find(',');
  if (at == AnsiString::npos) at = Line.find(';');
  if (at == AnsiString::npos) {
    at = Line.find(' ');
    if (at == 0) at = AnsiString::npos;  // only the first blank is looked at
  }
  if (at == AnsiString::npos) return {Line, {}};
  return {Line.substr(0, at), Line.substr(at + 1)};
}

bool SplitCanonicalLine(const AnsiString& Line, TSmilesLine& Parts) {
  AnsiString line = Line;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  const size_t tab = line.find('\t');
  // A tab in front would mean an empty SMILES and is refused like a missing tab; Parts is left
  // unchanged in both cases.
  if (tab == AnsiString::npos || tab == 0) return false;
  Parts = {line.substr(0, tab), line.substr(tab + 1)};
  return true;
}

namespace {

int OxygenNeighbours(const TSimpleMolecule& Molecule, int Atom) {
  int oxygens = 0;
  const uint32_t atom = static_cast<uint32_t>(Atom);
  for (int k = 1; k <= Molecule.FAtom->NB(atom); ++k)
    if (Molecule.FAtom->NA(Molecule.FAtom->AC(atom, k)) == 8) ++oxygens;
  return oxygens;
}

}  // namespace

void FixNitroCharges(TSimpleMolecule& Molecule) {
  for (uint32_t b = 1; b <= Molecule.FBond->NBonds(); ++b) {
    if (Molecule.FBond->TB(b) != 1) continue;
    uint16_t n = Molecule.FBond->AT(b, 1), o = Molecule.FBond->AT(b, 2);
    // A bond that lists its oxygen first is turned round, so the tests below need to know only one
    // order.
    if (Molecule.FAtom->NA(n) == 8) std::swap(n, o);
    if (Molecule.FAtom->NA(n) != 7 || Molecule.FAtom->NA(o) != 8) continue;
    if (Molecule.FAtom->NC(n) == 1 && Molecule.FAtom->NC(o) == 0 && OxygenNeighbours(Molecule, n) == 2)
      Molecule.FAtom->SetNC(o, -1);
  }
}
