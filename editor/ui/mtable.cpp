/*
 * Lays out a panel of element buttons from small tables of runs, colours them by block and passes
 * a click on as the element number. The constructor places two frames and then the buttons at
 * their design size, and records each child's rectangle by its index. Resize later scales from
 * these records, so the order and number of children must stay as the constructor made them.
 * SetButtonColor switches between the block colours and one plain colour by way of the button
 * tags.
 */
#include "editor/ui/mtable.h"

#include <cmath>

#include "core/ui/colb.h"
#include "molecule/atomarray.h"
#include "platform/gui/bevel.h"

namespace {

// The same x as column 10 of the main grid: 10 + 30 * 10.
constexpr int32_t NobleGasX = 310;

// A run of consecutive elements in one row, from a column of the main table (x = 10 + 30 col).
struct TRun {
  // y is the top of the row and column the place of the element first; the others follow to its
  // right.
  int32_t y, first, last, column;
};

// The long periods take two rows each. The runs that begin with 72 and 104 start at column 3,
// right after 57 and 89, because the elements between stand in the two strips below the table.
constexpr TRun MainTableRuns[] = {
    {10, 1, 1, 0},    {35, 3, 9, 0},      {60, 11, 17, 0},    {85, 19, 28, 0},  {110, 29, 35, 0},
    {135, 37, 46, 0}, {160, 47, 53, 0},   {185, 55, 57, 0},   {185, 72, 78, 3}, {210, 79, 85, 0},
    {235, 87, 89, 0}, {235, 104, 110, 3}, {260, 112, 116, 0},
};
// Elements in the noble-gas column and their rows.
constexpr TRun NobleGasColumn[] = {{10, 2, 2, 0},    {35, 10, 10, 0},  {60, 18, 18, 0},   {110, 36, 36, 0},
                                   {160, 54, 54, 0}, {210, 86, 86, 0}, {235, 111, 111, 0}};

bool IsFBlock(int32_t e) {
  return (e >= 58 && e <= 71) || (e >= 90 && e <= 103);
}

bool InRange(int32_t e, int32_t from, int32_t to) {
  return e >= from && e <= to;
}

}  // namespace

// Element 26 lies in the run from 19, so its left is 10 + 30 * 7 = 220 and its top 85. Element 92
// is in the lower strip at 14 + 23 * 2 = 60. A number outside 1 to 116 gives an empty rectangle.
TRect TMTable::DesignRect(int32_t e) {
  const int32_t w = IsFBlock(e) ? 22 : 29, h = IsFBlock(e) ? 22 : 24;
  if (InRange(e, 58, 71)) return Bounds(14 + 23 * (e - 58), 300, w, h);
  if (InRange(e, 90, 103)) return Bounds(14 + 23 * (e - 90), 325, w, h);
  for (const TRun& r : NobleGasColumn)
    if (e == r.first) return Bounds(NobleGasX, r.y, w, h);
  for (const TRun& r : MainTableRuns)
    if (InRange(e, r.first, r.last)) return Bounds(10 + 30 * (r.column + e - r.first), r.y, w, h);
  return TRect{};
}

TColor TMTable::BlockColor(int32_t e) {
  // A colour value holds red in the lowest byte, then green, then blue, so 65535 is red plus
  // green.
  constexpr TColor Red = 255, Yellow = 65535, Aqua = 16776960, Lime = 65280;
  constexpr int32_t sBlock[] = {1, 2, 3, 4, 11, 12, 19, 20, 37, 38, 55, 56, 87, 88};
  for (int32_t s : sBlock)
    if (e == s) return Red;
  if (InRange(e, 5, 10) || InRange(e, 13, 18) || InRange(e, 31, 36) || InRange(e, 49, 54) ||
      InRange(e, 81, 86))
    return Yellow;
  if (InRange(e, 21, 30) || InRange(e, 39, 48) || e == 57 || InRange(e, 72, 80) || e == 89) return Aqua;
  // What remains is 58 to 71, 90 to 103 and also 104 to 116.
  return Lime;
}

TMTable::TMTable(TComponent* AOwner) : TPanel(AOwner) {
  SetBevelInner(bvNone);
  SetBevelOuter(bvRaised);
  SetBevelWidth(1);
  SetCaption("");
  SetColor(clBtnFace);
  SetBounds(0, 0, DesignWidth, DesignHeight);

  auto* mainFrame = new TBevel(this);
  mainFrame->SetParent(this);
  mainFrame->SetBounds(5, 5, 340, 285);
  auto* fBlockFrame = new TBevel(this);
  fBlockFrame->SetParent(this);
  fBlockFrame->SetBounds(9, 295, 332, 60);
  for (int32_t e = 1; e <= ElementCount; ++e) {
    auto* button = new TColorButton(this);
    button->SetParent(this);
    button->SetCaption(TAtomArray::SymbolOfAtom(e));
    button->SetTag(e);
    button->SetBoundsRect(DesignRect(e));
    button->SetColor(BlockColor(e));
    button->OnClick = [this, e](TObject*) {
      if (OnBtnClick) OnBtnClick(this, e);
    };
  }
  // Taken last, when all 118 children exist at their design size: indexes 0 and 1 are the frames,
  // and element e has index e + 1.
  for (int32_t i = 0; i < ControlCount(); ++i)
    FInitialRect[static_cast<size_t>(i)] = Controls(i)->BoundsRect();
}

void TMTable::SetButtonColor(bool value) {
  if (value == FButtonColor) return;
  FButtonColor = value;
  for (int32_t i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TColorButton*>(Controls(i));
    // Skips the frames, which are no TColorButton, and guards BlockColor against a foreign tag.
    if (button == nullptr || button->Tag() < 1 || button->Tag() > ElementCount) continue;
    button->SetColor(FButtonColor ? clBtnFace : BlockColor(static_cast<int32_t>(button->Tag())));
  }
}

void TMTable::Resize() {
  TPanel::Resize();
  // While the constructor is still adding children the count differs from 118 and nothing is
  // scaled. FScaling stops a nested call while the children are being moved.
  if (FScaling || ControlCount() != static_cast<int32_t>(FInitialRect.size())) return;
  FScaling = true;
  const double sx = static_cast<double>(Width()) / FInitialWidth;
  const double sy = static_cast<double>(Height()) / FInitialHeight;
  // Halves go to even, as the platform's rounding does.
  auto scale = [](double factor, int32_t v) { return static_cast<int32_t>(std::nearbyint(factor * v)); };
  // Scaling starts from the design rectangles and not from the current ones, so rounding errors do
  // not add up over many resizes. At width 700 the factor is 2, and a button at 10 with width 29
  // goes to 20 with width 58.
  for (int32_t i = 0; i < ControlCount(); ++i) {
    const TRect& r = FInitialRect[static_cast<size_t>(i)];
    Controls(i)->SetBounds(scale(sx, r.Left), scale(sy, r.Top), scale(sx, r.Right - r.Left),
                           scale(sy, r.Bottom - r.Top));
  }
  FScaling = false;
}
