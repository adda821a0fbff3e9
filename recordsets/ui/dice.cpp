#include "recordsets/ui/dice.h"

#include <algorithm>

namespace {

// Pip positions on a 3 x 3 grid (column, row) for each face.
struct TPips {
  int32_t count;
  int32_t at[6][2];
};
constexpr TPips kFaces[6] = {
    {1, {{1, 1}}},
    {2, {{0, 0}, {2, 2}}},
    {3, {{0, 0}, {1, 1}, {2, 2}}},
    {4, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
    {5, {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}}},
    {6, {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}},
};

}  // namespace

TDice::TDice(TComponent* AOwner) : TGraphicControl(AOwner), FTimer(new TTimer(this)) {
  SetBounds(Left(), Top(), 32, 32);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(150);
  FTimer->OnTimer = [this](TObject*) { Step(); };
}

void TDice::Step() {
  FValue = FValue % 6 + 1;
  Invalidate();
}

void TDice::Paint() {
  TCanvas* canvas = Canvas();
  const int32_t side = std::min(Width(), Height()) - 1;
  if (side < 6) return;
  canvas->Pen()->SetColor(clBlack);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clWhite);
  const int32_t corner = side / 5;
  canvas->RoundRect(0, 0, side, side, corner, corner);
  canvas->Brush()->SetColor(clBlack);
  const int32_t cell = side / 3, pip = std::max(2, side / 7);
  const TPips& face = kFaces[FValue - 1];
  for (int32_t k = 0; k < face.count; ++k) {
    const int32_t cx = cell * face.at[k][0] + cell / 2 + 1, cy = cell * face.at[k][1] + cell / 2 + 1;
    canvas->Ellipse(cx - pip / 2, cy - pip / 2, cx - pip / 2 + pip, cy - pip / 2 + pip);
  }
}
