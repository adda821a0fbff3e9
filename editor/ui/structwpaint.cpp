// Painting of the structure window: the fitted structure or the gross formula, then the overlay
// state (coloured atom boxes, the inverted highlight) and, in a paste window, its key help.
#include <cmath>

#include "editor/ui/structw.h"
#include "platform/rtl/strtable.h"

// The background is filled first and OnPaint comes last, so a handler draws on top of the finished
// picture.
void TStructureWindow::Paint() {
  const TColor back = FMolecule->FReferenceColor[rcBackground];
  if (Color() != back) SetColor(back);
  Canvas()->Brush()->SetColor(back);
  Canvas()->FillRect(ClientRect());
  PaintStructure(Canvas());
  if (OnPaint) OnPaint(this, Canvas());
}

// Draws on the window's own canvas or on another one, such as a hint's. The background colour in
// the molecule may be replaced while drawing, so it is saved here and put back at the end.
void TStructureWindow::PaintStructure(TCanvas* Canvas) {
  const bool own = Canvas == this->Canvas();
  Canvas->Font()->Assign(*Font());
  const TColor savedBack = FMolecule->FReferenceColor[rcBackground];
  if (own) {
    Canvas->Brush()->SetColor(Color());
  } else {
    // Labels are backed by the other window's colour (the hint's yellow).
    FMolecule->FReferenceColor[rcBackground] =
        static_cast<TColor>(GetNearestColor(Canvas->Handle(), ColorToRGB(Canvas->Brush()->Color())));
  }
  // The client area of the window whose canvas this is.
  int32_t W, H;
  if (auto* owner = dynamic_cast<TControl*>(WindowFromDC(Canvas->Handle()))) {
    W = owner->ClientWidth();
    H = owner->ClientHeight();
  } else {
    // Without a window behind the canvas, the size of the whole device is used.
    W = GetDeviceCaps(Canvas->Handle(), HORZRES);
    H = GetDeviceCaps(Canvas->Handle(), VERTRES);
  }
  if (MinSizeToShowHint() < H) {
    // Another canvas has its own size, so the structure is fitted anew for it. The flag then stays
    // set, and the next paint of this window fits the structure back to its own area.
    if (!own) FFirstRun = true;
    if (FFirstRun) {
      const uint32_t nb = FMolecule->FBond->NBonds();
      // Small structures get wider side margins so that they are not blown up. In a width of 400,
      // 6 bonds give 80 to 320 and 7 bonds give 60 to 340; the height runs from 10 to 90 percent.
      const float mx = nb <= 2 ? 0.25f : (nb <= 6 ? 0.2f : 0.15f);
      FMolecule->RectResize(mx * static_cast<float>(W), 0.1f * static_cast<float>(H),
                            (1 - mx) * static_cast<float>(W), 0.9f * static_cast<float>(H), false);
    }
    if (!FFontInstalled) {
      FMolecule->SetStructureLogFont(Font()->LogFont());
      FFontInstalled = true;
    }
    if (own) FFirstRun = false;
    PaintMolecule(Canvas);
    DrawOverlays(Canvas);
  } else {
    FMolecule->DisplayFormula(Canvas);
  }
  FMolecule->FReferenceColor[rcBackground] = savedBack;
  if (PasteTarget() != nullptr) DrawPasteHelp(Canvas);
}

void TStructureWindow::PaintMolecule(TCanvas* Canvas) {
  FMolecule->FragmentOut(Canvas, nullptr, nullptr, FBondLabels.get());
}

void TStructureWindow::DrawOverlays(TCanvas* Canvas) {
  const int b = FMolecule->FontBoxSize();
  if (FHighlightColor) {
    const TPenMode mode = Canvas->Pen()->Mode();
    const TColor brush = Canvas->Brush()->Color();
    // This mode mixes the box with the picture instead of covering it: white pixels take the box's
    // colour and black ones its inverse, so the atom labels stay readable.
    Canvas->Pen()->SetMode(pmNotXor);
    const uint32_t na = FMolecule->FAtom->NAtoms();
    // Bounded by both the colour list and the atom count, as the list may be longer than the
    // present molecule.
    for (uint32_t n = 1; n <= FHighlightColor->MaxIndex() && n <= na; n++) {
      const int32_t color = FHighlightColor->GetData(n);
      // 0 means no box, so black itself cannot be used as a box colour.
      if (color == 0) continue;
      const int x = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(n));
      const int y = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(n));
      Canvas->Brush()->SetColor(static_cast<TColor>(color));
      Canvas->Rectangle(x - b, y - b, x + b, y + b);
    }
    Canvas->Pen()->SetMode(mode);
    Canvas->Brush()->SetColor(brush);
  }
  HDC dc = Canvas->Handle();
  FMolecule->InvertAtom(FHighlightAtom, b, dc);
  // The number is checked against the present bonds before its atoms are looked up. A highlighted
  // bond is shown by inverting the atoms at both ends.
  if (FHighlightBond != 0 && FHighlightBond <= FMolecule->FBond->NBonds()) {
    FMolecule->InvertAtom(FMolecule->FBond->AT(FHighlightBond, 1), b, dc);
    FMolecule->InvertAtom(FMolecule->FBond->AT(FHighlightBond, 2), b, dc);
  }
  if (FHighlightBracket != 0) FMolecule->InvertBracket(FHighlightBracket, dc);
}

void TStructureWindow::DrawPasteHelp(TCanvas* Canvas) {
  const int32_t height = Canvas->Font()->Height();
  // A negative height sets the character height itself, without the leading; the old height is put
  // back after the three lines.
  Canvas->Font()->SetHeight(-10);
  const int32_t step = Canvas->TextHeight("H");
  int32_t y = 0;
  for (int32_t id : {2073, 2074, 2075}) {
    Canvas->TextOut(0, y, GetResString(id));
    y += step;
  }
  Canvas->Font()->SetHeight(height);
}
