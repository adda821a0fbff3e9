#include "core/ui/combsize.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include <algorithm>

int32_t ControlTextWidth(TControl* control, const AnsiString& text) {
  TControlCanvas canvas;
  canvas.Font()->Assign(*control->Font());
  return canvas.TextWidth(text);
}

namespace {

// Calls the font's previous change handler, then the control's own one.
void ChainFontChange(TFont* font, std::function<void()> after) {
  TNotifyEvent previous = font->OnChange;
  font->OnChange = [previous, after = std::move(after)](TObject* sender) {
    if (previous) previous(sender);
    after();
  };
}

int32_t VerticalScrollBarWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace

// ---- TComboScaled ----

TComboScaled::TComboScaled(TComponent* AOwner) : TComboBox(AOwner) {
  FWidthStore = Width();
  ChainFontChange(Font(), [this] { FontChanged(); });
}

int32_t TComboScaled::MeasureText(const AnsiString& text) {
  return ControlTextWidth(this, text);
}

bool TComboScaled::ItemAdding(const AnsiString& text) {
  FMaxWidth = std::max(FMaxWidth, MeasureText(text));
  return Items().Count() < MaxScaledItems;
}

void TComboScaled::FontChanged() {
  if (Items().Count() == 0) return;
  FMaxWidth = 0;
  for (int32_t i = 0; i < Items().Count(); ++i)
    FMaxWidth = std::max(FMaxWidth, MeasureText(Items().Strings(i)));
}

void TComboScaled::Resize() {
  TComboBox::Resize();
  if (FAcceptWidth) FWidthStore = Width();
}

void TComboScaled::DropDown() {
  FAcceptWidth = false;
  int32_t needed = FOffset + FMaxWidth + 4;
  if (Items().Count() > DropDownCount()) needed += VerticalScrollBarWidth();
  if (ClientWidth() < needed) SetClientWidth(needed);
  TComboBox::DropDown();
}

void TComboScaled::CloseUp() {
  if (Width() != FWidthStore) SetWidth(FWidthStore);
  FAcceptWidth = true;
  TComboBox::CloseUp();
}

// ---- TListScaled ----

TListScaled::TListScaled(TComponent* AOwner) : TListBox(AOwner) {
  // The horizontal extent scrolls by pixels, as a list box's does; the list measures every
  // item, so the first one can carry the extent.
  List()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  List()->setUniformItemSizes(false);
  ChainFontChange(Font(), [this] { FontChanged(); });
}

int32_t TListScaled::GetTextWidth(const AnsiString& text) {
  return ControlTextWidth(this, text);
}

bool TListScaled::ItemAdding(const AnsiString& text) {
  int32_t w = GetTextWidth(text);
  if (FHorizontalExtent < w + FOffset + 4) SetHorizontalExtent(w + FOffset + 4);
  return Items().Count() < MaxScaledItems;
}

void TListScaled::FontChanged() {
  if (Items().Count() == 0) return;
  int32_t widest = 0;
  for (int32_t i = 0; i < Items().Count(); ++i) widest = std::max(widest, GetTextWidth(Items().Strings(i)));
  if (widest > 0) SetHorizontalExtent(widest + 4);
}

// The first item carries the extent as its width.
void TListScaled::SetHorizontalExtent(int32_t value) {
  FHorizontalExtent = value;
  QListWidgetItem* first = List()->item(0);
  if (!first || first->sizeHint().width() == FHorizontalExtent) return;
  first->setSizeHint(QSize(FHorizontalExtent, ItemHeight()));
}

void TListScaled::ItemDeleted(int32_t index) {
  TListBox::ItemDeleted(index);
  if (index == 0) SetHorizontalExtent(FHorizontalExtent);
}

void TListScaled::MakeItem(int32_t index) {
  TListBox::MakeItem(index);
  if (index == 0) SetHorizontalExtent(FHorizontalExtent);
}
