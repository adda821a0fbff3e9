/*
 * Normalises structures for comparison: strips hydrogens, neutralises charge pairs, converts wedge
 * bonds, and sorts atoms into classes of equal surroundings. CorrectStereoBond combines most of
 * these steps: it removes hydrogens, lets DefineAtomClasses class the remaining atoms on a work
 * copy, and flattens wedges whose centre has too many neighbours of one class. DefineAtomClasses
 * strips hydrogens with the same option, which keeps its atom numbers in step with those of its
 * caller.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "drawing/editedmolecule.h"

// SMol is changed in place; both lists are optional. QENumerator gets one entry per old atom: its
// new number if kept, minus its partner's number if deleted, 0 if deleted without a partner. For
// C, H, C with the hydrogen on the first carbon that is 1, -1, 2.
void TEditedMolecule::RemoveHydrogen(TSimpleMolecule& SMol, TListar* QHydr, TLongListar* QENumerator,
                                     bool FIOPT11) {
  // One pass over atoms and bonds gives what deleting the hydrogens one by one, from the first,
  // would give: each hydrogen's partner is the far atom of its first bond that an earlier
  // deletion left in place.
  TAtomArray& A = *SMol.FAtom;
  TBondArray& B = *SMol.FBond;
  const uint32_t n = A.NAtoms();
  if (!FIOPT11)
    for (uint32_t i = 1; i <= n; ++i)
      if (A.NA(i) == naDeuterium || A.NA(i) == naTritium) A.SetNA(i, 1);
  // A hydrogen drawn with a mass is deuterium or tritium written another way: with the isotope
  // option it stays like them.
  std::vector<int32_t> newNum(n + 1, 0);
  int32_t kept = 0;
  for (uint32_t i = 1; i <= n; ++i)
    if (A.NA(i) != 1 || (FIOPT11 && A.IZ(i) != 0)) newNum[i] = ++kept;
  // The number a deleted hydrogen had when it went: the atoms kept before it plus one.
  const auto numberAtDeletion = [&](uint32_t h) {
    int32_t before = 0;
    // Kept atoms are numbered in order, so the nearest kept atom before h carries the count of all
    // those kept up to there.
    for (uint32_t j = h; j > 1 && before == 0;) before = newNum[--j];
    return before + 1;
  };
  std::vector<uint16_t> partner(n + 1, 0);
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    const uint16_t a1 = B.AT(b, 1), a2 = B.AT(b, 2);
    if (a1 == 0 || a2 == 0 || a1 > n || a2 > n) continue;
    // A bond goes with the first of its hydrogens to be deleted.
    for (const auto& [h, o] : {std::pair{a1, a2}, std::pair{a2, a1}}) {
      // The first usable bond decides. For hydrogens 1 and 2 bonded to each other, 1 gets partner
      // 2, but 2 gets none, because their bond went with 1.
      if (newNum[h] != 0 || partner[h] != 0) continue;
      if (newNum[o] == 0 && o < h) continue;  // gone with the earlier hydrogen o
      partner[h] = o;
    }
  }
  const uint32_t removed = n - static_cast<uint32_t>(kept);
  if (QENumerator) {
    QENumerator->ReDim(n);
    for (uint32_t i = 1; i <= n; ++i) {
      int32_t v = newNum[i];
      if (v == 0 && partner[i] != 0)
        v = -(newNum[partner[i]] != 0 ? newNum[partner[i]] : numberAtDeletion(partner[i]));
      QENumerator->PutData(i, v);
    }
  }
  if (QHydr) {
    // The cell of every deleted hydrogen leaves the list, except that of the last atom.
    uint32_t cells = std::max(QHydr->MaxIndex(), n);
    const bool lastGoes = n > 0 && newNum[n] == 0;
    cells -= removed - (lastGoes ? 1 : 0);
    QHydr->ReDim(cells);
    for (uint32_t i = 1; i <= cells; ++i) QHydr->PutData(i, 0);
    for (uint32_t h = 1; h <= n; ++h) {
      if (newNum[h] != 0 || partner[h] == 0) continue;
      const uint16_t p = partner[h];
      // A partner that is itself deleted has a cell only if it was the last atom. In H2, with a
      // list no longer than the molecule, one cell remains, and hydrogen 1 is counted in cell kept
      // + 1 = 1.
      const uint32_t cell = newNum[p] != 0 ? static_cast<uint32_t>(newNum[p]) : (p == n ? kept + 1u : 0u);
      if (cell >= 1 && cell <= cells) QHydr->PutData(cell, static_cast<uint16_t>(QHydr->Data(cell) + 1));
    }
  }
  if (removed == 0) return;
  // Kept records are collected before ReDim changes the arrays. A bond goes when either end is
  // deleted or invalid.
  std::vector<TSingleAtom> atoms;
  atoms.reserve(static_cast<size_t>(kept));
  for (uint32_t i = 1; i <= n; ++i)
    if (newNum[i] != 0) atoms.push_back(A.Data(i));
  std::vector<TSingleBond> bonds;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    TSingleBond r = B.Data(b);
    if (r.AT[0] == 0 || r.AT[1] == 0 || r.AT[0] > n || r.AT[1] > n) continue;
    if (newNum[r.AT[0]] == 0 || newNum[r.AT[1]] == 0) continue;
    r.AT[0] = static_cast<uint16_t>(newNum[r.AT[0]]);
    r.AT[1] = static_cast<uint16_t>(newNum[r.AT[1]]);
    bonds.push_back(r);
  }
  A.ReDim(static_cast<uint32_t>(atoms.size()));
  for (uint32_t i = 0; i < atoms.size(); ++i) A.SetData(i + 1, atoms[i]);
  B.ReDim(static_cast<uint32_t>(bonds.size()));
  for (uint32_t b = 0; b < bonds.size(); ++b) B.SetData(b + 1, bonds[b]);
  SMol.DefineConn();
}

// Counts deuterium as hydrogen while the isotope option is off. Positions run from 1 to ND but the
// arrays start at 0, hence the - 1 in the accesses.
void TEditedMolecule::CorrectFormula(TFormula& Form) const {
  if (FIOPT11) return;
  int d = 0, hIdx = 0;
  for (int k = 1; k <= Form.ND; ++k) {
    if (Form.EList[k - 1] == naDeuterium && d == 0) d = k;
    if (Form.EList[k - 1] == 1 && hIdx == 0) hIdx = k;
  }
  if (d == 0) return;
  const uint16_t count = Form.ENumber[d - 1];
  if (hIdx != 0) {
    Form.ENumber[hIdx - 1] = static_cast<uint16_t>(Form.ENumber[hIdx - 1] + count);
    for (int k = d; k < Form.ND; ++k) {
      Form.EList[k - 1] = Form.EList[k];
      Form.ENumber[k - 1] = Form.ENumber[k];
    }
    --Form.ND;
    return;
  }
  // Without a hydrogen entry the deuterium entry becomes one and moves to second place after a
  // leading carbon, else to the first: C, Cl, D turns into C, H, Cl.
  const int target = Form.EList[0] == 6 ? 2 : 1;
  // Move the entry from position d to position target, shifting those in between.
  if (d > target) {
    for (int k = d; k > target; --k) {
      Form.EList[k - 1] = Form.EList[k - 2];
      Form.ENumber[k - 1] = Form.ENumber[k - 2];
    }
  } else {
    for (int k = d; k < target; ++k) {
      Form.EList[k - 1] = Form.EList[k];
      Form.ENumber[k - 1] = Form.ENumber[k];
    }
  }
  Form.EList[target - 1] = 1;
  Form.ENumber[target - 1] = count;
}

// Rewrites a charge-separated bond as a multiple one: N+ and O- joined by a single bond become N=O
// without charges. Connectivity is not rebuilt here, so DefineAtomClasses calls DefineConn
// afterwards.
bool TEditedMolecule::ATomBondChange(TSimpleMolecule& SMol) {
  // Most structures carry no charge at all: no bond can then change.
  const uint32_t nAtoms = SMol.FAtom->NAtoms();
  const auto* atoms = reinterpret_cast<const TSingleAtom*>(SMol.FAtom->ItemPtr(1));
  bool charged = false;
  for (uint32_t i = 0; i < nAtoms && !charged; ++i) charged = atoms[i].NC != 0;
  if (!charged) return false;
  bool changed = false;
  for (uint32_t b = 1; b <= SMol.FBond->NBonds(); ++b) {
    const int tb = SMol.FBond->TB(b);
    if (tb != 1 && tb != 2 && tb <= 8) continue;
    const uint16_t a1 = SMol.FBond->AT(b, 1), a2 = SMol.FBond->AT(b, 2);
    // Charges are read anew for each bond, so an atom neutralised by an earlier bond takes no
    // further part, while a charge of +2 can serve two bonds.
    const int c1 = SMol.FAtom->NC(a1), c2 = SMol.FAtom->NC(a2);
    if (!((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0))) continue;
    const uint16_t neg = c1 < 0 ? a1 : a2, pos = c1 < 0 ? a2 : a1;
    SMol.FAtom->SetNC(neg, SMol.FAtom->NC(neg) + 1);
    SMol.FAtom->SetNC(pos, SMol.FAtom->NC(pos) - 1);
    // Single becomes double and double becomes triple; a code above 8 is treated like a single
    // bond and becomes double.
    SMol.FBond->SetTB(b, tb <= 2 ? tb + 1 : 2);
    changed = true;
  }
  return changed;
}

// ss_Exact leaves the bonds alone. ss_Replace flattens only btWedgeEither and returns whether up
// or down wedges are present. Any other value flattens all codes above 8 and returns false.
bool TEditedMolecule::StereoBondChange(TSimpleMolecule& SMol, TOption12Flags FIOPT12) {
  const uint32_t nb = SMol.FBond->NBonds();
  if (nb == 0 || FIOPT12 == ss_Exact) return false;
  bool wedge = false;
  for (uint32_t b = 1; b <= nb; ++b) {
    const int tb = SMol.FBond->TB(b);
    if (FIOPT12 == ss_Replace) {
      if (tb == btWedgeEither) SMol.FBond->SetTB(b, btSingle);
      if (tb == btWedgeUp || tb == btWedgeDown) wedge = true;
    } else if (tb > 8) {
      SMol.FBond->SetTB(b, btSingle);
    }
  }
  return FIOPT12 == ss_Replace && wedge;
}

void TEditedMolecule::ExchangeStereo(TSimpleMolecule& QMol) {
  for (uint32_t b = 1; b <= QMol.FBond->NBonds(); ++b) {
    if (QMol.FBond->TB(b) == btWedgeUp)
      QMol.FBond->SetTB(b, btWedgeDown);
    else if (QMol.FBond->TB(b) == btWedgeDown)
      QMol.FBond->SetTB(b, btWedgeUp);
  }
}

// A and B count from 1 while Codes counts from 0. Two lists match only with equal length and equal
// entries in the same order; a number out of range gives false.
bool TEditedMolecule::SameAtomCodes(int A, int B, const TList& Codes) {
  if (A < 1 || B < 1 || A > Codes.Count() || B > Codes.Count()) return false;
  const auto* la = static_cast<const TLongListar*>(Codes.Items(A - 1));
  const auto* lb = static_cast<const TLongListar*>(Codes.Items(B - 1));
  if (!la || !lb || la->MaxIndex() != lb->MaxIndex()) return false;
  for (uint32_t i = 1; i <= la->MaxIndex(); ++i)
    if (la->Data(i) != lb->Data(i)) return false;
  return true;
}

// Classes is indexed by the atoms of Work after hydrogen removal, not by those of Source. The two
// numberings agree when Source has no hydrogens left to remove.
void TEditedMolecule::DefineAtomClasses(const TSimpleMolecule& Source, TLongListar& Classes,
                                        TEditedMolecule& Work) {
  Work.MoleculeCopy(&Source);
  Work.DefineConn();
  Work.DetermineFormula();
  // Hydrogen with IZ 1 is rewritten as deuterium, so both ways of drawing it are coded alike.
  for (uint32_t i = 1; i <= Work.FAtom->NAtoms(); ++i)
    if (Work.FAtom->NA(i) == 1 && Work.FAtom->IZ(i) == 1) {
      Work.FAtom->SetNA(i, naDeuterium);
      Work.FAtom->SetIZ(i, 0);
    }
  RemoveHydrogen(Work, nullptr, nullptr, true);
  ATomBondChange(Work);
  Work.DefineConn();
  // Flattened so that the direction of a wedge cannot separate otherwise equal atoms.
  for (uint32_t b = 1; b <= Work.FBond->NBonds(); ++b)
    if (Work.FBond->TB(b) > 8) Work.FBond->SetTB(b, btSingle);
  // Ring codes feed the bond codes; derive them here so the classes never depend on whether the
  // caller perceived rings.
  Work.AllAboutCycles();
  const uint32_t n = Work.FAtom->NAtoms();
  Classes.ReDim(n);
  if (n == 0) return;
  TListar a(n), b(std::max<uint32_t>(Work.FBond->NBonds(), 1));
  for (uint32_t i = 1; i <= n; ++i) a.PutData(i, Work.AllAtAtom(static_cast<uint16_t>(i)));
  for (uint32_t k = 1; k <= Work.FBond->NBonds(); ++k)
    b.PutData(k, Work.BondConversion(static_cast<uint16_t>(k)));
  TBondConnection bk(n);
  Work.DefineBondConnection(bk);
  // lists owns the code lists and codes holds plain pointers to them, so lists must live as long
  // as codes is read.
  std::vector<std::unique_ptr<TLongListar>> lists;
  TList codes;
  for (uint32_t i = 1; i <= n; ++i) {
    lists.push_back(std::make_unique<TLongListar>(n));
    Work.FragmentSecond(static_cast<uint16_t>(n), static_cast<uint16_t>(i), 0, a, b, bk, *lists.back());
    codes.Add(lists.back().get());
  }
  for (uint32_t i = 1; i <= n; ++i) Classes.PutData(i, 0);
  int next = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    if (Classes.Data(i) != 0) continue;
    // Classes are numbered by first appearance, and 0 marks an atom not yet classed. Codes X, Y, X
    // give 1, 2, 1.
    Classes.PutData(i, ++next);
    for (uint32_t j = i + 1; j <= n; ++j)
      if (Classes.Data(j) == 0 && SameAtomCodes(static_cast<int>(i), static_cast<int>(j), codes))
        Classes.PutData(j, next);
  }
  // Terminal atoms of a charge-delocalised group (carboxylate, nitro, sulfonate, ...) are one class.
  for (uint32_t c = 1; c <= n; ++c) {
    const int na = Work.FAtom->NA(c), nb = Work.FAtom->NB(c);
    if (!(((na == 6 || na == 7) && nb == 3) || (na == 15 && nb == 4) || (na == 16 && nb >= 3))) continue;
    const auto terminal = [&](uint16_t x, int element) {
      return Work.FAtom->NA(x) == element && Work.FAtom->NB(x) == 1;
    };
    int oxygens = 0, nitrogens = 0;
    for (int k = 1; k <= nb; ++k) {
      if (terminal(Work.FAtom->AC(c, k), 8)) ++oxygens;
      if (terminal(Work.FAtom->AC(c, k), 7)) ++nitrogens;
    }
    int element = 0;
    if (oxygens >= 2)
      element = 8;
    else if (nitrogens >= 2)
      element = 7;
    else
      continue;
    int classA = 0, classB = 0;
    bool cancel = false;
    for (int k = 1; k <= nb; ++k) {
      const uint16_t x = Work.FAtom->AC(c, k);
      if (!terminal(x, element)) continue;
      const int cl = Classes.Data(x);
      if (classA == 0)
        classA = cl;
      else if (cl != classA) {
        if (classB == 0)
          classB = cl;
        else
          cancel = true;
      }
    }
    // Merging needs exactly two classes: a single one has nothing to merge, and three or more are
    // left alone.
    if (classA == 0 || classB == 0 || cancel) continue;
    const int hi = std::max(classA, classB), lo = std::min(classA, classB);
    for (uint32_t i = 1; i <= n; ++i) {
      const int cl = Classes.Data(i);
      // The higher class joins the lower and those above move down, so the numbers stay without
      // gaps: merging 2 and 3 turns 1 2 3 4 into 1 2 2 3.
      if (cl == hi)
        Classes.PutData(i, lo);
      else if (cl > hi)
        Classes.PutData(i, cl - 1);
    }
  }
}

void TEditedMolecule::CorrectStereoBond(TSimpleMolecule& SMIn) {
  TEditedMolecule work;
  work.MoleculeCopy(&SMIn);
  work.DefineConn();
  work.EnumerateHydrogenStereobonds();
  RemoveHydrogen(work, nullptr, nullptr, true);
  // SMIn takes over the stripped copy, so it loses these hydrogens even when no wedge is found
  // below.
  SMIn.MoleculeCopy(&work);
  SMIn.DefineConn();
  // Ring membership decides below; derive it rather than trust what the caller left.
  SMIn.AllAboutCycles();
  const uint32_t n = SMIn.FAtom->NAtoms(), nbonds = SMIn.FBond->NBonds();
  std::vector<int> wedges(n + 1, 0);
  std::vector<bool> inRing(n + 1, false);
  bool anyWedge = false;
  for (uint32_t b = 1; b <= nbonds; ++b) {
    const int tb = SMIn.FBond->TB(b);
    const uint16_t a1 = SMIn.FBond->AT(b, 1), a2 = SMIn.FBond->AT(b, 2);
    if (tb == btWedgeUp || tb == btWedgeDown) {
      ++wedges[a1];
      anyWedge = true;
    }
    if (SMIn.FBond->DB(b) > 1) inRing[a1] = inRing[a2] = true;
  }
  // This needs a second pass: the -1 for a double or triple bond must override the count, and no
  // wedge met later may raise it again.
  for (uint32_t b = 1; b <= nbonds; ++b) {
    const int tb = SMIn.FBond->TB(b);
    if (tb == btDouble || tb == btTriple) wedges[SMIn.FBond->AT(b, 1)] = wedges[SMIn.FBond->AT(b, 2)] = -1;
  }
  if (!anyWedge) return;
  TEditedMolecule classWork, classMol;
  TLongListar classes(n);
  classMol.DefineAtomClasses(SMIn, classes, classWork);
  const auto isWedge = [&](uint32_t b) {
    return SMIn.FBond->TB(b) == btWedgeUp || SMIn.FBond->TB(b) == btWedgeDown;
  };
  for (uint32_t b = 1; b <= nbonds; ++b) {
    if (!isWedge(b)) continue;
    const uint16_t c = SMIn.FBond->AT(b, 1);
    if (wedges[c] == -1) {
      SMIn.FBond->SetTB(b, btSingle);
      continue;
    }
    const int nb = SMIn.FAtom->NB(c);
    int pairs = 0;
    if (nb <= 2) {
      pairs = 3;
    } else {
      for (int j = 1; j <= nb; ++j)
        for (int k = j + 1; k <= nb; ++k) {
          const uint16_t x = SMIn.FAtom->AC(c, j), y = SMIn.FAtom->AC(c, k);
          if (x <= classes.MaxIndex() && y <= classes.MaxIndex() && classes.Data(x) == classes.Data(y))
            ++pairs;
        }
    }
    // Neighbour classes 5 5 7 8 make one pair and keep the wedge, 5 5 7 7 make two and keep it
    // only in a ring, and 5 5 5 7 make three and lose it. A centre with two neighbours or fewer is
    // set to three pairs and so loses it too.
    if (pairs > 2 || (pairs == 2 && !inRing[c])) SMIn.FBond->SetTB(b, btSingle);
  }
  // Several wedges at one centre: keep the one closest in direction to another bond there.
  const auto direction = [&](uint32_t b, uint16_t c, float& x, float& y) {
    const uint16_t o = SMIn.FBond->AT(b, 1) == c ? SMIn.FBond->AT(b, 2) : SMIn.FBond->AT(b, 1);
    x = SMIn.FAtom->RX(o) - SMIn.FAtom->RX(c);
    y = SMIn.FAtom->RY(o) - SMIn.FAtom->RY(c);
    const float len = std::sqrt(x * x + y * y);
    if (len > 0) {
      x /= len;
      y /= len;
    }
  };
  for (uint16_t c = 1; c <= n; ++c) {
    if (wedges[c] <= 1) continue;
    // wedges still includes those flattened above, so the remaining ones are counted afresh.
    std::vector<uint32_t> atC, still;
    for (uint32_t b = 1; b <= nbonds; ++b) {
      if (SMIn.FBond->AT(b, 1) != c && SMIn.FBond->AT(b, 2) != c) continue;
      atC.push_back(b);
      if (isWedge(b) && SMIn.FBond->AT(b, 1) == c) still.push_back(b);
    }
    if (still.size() <= 1) continue;
    float best = 100;
    uint32_t keep = 0;
    for (uint32_t w : still) {
      float wx, wy;
      direction(w, c, wx, wy);
      for (uint32_t o : atC) {
        if (o == w) continue;
        float ox, oy;
        direction(o, c, ox, oy);
        // The distance between two unit vectors grows with their angle and is at most 2, so the
        // starting value of 100 loses to the first pair. Bonds 30 degrees apart give about 0.52.
        // On a tie the wedge listed first stays.
        const float d = std::hypot(wx - ox, wy - oy);
        if (d < best) {
          best = d;
          keep = w;
        }
      }
    }
    for (uint32_t w : still)
      if (w != keep) SMIn.FBond->SetTB(w, btSingle);
  }
}
