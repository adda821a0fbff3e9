// Whole pictures on a screen canvas: every bond, bracket and label in order, repainting without
// moving atoms, and the gross formula in a window.
#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/canvasstate.h"
#include "drawing/drawmolecule.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/sysutils.h"

// Works by state it borrows and gives back: each bond's colour goes through the atoms-and-bonds
// reference colour, while the canvas brush takes the background colour. The colour, pen mode and
// brush are put back on the normal and on the throwing path.
void TDrawMolecule::FragmentOut(TCanvas* Canvas, const TListar* AE, const TListar* BE, const TVirtArray* BL) {
  if (!CanvasReady(Canvas)) return;
  const TColor brushColor = Canvas->Brush()->Color();
  const TPenMode penMode = Canvas->Pen()->Mode();
  const TColor baseColor = FReferenceColor[rcAtomsBonds];
  Canvas->Brush()->SetColor(FReferenceColor[rcBackground]);
  const uint32_t na = FAtom->NAtoms(), nb = FBond->NBonds();
  // One list without the other is ignored, so nothing is excluded then. Numbers past the end of a
  // list count as not excluded.
  const bool useLists = AE != nullptr && BE != nullptr;
  auto excludedAtom = [&](uint32_t a) { return useLists && a <= AE->MaxIndex() && AE->GetData(a) != 0; };
  auto excludedBond = [&](uint32_t b) { return useLists && b <= BE->MaxIndex() && BE->GetData(b) != 0; };
  // A bit array too short for the highest bond switches all marking off instead of being read past
  // its end: with 40 bonds, MaxIndex must be at least 1.
  const bool highlight = BL != nullptr && BL->MaxIndex() >= nb / 32;
  bool anyExcluded = false;
  try {
    for (uint32_t b = 1; b <= nb; b++) {
      if (excludedBond(b)) {
        anyExcluded = true;
        continue;
      }
      FReferenceColor[rcAtomsBonds] =
          highlight && GetVirtArrayBit(BL, b) ? FReferenceColor[rcAuxiliary] : baseColor;
      DrawBond(static_cast<uint16_t>(b), Canvas);
    }
    // The last bond may have been a marked one, so the base colour returns before brackets and
    // labels are drawn.
    FReferenceColor[rcAtomsBonds] = baseColor;
    for (uint32_t k = 1; k <= FBrackets->MaxIndex(); k++) DrawBracket(static_cast<int>(k), Canvas);
    SetFont(Canvas);
    if (na > 0) {
      // The drawn extent starts from atom 1 even if that atom is excluded; without atoms the
      // earlier extent stays.
      FMinXDraw = FMaxXDraw = XRoundForDC(FAtom->RX(1));
      FMinYDraw = FMaxYDraw = YRoundForDC(FAtom->RY(1));
      for (uint32_t a = 1; a <= na; a++)
        if (!excludedAtom(a)) AtomDraw(static_cast<uint16_t>(a), Canvas);
      FMaxYDraw += Canvas->TextHeight("3");
    }
    // Excluded bonds come last, as plain lines in not-XOR mode: drawing the same line again in
    // that mode removes it and brings back the picture beneath.
    if (anyExcluded) {
      Canvas->Pen()->SetMode(pmNotXor);
      for (uint32_t b = 1; b <= nb; b++) {
        if (!excludedBond(b)) continue;
        const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
        DrawStraightLine(*this, Canvas, FAtom->RX(a1), FAtom->RY(a1), FAtom->RX(a2), FAtom->RY(a2));
      }
    }
  } catch (...) {
    // An exception can arrive while a marked bond's colour is in place, which would otherwise
    // become the molecule's lasting bond colour.
    FReferenceColor[rcAtomsBonds] = baseColor;
    Canvas->Pen()->SetMode(penMode);
    Canvas->Brush()->SetColor(brushColor);
    throw;
  }
  Canvas->Pen()->SetMode(penMode);
  Canvas->Brush()->SetColor(brushColor);
}

void TDrawMolecule::DisplayMolecule(TCanvas* Canvas) {
  FragmentOut(Canvas, nullptr, nullptr, nullptr);
}

// The bond list is built before the canvas is checked, so BN and List are valid even when nothing
// can be painted. Brackets are not repainted here.
void TDrawMolecule::SaveWithout(TCanvas* Canvas, uint16_t NAT, uint16_t& BN, TListar& List, const TListar& AtList) {
  BN = 0;
  const uint32_t na = FAtom->NAtoms(), nb = FBond->NBonds();
  std::vector<uint8_t> bondIn(nb + 1, 0), atomOut(na + 1, 0);
  for (uint32_t b = 1; b <= nb; b++) {
    for (uint16_t k = 1; k <= NAT && k <= AtList.MaxIndex(); k++) {
      const uint16_t a = AtList.GetData(k);
      if (a == 0) continue;
      // The flag keeps a bond with both ends in AtList from being entered twice.
      if ((FBond->AT(b, 1) == a || FBond->AT(b, 2) == a) && bondIn[b] == 0) {
        bondIn[b] = 1;
        if (BN + 1u > List.MaxIndex()) List.ReDim(BN + 1u);
        List.PutData(BN + 1u, static_cast<uint16_t>(b));
        BN++;
      }
    }
  }
  for (uint16_t k = 1; k <= NAT && k <= AtList.MaxIndex(); k++) {
    const uint16_t a = AtList.GetData(k);
    if (a >= 1 && a <= na) atomOut[a] = 1;
  }
  if (!CanvasReady(Canvas)) return;
  HDC dc = Canvas->Handle();
  // Covers the whole device area with the current pen and brush before the remaining bonds and
  // atoms are painted.
  Canvas->Rectangle(0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
  SetFont(Canvas);
  for (uint32_t b = 1; b <= nb; b++)
    if (bondIn[b] == 0) DrawBond(static_cast<uint16_t>(b), Canvas);
  for (uint32_t a = 1; a <= na; a++)
    if (atomOut[a] == 0) AtomDraw(static_cast<uint16_t>(a), Canvas);
}

void TDrawMolecule::DisplayFormula(TCanvas* Canvas) {
  if (!CanvasReady(Canvas)) return;
  HDC dc = Canvas->Handle();
  // A memory or metafile context belongs to no window, so nothing is written there.
  if (WindowFromDC(dc) == nullptr) return;
  const int H = GetDeviceCaps(dc, VERTRES);
  if (H < 10) return;
  TFont saved;
  saved.Assign(*Canvas->Font());
  int t = Canvas->TextHeight("C");
  int d = t / 3;
  // Centres the symbols plus the drop d of the digits: H = 40 and t = 16 give d = 5 and top = 10,
  // with digits at 15.
  int top = static_cast<int>(std::lround((H - t - d) / 2.0));
  if (top < 0) {
    top = 0;
    const double s = (H - 1) / 1.25;
    // Too tall a font is shrunk to leave about a quarter of its height for the drop. Otherwise
    // only the drop shrinks: H = 100 and t = 79 reduce d from 26 to 19, so the digits end at 98.
    if (t > s) {
      Canvas->Font()->SetHeight(static_cast<int>(std::lround(Canvas->Font()->Height() * s / t)));
      d = H - Canvas->TextHeight("C");
    } else {
      d = t / 4;
    }
  }
  DetermineFormula();
  const TFormula& f = BFormula();
  int x = 1;
  for (int k = 1; k <= f.ND; k++) {
    const AnsiString sym = TAtomArray::SymbolOfAtom(f.EList[k - 1]);
    Canvas->TextOut(x, top, sym);
    x += Canvas->TextWidth(sym) + 1;
    if (f.ENumber[k - 1] > 1) {
      const AnsiString n = IntToStr(f.ENumber[k - 1]);
      Canvas->TextOut(x, top + d, n);
      x += Canvas->TextWidth(n) + 1;
    }
  }
  Canvas->Font()->Assign(saved);
}
