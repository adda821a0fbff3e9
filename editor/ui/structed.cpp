// The editing canvas: construction, activation, repaint areas, fitting, the error timer and the
// feedback that a drag shows over the picture.
#include "editor/ui/structed.h"

#include <algorithm>
#include <cmath>

#include "drawing/canvasstate.h"
#include "editor/directionangle.h"
#include "editor/ui/structeddrag.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/mouseloop.h"

// The compass store gets its full size here. The error timer starts disabled; CheckValence enables
// it when an atom is marked.
TEditStructure::TEditStructure(TComponent* AOwner)
    : TStructureWindow(AOwner), FAtomCompass(std::make_unique<TAtomArray>(MaxCompassPoints)) {
  FErrTimer = new TTimer(this);
  FErrTimer->SetEnabled(false);
  FErrTimer->SetInterval(2000);
  FErrTimer->OnTimer = [this](TObject* Sender) { ErrTimerTimer(Sender); };
}

TEditStructure::~TEditStructure() = default;

// --- Activation ---

void TEditStructure::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The press of a double click is no new press: the focus it found is the first press's.
  if (Button == mbLeft && !Shift.Contains(ssDouble)) {
    // Taken before the base class handles the press, so it names the control focused until then.
    // DblClick reports this same handle later.
    FFocusedHandle = GetFocus();
    if (FActivateType == atClick && OnActivate) OnActivate(this, FFocusedHandle, true);
  }
  TStructureWindow::MouseDown(Button, Shift, X, Y);
}

void TEditStructure::DblClick() {
  TStructureWindow::DblClick();
  if (FActivateType == atDblClk && OnActivate) OnActivate(this, FFocusedHandle, true);
}

void TEditStructure::DoExit() {
  TStructureWindow::DoExit();
  // Leaving is reported whatever FActivateType is, even for atNone.
  if (OnActivate) OnActivate(this, GetFocus(), false);
}

// --- Areas and fitting ---

void TEditStructure::LoopUp(int32_t ButtonUp, TMsg& LoopMsg) {
  MouseLoopUp(ButtonUp, LoopMsg);
}

bool TEditStructure::InsideBoundaries() {
  // In a client area of 400 by 300 an atom is inside for x from 20 to 379 and y from 10 to 289.
  const int32_t left = 20, top = 10, right = ClientWidth() - 20, bottom = ClientHeight() - 10;
  for (uint32_t a = 1; a <= FMolecule->FAtom->NAtoms(); a++) {
    const int32_t x = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(a));
    const int32_t y = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(a));
    if (x < left || x >= right || y < top || y >= bottom) return false;
  }
  return true;
}

void TEditStructure::InvalidateAtom(uint16_t AtomN) {
  if (AtomN == 0 || AtomN > FMolecule->FAtom->NAtoms()) return;
  const int32_t x = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(AtomN));
  const int32_t y = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(AtomN));
  const int32_t w = Canvas()->TextWidth("H"), h = Canvas()->TextHeight("H");
  // The margins are in letter sizes, to cover a label around the atom: with an H of 8 by 16 an
  // atom at (100, 100) repaints 76..124 by 84..132.
  InvalidateRect(TRect{x - 3 * w, y - h, x + 3 * w, y + 2 * h});
}

void TEditStructure::InvalidateBond(uint16_t BondN) {
  if (BondN == 0 || BondN > FMolecule->FBond->NBonds()) return;
  const uint16_t a1 = FMolecule->FBond->AT(BondN, 1), a2 = FMolecule->FBond->AT(BondN, 2);
  const uint32_t na = FMolecule->FAtom->NAtoms();
  if (a1 == 0 || a2 == 0 || a1 > na || a2 > na) {
    Invalidate();
    return;
  }
  const int32_t x1 = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(a1));
  const int32_t y1 = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(a1));
  const int32_t x2 = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(a2));
  const int32_t y2 = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(a2));
  const int32_t w = Canvas()->TextWidth("H"), h = Canvas()->TextHeight("H");
  // Taking the minimum and maximum makes the area independent of which atom comes first. The
  // margins leave room for labels, with more on the right than on the left.
  InvalidateRect(TRect{std::min(x1, x2) - 3 * w, std::min(y1, y2) - 2 * h, std::max(x1, x2) + 5 * w,
                       std::max(y1, y2) + 2 * h});
}

void TEditStructure::FitPicture() {
  const auto w = static_cast<float>(ClientWidth()), h = static_cast<float>(ClientHeight());
  FMolecule->RectResize(0.15f * w, 0.10f * h, 0.85f * w, 0.90f * h, false);
  Invalidate();
}

void TEditStructure::FitWhenOutside() {
  if (FMolecule->FIOPT8 && !InsideBoundaries()) FitPicture();
}

// Deletes from the highest number down, so atoms 1 to Count keep their numbers.
void TEditStructure::DropAtomsAbove(uint32_t Count) {
  while (FMolecule->FAtom->NAtoms() > Count) FMolecule->DeleteAtom(FMolecule->FAtom->NAtoms());
}

float TEditStructure::FirstBondLength(uint16_t AtomN) const {
  const TAtomArray& atoms = *FMolecule->FAtom;
  if (atoms.NB(AtomN) == 0) return DefaultBondLength;
  // Neighbour 1 exists, because an atom without bonds has already returned the default length.
  const uint16_t n = atoms.AC(AtomN, 1);
  return std::hypot(atoms.RX(n) - atoms.RX(AtomN), atoms.RY(n) - atoms.RY(AtomN));
}

void TEditStructure::FreeDirection(uint16_t AtomN, bool Exact, float& X, float& Y) const {
  X = 1;
  Y = 0;
  FMolecule->UnitVector(AtomN, X, Y);
  if (Exact) return;
  // The vector is rebuilt from the snapped angle and so has length 1; with Exact the result of
  // UnitVector stands unchanged.
  const double a = SnapTo30(DirectionAngle(X, Y)) * M_PI / 180;
  X = static_cast<float>(std::cos(a));
  Y = static_cast<float>(std::sin(a));
}

AnsiString TEditStructure::ExchangeMessage(const AnsiString& Text) {
  // Without a handler the caller gets an empty text as the one shown before.
  return FCommandChange ? FCommandChange(Text) : AnsiString();
}

void TEditStructure::RaiseGroupSelection(uint16_t AtomN) {
  if (!GroupSelection) return;
  const TSingleAtom atom = FMolecule->FAtom->Data(AtomN);
  GroupSelection(this, AtomN, TSimpleMolecule::XRoundForDC(atom.RX), TSimpleMolecule::YRoundForDC(atom.RY),
                 atom.GroupID);
}

// --- Valence errors ---

void TEditStructure::CheckValence(uint16_t AtomN) {
  TAtomArray& atoms = *FMolecule->FAtom;
  // A valence equal to the maximum passes: with a maximum of 4, an atom of valence 5 is marked and
  // one of 4 is not.
  if (atoms.CurrValence(AtomN) <= TAtomArray::MaxValencyOfAtom(atoms.NA(AtomN))) return;
  atoms.SetABColor(AtomN, ColorLabels());
  InvalidateAtom(AtomN);
  // Paints at once, so the mark is visible even if the running operation goes on.
  Update();
  // A timer already running keeps its count: the marks of a series vanish together.
  if (!FErrTimer->Enabled()) FErrTimer->SetEnabled(true);
}

void TEditStructure::ErrTimerTimer(TObject* /*Sender*/) {
  // Marks go at the third tick, about 6 seconds after the timer started; an atom marked 5 seconds
  // into that run keeps its mark for about 1 second.
  if (++FTickCount < 3) return;
  FErrTimer->SetEnabled(false);
  TAtomArray& atoms = *FMolecule->FAtom;
  for (uint32_t a = 1; a <= atoms.NAtoms(); a++) {
    // Resets every label colour other than the default, and repaints just those atoms.
    if (atoms.ABColor(a) == clDefaultColor) continue;
    atoms.SetABColor(a, clDefaultColor);
    InvalidateAtom(static_cast<uint16_t>(a));
  }
  // Lets the next run count its three ticks from the start.
  FTickCount = 0;
}

// --- Painting ---

void TEditStructure::Paint() {
  TStructureWindow::Paint();
  PaintFeedback(Canvas());
}

void TEditStructure::PaintMolecule(TCanvas* Canvas) {
  const bool compass = CompassPresent();
  // With nothing to leave out, the base class draws the whole molecule.
  if (!compass && FFeedback.Moving.empty()) {
    TStructureWindow::PaintMolecule(Canvas);
    return;
  }
  // The compass points and the atoms of a drag, with their bonds, are the feedback's.
  const uint32_t na = FMolecule->FAtom->NAtoms(), nb = FMolecule->FBond->NBonds();
  // The lists are indexed by atom and bond number, and a 1 marks an entry to leave out. They have
  // at least one place even for an empty molecule.
  TListar atomsOut(std::max<uint32_t>(na, 1)), bondsOut(std::max<uint32_t>(nb, 1));
  // The compass points are the last atoms: with 20 atoms and 12 points, atoms 9 to 20 are left
  // out. They are left out even while the compass is not shown, so they never appear as atoms.
  if (compass)
    for (uint32_t a = na - static_cast<uint32_t>(CompassPoints()) + 1; a <= na; a++) atomsOut.PutData(a, 1);
  // The numbers were stored when the feedback was set, so they are tested against the present
  // counts.
  for (uint16_t a : FFeedback.Moving)
    if (a >= 1 && a <= na) atomsOut.PutData(a, 1);
  for (uint16_t b : FFeedback.MovingBonds)
    if (b >= 1 && b <= nb) bondsOut.PutData(b, 1);
  FMolecule->FragmentOut(Canvas, &atomsOut, &bondsOut, BondLabels());
}

void TEditStructure::SetFeedback(TFeedback Feedback) {
  // The whole feedback is replaced and the canvas repainted, so nothing of the old drag has to be
  // erased by drawing it a second time.
  FFeedback = std::move(Feedback);
  Invalidate();
}

void TEditStructure::PaintFeedback(TCanvas* Canvas) {
  TCanvasStateSaver saver(Canvas);
  HDC dc = Canvas->Handle();
  if (FFeedback.Line.size() >= 2) {
    Canvas->Pen()->SetMode(pmXor);
    Canvas->Pen()->SetWidth(2);
    // XOR with 127 turns white (255) into 128 and black (0) into 127, so the grey line shows on
    // both.
    Canvas->Pen()->SetColor(static_cast<TColor>(GetNearestColor(dc, RGB(127, 127, 127))));
    Canvas->Polyline(FFeedback.Line);
  }
  FMolecule->InvertAtom(FFeedback.InvertedAtom, FMolecule->FontBoxSize(), dc);
  if (!FFeedback.MovingBonds.empty()) {
    const std::unique_ptr<TListar> bonds = ListOf(FFeedback.MovingBonds);
    FMolecule->XORDraw(Canvas, static_cast<uint16_t>(FFeedback.MovingBonds.size()), bonds.get());
  }
  if (FFeedback.Cross) {
    const TPoint c = *FFeedback.Cross;
    // On a white background NOT XOR leaves the pen's own colour, while over other colours the
    // result depends on what lies below.
    Canvas->Pen()->SetMode(pmNotXor);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(FMolecule->FReferenceColor[rcAtomsBonds]);
    Canvas->Polyline({{c.X - 5, c.Y - 5}, {c.X + 5, c.Y + 5}});
    Canvas->Polyline({{c.X - 5, c.Y + 5}, {c.X + 5, c.Y - 5}});
  }
  if (FFeedback.Gauge.size() >= 2) {
    Canvas->Pen()->SetMode(pmNotXor);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(ColorLabels());
    Canvas->Polyline(FFeedback.Gauge);
  }
  // Both tests are needed: the points can be in the molecule while the compass is switched off the
  // picture.
  if (FCompassShown && CompassPresent()) {
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Pen()->SetMode(pmNotXor);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(ColorLabels());
    const uint32_t na = FMolecule->FAtom->NAtoms();
    for (uint32_t a = na - static_cast<uint32_t>(CompassPoints()) + 1; a <= na; a++) {
      const int32_t x = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(a));
      const int32_t y = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(a));
      // Without a pen the fill covers one pixel less than the rectangle each way: 3 x 3.
      Canvas->Rectangle(x - 1, y - 1, x + 3, y + 3);
    }
    Canvas->Pen()->SetMode(pmCopy);
  }
}
