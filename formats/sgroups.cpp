/*
 * Swaps abbreviation atoms for full structures and records them as superatom lines. RemoveGroups
 * first collects the abbreviation atoms and R-group labels from the last atom to the first, then
 * writes the lines that depend only on that list, and finally expands the groups one by one,
 * adding two more lines for each. A group passes through a local copy with its own numbering from
 * 1: it is loaded, its charges are adjusted, it is laid out on request, and only then is it
 * renumbered and appended. The molecule's neighbour lists are rebuilt once at the end, so code
 * running before that reads the bond table.
 */
#include "formats/sgroups.h"

#include <cstring>
#include <map>
#include <vector>

#include "formats/molfileformat.h"
#include "molecule/grouplib.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"

namespace {

bool IsRGroupLabel(uint8_t na) {
  return na >= 141 && na <= 149;
}

struct TGroupAtom {
  // Stays valid throughout the expansion, because new atoms are only appended and the attachment
  // atom takes over this place.
  uint32_t Atom;
  int Number;       // the S-group's number
  AnsiString Text;  // the group's name or the R-group label text
};

// The atom's neighbours, counted from the bond table (the neighbour lists may be stale).
std::vector<uint16_t> Neighbours(const TBondArray& B, uint32_t atom) {
  std::vector<uint16_t> result;
  // Results follow the order of the bond table, and an atom bonded twice to the same partner would
  // be listed twice.
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    if (B.AT(b, 1) == atom) result.push_back(B.AT(b, 2));
    if (B.AT(b, 2) == atom) result.push_back(B.AT(b, 1));
  }
  return result;
}

// The group's atoms and bonds, with the attachment atom last.
struct TGroupStructure {
  // Bond ends count these atoms from 1, so atom k sits at index k - 1.
  std::vector<TSingleAtom> Atoms;
  std::vector<TSingleBond> Bonds;
};

TGroupStructure LoadGroup(uint16_t groupID) {
  std::vector<unsigned char> atomBuf(GroupAtomBufferSize), bondBuf(GroupBondBufferSize);
  int32_t nAtoms = 0, nBonds = 0;
  GroupLibMolecule(groupID, nAtoms, nBonds, atomBuf.data(), bondBuf.data());
  TGroupStructure g;
  g.Atoms.resize(static_cast<std::size_t>(nAtoms));
  if (nAtoms > 0) std::memcpy(g.Atoms.data(), atomBuf.data(), g.Atoms.size() * sizeof(TSingleAtom));
  for (int32_t k = 0; k < nBonds; ++k) {
    TSingleBond bond;
    std::memcpy(&bond, bondBuf.data() + static_cast<std::size_t>(k) * sizeof(TSingleBond), sizeof bond);
    // Bonds that name atoms outside the group are the library's fault; they are left out.
    if (bond.AT[0] >= 1 && bond.AT[1] >= 1 && bond.AT[0] <= nAtoms && bond.AT[1] <= nAtoms)
      g.Bonds.push_back(bond);
  }
  return g;
}

// Raises the order of a bond between opposite charges and moves both charges one step towards
// zero. For N+ and O- joined by a single bond the result is N=O with both charges 0. Charges are
// updated in place, so a charge used up by one bond is not spent again on the next.
void SemipolarToDouble(TGroupStructure& g) {
  for (TSingleBond& bond : g.Bonds) {
    TSingleAtom& a1 = g.Atoms[bond.AT[0] - 1];
    TSingleAtom& a2 = g.Atoms[bond.AT[1] - 1];
    if (bond.TB >= 3 || !((a1.NC > 0 && a2.NC < 0) || (a1.NC < 0 && a2.NC > 0))) continue;
    ++bond.TB;
    a1.NC = static_cast<int8_t>(a1.NC > 0 ? a1.NC - 1 : a1.NC + 1);
    a2.NC = static_cast<int8_t>(a2.NC > 0 ? a2.NC - 1 : a2.NC + 1);
  }
}

// Needs at least one atom, which the caller checks. The valence of 4 excludes the bond to the rest
// of the molecule: a nitro group arrives as N with two double-bonded O (2 + 2). The first such
// bond becomes single with N+ and O-, and the return leaves the second one double.
void DoubleToSemipolar(TGroupStructure& g) {
  const auto last = static_cast<uint16_t>(g.Atoms.size());
  TSingleAtom& n = g.Atoms[last - 1];
  if (n.NA != 7 || n.CurrValence != 4) return;
  for (TSingleBond& bond : g.Bonds) {
    if (bond.TB != btDouble || (bond.AT[0] != last && bond.AT[1] != last)) continue;
    TSingleAtom& o = g.Atoms[(bond.AT[0] == last ? bond.AT[1] : bond.AT[0]) - 1];
    if (o.NA != 8) continue;
    bond.TB = btSingle;
    o.NC = -1;
    n.NC = 1;
    return;
  }
}

// Lays the group out at atom A: its attachment atom on A, its free bond towards A's neighbour, its
// bonds as long as the bond from A.
void PlaceGroup(const TSimpleMolecule& mol, uint32_t atomA, TGroupStructure& g) {
  const TBondArray& B = *mol.FBond;
  uint32_t ref = 0;
  for (uint32_t b = 1; b <= B.NBonds() && ref == 0; ++b) {
    if (B.AT(b, 1) == atomA)
      ref = B.AT(b, 2);
    else if (B.AT(b, 2) == atomA)
      ref = B.AT(b, 1);
  }
  // An isolated abbreviation atom gives no direction or bond length, so the group keeps the
  // library's coordinates.
  if (ref == 0) return;
  TSimpleMolecule work;
  work.FAtom->ReDim(static_cast<uint32_t>(g.Atoms.size()));
  for (std::size_t k = 0; k < g.Atoms.size(); ++k)
    work.FAtom->SetData(static_cast<uint32_t>(k + 1), g.Atoms[k]);
  work.FBond->ReDim(static_cast<uint32_t>(g.Bonds.size()));
  for (std::size_t k = 0; k < g.Bonds.size(); ++k)
    work.FBond->SetData(static_cast<uint32_t>(k + 1), g.Bonds[k]);
  work.DefineConn();
  work.DetermineFormula();
  const TAtomArray& A = *mol.FAtom;
  work.ScaleOrientGroup(A.RX(atomA), A.RY(atomA), A.RX(ref), A.RY(ref), static_cast<int>(g.Atoms.size()));
  // Copies back coordinates alone, so the charges and bond orders already set in the group are
  // untouched.
  for (std::size_t k = 0; k < g.Atoms.size(); ++k) {
    g.Atoms[k].RX = work.FAtom->RX(static_cast<uint32_t>(k + 1));
    g.Atoms[k].RY = work.FAtom->RY(static_cast<uint32_t>(k + 1));
  }
}

AnsiString NumberedLine(const char* tag, int number) {
  AnsiString s = tag;
  AppendInt(s, number, 3);
  return s;
}

}  // namespace

void RemoveGroups(TSimpleMolecule& mol, bool IsRedraw, bool IsSemipolarToDouble, TStringList* SDSave) {
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;

  // The S-groups, from the last atom to the first; R-group labels get a letter a, b, ... by label.
  std::vector<TGroupAtom> groups;
  // With the same label on atoms 9 and 4, atom 9 is met first and gets "a", atom 4 gets "b". Each
  // label code has its own sequence.
  std::map<uint8_t, char> nextLetter;
  for (uint32_t i = A.NAtoms(); i >= 1; --i) {
    const TSingleAtom atom = A.Data(i);
    if (atom.NA == naGroup && atom.GroupID != 0) {
      groups.push_back({i, static_cast<int>(groups.size()) + 1, GroupLibSingleName(atom.GroupID, false)});
    } else if (IsRGroupLabel(atom.NA)) {
      auto [it, inserted] = nextLetter.emplace(atom.NA, 'a');
      groups.push_back(
          {i, static_cast<int>(groups.size()) + 1, TAtomArray::SymbolOfAtom(atom.NA) + it->second});
      ++it->second;
    }
  }

  if (SDSave) {
    for (const TGroupAtom& g : groups) {
      AnsiString line = "G ";
      AppendInt(line, g.Atom, 3);
      // Must be read before the expansion, which adds the group's own bonds to this atom. With no
      // neighbour or several, the line carries only the atom's number.
      const std::vector<uint16_t> neighbours = Neighbours(B, g.Atom);
      if (neighbours.size() == 1) AppendInt(line, neighbours[0], 3);
      SDSave->Add(line);
      SDSave->Add(g.Text);
    }
    // At most eight entries go on a line: ten groups give one line with count 8 and one with count
    // 2, and no groups give no line.
    for (std::size_t first = 0; first < groups.size(); first += 8) {
      const std::size_t count = std::min<std::size_t>(8, groups.size() - first);
      AnsiString sty = NumberedLine("M  STY", static_cast<int>(count));
      for (std::size_t k = first; k < first + count; ++k) {
        AppendInt(sty, groups[k].Number, 4);
        sty += " SUP";
      }
      SDSave->Add(sty);
    }
    for (std::size_t first = 0; first < groups.size(); first += 8) {
      const std::size_t count = std::min<std::size_t>(8, groups.size() - first);
      AnsiString slb = NumberedLine("M  SLB", static_cast<int>(count));
      for (std::size_t k = first; k < first + count; ++k) {
        AppendInt(slb, groups[k].Number, 4);
        AppendInt(slb, groups[k].Number, 4);
      }
      SDSave->Add(slb);
    }
  }

  bool expanded = false;
  for (const TGroupAtom& sg : groups) {
    const uint32_t atomA = sg.Atom;
    if (IsRGroupLabel(A.NA(atomA))) {
      if (SDSave) {
        AnsiString sal = NumberedLine("M  SAL ", sg.Number);
        sal += "  1";
        AppendInt(sal, atomA, 4);
        SDSave->Add(sal);
        SDSave->Add(NumberedLine("M  SMT ", sg.Number) + " " + sg.Text);
      }
      continue;
    }
    TGroupStructure g = LoadGroup(A.Data(atomA).GroupID);
    if (g.Atoms.empty()) continue;
    const auto size = static_cast<uint32_t>(g.Atoms.size());
    if (IsSemipolarToDouble) {
      SemipolarToDouble(g);
    } else {
      DoubleToSemipolar(g);
    }
    // Has to come before the renumbering below, since the layout builds a separate molecule from
    // the group's local bond numbers.
    if (IsRedraw) PlaceGroup(mol, atomA, g);
    // Read afresh for each group, because earlier expansions have already lengthened the atom
    // array. With 10 atoms, a group of 3 and atomA 4, group atoms 1 and 2 become 11 and 12, and
    // atom 3 becomes 4.
    const uint32_t before = A.NAtoms();
    for (TSingleBond& bond : g.Bonds)
      for (uint16_t& at : bond.AT) at = static_cast<uint16_t>(at == size ? atomA : at + before);
    TSingleAtom attachment = g.Atoms[size - 1];
    attachment.RL = 0;
    // Counts the bond to the rest of the molecule, which the group's own structure does not
    // contain.
    ++attachment.CurrValence;
    A.SetData(atomA, attachment);
    // Grows by one less than the group's size, as the attachment atom reuses the abbreviation's
    // place and keeps the existing outside bond valid.
    A.ReDim(before + size - 1);
    for (uint32_t k = 1; k < size; ++k) A.SetData(before + k, g.Atoms[k - 1]);
    const uint32_t nBonds = B.NBonds();
    B.ReDim(nBonds + static_cast<uint32_t>(g.Bonds.size()));
    for (std::size_t k = 0; k < g.Bonds.size(); ++k)
      B.SetData(nBonds + static_cast<uint32_t>(k) + 1, g.Bonds[k]);
    expanded = true;
    if (SDSave) {
      AnsiString sal = NumberedLine("M  SAL ", sg.Number);
      AppendInt(sal, size, 3);
      AppendInt(sal, atomA, 4);
      for (uint32_t k = 1; k < size; ++k) AppendInt(sal, before + k, 4);
      SDSave->Add(sal);
      SDSave->Add(NumberedLine("M  SMT ", sg.Number) + " " + sg.Text);
    }
  }
  if (expanded) mol.DefineConn();
}
