// Drawing the record field grid's cells (pictures and structures painted into them, everything else
// as text) and the structure hint beside the grid.
#include <algorithm>
#include <cmath>

#include "core/programoptions.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/ghint.h"
#include "forms/ui/allgrid.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/sysmetrics.h"
#include "records/singleentry.h"

namespace {

constexpr TColor LightYellow = static_cast<TColor>(RGB(255, 255, 128));
// The smallest hint window, for a grid close to the screen's right or bottom edge.
constexpr int32_t MinHintSize = 100;

int32_t Rounded(double Value) {
  return static_cast<int32_t>(std::lround(Value));
}

}  // namespace

// Works out where a picture of Width by Height goes in Cell. It is only ever shrunk: one that
// fits, or any picture with StretchPicture off, keeps its own size, even if it then runs over the
// cell's edges.
TRect PictureCellRect(int32_t Width, int32_t Height, const TRect& Cell, bool DrawCentered,
                      bool StretchPicture) {
  const int32_t W = Cell.Width(), H = Cell.Height();
  if ((Width <= W && Height <= H) || !StretchPicture) {
    if (!DrawCentered) return Bounds(Cell.Left, Cell.Top, Width, Height);
    // A picture of 40 in a cell of 100 starts 30 pixels in. One of 140 would give -20, which max
    // turns into 0, so an oversized picture shows its top left part.
    return Bounds(Cell.Left + std::max(0, (W - Width) / 2), Cell.Top + std::max(0, (H - Height) / 2), Width,
                  Height);
  }
  // The side that overflows more is set to the cell's size and the other follows in proportion.
  // 200 x 100 in a 100 x 100 cell compares 2 with 1, so the width becomes 100 and the height 100 *
  // 100 / 200 = 50. The shrunk picture stays at the top left, also with DrawCentered on.
  if (static_cast<double>(Width) / W > static_cast<double>(Height) / H)
    return Bounds(Cell.Left, Cell.Top, W, Rounded(static_cast<double>(Height) * W / Width));
  return Bounds(Cell.Left, Cell.Top, Rounded(static_cast<double>(Width) * H / Height), H);
}

// Gives the share of the cell left free on each side. Small structures get wider margins, so that
// a few atoms are not blown up to fill the cell: 4 atoms leave 20% at the left and right, 6 atoms
// with 6 bonds 12.5%, 8 atoms with 8 bonds 5%.
void StructureCellMargins(uint32_t Atoms, uint32_t Bonds, float& Horizontal, float& Vertical) {
  if (Atoms < 5 || Bonds < 4) {
    Horizontal = 0.2f;
    Vertical = 0.12f;
  } else if (Atoms < 8 || Bonds < 8) {
    Horizontal = 0.125f;
    Vertical = 0.075f;
  } else {
    Horizontal = 0.05f;
    Vertical = 0.03f;
  }
}

void TAllGrid::DrawPictureCell(const TColomnInfo& Info, const TPicture* Picture, const TRect& R) {
  TCanvas* canvas = Canvas();
  // Pictures stand on white whatever the column's colour is; a cell without a picture stays white.
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(R);
  if (!Picture || !Picture->Graphic()) return;
  const TRect place =
      PictureCellRect(Picture->Width(), Picture->Height(), R, Info.DrawCentered, Info.StretchPicture);
  if (place.Width() == Picture->Width() && place.Height() == Picture->Height())
    canvas->Draw(place.Left, place.Top, Picture->Graphic());
  else
    canvas->StretchDraw(place, Picture->Graphic());
}

void TAllGrid::DrawStructureCell(const TDrawMolecule* Molecule, const TRect& R) {
  TCanvas* canvas = Canvas();
  canvas->FillRect(R);
  if (!Molecule || Molecule->FAtom->NAtoms() == 0) return;
  float horizontal = 0, vertical = 0;
  StructureCellMargins(Molecule->FAtom->NAtoms(), Molecule->FBond->NBonds(), horizontal, vertical);
  // For 6 atoms and 6 bonds in a cell of 80 x 40, dx is 10 and dy is 3, so the drawing starts 15
  // pixels from the left and 6 from the top.
  const int32_t dx = Rounded(R.Width() * horizontal), dy = Rounded(R.Height() * vertical);
  // Scaling and colouring are done on the grid's scratch molecule, so the cell's own structure is
  // not touched by being drawn.
  TDrawMolecule& shown = *FShownMolecule;
  shown.MoleculeCopy(Molecule);
  shown.FReferenceColor[rcBackground] = canvas->Brush()->Color();
  shown.SetFontScaling(true);
  shown.RectResize(static_cast<float>(R.Left + 5 + dx), static_cast<float>(R.Top + 3 + dy),
                   static_cast<float>(R.Right - 5 - dx), static_cast<float>(R.Bottom - 3 - dy), false);
  shown.DisplayMolecule(canvas);
}

void TAllGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  // The canvas is shared by all cells, so the brush and pen settings are kept here and put back at
  // the end, after the cell painters have changed them.
  const TColor brushColor = canvas->Brush()->Color();
  const TBrushStyle brushStyle = canvas->Brush()->Style();
  const TPenStyle penStyle = canvas->Pen()->Style();
  canvas->Brush()->SetBitmap(nullptr);
  canvas->Brush()->SetStyle(bsSolid);
  const bool fixed = ACol < FixedCols() || ARow < FixedRows();
  // Column() is asked only for columns the grid describes. Header cells and columns past
  // ColumnCount() have no info and take the grid's own colours.
  const TColomnInfo* info = !fixed && ACol <= ColumnCount() ? &Column(ACol) : nullptr;
  canvas->Brush()->SetColor(fixed ? FixedColor() : info ? info->Color : Color());
  const int32_t type = info ? info->FieldType : 0;
  if (type == ftv::Picture) {
    DrawPictureCell(*info, CellPicture(ACol, ARow), ARect);
  } else if (type == ftv::Structure || type == ftv::ChemStructure) {
    DrawStructureCell(CellMolecule(ACol, ARow), ARect);
  } else {
    canvas->FillRect(ARect);
    canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
  }
  // The focus frame is drawn last, or the cell's contents would cover it.
  if (AState & gdFocused) {
    TRect focus = ARect;
    InflateRect(focus, -2, -2);
    canvas->DrawFocusRect(focus);
  }
  canvas->Brush()->SetColor(brushColor);
  canvas->Brush()->SetStyle(brushStyle);
  canvas->Pen()->SetStyle(penStyle);
}

void TAllGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TCommonGrid::MouseMove(Shift, X, Y);
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  const bool overStructure = row >= FixedRows() && row < RowCount() && col >= FixedCols() &&
                             col <= ColumnCount() && Column(col).FieldType == ftv::ChemStructure;
  if (!overStructure) {
    CloseHint();
    return;
  }
  if (!fStrWin && ProgramOptions().ShowGridHint) {
    fStrWin = new TGraphHintWindow(nullptr);
    fStrWin->SetColor(LightYellow);
    fStrWin->OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintHint(Sender, Canvas); };
    // The hint starts 15 pixels right of the cell but level with the top of the grid, not with the
    // row, so it can stay put while the mouse goes down the column.
    const TPoint corner = ClientToScreen(Point(CellRect(col, row).Right + 15, 0));
    const int32_t right = std::max(corner.X + MinHintSize, GetSystemMetrics(SM_CXFULLSCREEN) - MinHintSize);
    const int32_t bottom = std::max(corner.Y + MinHintSize, GetSystemMetrics(SM_CYFULLSCREEN) - MinHintSize);
    fStrWin->ActivateHint(Rect(corner.X, corner.Y, right, bottom));
  }
  // The window stays open from row to row; only a change of row copies a new structure and
  // repaints.
  if (row == fLastMolIndex) return;
  fLastMolIndex = row;
  if (!fStrWin) return;
  // A cell without a structure shows none, not the previous row's.
  const TDrawMolecule none;
  const TDrawMolecule* molecule = CellMolecule(col, row);
  fStrMol->MoleculeCopy(molecule ? molecule : &none);
  fStrWin->Repaint();
}

void TAllGrid::MouseLeave() {
  TCommonGrid::MouseLeave();
  CloseHint();
}

void TAllGrid::CloseHint() {
  fLastMolIndex = 0;
  if (!fStrWin) return;
  // The handler calls back into this grid, so it is detached before the window is destroyed.
  fStrWin->OnPaint = nullptr;
  delete fStrWin;
  fStrWin = nullptr;
}

void TAllGrid::PaintHint(TObject* /*Sender*/, TCanvas* Canvas) {
  if (!fStrWin || fStrMol->FAtom->NAtoms() == 0) return;
  // Scaled anew at each paint from the window's present size: a client area of 400 x 300 gives a
  // drawing from 15, 10 to 370, 280.
  fStrMol->RectResize(15, 10, static_cast<float>(fStrWin->ClientWidth() - 30),
                      static_cast<float>(fStrWin->ClientHeight() - 20), false);
  fStrMol->FragmentOut(Canvas, nullptr, nullptr, nullptr);
}
