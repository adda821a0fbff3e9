#include "transfer/ui/picklist.h"

#include <algorithm>

#include "platform/graphics/gdidevice.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

// Tabs with no stop left to go to advance by this many average character widths, as the system's
// tabbed text output does without stops.
constexpr int32_t kDefaultTabChars = 8;
// At most this many characters of an item are drawn.
constexpr size_t kMaxDrawnChars = 255;

Exception InvalidStop(const AnsiString& Piece) {
  return Exception(Piece + " is an invalid tab stop");
}

}  // namespace

TPickList::TPickList(TComponent* AOwner) : TListBox(AOwner), FTabStops(std::make_unique<TStringList>()) {
  SetStyle(lbOwnerDrawFixed);
}

TPickList::~TPickList() = default;

void TPickList::SelectAll() {
  // A single-selection list has nothing to select at once (extended selection needs multi-selection).
  if (!MultiSelect()) return;
  for (int32_t i = 0; i < Items().Count(); ++i) SetSelected(i, true);
}

void TPickList::ClearSelection() {
  if (!MultiSelect()) return;
  for (int32_t i = 0; i < Items().Count(); ++i) SetSelected(i, false);
}

void TPickList::SetUseTabStops(bool Value) {
  if (Value == FUseTabs) return;
  FUseTabs = Value;
  ApplyStyle();
}

void TPickList::SetSelectedStyle(TSelectedStyle Value) {
  if (Value == FSelectedStyle) return;
  FSelectedStyle = Value;
  if (Value == psBoldText && !FCheckBMP) {
    FCheckBMP = std::make_unique<TBitmap>();
    FCheckBMP->LoadFromResourceName("BM_CHECK");
    // Its white background (the bottom-left pixel) lets the item show through.
    FCheckBMP->SetTransparent(true);
  }
  ApplyStyle();
}

void TPickList::ApplyStyle() {
  // The system list box took its tab stops as a message; ours has none, so a standard list with
  // tabs draws its own plain items with the tab positions.
  SetStyle(FSelectedStyle == psStandard && !FUseTabs ? lbStandard : lbOwnerDrawFixed);
  Invalidate();
}

AnsiString TPickList::TabStops() const {
  AnsiString text;
  for (int32_t i = 0; i < FTabStops->Count(); ++i) text += (i > 0 ? ";" : "") + FTabStops->Strings(i);
  return text;
}

void TPickList::SetTabStops(const AnsiString& Value) {
  FTabStops->Clear();
  if (Value.empty()) return;
  std::vector<AnsiString> pieces;
  size_t start = 0;
  for (;;) {
    // A ";" in the first position belongs to the first stop.
    const size_t end = Value.find(';', start == 0 ? 1 : start);
    pieces.push_back(Value.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
    if (end == AnsiString::npos) break;
    start = end + 1;
  }
  for (const AnsiString& piece : pieces) {
    int32_t stop = 0;
    if (!TryStrToInt(piece, stop)) throw InvalidStop(piece);
  }
  for (const AnsiString& piece : pieces) FTabStops->Add(piece);
  Invalidate();
}

void TPickList::Click() {
  TListBox::Click();
  if (ItemIndex() == FLastSel) return;
  FLastSel = ItemIndex();
  if (OnChange) OnChange(this);
}

std::vector<int32_t> TPickList::TabPositions() {
  TEXTMETRICW tm;
  GetTextMetrics(Canvas()->Handle(), &tm);
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < FTabStops->Count(); ++i) {
    int32_t stop = 0;
    if (!TryStrToInt(FTabStops->Strings(i), stop)) throw InvalidStop(FTabStops->Strings(i));
    positions.push_back(stop * tm.tmAveCharWidth);
  }
  if (positions.empty()) positions.push_back(kDefaultTabChars * tm.tmAveCharWidth);
  return positions;
}

void TPickList::WriteText(int32_t X, int32_t Y, const AnsiString& Text) {
  const AnsiString text = Text.substr(0, kMaxDrawnChars);
  if (!FUseTabs) {
    Canvas()->TextOut(X, Y, text);
    return;
  }
  // Each tab moves on to the next tab position right of what is written, counted from X.
  const std::vector<int32_t> positions = TabPositions();
  const int32_t step =
      std::max(1, positions.back() - (positions.size() > 1 ? positions[positions.size() - 2] : 0));
  int32_t x = 0;
  size_t start = 0;
  for (;;) {
    const size_t tab = text.find('\t', start);
    const AnsiString piece = text.substr(start, tab == AnsiString::npos ? AnsiString::npos : tab - start);
    Canvas()->TextOut(X + x, Y, piece);
    if (tab == AnsiString::npos) break;
    x += Canvas()->TextWidth(piece);
    const auto next = std::upper_bound(positions.begin(), positions.end(), x);
    x = next != positions.end() ? *next : positions.back() + ((x - positions.back()) / step + 1) * step;
    start = tab + 1;
  }
}

void TPickList::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) {
  if (FSelectedStyle == psOwnerDraw || Index < 0 || Index >= Items().Count()) {
    TListBox::DrawItem(Index, Rect, State);
    return;
  }
  TCanvas& canvas = *Canvas();
  const bool selected = (State & odSelected) != 0;
  if (FSelectedStyle == psStandard) {
    canvas.FillRect(Rect);
    WriteText(Rect.Left + 2, Rect.Top, Items().Strings(Index));
    return;
  }
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(Rect);
  canvas.Pen()->SetColor(Font()->Color());
  canvas.Font()->SetColor(Font()->Color());
  const int32_t h = ItemHeight();
  if (FSelectedStyle == psCheckbox) {
    canvas.Rectangle(Rect.Left + 2, Rect.Top + 1, Rect.Left + h, Rect.Top + h - 1);
    if (selected) {
      canvas.MoveTo(Rect.Left + 2, Rect.Top + 1);
      canvas.LineTo(Rect.Left + h, Rect.Top + h - 1);
      canvas.MoveTo(Rect.Left + h - 1, Rect.Top + 1);
      canvas.LineTo(Rect.Left + 1, Rect.Top + h - 1);
    }
    WriteText(Rect.Left + h + 4, Rect.Top, Items().Strings(Index));
    return;
  }
  TFontStyles style = canvas.Font()->Style();
  if (selected) {
    style.Include(fsBold);
    canvas.Draw(Rect.Left + 1, Rect.Top + (Rect.Bottom - Rect.Top - 12) / 2, FCheckBMP.get());
  } else {
    style.Exclude(fsBold);
  }
  canvas.Font()->SetStyle(style);
  WriteText(Rect.Left + 15, Rect.Top, Items().Strings(Index));
}
