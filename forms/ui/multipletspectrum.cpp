// The multiplets of a record drawn over a spectrum of the record; a click picks one.
#include "core/undef.h"
#include "forms/ui/multipletcontrols.h"
#include "spectra/drawrules.h"
#include "spectra/splinespectrum.h"

namespace {

// How far from a label's centre a click still picks its multiplet.
constexpr int32_t PickPixels = 5;

}  // namespace

// Both coordinates stay undefined until the first cursor event.
TMultipletSpectrum::TMultipletSpectrum(TComponent* AOwner)
    : TGlobalSpectrumWindow(AOwner), FLastX(UndefReal), FLastY(UndefReal) {
  SetXScaleAscendent(false);
  OnAfterPaint = [this](TCanvas* Canvas) { PaintMultiplets(Canvas); };
  SetScaleBackColor(clBtnFace);
  // The mouse-down handler ignores its own pixel coordinates. SelectMultiplet picks by the X
  // remembered here.
  OnCursorPositionChanged = [this](float X, float Y) {
    FLastX = X;
    FLastY = Y;
  };
  OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int32_t, int32_t) {
    if (Button == mbLeft) SelectMultiplet(Shift);
  };
}

void TMultipletSpectrum::SetData(int32_t Length, const void* Data, TFloatListar* AY, TFloatListar* AX) {
  FIsModified = false;
  FValue.Load(Length, Data);
  // A null AX keeps the curve already drawn and replaces only the multiplets. An AX without AY, or
  // one with no points, leaves the window without a curve.
  if (AX) {
    Clear();
    if (AY && AX->MaxIndex() > 0) {
      TSplineSpectrum spectrum(UndefReal);
      if (spectrum.ChangeGraphics(AX, AY, nullptr, nullptr, nullptr, 0)) AddSpectrum(&spectrum);
    }
  }
  Invalidate();
}

void TMultipletSpectrum::ZeroData() {
  FIsModified = false;
  Clear();
  FValue.Load(0, nullptr);
  Invalidate();
}

bool TMultipletSpectrum::HasPoints() const {
  const int32_t main = MainSpectrumIndex();
  return main >= 0 && !Spectrum(main)->IsEmpty();
}

void TMultipletSpectrum::PaintMultiplets(TCanvas* Canvas) {
  if (HasPoints()) {
    MultipletList().DrawMultiplets(Canvas, SpectrumRect(), PictureXLeft(), PictureXRight());
    return;
  }
  TCanvasColours keep(Canvas);
  Canvas->Font()->SetColor(clRed);
  const int32_t h = Canvas->TextHeight("A") / 2;
  const int32_t x = SpectrumRect().Left + 2, middle = ClientHeight() / 2;
  // Three lines centred on the window, with h half a line high. For a text height of 16 and a
  // middle of 100 the tops are 76, 92 and 108, and the block ends at 124.
  const int32_t y[3] = {middle - 3 * h, middle - h, middle + h};
  for (int32_t i = 0; i < 3; ++i) Canvas->TextOut(x, y[i], StrNoSpectrumForMultiplets[i]);
}

// A click with Shift or Ctrl held is left alone. Otherwise the old selection is dropped before the
// pick, and an ID of 0 means no label was hit, which SelectionNotify reports as an empty atom
// list.
void TMultipletSpectrum::SelectMultiplet(TShiftState Shift) {
  if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || MainSpectrumIndex() < 0) return;
  TGraphicMultipletList& list = MultipletList();
  list.SetSelectedIDs(nullptr);
  const int32_t id =
      list.ChangeSelection(SpectrumRect(), PictureXLeft(), PictureXRight(), FLastX, PickPixels);
  if (SelectionNotify) {
    TListar atoms(0);
    if (id != 0) {
      TInt32List selected;
      selected.Add(id);
      list.SetSelectedIDs(&selected);
      list.ReturnAssignment(id, atoms);
    }
    SelectionNotify(this, &atoms);
  }
  // The labels show the new selection.
  Invalidate();
}
