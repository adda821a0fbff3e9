/*
 * Draws sixteen colour cells and turns left and right clicks into a foreground and a background
 * choice. The index setters clamp the value, ignore an unchanged one, and otherwise repaint and
 * raise OnChange through Change, so clicks and code take the same path. CellRect and CellAt use
 * the same cell size, a quarter of the client area rounded down, which keeps drawing and hit
 * testing in step.
 */
#include "platform/gui/colorgrid.h"

#include <algorithm>

const std::array<TColor, 20> DefaultSystemPalette = {
    clBlack, clMaroon,  clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,  clMoneyGreen, clSkyBlue,
    clCream, clMedGray, clGray,  clRed,   clLime, clYellow, clBlue, clFuchsia, clAqua,       clWhite};

// Position 8 gives entry 12, clGray, and position 15 gives entry 19, clWhite. The index is not
// clamped here; ColorGridColor does that before calling.
int32_t ColorGridPaletteEntry(int32_t Index) {
  return Index < 8 ? Index : Index + 4;
}

TColor ColorGridColor(int32_t Index) {
  return DefaultSystemPalette.at(static_cast<size_t>(ColorGridPaletteEntry(std::clamp(Index, 0, 15))));
}

TColorGrid::TColorGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 100, 100);
}

void TColorGrid::SetForegroundIndex(int32_t Value) {
  Value = std::clamp(Value, 0, ColorCount - 1);
  if (Value == FForegroundIndex) return;
  FForegroundIndex = Value;
  Invalidate();
  Change();
}

void TColorGrid::SetBackgroundIndex(int32_t Value) {
  Value = std::clamp(Value, 0, ColorCount - 1);
  if (Value == FBackgroundIndex) return;
  FBackgroundIndex = Value;
  Invalidate();
  Change();
}

void TColorGrid::SetForegroundEnabled(bool Value) {
  FForegroundEnabled = Value;
  Invalidate();
}

void TColorGrid::SetBackgroundEnabled(bool Value) {
  FBackgroundEnabled = Value;
  Invalidate();
}

void TColorGrid::Change() {
  if (OnChange) OnChange(this);
}

TRect TColorGrid::CellRect(int32_t Index) const {
  const int32_t w = ClientWidth() / 4, h = ClientHeight() / 4;
  const int32_t col = Index % 4, row = Index / 4;
  return Rect(col * w, row * h, (col + 1) * w, (row + 1) * h);
}

int32_t TColorGrid::CellAt(int32_t X, int32_t Y) const {
  const int32_t w = ClientWidth() / 4, h = ClientHeight() / 4;
  // Rounding leaves a strip outside the cells: a width of 102 gives cells of 25, so x = 100 and
  // 101 hit nothing. Testing w and h also avoids a division by zero in a tiny control.
  if (w <= 0 || h <= 0 || X < 0 || Y < 0 || X >= 4 * w || Y >= 4 * h) return -1;
  return (Y / h) * 4 + X / w;
}

void TColorGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const int32_t cell = CellAt(X, Y);
  if (cell < 0) return;
  if (Button == mbLeft && FForegroundEnabled) SetForegroundIndex(cell);
  if (Button == mbRight && FBackgroundEnabled) SetBackgroundIndex(cell);
}

void TColorGrid::Paint() {
  TCanvas* c = Canvas();
  c->Pen()->SetColor(clGray);
  c->Pen()->SetWidth(1);
  c->Brush()->SetStyle(bsSolid);
  for (int32_t i = 0; i < ColorCount; i++) {
    const TRect r = CellRect(i);
    c->Brush()->SetColor(ColorGridColor(i));
    c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    const bool fg = FForegroundEnabled && i == FForegroundIndex;
    const bool bg = FBackgroundEnabled && i == FBackgroundIndex;
    if (!fg && !bg) continue;
    const AnsiString mark = fg && bg ? "FB" : (fg ? "FG" : "BG");
    // The mark in the colour that stands out from the cell.
    const COLORREF rgb = ColorToRGB(ColorGridColor(i));
    // Red, green and blue weigh 3, 6 and 1, so the sum runs from 0 to 2550. Full green gives 1530
    // and a black mark, full red 765 and a white one.
    const int lum = static_cast<int>((rgb & 0xFF) * 3 + ((rgb >> 8) & 0xFF) * 6 + ((rgb >> 16) & 0xFF));
    c->Font()->SetColor(lum > 1280 ? clBlack : clWhite);
    // A clear brush lets the cell's colour show behind the text; the solid style must return
    // before the next cell is filled.
    c->Brush()->SetStyle(bsClear);
    const TSize size = c->TextExtent(mark);
    c->TextOut(r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, mark);
    c->Brush()->SetStyle(bsSolid);
  }
}
