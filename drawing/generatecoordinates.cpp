#include "drawing/generatecoordinates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "core/virtarray.h"
#include "drawing/fragmentpacking.h"
#include "drawing/layoutclashes.h"
#include "drawing/orientfragment.h"
#include "drawing/overlaps.h"
#include "drawing/templatelayout.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

namespace {

struct TStereoCentre {
  uint16_t Descriptor;  // R/S on entry
  uint16_t Atom;
  bool Repeated;  // an earlier record names the same atom
};

// Whether all atoms lie within 0.01 of each other in x and in y.
bool AllAtOnePoint(const TAtomArray& A) {
  float minX = A.RX(1), maxX = minX, minY = A.RY(1), maxY = minY;
  for (uint32_t i = 2; i <= A.NAtoms(); ++i) {
    minX = std::min(minX, A.RX(i));
    maxX = std::max(maxX, A.RX(i));
    minY = std::min(minY, A.RY(i));
    maxY = std::max(maxY, A.RY(i));
  }
  return maxX - minX <= 0.01f && maxY - minY <= 0.01f;
}

void Scale(TSimpleMolecule& m, float k) {
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
    m.FAtom->SetRX(i, m.FAtom->RX(i) * k);
    m.FAtom->SetRY(i, m.FAtom->RY(i) * k);
  }
}

// Scales m so that its average bond length becomes L.
void ScaleTo(TSimpleMolecule& m, float L) {
  const float a = m.AverageBondLength();
  if (a > 0) Scale(m, L / a);
}

// Marks every chain double bond with its E/Z descriptor (BStereo); with Keep false, none.
void MarkDoubleBondGeometry(TSimpleMolecule& f, bool Keep) {
  TBondArray& B = *f.FBond;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    uint16_t ze = 0;
    if (Keep && B.TB(b) == btDouble && B.DB(b) == 0) f.AnalizeZE(static_cast<uint16_t>(b), ze);
    B.SetBStereo(b, static_cast<uint8_t>(ze));
  }
}

// Mirrors back every marked double bond whose geometry the layout turned over; true when one was.
bool RestoreDoubleBondGeometry(TSimpleMolecule& f) {
  TBondArray& B = *f.FBond;
  bool mirrored = false;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    if (B.BStereo(b) == 0) continue;
    uint16_t ze = 0;
    f.AnalizeZE(static_cast<uint16_t>(b), ze);
    if (ze == B.BStereo(b)) continue;
    MirrorFragmentAtBond(f, static_cast<int>(b));
    mirrored = true;
  }
  return mirrored;
}

// The layout of one fragment with the fewest clashes: the rule layout or a template layout, and the
// layouts from later templates in turn while clashes remain. With Drawn, double bonds keep the
// geometry they have.
void LayOutFragment(TSimpleMolecule& f, float L, bool Drawn) {
  for (uint32_t i = 1; i <= f.FAtom->NAtoms(); ++i) f.FAtom->SetAEnumerator(i, static_cast<uint16_t>(i));
  f.AllAboutCycles();
  int k = 0, best = 10000000;
  auto held = f.NewMolecule();
  held->MoleculeCopy(&f);
  while (k >= 0) {
    MarkDoubleBondGeometry(f, Drawn);
    k = TemplateLayout(f, k, 0);
    RestoreDoubleBondGeometry(f);
    int z = RemoveOverlaps(f);
    // The clean-up reflects at chain bonds, double bonds among them: their geometry goes back.
    if (RestoreDoubleBondGeometry(f)) z = CountLayoutClashes(f, false, f.AverageBondLength() / 6);
    for (uint32_t b = 1; b <= f.FBond->NBonds(); ++b) f.FBond->SetBStereo(b, 0);
    if (z < best) {
      held->MoleculeCopy(&f);
      best = z;
    } else {
      f.MoleculeCopy(held.get());
    }
    if (best == 0) k = -1;
  }
  f.DefineConn();
  f.AllAboutCycles();
  OrientFragment(f, nullptr, 0);
  ScaleTo(f, L);
  f.changeHeteroRightDown(nullptr, 0);
}

}  // namespace

void GenerateCoordinates(TSimpleMolecule& Mol) {
  std::lock_guard guard(LayoutLock());
  const uint32_t n = Mol.FAtom->NAtoms();
  if (n == 0) return;
  // Everything happens on a copy; only coordinates and wedge types go back at the end.
  auto result = Mol.NewMolecule();
  result->MoleculeCopy(&Mol);
  TSimpleMolecule& M = *result;
  TAtomArray& A = *M.FAtom;
  TBondArray& B = *M.FBond;
  M.DefineConn();
  // A structure without a drawing starts from random points; their double-bond geometry means
  // nothing, so the layout need not keep it (kept, it would force crowded cis forms).
  const bool drawn = !AllAtOnePoint(A);
  if (!drawn) {
    RandomizeMolecule();
    for (uint32_t i = 1; i <= n; ++i) {
      A.SetRX(i, static_cast<float>(MoleculeRandomInt(static_cast<int>(n))));
      A.SetRY(i, static_cast<float>(MoleculeRandomInt(static_cast<int>(n))));
    }
  }
  LoadLayoutTemplates();
  float L = M.AverageBondLength();
  // Bonds of length 0 (random start points may coincide) give no scale: keep the unit length.
  if (!(L > 0)) L = 1;

  auto work = M.NewMolecule();
  work->MoleculeCopy(&M);
  for (uint32_t i = 1; i <= n; ++i) work->FAtom->SetANum(i, IntToStr(i));

  std::vector<TStereoCentre> centres;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    if (B.TB(b) != btWedgeUp && B.TB(b) != btWedgeDown) continue;
    const uint16_t atom = B.AT(b, 1);
    uint16_t rs = 0;
    M.AnalizeRS(atom, rs, false);
    if (rs == 0) continue;
    bool repeated = false;
    for (const TStereoCentre& c : centres) repeated = repeated || c.Atom == atom;
    centres.push_back({rs, atom, repeated});
  }

  // The connected fragments in the order of their lowest atoms.
  std::vector<std::unique_ptr<TSimpleMolecule>> fragments;
  {
    std::vector<bool> taken(n + 1, false);
    TListar numbers(n);
    for (uint32_t a = 1; a <= n; ++a) {
      if (taken[a]) continue;
      auto f = work->ExtractFragment(static_cast<uint16_t>(a), &numbers);
      for (uint32_t i = 1; i <= n; ++i)
        if (numbers.GetData(i) != 0) taken[i] = true;
      f->DefineConn();
      fragments.push_back(std::move(f));
    }
  }
  for (auto& f : fragments) LayOutFragment(*f, L, drawn);

  // The fragments together again, each after the ones before; the arrays are sized once.
  // A fragment may come back empty (an atom with more neighbours than the model's table holds
  // leaves its extra bonds out of the fragments): it has nothing to place.
  uint32_t atomTotal = 0, bondTotal = 0;
  for (auto& f : fragments)
    if (f->FAtom->NAtoms() != 0) {
      atomTotal += f->FAtom->NAtoms();
      bondTotal += f->FBond->NBonds();
    }
  work->FAtom->ReDim(0);
  work->FBond->ReDim(0);
  work->FAtom->ReDim(atomTotal);
  work->FBond->ReDim(bondTotal);
  std::vector<uint32_t> firstAtoms;
  uint32_t offset = 0, bondOffset = 0;
  for (auto& f : fragments) {
    if (f->FAtom->NAtoms() == 0) continue;
    firstAtoms.push_back(offset + 1);
    for (uint32_t i = 1; i <= f->FAtom->NAtoms(); ++i) work->FAtom->SetData(offset + i, f->FAtom->Data(i));
    for (uint32_t b = 1; b <= f->FBond->NBonds(); ++b) {
      TSingleBond bond = f->FBond->Data(b);
      bond.AT[0] = static_cast<uint16_t>(bond.AT[0] + offset);
      bond.AT[1] = static_cast<uint16_t>(bond.AT[1] + offset);
      work->FBond->SetData(bondOffset + b, bond);
    }
    offset += f->FAtom->NAtoms();
    bondOffset += f->FBond->NBonds();
  }
  work->DefineConn();
  if (firstAtoms.size() >= 2) PackFragments(*work, firstAtoms);
  ScaleTo(*work, L);

  for (uint32_t i = 1; i <= work->FAtom->NAtoms(); ++i) {
    const int k = StrToIntDef(work->FAtom->ANum(i), 0);
    if (k < 1 || static_cast<uint32_t>(k) > n) throw Exception("Logic error");
    A.SetRX(static_cast<uint32_t>(k), work->FAtom->RX(i));
    A.SetRY(static_cast<uint32_t>(k), work->FAtom->RY(i));
  }
  for (const TStereoCentre& c : centres) {
    if (c.Repeated) continue;
    uint16_t rs = 0;
    M.AnalizeRS(c.Atom, rs, false);
    if (rs == 0 || rs == c.Descriptor) continue;
    for (uint32_t b = 1; b <= B.NBonds(); ++b) {
      if (B.AT(b, 1) != c.Atom) continue;
      if (B.TB(b) == btWedgeUp)
        B.SetTB(b, btWedgeDown);
      else if (B.TB(b) == btWedgeDown)
        B.SetTB(b, btWedgeUp);
    }
  }

  for (uint32_t i = 1; i <= n; ++i) {
    Mol.FAtom->SetRX(i, A.RX(i));
    Mol.FAtom->SetRY(i, A.RY(i));
  }
  for (uint32_t b = 1; b <= B.NBonds(); ++b) Mol.FBond->SetTB(b, B.TB(b));
}
