/*
 * Draws each item as text with a picture in a column to the right of the widest text. The first
 * DrawItem call measures the texts and looks up the bitmaps through LoadPictures; later calls
 * reuse them.
 */
#include "editor/ui/bitmapcb.h"

#include <algorithm>

#include "platform/graphics/bitmapresources.h"

TBitmapCombo::TBitmapCombo(TComponent* AOwner) : TComboBox(AOwner) {
  SetStyle(csOwnerDrawFixed);
  SetItemHeight(16);
  SetDropDownCount(8);
}

TBitmapCombo::~TBitmapCombo() = default;

const TBitmap* TBitmapCombo::ItemPicture(int32_t Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= FPictures.size()) return nullptr;
  return FPictures[static_cast<size_t>(Index)].get();
}

void TBitmapCombo::LoadPictures(TCanvas* Canvas) {
  // The items must be filled in before the first drawing, since later additions are neither
  // measured nor given pictures.
  if (!FFirstRun) return;
  FFirstRun = false;
  FPictures.clear();
  for (int32_t i = 0; i < Items().Count(); i++) {
    const AnsiString text = Items().Strings(i);
    FLeftMargin = std::max(FLeftMargin, Canvas->TextWidth(text));
    QImage image;
    std::unique_ptr<TBitmap> picture;
    if (FindBitmapResource(text, image)) {
      picture = std::make_unique<TBitmap>();
      picture->SetImage(image);
    }
    // A null entry is stored too, so that picture positions keep matching item positions.
    FPictures.push_back(std::move(picture));
  }
}

void TBitmapCombo::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* c = Canvas();
  LoadPictures(c);
  // A handler replaces the drawing below but can already use LeftMargin and ItemPicture.
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  c->FillRect(Rect);
  if (Index < 0 || Index >= Items().Count()) return;
  c->TextOut(4, Rect.Top + 2, Items().Strings(Index));
  const TBitmap* picture = ItemPicture(Index);
  if (picture == nullptr) return;
  TRect target = ::Rect(Rect.Left + FLeftMargin + 4, Rect.Top + 1, Rect.Right, Rect.Bottom - 1);
  // Never narrower than the picture itself.
  if (target.Width() < picture->Width()) target.Right = target.Left + picture->Width();
  c->StretchDraw(target, picture);
}
