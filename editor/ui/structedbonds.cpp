// Bonds on the editing canvas: by two clicks, continuous clicks, a rubber band or the compass,
// and the type, query and stereo marks of a bond.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/ui/structed.h"
#include "editor/ui/structeddrag.h"
#include "molecule/bondarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

// Query and stereo marks of a bond carried by TransferNumber.
constexpr uint16_t tbChain = 200, tbRing = 201, tbCisTrans = 202, tbE = 210, tbEorZ = 212;
// A rubber band shorter than this (|dx| + |dy|) makes no bond.
constexpr int32_t MinRubberBand = 15;

// Same test as for atoms: a Left of -32000 or less means the molecule took nothing in.
bool Added(const TRect& r) {
  return r.Left > -32000;
}

// The query code of a bond after a chain (200), ring (201) or cis/trans (202) click: codes 1 chain,
// 2 ring, 3 cis/trans, 4 chain and cis/trans, 5 ring and cis/trans.
uint8_t NextQueryCode(uint8_t Old, uint16_t Command) {
  // Rows are the old code, columns the commands 200 to 202. Repeating a command takes its mark off
  // again: 202 turns chain (1) into 4, and 202 on 4 gives 1.
  static constexpr uint8_t Table[6][3] = {{1, 2, 3}, {0, 2, 4}, {1, 0, 5}, {4, 5, 0}, {3, 5, 1}, {4, 3, 2}};
  const int column = Command - tbChain;
  // An old code outside 1 to 5 counts as no mark. Command is not checked here, so the caller has
  // to keep it within 200 to 202.
  return Table[Old >= 1 && Old <= 5 ? Old : 0][column];
}

bool Bonded(const TSimpleMolecule& Mol, uint16_t A1, uint16_t A2) {
  for (int k = 1; k <= Mol.FAtom->NB(A1); k++)
    if (Mol.FAtom->AC(A1, k) == A2) return true;
  return false;
}

}  // namespace

// Runs one bond-drawing command. A zero CHA1 or CHA2 stands for empty canvas and gets a carbon
// where the command calls for one; Sel is updated so that it doesn't keep the number of an atom
// dropped after a failed bond.
void TEditStructure::MakeBond(TSelection& Sel, bool& TestInstall) {
  TAtomArray& atoms = *FMolecule->FAtom;
  const auto maxAtoms = static_cast<uint32_t>(EditedMaxAtoms),
             maxBonds = static_cast<uint32_t>(EditedMaxBonds);
  // Atoms numbered above this count were made by this call, which is how a rollback tells them
  // from the user's own.
  const uint32_t before = atoms.NAtoms();
  auto repaintBond = [this](uint16_t A1, uint16_t A2) {
    uint16_t type = 0, bond = 0;
    // The bond is looked up by its atoms instead of taken as the last one, since two clicks may
    // join atoms that are already bonded.
    FMolecule->BondType(A1, A2, type, bond);
    InvalidateBond(bond);
  };
  // A bond between A1 and A2; without room for it the atoms above Made (this operation's) go again.
  auto join = [&](uint16_t A1, uint16_t A2, uint32_t Made) {
    if (Added(FMolecule->AddBond(A1, A2))) {
      repaintBond(A1, A2);
      return true;
    }
    DropAtomsAbove(Made);
    return false;
  };
  // Returns the new atom's number, or 0 if none was added. PaintNow is for callers that start a
  // drag next, so that the atom is on screen before the mouse loop begins.
  auto addCarbon = [&](TPoint At, uint16_t SnapTo, bool PaintNow) -> uint16_t {
    float x, y;
    TSimpleMolecule::FromScreenToInternal(At, x, y);
    const TRect r = FMolecule->AddAtom(6, SnapTo, x, y);
    if (!Added(r)) return 0;
    const auto N = static_cast<uint16_t>(atoms.NAtoms());
    InvalidateRect(r);
    InvalidateAtom(N);
    if (PaintNow) Update();
    return N;
  };

  switch (Sel.CommandNo) {
    case 608:
    case 609: {
      // Room is checked for both ends before either is placed. With CHA1 0 and CHA2 5 one free
      // atom slot is enough, and a pair already bonded passes even when the bond table is full.
      const uint32_t needed = (Sel.CHA1 == 0 ? 1u : 0u) + (Sel.CHA2 == 0 ? 1u : 0u);
      const bool bonded = Sel.CHA1 != 0 && Sel.CHA2 != 0 && Bonded(*FMolecule, Sel.CHA1, Sel.CHA2);
      if (atoms.NAtoms() + needed > maxAtoms || (!bonded && FMolecule->FBond->NBonds() >= maxBonds)) break;
      if (Sel.CHA1 == 0) Sel.CHA1 = addCarbon(Sel.CurPos1, Sel.CHA2, false);
      if (Sel.CHA2 == 0) Sel.CHA2 = addCarbon(Sel.CurPos2, Sel.CHA1, false);
      if (Sel.CHA1 != 0 && Sel.CHA2 != 0 && Sel.CHA1 != Sel.CHA2 && !join(Sel.CHA1, Sel.CHA2, before)) {
        if (Sel.CHA1 > before) Sel.CHA1 = 0;
        if (Sel.CHA2 > before) Sel.CHA2 = 0;
      }
      if (Sel.CommandNo == 609) {
        // The second click starts the next bond.
        Sel.CHA1 = Sel.CHA2;
        // The position goes along with the atom: if CHA2 is 0 after a rollback, CurPos1 is where
        // the next bond's first carbon will be placed.
        Sel.CurPos1 = Sel.CurPos2;
        Sel.MouseButton1 = Sel.MouseButton2;
        Sel.CHB1 = Sel.CHB2;
        Sel.IsS1 = Sel.IsS2;
        Sel.IsC1 = Sel.IsC2;
      }
      break;
    }
    case 610: {
      if (Sel.CHA1 == 0) {
        Sel.CHA1 = addCarbon(Sel.CurPos1, 0, true);
        if (Sel.CHA1 == 0) return;
      }
      const uint16_t A = Sel.CHA1;
      const TPoint start{TSimpleMolecule::XRoundForDC(atoms.RX(A)),
                         TSimpleMolecule::YRoundForDC(atoms.RY(A))};
      uint16_t target = 0;
      // Stays at the start until the drag is over; the inner block ends the drag object before the
      // message box or any edit of the molecule.
      TPoint end = start;
      {
        TDrag drag(*this, 2079);
        while (drag.Next(Sel.MouseButton1)) {
          const TPoint m = drag.Position();
          // Reset on each pass, so moving off an atom lets it go and the band ends on empty canvas
          // again.
          target = 0;
          int32_t best = 10000;
          for (uint32_t a = 1; a <= atoms.NAtoms(); a++) {
            if (a == A) continue;
            const float sum = std::fabs(atoms.RX(a) - static_cast<float>(m.X)) +
                              std::fabs(atoms.RY(a) - static_cast<float>(m.Y));
            // Picks the closest atom by |dx| + |dy|, and only within FontBoxSize of the mouse. The
            // start atom is skipped above, so the band can't join an atom to itself.
            if (sum < FMolecule->FontBoxSize() && sum < static_cast<float>(best)) {
              target = static_cast<uint16_t>(a);
              best = static_cast<int32_t>(std::lround(sum));
            }
          }
          SetFeedback({{start, m}, target});
        }
        end = drag.Position();
      }
      // An offset of (9, 5) sums to 14 and is refused, (9, 6) sums to 15 and makes a bond.
      if (std::abs(end.X - start.X) + std::abs(end.Y - start.Y) < MinRubberBand) {
        MessageDlg(GetResString(2078), mtError, {mbOK});
        return;
      }
      uint16_t B = target;
      if (B == 0) {
        B = addCarbon(end, A, false);
        if (B == 0) {
          // Takes back the start carbon too if this call made it; CHA1 is then cleared, as its
          // number no longer exists.
          DropAtomsAbove(before);
          Sel.CHA1 = A > before ? 0 : A;
          return;
        }
      }
      Sel.CHA2 = B;
      if (A != B && !join(A, B, before)) {
        if (Sel.CHA1 > before) Sel.CHA1 = 0;
        Sel.CHA2 = 0;
      }
      break;
    }
    case 611: {
      const int n = CompassPoints();
      if (!Sel.FirstDone) {
        if (TestInstall) break;
        if (Sel.CHA1 == 0) {
          // Leaves room for the compass points as well, which sit in the atom table behind the
          // real atoms while the compass is set.
          if (static_cast<int>(atoms.NAtoms()) < EditedMaxAtoms - n)
            Sel.CHA1 = addCarbon(Sel.CurPos1, 0, false);
          else
            MessageDlg(GetResString(2081), mtError, {mbOK});
        }
        if (Sel.CHA1 != 0 && Sel.CHA1 <= atoms.NAtoms()) SetCompass(TestInstall, Sel.CHA1);
        break;
      }
      if (Sel.CHA2 == 0 || Sel.CHA2 > atoms.NAtoms()) break;
      if (Sel.MouseButton2 == 1) {
        bool shown = false;
        DrawCompass(shown);
        // Read before DeleteCompass, because a chosen compass point loses its place in the atom
        // table there.
        const float px = atoms.RX(Sel.CHA2), py = atoms.RY(Sel.CHA2);
        DeleteCompass();
        const uint32_t made = atoms.NAtoms();
        // With the compass gone, a number above the count was a compass point. Given 10 atoms and
        // CHA2 15, a carbon is added at the saved position and becomes atom 11; a CHA2 of 7 is a
        // real atom and is bonded directly.
        if (Sel.CHA2 > made) {
          if (static_cast<int>(atoms.NAtoms()) >= EditedMaxAtoms - n) {
            MessageDlg(GetResString(2081), mtError, {mbOK});
            TestInstall = false;  // the compass is gone and cannot be set again
            break;
          }
          const TRect r = FMolecule->AddAtom(6, Sel.CHA1, px, py);
          InvalidateRect(r);
          Sel.CHA2 = static_cast<uint16_t>(atoms.NAtoms());
          InvalidateAtom(Sel.CHA2);
        }
        if (!join(Sel.CHA1, Sel.CHA2, made)) Sel.CHA2 = Sel.CHA1;  // the compass stays where it was
        // Moves the compass to the far end, which becomes CHA1 below, so the next click continues
        // from there.
        SetCompass(TestInstall, Sel.CHA2);
        InvalidateAtom(Sel.CHA1);
        Sel.CHA1 = Sel.CHA2;
      } else {
        // The editor refuses a right click on a compass point; the canvas ignores one.
        if (atoms.NA(Sel.CHA2) == 0) break;
        bool shown = false;
        DrawCompass(shown);
        DeleteCompass();
        SetCompass(TestInstall, Sel.CHA2);
        Sel.CHA1 = Sel.CHA2;
      }
      break;
    }
    default:
      return;
  }
  SetIsModified(true);
}

// With a bond under the mouse the code changes that bond; otherwise only a bond type, a code below
// 100, has an effect and draws a new bond.
void TEditStructure::NewBond(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  TBondArray& bonds = *FMolecule->FBond;
  const uint16_t code = Sel.TransferNumber;
  if (Sel.CHB1 != 0 && Sel.CHB1 <= bonds.NBonds()) {
    const uint16_t B = Sel.CHB1;
    if (code >= tbChain && code <= tbCisTrans) {
      bonds.SetSpecial(B, NextQueryCode(bonds.Special(B), code));
    } else if (code >= tbE && code <= tbEorZ) {
      // Maps 210 to 212 onto labels 1 to 3; choosing the label the bond already has removes it.
      const int label = code - tbE + 1;
      bonds.SetBStereo(B, bonds.BStereo(B) == label ? 0 : label);
    } else if (code < 100) {
      if (code == btWedgeUp || code == btWedgeDown) {
        // The narrow end moves to the other atom, except towards a hydrogen or an oxygen.
        TSingleBond bond = bonds.Data(B);
        const uint8_t second = atoms.NA(bond.AT[1]);
        if (second != 1 && second != 8) {
          std::swap(bond.AT[0], bond.AT[1]);
          bonds.SetData(B, bond);
        }
      }
      // Has to be worked out before SetTB overwrites the old type. Going from a type worth 1 to
      // one worth 2 gives 1, which is added to the current valence of both atoms.
      const int change =
          TBondArray::GetValence(static_cast<uint8_t>(code)) - TBondArray::GetValence(bonds.TB(B));
      // AT() counts the ends from 1, unlike the AT array of TSingleBond above, which starts at 0.
      for (int e = 1; e <= 2; e++) {
        const uint16_t a = bonds.AT(B, e);
        if (a == 0 || a > atoms.NAtoms()) continue;
        // The sum is an int and may leave the byte range; without the clamp, 0 with a change of -1
        // would wrap to 255.
        atoms.SetCurrValence(a, static_cast<uint8_t>(std::clamp(atoms.CurrValence(a) + change, 0, 255)));
        CheckValence(a);
      }
      bonds.SetTB(B, code);
      // Only a double bond keeps its stereo label; any other type clears it.
      if (code != btDouble) bonds.SetBStereo(B, 0);
    }
    InvalidateBond(B);
  } else if (code < 100) {
    // A new bond of this type from an atom, or from a new carbon on empty space.
    const uint32_t before = atoms.NAtoms();
    // Empty canvas needs a carbon at each end. With one free slot a bond can still be drawn from
    // an existing atom, but not from empty space.
    const uint32_t needed = Sel.CHA1 == 0 ? 2 : 1;
    if (before + needed <= static_cast<uint32_t>(EditedMaxAtoms) &&
        bonds.NBonds() < static_cast<uint32_t>(EditedMaxBonds) && Sel.CHA1 <= before) {
      if (Sel.CHA1 == 0) {
        float x, y;
        TSimpleMolecule::FromScreenToInternal(Sel.CurPos1, x, y);
        InvalidateRect(FMolecule->AddAtom(6, 0, x, y));
        Sel.CHA1 = static_cast<uint16_t>(atoms.NAtoms());
        InvalidateAtom(Sel.CHA1);
        Update();
      }
      float x, y;
      DragNewBond(Sel.CHA1, Sel.MouseButton1, Sel.IsC1, 2085, x, y);
      const TRect r = FMolecule->AddAtom(6, 0, x, y);
      if (Added(r)) {
        const auto N = static_cast<uint16_t>(atoms.NAtoms());
        if (Added(FMolecule->AddBond(Sel.CHA1, N))) {
          // The bond just added is the last one. Its type is set before DefineConn runs, so that
          // the call sees the final bond.
          bonds.SetTB(bonds.NBonds(), code);
          FMolecule->DefineConn();
          InvalidateRect(r);
          InvalidateAtom(Sel.CHA1);
          InvalidateBond(static_cast<uint16_t>(bonds.NBonds()));
          FitWhenOutside();
        } else {
          // The count was taken before the start carbon, so this removes both new atoms, or only
          // the far one if the bond began at an existing atom.
          DropAtomsAbove(before);
          if (Sel.CHA1 > before) Sel.CHA1 = 0;
        }
      }
    }
  }
  SetIsModified(true);
}
