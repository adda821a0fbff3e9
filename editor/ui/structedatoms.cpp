// Placing, replacing and marking atoms on the editing canvas, and the drag that draws a new bond
// from an atom (shared with the bond tool).
#include <algorithm>
#include <cmath>

#include "editor/directionangle.h"
#include "editor/ui/structed.h"
#include "editor/ui/structeddrag.h"
#include "platform/gui/inputquery.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// Query attributes of an atom carried by TransferNumber.
constexpr uint16_t taExact = 300, taList = 301, taNotList = 302, taUnsaturated = 303, taSaturated = 304;
// Element codes that a left click replaces instead of bonding a new atom to them.
constexpr int FirstLabelElement = 137, LastLabelElement = 149;
// The most element codes an atom list holds.
constexpr size_t MaxListCodes = 30;
// A list names chemical elements (and the hydrogen isotopes D and T); the element table's special
// atoms, R groups and query symbols mean nothing in a list that files and matching read.
constexpr int LastListElement = naTritium;

// AddAtom and AddBond report their outcome through the rectangle they return, and a Left of -32000
// or less counts as nothing added. Test it before taking NAtoms or NBonds as the index of a new
// item.
bool Added(const TRect& r) {
  return r.Left > -32000;
}

}  // namespace

// Asks again until every symbol is accepted, so false comes only from a cancelled dialog. Codes
// may then still hold symbols from an earlier rejected attempt, and the caller must not use them.
bool TEditStructure::AskElementList(std::vector<uint8_t>& Codes) {
  AnsiString text;
  for (;;) {
    if (!InputQuery("Element list", "Define elements, use comma as delimiter", text)) return false;
    AnsiString list = Trim(text);
    // One trailing comma is forgiven: "C,N," is read as "C,N", and a lone "," counts as an empty
    // list.
    if (!list.empty() && list.back() == ',') list.pop_back();
    if (list.empty()) {
      MessageDlg("Empty element list", mtError, {mbOK});
      text.clear();
      continue;
    }
    Codes.clear();
    bool valid = true;
    for (size_t pos = 0;;) {
      const size_t comma = list.find(',', pos);
      const AnsiString piece =
          Trim(list.substr(pos, comma == AnsiString::npos ? AnsiString::npos : comma - pos));
      const int code = TAtomArray::PositionOfAtom(piece);
      if (code <= 0 || code > LastListElement) {
        MessageDlg(Format("Illegal symbol of atom: %s", piece), mtError, {mbOK});
        // The next prompt opens with what follows the rejected symbol, or empty if that was the
        // last one.
        text = comma == AnsiString::npos ? AnsiString() : Trim(list.substr(comma + 1));
        valid = false;
        break;
      }
      // Symbols past the thirtieth are still checked but not stored. NewAtom copies Codes into
      // AList without a length test of its own, so it relies on this cap.
      if (Codes.size() < MaxListCodes) Codes.push_back(static_cast<uint8_t>(code));
      if (comma == AnsiString::npos) break;
      pos = comma + 1;
    }
    if (valid) return true;
  }
}

// Turns and stretches one starting vector from A while the button is held. EndX and EndY are set
// before the loop, so they hold a usable end point even if the mouse never moves.
void TEditStructure::DragNewBond(uint16_t A, uint8_t Button, bool Exact, int PromptId, float& EndX,
                                 float& EndY) {
  const TAtomArray& atoms = *FMolecule->FAtom;
  float L = FirstBondLength(A);
  // Written as a negation so that NaN also falls back to the default; L is the divisor of the
  // scale factor below.
  if (!(L > 0)) L = DefaultBondLength;  // a bond of length 0 gives no scale
  float dx, dy;
  FreeDirection(A, Exact, dx, dy);
  const double startAngle = DirectionAngle(dx, dy);
  const float ax = atoms.RX(A), ay = atoms.RY(A);
  const TPoint start{TSimpleMolecule::XRoundForDC(ax), TSimpleMolecule::YRoundForDC(ay)};
  const double vx = L * dx, vy = L * dy;  // E0 - A
  EndX = ax + static_cast<float>(vx);
  EndY = ay + static_cast<float>(vy);
  // phi is a turn in degrees relative to startAngle, not an absolute direction. Snapping therefore
  // steps from the free direction: with a start at 45, a turn of 30 puts the bond at 75.
  double phi = 0, length = L;
  TDrag drag(*this, PromptId);
  auto show = [&] {
    SetFeedback({{start, {TSimpleMolecule::XRoundForDC(EndX), TSimpleMolecule::YRoundForDC(EndY)}}, 0});
  };
  show();
  while (drag.Next(Button)) {
    const TPoint m = drag.Position();
    // Shift makes the length follow the mouse. Without it the last length stays, so letting go of
    // Shift keeps the stretched bond.
    const double newLength = drag.Shift() ? std::hypot(m.X - ax, m.Y - ay) : length;
    double newPhi = phi;
    const double ox = m.X - start.X, oy = m.Y - start.Y, ol = std::hypot(ox, oy);
    // Close to the atom the direction would jump about, so the old turn is kept until one axis is
    // more than 10 away. An offset of (8, 8) is about 11.3 long but still changes nothing.
    if (ol > 10 && newLength > 0.1 && (std::fabs(ox) > 10 || std::fabs(oy) > 10)) {
      const double turn = DirectionAngle(ox / ol, oy / ol) - startAngle;
      newPhi = drag.Ctrl() ? turn : SnapTo30(turn);
    }
    if (newPhi == phi && newLength == length) continue;
    phi = newPhi;
    length = newLength;
    // Rotates the starting vector by phi and scales it by k. With L 20, vector (20, 0), a turn of
    // 90 and length 30, k is 1.5 and the end lies at (0, 30) from A.
    const double r = phi * M_PI / 180, c = std::cos(r), s = std::sin(r), k = length / L;
    EndX = ax + static_cast<float>((vx * c - vy * s) * k);
    EndY = ay + static_cast<float>((vx * s + vy * c) * k);
    show();
  }
}

// CHA1 chooses the target, an atom or empty canvas at 0, and TransferNumber the action: codes from
// 300 up change query marks, lower ones are elements. groupAtom stays 0 unless a group atom was
// really placed.
void TEditStructure::NewAtom(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  const uint16_t code = Sel.TransferNumber;
  const uint16_t A = Sel.CHA1;
  uint16_t groupAtom = 0;
  if (A != 0 && A <= atoms.NAtoms()) {
    TSingleAtom atom = atoms.Data(A);
    if (code >= taExact) {
      // The two list flags exclude each other, so both go before a list case sets one of them.
      atom.Special &= static_cast<uint8_t>(~(asAtomList | asNegatedList));
      atoms.SetData(A, atom);
      bool changed = true;
      switch (code) {
        case taExact:
          atom.Special ^= asExactSubstitution;
          break;
        case taUnsaturated:
        case taSaturated: {
          const uint8_t own = code == taUnsaturated ? asUnsaturated : asSaturated;
          const uint8_t other = code == taUnsaturated ? asSaturated : asUnsaturated;
          // A second click on the same mark clears it, while a click on the other mark switches
          // over: 304 on an unsaturated atom makes it saturated, and 304 again leaves neither.
          if ((atom.Special & own) != 0)
            atom.Special &= static_cast<uint8_t>(~(asUnsaturated | asSaturated));
          else
            atom.Special = static_cast<uint8_t>((atom.Special & ~other) | own);
          break;
        }
        case taList:
        case taNotList: {
          std::vector<uint8_t> codes;
          changed = AskElementList(codes);
          if (!changed) break;
          // Clears the whole array first, so that a shorter list leaves no codes of a longer one
          // behind it.
          std::fill(std::begin(atom.AList), std::end(atom.AList), 0);
          std::copy(codes.begin(), codes.end(), std::begin(atom.AList));
          // A list atom is stored as a carbon of valence 4; the flag set below is what marks it as
          // a list.
          atom.NA = 6;
          atom.NV = 4;
          atom.Special |= code == taList ? asAtomList : asNegatedList;
          break;
        }
        default:
          changed = false;
          break;
      }
      if (changed) {
        atoms.SetData(A, atom);
        SetIsModified(true);
      }
    } else {
      // A left click on an ordinary atom grows a bond from it; another button, or a label element
      // from 137 to 149, means replacement.
      const bool replace =
          Sel.MouseButton1 != 1 || (atom.NA >= FirstLabelElement && atom.NA <= LastLabelElement);
      if (replace) {
        atom.Special &= static_cast<uint8_t>(~(asAtomList | asNegatedList));
        atom.NA = static_cast<uint8_t>(code);
        atom.NV = TAtomArray::ValencyOfAtom(code);
        if (code == naGroup)
          groupAtom = A;
        else
          atom.GroupID = 0;
        atoms.SetData(A, atom);
        InvalidateAtom(A);
        SetIsModified(true);
      } else if (atoms.NAtoms() < static_cast<uint32_t>(EditedMaxAtoms) &&
                 FMolecule->FBond->NBonds() < static_cast<uint32_t>(EditedMaxBonds)) {
        float x, y;
        DragNewBond(A, Sel.MouseButton1, Sel.IsC1, 2079, x, y);
        // The atom count to return to if the bond fails, so that the new atom is not left
        // unconnected.
        const uint32_t before = atoms.NAtoms();
        const TRect r = FMolecule->AddAtom(code, 0, x, y);
        if (Added(r)) {
          // A new atom takes the last index, so the count right after AddAtom is its number.
          const auto N = static_cast<uint16_t>(atoms.NAtoms());
          InvalidateRect(r);
          InvalidateAtom(N);
          InvalidateAtom(A);
          if (Added(FMolecule->AddBond(A, N))) {
            InvalidateBond(static_cast<uint16_t>(FMolecule->FBond->NBonds()));
            if (code == naGroup) groupAtom = N;
            FitWhenOutside();
            SetIsModified(true);
          } else {
            DropAtomsAbove(before);  // A has no room for another neighbour
          }
        }
      }
    }
    InvalidateAtom(A);
  } else if (A == 0 && code < taExact) {
    ExchangeMessage(GetResString(2080));
    float x, y;
    TSimpleMolecule::FromScreenToInternal(Sel.CurPos1, x, y);
    const TRect r = FMolecule->AddAtom(code, 0, x, y);
    if (Added(r)) {
      InvalidateRect(r);
      InvalidateAtom(static_cast<uint16_t>(atoms.NAtoms()));
      SetIsModified(true);
    }
  }
  if (atoms.NAtoms() == 1) Invalidate();
  // The bond count is tested first because there is no average length without bonds.
  if (FMolecule->FBond->NBonds() > 0 && FMolecule->AverageBondLength() < 5) FitPicture();
  // Raised last, when the atom is stored and any refitting is done.
  if (groupAtom != 0) RaiseGroupSelection(groupAtom);
}
